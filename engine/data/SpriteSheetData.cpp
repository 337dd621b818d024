/*
 * Turns a sprite-sheet property list into a texture path and a name-sorted list of frames.
 * readSpriteSheetFile loads the file, checks the root and the format number, then hands each frame
 * dictionary to readFrame, which picks the keys that format uses. FrameReader fetches them and
 * passes brace texts to BraceText. One FileProblems object travels through these steps, so a bad
 * text costs zeros in one field while the rest is still read.
 */
#include "engine/data/SpriteSheetData.h"

#include "engine/base/RealText.h"
#include "engine/data/FileProblems.h"
#include "engine/data/FileUtils.h"
#include "engine/data/PlistReader.h"
#include "engine/data/Value.h"

#include <charconv>
#include <cmath>
#include <map>
#include <optional>

namespace engine {
namespace {

// Both the highest accepted format and the switch for reading aliases. Raising it to 4 would send
// format 4 into the last branch of readFrame and stop aliases being read for format 3.
constexpr int kNewestFormat = 3;

// Reads the brace texts of sheet files: "{x,y}" and "{{x,y},{w,h}}", with
// white space allowed anywhere between the parts.
class BraceText {
 public:
  // Holds a view, so the text must outlive the parser; FrameReader keeps it in a local string.
  explicit BraceText(std::string_view text) : text_(text) {}

  std::optional<Vec2> pair() {
    if (!expect('{')) return std::nullopt;
    auto a = number();
    if (!a || !expect(',')) return std::nullopt;
    auto b = number();
    if (!b || !expect('}')) return std::nullopt;
    return Vec2(*a, *b);
  }

  std::optional<Rect> rect() {
    if (!expect('{')) return std::nullopt;
    auto origin = pair();
    if (!origin || !expect(',')) return std::nullopt;
    auto size = pair();
    if (!size || !expect('}')) return std::nullopt;
    return Rect(origin->x, origin->y, size->x, size->y);
  }

  // pair() and rect() stop after their closing brace, so callers need this check to refuse a text
  // such as "{1,2}x".
  bool atEnd() {
    skipSpace();
    return pos_ == text_.size();
  }

 private:
  void skipSpace() {
    while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\t')) ++pos_;
  }

  bool expect(char c) {
    skipSpace();
    if (pos_ >= text_.size() || text_[pos_] != c) return false;
    ++pos_;
    return true;
  }

  std::optional<float> number() {
    skipSpace();
    if (pos_ < text_.size() && text_[pos_] == '+') ++pos_;
    float value = 0;
    auto [end, error] = engine::parseReal(text_.data() + pos_, text_.data() + text_.size(), value);
    // Infinity and NaN are refused, so they cannot reach a rectangle or offset through a brace
    // text.
    if (error != std::errc{} || !std::isfinite(value)) return std::nullopt;
    pos_ = static_cast<size_t>(end - text_.data());
    return value;
  }

  std::string_view text_;
  size_t pos_ = 0;
};

// Field readers that note a bad text (naming the frame and key) and give zeros.
class FrameReader {
 public:
  FrameReader(const std::string& frameName, const Value& frame, FileProblems& problems)
      : name_(frameName), frame_(frame), problems_(problems) {}

  Vec2 pair(std::string_view key) {
    // A missing key reads as "", which fails at the first brace and is reported like a bad text;
    // number() and flag() below give 0 or false without a report.
    std::string text = frame_.at(key).asString();
    BraceText parser(text);
    auto value = parser.pair();
    if (value && parser.atEnd()) return *value;
    bad(key, text);
    return {};
  }

  Size size(std::string_view key) {
    Vec2 p = pair(key);
    return {p.x, p.y};
  }

  Rect rect(std::string_view key) {
    std::string text = frame_.at(key).asString();
    BraceText parser(text);
    auto value = parser.rect();
    if (value && parser.atEnd()) return *value;
    bad(key, text);
    return {};
  }

  float number(std::string_view key) { return frame_.at(key).asFloat(); }
  bool flag(std::string_view key) { return frame_.at(key).asBool(); }

 private:
  void bad(std::string_view key, const std::string& text) {
    problems_.add("frame \"" + name_ + "\": bad " + std::string(key) + " \"" + text + "\" read as zeros");
  }

