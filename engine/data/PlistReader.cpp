/*
 * Converts between property-list XML and Value trees. Reading goes from a name through FileUtils
 * to the file's bytes, through pugixml to a node tree, and through Converter to a Value; faults
 * are gathered in a FileProblems that the caller passes down. A document that cannot be used gives
 * a null Value, while smaller faults are noted and reading goes on with a substitute or without
 * the faulty entry. Writing walks a Value recursively into one string, which writePlistFile puts
 * in a file and KeyValueStore saves by its own route.
 */
#include "engine/data/PlistReader.h"

#include "engine/base/Log.h"
#include "engine/base/RealText.h"
#include "engine/data/FileProblems.h"
#include "engine/data/FileUtils.h"
#include "engine/data/XmlText.h"

#include <pugixml.hpp>

#include <charconv>
#include <cstdlib>
#include <fstream>
#include <optional>

namespace engine {
namespace {

// These four are the characters XML counts as white space; unlike std::isspace the test does not
// depend on the locale.
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// The result is a view into the caller's text, so that text must outlive it.
std::string_view trimmed(std::string_view text) {
  while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
  return text;
}

// Accepts an optional sign, then decimal or 0x digits: "-0x10" gives -16. Empty text, trailing
// characters and values outside 64 bits give nullopt, which lets convert try the text as a real.
std::optional<int64_t> parseInteger(std::string_view text) {
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  int base = 10;
  // The length test keeps a bare "0x" in base 10, where parsing stops at the x and the text is
  // refused.
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    base = 16;
    text.remove_prefix(2);
  }
  if (text.empty() || text.front() == '-' || text.front() == '+') return std::nullopt;
  // Parse the magnitude unsigned so that the most negative value fits.
  uint64_t magnitude = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), magnitude, base);
  if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  constexpr uint64_t kMaxPositive = static_cast<uint64_t>(INT64_MAX);
  if (negative) {
    if (magnitude > kMaxPositive + 1) return std::nullopt;
    // Negating 9223372036854775808 after a cast to int64_t would overflow, so the most negative
    // value is returned by name.
    return magnitude == kMaxPositive + 1 ? INT64_MIN : -static_cast<int64_t>(magnitude);
  }
  if (magnitude > kMaxPositive) return std::nullopt;
  return static_cast<int64_t>(magnitude);
}

std::optional<double> parseReal(std::string_view text) {
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty() || text.front() == '+') return std::nullopt;
  double value = 0;
  auto [end, error] = engine::parseReal(text.data(), text.data() + text.size(), value);
  // The whole text must be a number: "1.5x" is refused rather than read as 1.5.
  if (end != text.data() + text.size()) return std::nullopt;
  if (error == std::errc::result_out_of_range) {
    // Overflow reads as infinity, underflow as zero, as the C library does.
    return std::strtod(std::string(text).c_str(), nullptr);
  }
  if (error != std::errc{}) return std::nullopt;
  return value;
}

// The concatenated character data of an element; nested elements are faults.
std::string textOf(pugi::xml_node node, bool& hasElements) {
  // Text can arrive in several nodes, for instance around a CDATA section: a<![CDATA[<]]>b is
  // joined to "a<b". The flag is only ever set here, so the caller must start it at false.
  std::string text;
  for (pugi::xml_node child : node.children()) {
    if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) {
      text += child.value();
    } else if (child.type() == pugi::node_element) {
      hasElements = true;
    }
  }
  return text;
}

// Turns the XML tree into values, recursing once per nesting level with the
// depth capped, so hostile files cannot exhaust the stack.
class Converter {
 public:
  // Keeps a view and a reference, so both the text and the problem list must outlive the
  // converter.
  Converter(std::string_view xml, FileProblems& problems) : xml_(xml), problems_(problems) {}

  bool tooDeep() const { return tooDeep_; }

  /// " at line N" for a byte offset into the text, or "" when unknown.
  std::string lineOf(ptrdiff_t offset) const {
    // An offset equal to the size is valid, as a parse error may lie at the very end; a negative
    // one means pugixml has no position.
    if (offset < 0 || static_cast<size_t>(offset) > xml_.size()) return "";
    size_t line = 1;
    for (size_t i = 0; i < static_cast<size_t>(offset); ++i) {
      if (xml_[i] == '\n') ++line;
    }
    return " at line " + std::to_string(line);
  }

