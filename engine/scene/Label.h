#pragma once

#include "engine/scene/Node.h"
#include "engine/services/Renderer.h"

#include <string>

namespace engine {

/// Text drawn from a character-map picture: cells of equal size, read left to
/// right and then top to bottom, the first holding `startChar` and the next
/// cells the following character codes. `cellWidth`/`cellHeight` are in
/// points (the picture is in pixels at the content scale, so a cell covers
/// cellWidth × scale pixels). Anchor defaults to (0, 0); content size is
/// characters × cell width by cell height. A character outside the map keeps
/// its cell but draws nothing (logged once per label and character); a missing
/// picture keeps the size and draws nothing.
class LabelAtlas : public Node {
 public:
  static LabelAtlas* create(const std::string& text, const std::string& charMapFile, unsigned cellWidth,
                            unsigned cellHeight, char startChar);
  bool initWithString(const std::string& text, const std::string& charMapFile, unsigned cellWidth, unsigned cellHeight,
                      char startChar);
  void setString(const std::string& text);
  const std::string& getString() const { return text_; }

  /// One quad per character that the map holds.
  void draw(Renderer& renderer, const AffineTransform& world, float opacity) override;
  void inspect(NodeInspection& out) const override;

 private:
  /// The character's cell in the picture, in pixels from the top-left; false when the map lacks it.
  bool cellFor(char c, Rect& out) const;
  void reportUnmapped();

  std::string text_;
  std::string charMapFile_;
  std::string charMapPath_;
  Size charMapPixels_;
  unsigned cellWidth_ = 0, cellHeight_ = 0;
  char startChar_ = '0';
  std::string reportedUnmapped_;  // characters already logged as missing from the map
  TextureRegion region_;          // the character map, kept so that drawing copies no path
};

/// Text drawn with a font file or font name. Anchor defaults to the centre;
/// content size comes from the text metrics service (or `dimensions` when given).
class LabelTTF : public Node {
 public:
  static LabelTTF* create(const std::string& text, const std::string& font, float fontSize);
  static LabelTTF* create(const std::string& text, const std::string& font, float fontSize, const Size& dimensions,
                          TextAlignment align, VerticalTextAlignment verticalAlign = VerticalTextAlignment::Top);
  bool initWithString(const std::string& text, const TextStyle& style);
  void setString(const std::string& text);
  const std::string& getString() const { return text_; }
  void setFontSize(float size);
  float getFontSize() const { return style_.size; }
  const TextStyle& getStyle() const { return style_; }

  /// One `drawText` into the content box, in the colour and opacity.
  void draw(Renderer& renderer, const AffineTransform& world, float opacity) override;
  void inspect(NodeInspection& out) const override;

 private:
  void updateSize();
  std::string text_;
  TextStyle style_;
};

}  // namespace engine