  const std::string& name_;
  const Value& frame_;
  FileProblems& problems_;
};

// The format must already be within 0 to 3, since the last branch takes whatever the others do
// not.
SpriteFrameData readFrame(const std::string& name, const Value& frame, int format, FileProblems& problems) {
  FrameReader read(name, frame, problems);
  SpriteFrameData data;
  data.name = name;
  if (format == 0) {
    data.rect = Rect(read.number("x"), read.number("y"), read.number("width"), read.number("height"));
    data.offset = Vec2(read.number("offsetX"), read.number("offsetY"));
    // Some writers store the untrimmed size negated; older ones leave it out.
    float width = std::fabs(read.number("originalWidth"));
    float height = std::fabs(read.number("originalHeight"));
    // Sizes of -64 and -32 become 64 by 32; if either is 0 or absent, both are taken from the
    // rectangle.
    data.originalSize = width > 0 && height > 0 ? Size(width, height) : data.rect.size;
  } else if (format == 1 || format == 2) {
    data.rect = read.rect("frame");
    data.rotated = format == 2 && read.flag("rotated");
    data.offset = read.pair("offset");
    data.originalSize = read.size("sourceSize");
  } else {
    Rect textureRect = read.rect("textureRect");
    data.rect = Rect(textureRect.origin, read.size("spriteSize"));
    data.rotated = read.flag("textureRotated");
    data.offset = read.pair("spriteOffset");
    data.originalSize = read.size("spriteSourceSize");
  }
  return data;
}

std::string replaceExtension(const std::string& path, std::string_view extension) {
  size_t slash = path.rfind('/');
  size_t dot = path.rfind('.');
  // A dot counts only after the last slash: "ui/a.b/sheet" becomes "ui/a.b/sheet.png", and
  // "ui/sheet.plist" becomes "ui/sheet.png".
  bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
  return (hasExtension ? path.substr(0, dot) : path) + std::string(extension);
}

}  // namespace

SpriteSheetData readSpriteSheetFile(const std::string& nameOrPath) {
  FileProblems problems("sprite sheet \"" + nameOrPath + "\"");
  PlistFile file = loadPlistFile(nameOrPath, problems);
  // loadPlistFile has already noted why the root is null, so nothing is added here.
  if (file.root.isNull()) return {};
  if (!file.root.at("frames").isDictionary()) {
    problems.add("no \"frames\" dict");
    return {};
  }

  const Value& metadata = file.root.at("metadata");
  // A missing format reads as 0. asInt clamps, so 4294967298 becomes 2147483647 and is refused
  // below instead of wrapping round to 2.
  int format = metadata.at("format").asInt();
  if (format < 0 || format > kNewestFormat) {
    problems.add("unknown format " + std::to_string(format));
    return {};
  }

  SpriteSheetData sheet;
  std::string textureName = metadata.at("textureFileName").asString();
  if (textureName.empty()) textureName = metadata.at("realTextureFileName").asString();
  if (textureName.empty()) {
    sheet.texturePath = replaceExtension(file.path, ".png");
  } else {
    sheet.texturePath = FileUtils::pathBeside(file.path, textureName);
  }

  std::map<std::string, SpriteFrameData> frames;
  for (const auto& [name, frame] : file.root.at("frames").asValueMap()) {
    if (!frame.isDictionary()) {
      problems.add("frame \"" + name + "\" is not a dict");
      continue;
    }
    SpriteFrameData data = readFrame(name, frame, format, problems);
    if (format == kNewestFormat) {
      for (const Value& alias : frame.at("aliases").asValueVector()) {
        SpriteFrameData copy = data;
        copy.name = alias.asString();
        // The lookup in the file's own dictionary is needed because frames are read in key order:
        // when "a" has the alias "b" and a real "b" follows, "b" is not in the map yet. Real
        // frames thus win over aliases, and of two equal aliases the first read wins.
        if (copy.name.empty() || frames.contains(copy.name) || file.root.at("frames").at(copy.name).isDictionary()) {
          problems.add("frame \"" + name + "\": alias \"" + copy.name + "\" ignored");
          continue;
        }
        frames.emplace(copy.name, std::move(copy));
      }
    }
    // The move must come after the alias loop, which copies from data.
    frames.insert_or_assign(name, std::move(data));
  }
  for (auto& [name, data] : frames) sheet.frames.push_back(std::move(data));
  return sheet;
}

}  // namespace engine
