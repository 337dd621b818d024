#pragma once

#include "engine/base/Geometry.h"
#include "engine/services/Renderer.h"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

struct SDL_Surface;
typedef struct _TTF_Font TTF_Font;

namespace desktop {

/// One line of laid-out text, `width` in pixels.
struct TextLine {
  std::string text;
  int width = 0;
};

/// Text broken into lines for one font at one pixel size.
struct TextLayout {
  TTF_Font* font = nullptr;  ///< the font the lines are measured in (owned by the library); null: no font
  std::vector<TextLine> lines;
  int width = 0;     ///< widest line, pixels
  int height = 0;    ///< first line's font height plus a line skip per further line, pixels
  int lineSkip = 0;  ///< pixels from one line's top to the next
};

/// Finds, opens and caches fonts, and lays out and renders text with them.
///
/// A font is named by file ("20thbold.ttf", found through the engine's search
/// paths, or a path) or by a system name, which gets the default font. Text
/// with a character the chosen font lacks is set in a CJK font found on the
/// system instead, so Chinese texts render whatever font the label names.
class FontLibrary {
 public:
  FontLibrary();
  ~FontLibrary();
  FontLibrary(const FontLibrary&) = delete;
  FontLibrary& operator=(const FontLibrary&) = delete;

  /// Breaks `text` at newlines and, when `wrapWidth` > 0, wherever a line would
  /// grow wider than `wrapWidth` pixels (between words, or between CJK characters).
  TextLayout layout(const std::string& text, const std::string& fontName, int pixelSize, int wrapWidth);

  /// Renders `layout` in white (colour is applied when drawing) on a transparent
  /// ARGB surface at least `minWidth` pixels wide, each line aligned in it.
  /// The caller frees the surface; null when there is nothing to render.
  SDL_Surface* render(const TextLayout& layout, engine::TextAlignment align, int minWidth);

  /// The font file a font name resolves to ("" when no font at all is available).
  std::string resolve(const std::string& fontName);

  /// The CJK font used for characters the named font lacks ("" when none is installed).
  /// Looked for on first use, which keeps it out of start-up.
  const std::string& fallbackPath() { return fallback().path; }

 private:
  struct FontFile {
    std::string path;
    long face = 0;
  };
  TTF_Font* open(const FontFile& file, int pixelSize);
  const FontFile& fallback();
  static FontFile findFallback();
  bool covers(TTF_Font* font, const std::string& text);

  bool ready_ = false;
  bool fallbackSearched_ = false;
  FontFile fallback_;
  std::string defaultPath_;
  std::map<std::string, FontFile> resolved_;
  std::map<std::pair<std::string, int>, TTF_Font*> fonts_;
  std::set<std::string> reported_;
};

/// Text sizes measured with the real fonts, in design points.
class SdlTextMetrics : public engine::TextMetrics {
 public:
  /// `pixelsPerPoint`: the scale text is rendered at, so measuring and drawing agree.
  SdlTextMetrics(std::shared_ptr<FontLibrary> fonts, float pixelsPerPoint);
  engine::Size measure(const std::string& text, const engine::TextStyle& style) override;

 private:
  std::shared_ptr<FontLibrary> fonts_;
  float pixelsPerPoint_;
};

/// The pixel size a font of `points` is rendered at under `pixelsPerPoint`.
int fontPixelSize(float points, float pixelsPerPoint);

/// The wrap width in pixels for `style` (0: no wrapping).
int wrapWidthPixels(const engine::TextStyle& style, float pixelsPerPoint);

/// Decodes UTF-8 into code points; a malformed byte reads as U+FFFD.
std::vector<char32_t> decodeUtf8(const std::string& text);

}  // namespace desktop
