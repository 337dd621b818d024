/*
 * Turns UTF-8 strings into laid-out lines and white-on-transparent pixel blocks, and measures them
 * in design points. Layout picks one font for the whole text, going from the named file to the
 * default and then to a CJK font, splits the text at newlines, wraps each paragraph greedily, and
 * returns lines whose font pointer the library still owns. Rendering takes that layout and merges
 * its lines into a single surface. Font files, opened fonts and failures are remembered in the
 * library's maps, so repeated calls for the same name and size do not go back to the disk.
 */
#include "platform/desktop/SdlText.h"

#include "engine/base/Log.h"
#include "engine/data/FileUtils.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <system_error>

namespace desktop {
namespace {

// Fonts that cover Chinese, in the order we prefer them, at the places the
// common distributions install them.
constexpr std::array kCjkFontPaths = {
    "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc",
    "/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc",
    "/usr/share/fonts/noto-cjk/NotoSansCJK-Regular.ttc",
    "/usr/share/fonts/google-noto-cjk/NotoSansCJK-Regular.ttc",
    "/usr/share/fonts/opentype/noto/NotoSerifCJK-Regular.ttc",
    "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc",
    "/usr/share/fonts/truetype/wqy/wqy-zenhei.ttc",
    "/usr/share/fonts/wenquanyi/wqy-microhei/wqy-microhei.ttc",
    "/usr/share/fonts/wenquanyi/wqy-zenhei/wqy-zenhei.ttc",
    "/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf",
    "/usr/share/fonts/google-droid/DroidSansFallbackFull.ttf",
};

// The font for labels that name a system font ("Arial", "Helvetica").
constexpr std::array kDefaultFontPaths = {
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
    "/usr/share/fonts/dejavu/DejaVuSans.ttf",
    "/usr/share/fonts/TTF/DejaVuSans.ttf",
};

// A collection holds several regional faces; the simplified-Chinese one suits the game's texts.
constexpr const char* kPreferredCjkFace = " SC";
// The size has no bearing on the search: probing reads just the face count and the family names.
constexpr int kProbePixelSize = 16;
constexpr char32_t kReplacement = 0xFFFD;
constexpr Uint32 kTransparentWhite = 0x00FFFFFF;

bool fileExists(const std::string& path) {
  std::error_code error;
  // The error_code overload makes an unreadable or missing path come back as false instead of
  // throwing.
  return !path.empty() && std::filesystem::is_regular_file(path, error);
}

bool hasFontExtension(const std::string& name) {
  std::string ext = std::filesystem::path(name).extension().string();
  // The cast to unsigned char is needed because tolower is undefined for negative values, which
  // bytes of a non-ASCII name can be.
  std::transform(ext.begin(), ext.end(), ext.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return ext == ".ttf" || ext == ".otf" || ext == ".ttc";
}

// Reads the code point at `pos` and moves `pos` past it.
char32_t nextCodePoint(const std::string& text, size_t& pos) {
  auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
  unsigned char lead = byte(pos);
  // The lead byte's high bits give the sequence length; 0 marks a stray continuation byte or an
  // invalid lead.
  int length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
  if (length == 0 || pos + length > text.size()) {
    // Moving one byte on, not a whole sequence, guarantees progress and lets decoding pick up
    // again at the next valid lead byte.
    ++pos;
    return kReplacement;
  }
  // The mask strips the length bits from the lead. For E4 B8 AD the length is 3 and the mask 0x0F,
  // leaving 4; the two continuation bytes then give 0x138 and 0x4E2D.
  char32_t cp = length == 1 ? lead : lead & (0x7F >> length);
  for (int i = 1; i < length; ++i) {
    unsigned char next = byte(pos + i);
    if ((next & 0xC0) != 0x80) {
      ++pos;
      return kReplacement;
    }
    cp = (cp << 6) | (next & 0x3F);
  }
  pos += length;
  return cp;
}

// Chinese, Japanese and Korean text has no spaces: a line may break between any two characters.
bool breaksAnywhere(char32_t cp) {
  return (cp >= 0x2E80 && cp <= 0x9FFF) || (cp >= 0xAC00 && cp <= 0xD7AF) || (cp >= 0xF900 && cp <= 0xFAFF) ||
         (cp >= 0xFF00 && cp <= 0xFFEF) || cp >= 0x20000;
}

// Pieces of a paragraph a line may break after: a word with its trailing spaces, or one CJK character.
std::vector<std::string> breakPieces(const std::string& paragraph) {
  std::vector<std::string> pieces;
  std::string piece;
  // True once the piece may be followed by a break. "ab 中c" gives "ab ", "中" and "c": the space
  // closes the first piece and a CJK character closes itself, while further spaces still join the
  // closed piece.
  bool pieceClosed = false;
  for (size_t pos = 0; pos < paragraph.size();) {
    size_t start = pos;
    char32_t cp = nextCodePoint(paragraph, pos);
    std::string_view bytes(paragraph.data() + start, pos - start);
    if (cp == ' ' || cp == '\t') {
      piece += bytes;
      pieceClosed = true;
    } else if (breaksAnywhere(cp)) {
      if (!piece.empty()) pieces.push_back(std::move(piece));
      // The assignment also gives the moved-from string a definite value again.
      piece.assign(bytes);
      pieceClosed = true;
    } else {
      if (pieceClosed && !piece.empty()) {
        pieces.push_back(std::move(piece));
        piece.clear();
      }
      piece += bytes;
      pieceClosed = false;
    }
  }
  if (!piece.empty()) pieces.push_back(std::move(piece));
  return pieces;
}

std::string trimTrailingSpaces(std::string text) {
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.pop_back();
  return text;
}

int textWidth(TTF_Font* font, const std::string& text) {
  if (text.empty()) return 0;
  int w = 0, h = 0;
  // A text that cannot be measured counts as 0 wide, so the wrapping below takes it as fitting.
  if (TTF_SizeUTF8(font, text.c_str(), &w, &h) != 0) return 0;
  return w;
}

// Greedy line filling; a piece wider than the whole line is split between characters.
void wrapParagraph(TTF_Font* font, const std::string& paragraph, int wrapWidth, std::vector<std::string>& out) {
  std::string line;
  // Trailing spaces are left out of the measurement, so a word is not pushed to the next line
  // merely because the space after it would stick out.
  auto fits = [&](const std::string& text) { return textWidth(font, trimTrailingSpaces(text)) <= wrapWidth; };
  for (const std::string& piece : breakPieces(paragraph)) {
    if (fits(line + piece)) {
      line += piece;
      continue;
    }
    if (!line.empty()) {
      out.push_back(trimTrailingSpaces(line));
      line.clear();
    }
    if (fits(piece)) {
      line = piece;
      continue;
    }
    // The piece alone is too wide and the line is empty here, so it is filled character by
    // character. The remainder stays in the line, and the next piece may continue it.
    for (size_t pos = 0; pos < piece.size();) {
      size_t start = pos;
      nextCodePoint(piece, pos);
      std::string character = piece.substr(start, pos - start);
      // The empty check lets a single character wider than the wrap width take a line of its own,
      // instead of emitting an empty line before it.
      if (!line.empty() && !fits(line + character)) {
        out.push_back(trimTrailingSpaces(line));
        line.clear();
      }
      line += character;
    }
  }
  // Runs for an empty paragraph too, which keeps blank lines in the text as empty lines.
  out.push_back(trimTrailingSpaces(line));
}

std::vector<std::string> splitParagraphs(const std::string& text) {
  std::vector<std::string> paragraphs;
  size_t start = 0;
  // Yields at least one paragraph, even for empty text. "a\r\n\nb" gives "a", "" and "b", and a
  // trailing newline adds an empty last paragraph.
  while (true) {
    size_t end = text.find('\n', start);
    std::string paragraph = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (!paragraph.empty() && paragraph.back() == '\r') paragraph.pop_back();
    paragraphs.push_back(std::move(paragraph));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return paragraphs;
}

// Copies a white line of text into the block, keeping the stronger alpha where lines overlap.
void mergeAlpha(SDL_Surface* line, SDL_Surface* block, int x, int y) {
  // Both surfaces must be 32-bit ARGB8888, since pixels are read as whole words with alpha in the
  // top byte. Rows are stepped by pitch, which counts bytes and may exceed the visible width.
  // Parts that fall outside the block are clipped.
  for (int row = 0; row < line->h; ++row) {
    int by = y + row;
    if (by < 0 || by >= block->h) continue;
    auto* src = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(line->pixels) + row * line->pitch);
    auto* dst = reinterpret_cast<Uint32*>(static_cast<Uint8*>(block->pixels) + by * block->pitch);
    for (int col = 0; col < line->w; ++col) {
      int bx = x + col;
      if (bx < 0 || bx >= block->w) continue;
      Uint32 alpha = std::max(src[col] >> 24, dst[bx] >> 24);
      dst[bx] = (alpha << 24) | kTransparentWhite;
    }
  }
}

}  // namespace

std::vector<char32_t> decodeUtf8(const std::string& text) {
  std::vector<char32_t> out;
  for (size_t pos = 0; pos < text.size();) out.push_back(nextCodePoint(text, pos));
  return out;
}

int fontPixelSize(float points, float pixelsPerPoint) {
  // Rounds to the nearest pixel, so 13 points at 1.5 give 19.5 and then 20; the floor of 1 keeps
  // tiny sizes from becoming 0.
  return std::max(1, static_cast<int>(std::lround(points * pixelsPerPoint)));
}

int wrapWidthPixels(const engine::TextStyle& style, float pixelsPerPoint) {
  if (style.dimensions.width <= 0) return 0;
  // The floor of 1 matters because 0 means no wrapping: a very narrow box must still wrap.
  return std::max(1, static_cast<int>(std::lround(style.dimensions.width * pixelsPerPoint)));
}

FontLibrary::FontLibrary() {
  ready_ = TTF_Init() == 0;
  if (!ready_) {
    engine::logProblem(std::string("fonts unavailable: ") + TTF_GetError());
    return;
  }
  for (const char* path : kDefaultFontPaths) {
    if (fileExists(path)) {
      defaultPath_ = path;
      break;
    }
  }
}

FontLibrary::~FontLibrary() {
  // Fonts have to be closed before TTF_Quit. Entries can be null, as failed opens are cached as
  // well. Layouts still holding one of these font pointers become invalid here.
  for (auto& [key, font] : fonts_) {
    if (font) TTF_CloseFont(font);
  }
  if (ready_) TTF_Quit();
}

const FontLibrary::FontFile& FontLibrary::fallback() {
  if (!fallbackSearched_ && ready_) fallback_ = findFallback();
  // Set even when nothing was found, so a system without a CJK font is searched just once.
  fallbackSearched_ = true;
  return fallback_;
}

FontLibrary::FontFile FontLibrary::findFallback() {
  for (const char* path : kCjkFontPaths) {
    if (!fileExists(path)) continue;
    TTF_Font* probe = TTF_OpenFontIndex(path, kProbePixelSize, 0);
    if (!probe) continue;
    long faces = TTF_FontFaces(probe);
    TTF_CloseFont(probe);
    for (long face = 0; face < faces; ++face) {
      TTF_Font* candidate = TTF_OpenFontIndex(path, kProbePixelSize, face);
      if (!candidate) continue;
      const char* family = TTF_FontFaceFamilyName(candidate);
      // The family name belongs to the open font, so it is examined before the candidate is
      // closed.
      bool preferred = family && std::string(family).find(kPreferredCjkFace) != std::string::npos;
      TTF_CloseFont(candidate);
      if (preferred) return {path, face};
    }
    // The first file that opens wins even without the preferred face; later paths are not tried
    // for a better match.
    return {path, 0};
  }
  return {};
}

std::string FontLibrary::resolve(const std::string& fontName) {
  // Misses are stored too, under the font they fell back to, so a missing font file is logged once
  // per name.
  if (auto it = resolved_.find(fontName); it != resolved_.end()) return it->second.path;
  std::string path;
  if (!fontName.empty()) {
    if (fontName.front() == '/' && fileExists(fontName)) {
      path = fontName;
    } else {
      auto& files = engine::FileUtils::shared();
      path = files.fullPathForFilename(fontName);
      // Lets a bare name match a bundled file of that name with ".ttf" added before it is treated
      // as a system font.
      if (!fileExists(path) && !hasFontExtension(fontName)) path = files.fullPathForFilename(fontName + ".ttf");
      if (!fileExists(path)) path.clear();
    }
    // A system font name is expected to miss; a missing font file is worth a line.
    if (path.empty() && hasFontExtension(fontName)) engine::logProblem("font not found: " + fontName);
  }
  FontFile file{path, 0};
  // The CJK font stands in when no default font is installed, and its face index is kept along
  // with its path.
  if (path.empty()) file = defaultPath_.empty() ? fallback() : FontFile{defaultPath_, 0};
  resolved_[fontName] = file;
  return file.path;
}

TTF_Font* FontLibrary::open(const FontFile& file, int pixelSize) {
  if (file.path.empty()) return nullptr;
  // Face and size are both part of the key: one collection file can serve several faces, and each
  // pixel size is a separate font.
  auto key = std::make_pair(file.path + '#' + std::to_string(file.face), pixelSize);
  if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
  TTF_Font* font = TTF_OpenFontIndex(file.path.c_str(), pixelSize, file.face);
  if (!font && reported_.insert(file.path).second) {
    engine::logProblem("font not readable: " + file.path + " (" + TTF_GetError() + ")");
  }
  // A null result is stored as well, so an unreadable file is not opened again at this size; the
  // set of reported paths limits the log to one line per file across sizes.
  fonts_[key] = font;
  return font;
}

bool FontLibrary::covers(TTF_Font* font, const std::string& text) {
  for (char32_t cp : decodeUtf8(text)) {
    // Control characters such as newlines and tabs have no glyph to look for and must not force
    // the fallback font.
    if (cp < ' ') continue;
    if (!TTF_GlyphIsProvided32(font, cp)) return false;
  }
  return true;
}

TextLayout FontLibrary::layout(const std::string& text, const std::string& fontName, int pixelSize, int wrapWidth) {
  TextLayout result;
  if (!ready_) return result;
  // Called for its effect: it fills the entry read on the next line, which carries the face index
  // that the returned path lacks.
  resolve(fontName);
  TTF_Font* font = open(resolved_[fontName], pixelSize);
  if (!font && !defaultPath_.empty()) font = open({defaultPath_, 0}, pixelSize);
  // One font for the whole text keeps its lines even; the CJK font also has Latin letters.
  if ((!font || !covers(font, text)) && !fallback().path.empty()) {
    // If the CJK font fails to open, the earlier font stays in use although it lacks some
    // characters.
    if (TTF_Font* cjk = open(fallback(), pixelSize)) font = cjk;
  }
  if (!font) return result;

  result.font = font;
  std::vector<std::string> lines;
  for (const std::string& paragraph : splitParagraphs(text)) {
    if (wrapWidth > 0) {
      wrapParagraph(font, paragraph, wrapWidth, lines);
    } else {
      lines.push_back(paragraph);
    }
  }
  for (std::string& line : lines) {
    // Measured before the text is moved into the result.
    int width = textWidth(font, line);
    result.width = std::max(result.width, width);
    result.lines.push_back({std::move(line), width});
  }
  result.lineSkip = TTF_FontLineSkip(font);
  // There is at least one line, so the subtraction cannot wrap. With a font height of 20 and a
  // skip of 24, three lines take 20 + 2 * 24 = 68 pixels.
  result.height = TTF_FontHeight(font) + static_cast<int>(result.lines.size() - 1) * result.lineSkip;
  return result;
}

SDL_Surface* FontLibrary::render(const TextLayout& layout, engine::TextAlignment align, int minWidth) {
  int width = std::max(minWidth, layout.width);
  // Tests the layout's own width, not the widened one, so text without visible width gives null
  // even when a minimum width is asked for.
  if (!layout.font || layout.width <= 0 || layout.height <= 0) return nullptr;
  SDL_Surface* block = SDL_CreateRGBSurfaceWithFormat(0, width, layout.height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!block) return nullptr;
  // Merging keeps the larger alpha, so the block has to start at alpha 0.
  SDL_FillRect(block, nullptr, kTransparentWhite);
  const SDL_Color white{255, 255, 255, 255};
  for (size_t i = 0; i < layout.lines.size(); ++i) {
    const TextLine& line = layout.lines[i];
    // Skipped lines still count in the index, which leaves their vertical gap in place.
    if (line.text.empty()) continue;
    SDL_Surface* rendered = TTF_RenderUTF8_Blended(layout.font, line.text.c_str(), white);
    if (!rendered) continue;
    SDL_Surface* argb = rendered->format->format == SDL_PIXELFORMAT_ARGB8888
                            ? rendered
                            : SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0);
    if (argb) {
      // In a block 100 wide, a line of 40 starts at 0, 30 or 60 for left, centre and right.
      int x = align == engine::TextAlignment::Left     ? 0
              : align == engine::TextAlignment::Center ? (width - line.width) / 2
                                                       : width - line.width;
      mergeAlpha(argb, block, x, static_cast<int>(i) * layout.lineSkip);
      // The converted surface is freed only when it is a separate one; otherwise the free below
      // would release the same surface twice.
      if (argb != rendered) SDL_FreeSurface(argb);
    }
    SDL_FreeSurface(rendered);
  }
  return block;
}

// A scale of zero or less becomes 1, because measuring divides by it.
SdlTextMetrics::SdlTextMetrics(std::shared_ptr<FontLibrary> fonts, float pixelsPerPoint)
    : fonts_(std::move(fonts)), pixelsPerPoint_(pixelsPerPoint > 0 ? pixelsPerPoint : 1.0f) {}

engine::Size SdlTextMetrics::measure(const std::string& text, const engine::TextStyle& style) {
  TextLayout layout = fonts_->layout(text, style.font, fontPixelSize(style.size, pixelsPerPoint_),
                                     wrapWidthPixels(style, pixelsPerPoint_));
  engine::Size size{layout.width / pixelsPerPoint_, layout.height / pixelsPerPoint_};
  // A fixed box dimension replaces the measured one, even when the text is smaller or overflows
  // it.
  if (style.dimensions.width > 0) size.width = style.dimensions.width;
  if (style.dimensions.height > 0) size.height = style.dimensions.height;
  return size;
}

}  // namespace desktop
