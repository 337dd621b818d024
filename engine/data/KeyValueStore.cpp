#include "engine/data/KeyValueStore.h"

#include "engine/base/Log.h"
#include "engine/base/RealText.h"
#include "engine/data/FileProblems.h"
#include "engine/data/FileUtils.h"
#include "engine/data/PlistReader.h"
#include "engine/data/Value.h"
#include "engine/data/XmlText.h"

#include <bit>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <limits>
#include <optional>
#include <system_error>
#include <type_traits>
#include <unistd.h>

namespace engine {
namespace {

constexpr const char* kTempSuffix = ".tmp";
constexpr const char* kCorruptSuffix = ".corrupt-";

std::string errnoText() { return std::generic_category().message(errno); }

// The double with the shortest decimal form that still reads back as `f`, so
// the file says 0.1 rather than 0.100000001490116 and loses nothing.
double shortestDouble(float f) {
  if (!std::isfinite(f)) return static_cast<double>(f);
  char buffer[32];
  auto result = engine::formatShortest(buffer, buffer + sizeof buffer, f);
  double shortest = 0;
  engine::parseReal(buffer, result.ptr, shortest);
  return static_cast<float>(shortest) == f ? shortest : static_cast<double>(f);
}

bool writeAll(int fd, const std::string& data) {
  size_t written = 0;
  while (written < data.size()) {
    ssize_t n = ::write(fd, data.data() + written, data.size() - written);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    written += static_cast<size_t>(n);
  }
  return true;
}

// Replaces `path` with `contents` so that a reader (or a restart after a
// crash) sees either the old file or the new one, never a mix.
bool replaceFileAtomically(const std::string& directory, const std::string& path, const std::string& contents,
                           std::string& error) {
  std::string temp = path + kTempSuffix;
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    error = "cannot create " + temp + ": " + errnoText();
    return false;
  }
  bool ok = writeAll(fd, contents);
  if (!ok) error = "cannot write " + temp + ": " + errnoText();
  if (ok && ::fsync(fd) != 0) {
    ok = false;
    error = "cannot sync " + temp + ": " + errnoText();
  }
  if (::close(fd) != 0 && ok) {
    ok = false;
    error = "cannot close " + temp + ": " + errnoText();
  }
  if (ok && std::rename(temp.c_str(), path.c_str()) != 0) {
    ok = false;
    error = "cannot rename " + temp + " to " + path + ": " + errnoText();
  }
  if (!ok) {
    ::unlink(temp.c_str());
    return false;
  }
  // Make the rename itself durable. The new file is already in place for every
  // reader, so a folder that cannot be synced (some file systems refuse) is no
  // reason to call the save failed.
  int dirFd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd >= 0) {
    ::fsync(dirFd);
    ::close(dirFd);
  }
  return true;
}

bool exists(const std::string& path) {
  std::error_code error;
  return std::filesystem::exists(std::filesystem::symlink_status(path, error));
}

}  // namespace

KeyValueStore& KeyValueStore::shared() {
  // Never destroyed: the log it may write to at exit could be gone by then.
  static KeyValueStore* instance = new KeyValueStore();
  return *instance;
}

std::string KeyValueStore::defaultDataDirectory() { return FileUtils::defaultWritablePath(); }

KeyValueStore::~KeyValueStore() { close(); }

bool KeyValueStore::open(const std::string& directory) {
  if (open_) close();
  directory_ = directory.empty() ? "." : directory;
  path_ = directory_ + (directory_.back() == '/' ? "" : "/") + std::string(kFileName);
  open_ = true;
  memoryOnly_ = false;
  failureLogged_ = false;

  std::error_code createError;
  std::filesystem::create_directories(directory_, createError);
  std::error_code statError;
  if (!std::filesystem::is_directory(directory_, statError)) {
    std::string reason = createError ? createError.message() : "not a folder";
    logProblem("store folder \"" + directory_ + "\" cannot be created (" + reason +
               "); values are kept in memory only");
    failureLogged_ = true;
    return false;
  }
  // A temporary file left by a crash mid-save never replaced the real one.
  std::error_code ignored;
  std::filesystem::remove(path_ + kTempSuffix, ignored);
  load();
  return !memoryOnly_;
}

void KeyValueStore::load() {
  if (!exists(path_)) return;
  FileProblems problems("store \"" + path_ + "\"");
  std::optional<std::string> contents = FileUtils::readFileAt(path_);
  Value root;
  if (!contents) {
    problems.add("cannot be read");
  } else {
    root = parsePlist(*contents, problems);
    if (!root.isNull() && !root.isDictionary()) problems.add("root is " + std::string(typeName(root.type())));
  }
  if (!root.isDictionary()) {
    std::string outcome;
    moveAside(outcome);
    problems.setOutcome(outcome);
    return;
  }

  for (const auto& [key, value] : root.asValueMap()) {
    if (std::string problem = keyProblem(key); !problem.empty()) {
      problems.add("key \"" + printable(key) + "\" ignored: " + problem);
      continue;
    }
    Stored stored;
    switch (value.type()) {
      case Value::Type::Bool:
        stored = value.asBool();
        break;
      case Value::Type::Integer: {
        int64_t wide = value.asInt64();
        if (wide < std::numeric_limits<int32_t>::min() || wide > std::numeric_limits<int32_t>::max()) {
          problems.add("key \"" + key + "\": integer " + std::to_string(wide) + " out of range, clamped");
        }
        stored = static_cast<int32_t>(value.asInt());
        break;
      }
      case Value::Type::Real:
        stored = value.asFloat();
        break;
      default:
        problems.add("key \"" + key + "\": a " + std::string(typeName(value.type())) +
                     " is not a store value, ignored");
        continue;
    }
    // Values set before the store was opened are newer than the file.
    values_.emplace(key, stored);
  }
}

