// Key-value store: a store file of any bytes opens (or is moved aside), takes a
// set of a key of any bytes, saves, and reopens holding the same keys and values.
//
// Input: the first byte n, then n bytes of a key to set, then the store file.

#include "engine/base/Log.h"
#include "engine/data/FileUtils.h"
#include "engine/data/KeyValueStore.h"
#include "engine/data/XmlText.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <unistd.h>

namespace {

const std::filesystem::path& folder() {
  static const std::filesystem::path path = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "snoutdash-store-fuzz-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) std::abort();
    std::atexit([] { std::filesystem::remove_all(folder()); });
    return std::filesystem::path(pattern);
  }();
  return path;
}

[[noreturn]] void fail(const std::string& what) {
  std::fprintf(stderr, "store_fuzz: %s\n", what.c_str());
  std::abort();
}

// Floats compare by their bits, except that every NaN is the same NaN: the file says "nan".
bool sameValue(const engine::KeyValueStore& a, const engine::KeyValueStore& b, const std::string& key) {
  float fa = a.getFloatForKey(key), fb = b.getFloatForKey(key);
  bool sameFloat = (std::isnan(fa) && std::isnan(fb)) || std::bit_cast<uint32_t>(fa) == std::bit_cast<uint32_t>(fb);
  return sameFloat && a.getIntegerForKey(key) == b.getIntegerForKey(key) &&
         a.getBoolForKey(key) == b.getBoolForKey(key);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  engine::setLogToStderr(false);
  std::string_view input(reinterpret_cast<const char*>(data), size);
  size_t keyLength = input.empty() ? 0 : std::min<size_t>(static_cast<unsigned char>(input[0]), input.size() - 1);
  std::string key(input.substr(input.empty() ? 0 : 1, keyLength));
  std::string_view file = input.substr(std::min(input.size(), 1 + keyLength));

  std::filesystem::remove_all(folder());
  std::filesystem::create_directories(folder());
  std::string path = (folder() / std::string(engine::KeyValueStore::kFileName)).string();
  std::ofstream(path, std::ios::binary).write(file.data(), static_cast<std::streamsize>(file.size()));

  engine::KeyValueStore first;
  first.open(folder().string());
  bool taken = first.setIntegerForKey(key, static_cast<int32_t>(size));
  if (taken != engine::KeyValueStore::keyProblem(key).empty()) fail("set disagrees with keyProblem");
  // A float under a key of its own; when the fuzzed key is that one, the float replaces the set.
  const std::string floatKey = "fuzz float";
  first.setFloatForKey(floatKey, static_cast<float>(size) / 7.0f);
  if (key == floatKey) taken = false;
  first.flush();

  std::optional<std::string> saved = engine::FileUtils::readFileAt(path);
  if (!saved) fail("the store saved no file");
  if (std::string problem = engine::xmlTextProblem(*saved); !problem.empty())
    fail("the saved file is not XML text: " + problem);

  int problems = 0;
  int sink = engine::addLogSink([&problems](engine::LogLevel level, std::string_view) {
    if (level == engine::LogLevel::Problem) ++problems;
  });
  engine::KeyValueStore second;
  second.open(folder().string());
  engine::removeLogSink(sink);
  if (problems != 0) fail("the store's own file reads back with problems");
  if (first.keys() != second.keys()) fail("the reopened store holds other keys");
  for (const std::string& k : first.keys()) {
    if (!sameValue(first, second, k)) fail("key \"" + engine::printable(k) + "\" reads back another value");
  }
  if (taken && second.getIntegerForKey(key) != static_cast<int32_t>(size)) fail("the set key was lost");
  second.close();
  first.close();
  return 0;
}
