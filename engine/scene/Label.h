#pragma once

#include <string>

#include "engine/scene/Node.h"
#include "engine/services/Renderer.h"

namespace engine {

/// Text drawn from a character-map picture: a strip of equal cells, the first
/// holding `startChar`, the next cells the following character codes.
/// `cellWidth`/`cellHeight` are in points (the picture is in pixels at the content scale).
/// Anchor defaults to (0, 0); content size is characters × cell width by cell height.
class LabelAtlas : public Node {
 public:
  static LabelAtlas* create(const std::string& text, const std::string& charMapFile, unsigned cellWidth,
                            unsigned cellHeight, char startChar);
  bool initWithString(const std::string& text, const std::string& charMapFile, unsigned cellWidth,
                      unsigned cellHeight, char startChar);
  void setString(const std::string& text);
  const std::string& getString() const { return text_; }

  void draw(Renderer& renderer, const AffineTransform& world, float opacity) override;
  void inspect(NodeInspection& out) const override;

 private:
  std::string text_;
  std::string charMapFile_;
  std::string charMapPath_;
  unsigned cellWidth_ = 0, cellHeight_ = 0;
  char startChar_ = '0';
};

/// Text drawn with a font file or font name. Anchor defaults to the centre;
/// content size comes from the text metrics service (or `dimensions` when given).
class LabelTTF : public Node {
 public:
  static LabelTTF* create(const std::string& text, const std::string& font, float fontSize);
  static LabelTTF* create(const std::string& text, const std::string& font, float fontSize,
                          const Size& dimensions, TextAlignment align,
                          VerticalTextAlignment verticalAlign = VerticalTextAlignment::Top);
  bool initWithString(const std::string& text, const TextStyle& style);
  void setString(const std::string& text);
  const std::string& getString() const { return text_; }
  void setFontSize(float size);
  float getFontSize() const { return style_.size; }
  const TextStyle& getStyle() const { return style_; }

  void draw(Renderer& renderer, const AffineTransform& world, float opacity) override;
  void inspect(NodeInspection& out) const override;

 private:
  void updateSize();
  std::string text_;
  TextStyle style_;
};

}  // namespace engine
