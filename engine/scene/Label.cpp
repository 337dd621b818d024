/*
 * Implements two text nodes that differ in where their glyphs come from. LabelAtlas cuts equal
 * cells out of a picture and draws one quad per mapped character, while LabelTTF passes its whole
 * string and style to the renderer. In both, setString stores the text and refreshes the content
 * size, so the size is current before anything is drawn. Points are converted to picture pixels
 * only when a cell is looked up.
 */
#include "engine/scene/Label.h"

#include "engine/base/Log.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Texture.h"
#include "engine/services/Services.h"

namespace engine {
namespace {

constexpr float kMaxOpacity = 255.0f;

// Expects opacity from 0 to 1; adding 0.5 rounds to the nearest step, so 0.5 gives 127.5 + 0.5 =
// 128.
Color4B tint(const Color3B& color, float opacity) {
  return {color.r, color.g, color.b, static_cast<uint8_t>(opacity * kMaxOpacity + 0.5f)};
}

float contentScale() {
  float scale = Director::shared().getContentScaleFactor();
  return scale > 0 ? scale : 1.0f;
}

}  // namespace

// --- LabelAtlas ----------------------------------------------------------------

LabelAtlas* LabelAtlas::create(const std::string& text, const std::string& charMapFile, unsigned cellWidth,
                               unsigned cellHeight, char startChar) {
  auto* label = new LabelAtlas();
  if (!label->initWithString(text, charMapFile, cellWidth, cellHeight, startChar)) {
    // Deleted directly because the label has not been handed to the autorelease pool yet.
    delete label;
    return nullptr;
  }
  label->autorelease();
  return label;
}

bool LabelAtlas::initWithString(const std::string& text, const std::string& charMapFile, unsigned cellWidth,
                                unsigned cellHeight, char startChar) {
  setAnchorPoint({0, 0});
  charMapFile_ = charMapFile;
  const TextureCache::Info& info = TextureCache::shared().textureForName(charMapFile);
  // A missing picture is not a failure: the path stays empty, which the lookup, the reporting and
  // the drawing each test for.
  if (info.valid()) {
    charMapPath_ = info.path;
    charMapPixels_ = info.pixels;
  }
  cellWidth_ = cellWidth;
  cellHeight_ = cellHeight;
  startChar_ = startChar;
  // Comes last because it needs the cell size for the content size, and the picture and start
  // character for the check of unmapped characters.
  setString(text);
  return true;
}

void LabelAtlas::setString(const std::string& text) {
  text_ = text;
  // Counts bytes, so a character encoded in several bytes takes several cells.
  setContentSize({static_cast<float>(text_.size() * cellWidth_), static_cast<float>(cellHeight_)});
  reportUnmapped();
}

bool LabelAtlas::cellFor(char c, Rect& out) const {
  const float scale = contentScale();
  const float cellW = static_cast<float>(cellWidth_) * scale, cellH = static_cast<float>(cellHeight_) * scale;
  if (charMapPath_.empty() || cellW <= 0 || cellH <= 0) return false;
  const int columns = static_cast<int>(charMapPixels_.width / cellW);
  const int rows = static_cast<int>(charMapPixels_.height / cellH);
  // The unsigned casts keep codes above 127 from turning negative where char is signed.
  const int index = static_cast<unsigned char>(c) - static_cast<unsigned char>(startChar_);
  // Also covers a picture smaller than one cell: columns * rows is then 0, so the division by
  // columns below is never reached.
  if (index < 0 || index >= columns * rows) return false;
  // With 10 x 20 point cells at scale 2, a 320 x 80 pixel picture has 16 columns and 2 rows.
  // Starting from '0', 'A' has index 17, which is column 1, row 1, and its cell begins at pixel
  // (20, 40).
  out = Rect(static_cast<float>(index % columns) * cellW, static_cast<float>(index / columns) * cellH, cellW, cellH);
  return true;
}

void LabelAtlas::reportUnmapped() {
  // Without the picture nothing can be drawn, and the cache has said so already.
  if (charMapPath_.empty()) return;
  Rect cell;
  for (char c : text_) {
    if (cellFor(c, cell) || reportedUnmapped_.find(c) != std::string::npos) continue;
    reportedUnmapped_ += c;
    logProblem("character map \"" + charMapFile_ + "\" has no cell for '" + std::string(1, c) + "'");
  }
}

void LabelAtlas::draw(Renderer& renderer, const AffineTransform& world, float opacity) {
  if (charMapPath_.empty()) return;
  TextureRegion& region = region_;
  if (region.texture != charMapPath_) region = TextureRegion(charMapPath_, Rect());
  const Color4B color = tint(getColor(), opacity);
  const float width = static_cast<float>(cellWidth_), height = static_cast<float>(cellHeight_);
  for (size_t i = 0; i < text_.size(); ++i) {
    // Skipping does not shift the rest, since x comes from the index: with 10 point cells, the
    // third character sits at 20 either way.
    if (!cellFor(text_[i], region.rect)) continue;
    renderer.drawTexture(region, Rect(static_cast<float>(i) * width, 0, width, height), world, color);
  }
}

void LabelAtlas::inspect(NodeInspection& out) const {
  out.hasText = true;
  out.text = text_;
}

// --- LabelTTF ------------------------------------------------------------------

LabelTTF* LabelTTF::create(const std::string& text, const std::string& font, float fontSize) {
  return create(text, font, fontSize, Size(), TextAlignment::Center, VerticalTextAlignment::Top);
}

LabelTTF* LabelTTF::create(const std::string& text, const std::string& font, float fontSize, const Size& dimensions,
                           TextAlignment align, VerticalTextAlignment verticalAlign) {
  TextStyle style;
  style.font = font;
  style.size = fontSize;
  style.dimensions = dimensions;
  style.align = align;
  style.verticalAlign = verticalAlign;
  auto* label = new LabelTTF();
  if (!label->initWithString(text, style)) {
    delete label;
    return nullptr;
  }
  label->autorelease();
  return label;
}

bool LabelTTF::initWithString(const std::string& text, const TextStyle& style) {
  setAnchorPoint({0.5f, 0.5f});
  style_ = style;
  setString(text);
  return true;
}

void LabelTTF::setString(const std::string& text) {
  text_ = text;
  updateSize();
}

void LabelTTF::setFontSize(float size) {
  style_.size = size;
  updateSize();
}

void LabelTTF::updateSize() {
  // Both sides must be positive for a fixed box. With only a width given, the text is measured,
  // and the style carries that width to the metrics service. In a fixed box, changing the text or
  // font size leaves the content size alone.
  bool boxed = style_.dimensions.width > 0 && style_.dimensions.height > 0;
  setContentSize(boxed ? style_.dimensions : Services::textMetrics().measure(text_, style_));
}

void LabelTTF::draw(Renderer& renderer, const AffineTransform& world, float opacity) {
  if (text_.empty()) return;
  renderer.drawText(text_, style_, getContentSize(), world, tint(getColor(), opacity));
}

void LabelTTF::inspect(NodeInspection& out) const {
  out.hasText = true;
  out.text = text_;
}

}  // namespace engine
