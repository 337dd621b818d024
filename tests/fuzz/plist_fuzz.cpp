// Property-list reader and writer: any bytes either read as null or as a value
// that writes a well-formed document and reads back as itself (text XML cannot
// hold as U+FFFD).

#include "engine/base/Log.h"
#include "engine/data/PlistReader.h"
#include "engine/data/Value.h"
#include "engine/data/XmlText.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace {

// Values that XML writes as they are: text it holds, no null, no NaN (never equal to itself).
bool writesAsItIs(const engine::Value& value) {
  switch (value.type()) {
    case engine::Value::Type::Null:
      return false;
    case engine::Value::Type::Real:
      return !std::isnan(value.asDouble());
    case engine::Value::Type::String:
      return engine::xmlTextProblem(value.asString()).empty();
    case engine::Value::Type::Array:
      for (const engine::Value& element : value.asValueVector()) {
        if (!writesAsItIs(element)) return false;
      }
      return true;
    case engine::Value::Type::Dictionary:
      for (const auto& [key, element] : value.asValueMap()) {
        if (!engine::xmlTextProblem(key).empty() || !writesAsItIs(element)) return false;
      }
      return true;
    default:
      return true;
  }
}

// Equality in which NaN equals NaN: the file says "nan" either way.
bool same(const engine::Value& a, const engine::Value& b) {
  if (a.type() != b.type()) return false;
  switch (a.type()) {
    case engine::Value::Type::Real:
      return (std::isnan(a.asDouble()) && std::isnan(b.asDouble())) || a == b;
    case engine::Value::Type::Array: {
      const engine::ValueVector &x = a.asValueVector(), &y = b.asValueVector();
      if (x.size() != y.size()) return false;
      for (size_t i = 0; i < x.size(); ++i) {
        if (!same(x[i], y[i])) return false;
      }
      return true;
    }
    case engine::Value::Type::Dictionary: {
      const engine::ValueMap &x = a.asValueMap(), &y = b.asValueMap();
      if (x.size() != y.size()) return false;
      for (auto i = x.begin(), j = y.begin(); i != x.end(); ++i, ++j) {
        if (i->first != j->first || !same(i->second, j->second)) return false;
      }
      return true;
    }
    default:
      return a == b;
  }
}

void fail(const char* what, const std::string& xml) {
  std::fprintf(stderr, "plist_fuzz: %s\n--- written ---\n%s\n", what, xml.c_str());
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  engine::setLogToStderr(false);
  std::string_view input(reinterpret_cast<const char*>(data), size);
  engine::Value read = engine::parsePlistString(input, "fuzz.plist");
  if (read.isNull()) return 0;

  std::string written = engine::toPlistXml(read);
  if (!engine::xmlTextProblem(written).empty()) fail("the writer made text XML cannot hold", written);
  engine::Value again = engine::parsePlistString(written, "fuzz-written.plist");
  if (again.isNull()) fail("the written document does not read back", written);
  // Text XML cannot hold comes back as U+FFFD; from then on every round trip is exact.
  if (writesAsItIs(read) && !same(again, read)) fail("the value read back differs from the one written", written);
  std::string rewritten = engine::toPlistXml(again);
  if (!same(engine::parsePlistString(rewritten, "fuzz-rewritten.plist"), again)) {
    fail("a value read from the writer's own document does not survive another round trip", rewritten);
  }
  return 0;
}