void KeyValueStore::moveAside(std::string& outcome) {
  std::string target;
  for (int n = 1;; ++n) {
    target = path_ + kCorruptSuffix + std::to_string(n);
    if (!exists(target)) break;
  }
  if (std::rename(path_.c_str(), target.c_str()) != 0) {
    // Never write over a file we could not keep: it may still hold the progress.
    outcome = "cannot be moved aside (" + errnoText() + "); values are kept in memory only";
    memoryOnly_ = true;
    failureLogged_ = true;
    return;
  }
  outcome = "moved aside to \"" + target + "\", starting empty";
}

void KeyValueStore::close() {
  flush();
  values_.clear();
  directory_.clear();
  path_.clear();
  open_ = false;
  memoryOnly_ = false;
  unsaved_ = false;
  changedSinceTry_ = false;
  failureLogged_ = false;
}

const KeyValueStore::Stored* KeyValueStore::find(std::string_view key) const {
  auto it = values_.find(key);
  return it == values_.end() ? nullptr : &it->second;
}

std::string KeyValueStore::keyProblem(std::string_view key) { return xmlTextProblem(key); }

bool KeyValueStore::set(std::string_view key, Stored value) {
  if (std::string problem = keyProblem(key); !problem.empty()) {
    logProblem("store: key \"" + printable(key) + "\" refused: " + problem);
    return false;
  }
  auto it = values_.find(key);
  if (it != values_.end()) {
    // Compare floats by their bits so that storing NaN again is no change.
    bool same = it->second.index() == value.index() &&
                std::visit(
                    [&value](auto old) {
                      using T = decltype(old);
                      if constexpr (std::is_same_v<T, float>) {
                        return std::bit_cast<uint32_t>(old) == std::bit_cast<uint32_t>(std::get<float>(value));
                      } else {
                        return old == std::get<T>(value);
                      }
                    },
                    it->second);
    if (same) return true;
    it->second = value;
  } else {
    values_.emplace(std::string(key), value);
  }
  unsaved_ = true;
  changedSinceTry_ = true;
  return true;
}

bool KeyValueStore::getBoolForKey(std::string_view key, bool defaultValue) const {
  const Stored* stored = find(key);
  if (!stored) return defaultValue;
  return std::visit([](auto v) { return v != 0; }, *stored);
}

int32_t KeyValueStore::getIntegerForKey(std::string_view key, int32_t defaultValue) const {
  const Stored* stored = find(key);
  if (!stored) return defaultValue;
  if (const float* f = std::get_if<float>(stored)) {
    if (std::isnan(*f)) return defaultValue;
    // Clamp before converting: out-of-range float to int conversion is undefined.
    constexpr float kMax = 2147483648.0f;
    if (*f >= kMax) return std::numeric_limits<int32_t>::max();
    if (*f < -kMax) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(*f);
  }
  if (const bool* b = std::get_if<bool>(stored)) return *b ? 1 : 0;
  return std::get<int32_t>(*stored);
}

float KeyValueStore::getFloatForKey(std::string_view key, float defaultValue) const {
  const Stored* stored = find(key);
  if (!stored) return defaultValue;
  return std::visit([](auto v) { return static_cast<float>(v); }, *stored);
}

bool KeyValueStore::setBoolForKey(std::string_view key, bool value) { return set(key, value); }
bool KeyValueStore::setIntegerForKey(std::string_view key, int32_t value) { return set(key, value); }
bool KeyValueStore::setFloatForKey(std::string_view key, float value) { return set(key, value); }

bool KeyValueStore::hasKey(std::string_view key) const { return find(key) != nullptr; }

std::vector<std::string> KeyValueStore::keys() const {
  std::vector<std::string> all;
  all.reserve(values_.size());
  for (const auto& entry : values_) all.push_back(entry.first);
  return all;
}

void KeyValueStore::flush() {
  if (open_ && unsaved_) save();
}

void KeyValueStore::endOfFrame() {
  if (open_ && changedSinceTry_) save();
}

void KeyValueStore::save() {
  // A failed save is retried with the next change or flush, not every frame.
  changedSinceTry_ = false;
  if (memoryOnly_) return;

  ValueMap map;
  for (const auto& [key, stored] : values_) {
    if (const float* f = std::get_if<float>(&stored)) {
      map.emplace(key, Value(shortestDouble(*f)));
    } else {
      map.emplace(key, std::visit([](auto v) { return Value(v); }, stored));
    }
  }
  std::string error;
  std::error_code folderError;
  std::filesystem::create_directories(directory_, folderError);
  if (!replaceFileAtomically(directory_, path_, toPlistXml(Value(std::move(map))), error)) {
    if (!failureLogged_) {
      logProblem("store \"" + path_ + "\": save failed (" + error + "); values are kept in memory");
      failureLogged_ = true;
    }
    return;
  }
  if (failureLogged_) log("store \"" + path_ + "\": saved again");
  failureLogged_ = false;
  unsaved_ = false;
  ++saveCount_;
}

}  // namespace engine