  // Gives nullopt when there is nothing to store: an unknown element or nesting past the cap. A
  // number that cannot be read still gives 0, so its key or array position survives.
  std::optional<Value> convert(pugi::xml_node node, int depth) {
    if (tooDeep_) return std::nullopt;
    std::string_view name = node.name();
    if (name == "dict" || name == "array") {
      // The root has depth 0, so exactly kMaxPlistDepth nested containers are accepted and the
      // next one stops the conversion.
      if (depth >= kMaxPlistDepth) {
        tooDeep_ = true;
        problems_.add("nested deeper than " + std::to_string(kMaxPlistDepth) + " levels" + where(node));
        return std::nullopt;
      }
      return name == "dict" ? convertDict(node, depth + 1) : convertArray(node, depth + 1);
    }
    if (name == "true") return Value(true);
    if (name == "false") return Value(false);

    bool hasElements = false;
    std::string text = textOf(node, hasElements);
    if (hasElements) problems_.add("<" + std::string(name) + "> holds elements" + where(node));
    if (name == "string") return Value(std::move(text));
    if (name == "date") return Value(std::string(trimmed(text)));
    if (name == "data") {
      // Line breaks and indentation inside the encoded text are dropped, so "AB\n\tCD" becomes
      // "ABCD"; the text is not decoded.
      std::erase_if(text, isSpace);
      return Value(std::move(text));
    }
    if (name == "integer") {
      std::string_view digits = trimmed(text);
      if (auto integer = parseInteger(digits)) return Value(*integer);
      // An integer too large for 64 bits, such as 9223372036854775808, keeps its approximate size
      // as a real instead of falling to 0.
      if (auto real = parseReal(digits)) {
        problems_.add("integer \"" + std::string(digits) + "\" out of range, read as real" + where(node));
        return Value(*real);
      }
      problems_.add("bad integer \"" + std::string(digits) + "\" read as 0" + where(node));
      return Value(0);
    }
    if (name == "real") {
      std::string_view digits = trimmed(text);
      if (auto real = parseReal(digits)) return Value(*real);
      problems_.add("bad real \"" + std::string(digits) + "\" read as 0" + where(node));
      return Value(0.0);
    }
    problems_.add("unknown element <" + std::string(name) + "> ignored" + where(node));
    return std::nullopt;
  }

 private:
  Value convertDict(pugi::xml_node node, int depth) {
    ValueMap map;
    pugi::xml_node child = node.first_child();
    auto nextElement = [](pugi::xml_node n) {
      while (n && n.type() != pugi::node_element) n = n.next_sibling();
      return n;
    };
    for (child = nextElement(child); child && !tooDeep_; child = nextElement(child.next_sibling())) {
      if (std::string_view(child.name()) != "key") {
        problems_.add("<" + std::string(child.name()) + "> without a key in a dict ignored" + where(child));
        continue;
      }
      bool hasElements = false;
      std::string key = textOf(child, hasElements);
      pugi::xml_node valueNode = nextElement(child.next_sibling());
      // In <key>a</key><key>b</key><true/> the key a is dropped. The cursor stays on a, so the
      // next round takes b as a key and pairs it with true.
      if (!valueNode || std::string_view(valueNode.name()) == "key") {
        problems_.add("key \"" + key + "\" without a value ignored" + where(child));
        continue;
      }
      // Moves the cursor onto the value so that the loop steps past it; otherwise the value would
      // be met again as an element without a key.
      child = valueNode;
      std::optional<Value> value = convert(valueNode, depth);
      if (!value) continue;
      auto [it, inserted] = map.insert_or_assign(key, std::move(*value));
      if (!inserted) problems_.add("duplicate key \"" + key + "\", the last one kept" + where(valueNode));
    }
    return Value(std::move(map));
  }

  Value convertArray(pugi::xml_node node, int depth) {
    ValueVector vector;
    for (pugi::xml_node child : node.children()) {
      if (tooDeep_) break;
      if (child.type() != pugi::node_element) continue;
      // A skipped element leaves no gap: the elements after it move down one index.
      if (std::optional<Value> value = convert(child, depth)) vector.push_back(std::move(*value));
    }
    return Value(std::move(vector));
  }

  // Only the first problem reaches the log, so only its line is worth counting.
  std::string where(pugi::xml_node node) const { return problems_.empty() ? lineOf(node.offset_debug()) : ""; }

 private:
  std::string_view xml_;
  FileProblems& problems_;
  // Never reset, so a converter serves one document. Once set, it ends the loops at every level.
  bool tooDeep_ = false;
};

// The depth is the number of leading tabs. A dict's keys and values stand one tab deeper than its
// own tags.
void writeValue(std::string& out, const Value& value, int depth) {
  std::string indent(static_cast<size_t>(depth), '\t');
  out += indent;
  switch (value.type()) {
    case Value::Type::Null:
      // Property lists have no null, so it is written as an empty string and reads back as a
      // string.
      out += "<string></string>\n";
      break;
    case Value::Type::Bool:
      out += value.asBool() ? "<true/>\n" : "<false/>\n";
      break;
    case Value::Type::Integer:
      out += "<integer>" + std::to_string(value.asInt64()) + "</integer>\n";
      break;
    case Value::Type::Real:
      out += "<real>" + value.asString() + "</real>\n";
      break;
    // Text read from date and data elements is held as a plain string too, so it is written back
    // as a string element.
    case Value::Type::String:
      out += "<string>";
      appendXmlText(out, value.asString());
      out += "</string>\n";
      break;
    case Value::Type::Array:
      if (value.size() == 0) {
        out += "<array/>\n";
        break;
      }
      out += "<array>\n";
      for (const Value& element : value.asValueVector()) writeValue(out, element, depth + 1);
      out += indent + "</array>\n";
      break;
    case Value::Type::Dictionary:
      if (value.size() == 0) {
        out += "<dict/>\n";
        break;
      }
      out += "<dict>\n";
      for (const auto& [key, element] : value.asValueMap()) {
        out += indent + "\t<key>";
        appendXmlText(out, key);
        out += "</key>\n";
        writeValue(out, element, depth + 1);
      }
      out += indent + "</dict>\n";
      break;
  }
}

