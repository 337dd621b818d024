#pragma once

#include <string>

#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"
#include "engine/scene/SpriteFrame.h"

namespace engine {

/// A node that shows a picture or a sprite frame. Its content size is the
/// frame's untrimmed size in points; its anchor defaults to the centre.
/// A sprite whose picture or frame is missing still works: it has size zero,
/// draws nothing and remembers the name it was asked for.
class Sprite : public Node {
 public:
  ENGINE_CREATE_FUNC(Sprite)
  /// From a picture file (name resolved through the search paths).
  static Sprite* create(const std::string& pictureFile);
  /// From a frame of a loaded sheet.
  static Sprite* createWithSpriteFrameName(const std::string& frameName);
  static Sprite* createWithSpriteFrame(SpriteFrame* frame);

  bool init() override;
  bool initWithFile(const std::string& pictureFile);
  bool initWithSpriteFrameName(const std::string& frameName);
  bool initWithSpriteFrame(SpriteFrame* frame);

  /// Shows another frame (the content size follows it).
  void setDisplayFrame(SpriteFrame* frame);
  void setDisplayFrameWithName(const std::string& frameName);
  /// Shows another picture file.
  void setTexture(const std::string& pictureFile);
  SpriteFrame* displayFrame() const { return frame_.get(); }
  /// The frame or picture name the sprite shows now.
  const std::string& getDisplayName() const { return displayName_; }
  bool isFrameDisplayed(const SpriteFrame* frame) const { return frame_.get() == frame; }

  void setFlipX(bool flip) { flipX_ = flip; }
  void setFlipY(bool flip) { flipY_ = flip; }
  bool isFlipX() const { return flipX_; }
  bool isFlipY() const { return flipY_; }

  void draw(Renderer& renderer, const AffineTransform& world, float opacity) override;
  void inspect(NodeInspection& out) const override;

 protected:
  RefPtr<SpriteFrame> frame_;
  std::string displayName_;
  bool flipX_ = false, flipY_ = false;
};

/// Groups sprites that share one picture; draws like a plain node.
class SpriteBatchNode : public Node {
 public:
  ENGINE_CREATE_FUNC(SpriteBatchNode)
  static SpriteBatchNode* create(const std::string& pictureFile, unsigned capacity = 29);
  const std::string& getTextureFile() const { return textureFile_; }

 private:
  std::string textureFile_;
};

}  // namespace engine
