#pragma once

#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"
#include "engine/scene/SpriteFrame.h"

#include <memory>
#include <string>

namespace engine {

/// A node that shows a picture or a sprite frame. Its content size is the
/// frame's untrimmed size in points; its anchor defaults to the centre.
/// A sprite whose picture or frame is missing still works: it has size zero,
/// draws nothing and remembers the name it was asked for (the missing name
/// is logged once by the texture or frame cache).
///
/// Drawing: one `drawTexture` with the trimmed rectangle placed inside the
/// content box by the frame's offset, tinted with the colour and opacity.
/// Flipping swaps the quad's edges: a flipped quad has a negative width
/// (flip x) or height (flip y) and its origin on the opposite edge.
class Sprite : public Node {
 public:
  ENGINE_CREATE_FUNC(Sprite)
  /// From a picture file (name resolved through the search paths).
  static Sprite* create(const std::string& pictureFile);
  /// From a frame of a loaded sheet.
  static Sprite* createWithSpriteFrameName(const std::string& frameName);
  static Sprite* createWithSpriteFrame(SpriteFrame* frame);

  /// An empty sprite (size zero, draws nothing).
  bool init() override;
  // The init forms never call the virtual `init`, so subclasses may build on them from their own `init`.
  bool initWithFile(const std::string& pictureFile);
  bool initWithSpriteFrameName(const std::string& frameName);
  bool initWithSpriteFrame(SpriteFrame* frame);

  /// Shows another frame (the content size follows it); null shows nothing.
  void setDisplayFrame(SpriteFrame* frame);
  /// Shows `frame` (null: nothing) and reports it under `name` (a missing frame keeps the name asked for).
  void setDisplayFrame(SpriteFrame* frame, const std::string& name);
  /// Shows a frame of the cache; a missing one shows nothing but keeps the name.
  void setDisplayFrameWithName(const std::string& frameName);
  /// Shows another picture file, the whole of it.
  void setTexture(const std::string& pictureFile);
  SpriteFrame* displayFrame() const { return frame_.get(); }
  /// The frame or picture name the sprite shows now.
  const std::string& getDisplayName() const;
  bool isFrameDisplayed(const SpriteFrame* frame) const { return frame_.get() == frame; }

  void setFlipX(bool flip) { flipX_ = flip; }
  void setFlipY(bool flip) { flipY_ = flip; }
  bool isFlipX() const { return flipX_; }
  bool isFlipY() const { return flipY_; }

  void draw(Renderer& renderer, const AffineTransform& world, float opacity) override;
  void inspect(NodeInspection& out) const override;

 protected:
  /// A frame showing the whole picture, or null when the picture is missing or unreadable.
  static SpriteFrame* frameForPicture(const std::string& pictureFile);

  // What drawing reads comes first, next to the node's transforms.
  RefPtr<SpriteFrame> frame_;
  bool flipX_ = false, flipY_ = false;
  // The name shown, when it is not the frame's own name (the usual case, which
  // then costs no copy): a missing frame's name, or a frame shown under another.
  std::unique_ptr<std::string> otherName_;

 private:
  void prepare();
};

/// Groups sprites that share one picture; draws like a plain node (children
/// are drawn one by one). Remembers the picture's name.
class SpriteBatchNode : public Node {
 public:
  ENGINE_CREATE_FUNC(SpriteBatchNode)
  /// `capacity` is a hint only; a missing picture is logged and the node still works.
  static SpriteBatchNode* create(const std::string& pictureFile, unsigned capacity = kDefaultCapacity);
  const std::string& getTextureFile() const { return textureFile_; }

  static constexpr unsigned kDefaultCapacity = 29;

 private:
  std::string textureFile_;
};

}  // namespace engine