std::string plistSubject(std::string_view name) { return "plist \"" + std::string(name) + "\""; }

}  // namespace

Value parsePlist(std::string_view xml, FileProblems& problems) {
  if (trimmed(xml).empty()) {
    problems.add("file is empty");
    return Value();
  }
  pugi::xml_document document;
  // The added option keeps white space that is an element's only content, so <string> </string>
  // reads as one space. Indentation between elements is still dropped, and so are comments, such
  // as the checksum line KeyValueStore appends.
  constexpr unsigned kParseOptions = pugi::parse_default | pugi::parse_ws_pcdata_single;
  // load_buffer parses a copy, so the text stays unchanged for counting lines.
  pugi::xml_parse_result result = document.load_buffer(xml.data(), xml.size(), kParseOptions);
  Converter converter(xml, problems);
  if (!result) {
    problems.add(std::string("malformed XML: ") + result.description() + converter.lineOf(result.offset));
    return Value();
  }
  pugi::xml_node top = document.document_element();
  pugi::xml_node valueNode = top;
  // The plist wrapper is optional: without it the top element itself is taken as the value.
  if (std::string_view(top.name()) == "plist") {
    valueNode = top.find_child([](pugi::xml_node n) { return n.type() == pugi::node_element; });
    if (!valueNode) {
      problems.add("<plist> holds no value");
      return Value();
    }
  }
  std::optional<Value> root = converter.convert(valueNode, 0);
  // Past the depth cap the partly built tree is discarded, so a caller never takes a truncated
  // tree for the whole.
  if (converter.tooDeep() || !root) return Value();
  return std::move(*root);
}

Value parsePlistString(std::string_view xml, std::string_view nameForLog) {
  FileProblems problems(plistSubject(nameForLog));
  return parsePlist(xml, problems);
}

PlistFile loadPlistFile(const std::string& nameOrPath, FileProblems& problems) {
  PlistFile file;
  // The path is set before reading, so it names the file even when reading or parsing then fails;
  // an empty path means not found.
  file.path = FileUtils::shared().fullPathForFilename(nameOrPath);
  if (file.path.empty()) {
    problems.add("not found");
    return file;
  }
  std::optional<std::string> contents = FileUtils::readFileAt(file.path);
  if (!contents) {
    problems.add("cannot be read (" + file.path + ")");
    return file;
  }
  file.root = parsePlist(*contents, problems);
  return file;
}

Value readPlistFile(const std::string& nameOrPath) {
  FileProblems problems(plistSubject(nameOrPath));
  return loadPlistFile(nameOrPath, problems).root;
}

ValueMap readDictionaryFile(const std::string& nameOrPath) {
  FileProblems problems(plistSubject(nameOrPath));
  Value root = loadPlistFile(nameOrPath, problems).root;
  if (root.isDictionary()) return root.asValueMap();
  // A failed load also gives a root that is not a dict, but its cause is already noted; the type
  // is reported only when nothing else was.
  if (problems.empty()) problems.add("root is " + std::string(typeName(root.type())) + ", not a dict");
  return {};
}

ValueVector readArrayFile(const std::string& nameOrPath) {
  FileProblems problems(plistSubject(nameOrPath));
  Value root = loadPlistFile(nameOrPath, problems).root;
  if (root.isArray()) return root.asValueVector();
  if (problems.empty()) problems.add("root is " + std::string(typeName(root.type())) + ", not an array");
  return {};
}

std::string toPlistXml(const Value& value) {
  std::string out =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
      "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
      "<plist version=\"1.0\">\n";
  writeValue(out, value, 0);
  out += "</plist>\n";
  return out;
}

bool writePlistFile(const std::string& path, const Value& value) {
  std::string xml = toPlistXml(value);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (out) out.write(xml.data(), static_cast<std::streamsize>(xml.size()));
  // Closing flushes the buffered bytes, so an error such as a full disk may show only now; the
  // stream is therefore tested after it.
  if (out) out.close();
  if (!out) {
    logProblem("plist \"" + path + "\": cannot be written");
    return false;
  }
  return true;
}

}  // namespace engine
