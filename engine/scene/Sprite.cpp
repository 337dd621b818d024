#include "engine/scene/Sprite.h"

#include "engine/scene/Texture.h"
#include "engine/services/Renderer.h"

#include <unordered_map>

namespace engine {
namespace {

constexpr float kMaxOpacity = 255.0f;
const std::string kNoName;

template <typename Init>
Sprite* makeSprite(Init init) {
  auto* sprite = new Sprite();
  if (!init(*sprite)) {
    delete sprite;
    return nullptr;
  }
  sprite->autorelease();
  return sprite;
}

}  // namespace

Sprite* Sprite::create(const std::string& pictureFile) {
  return makeSprite([&](Sprite& s) { return s.initWithFile(pictureFile); });
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& frameName) {
  return makeSprite([&](Sprite& s) { return s.initWithSpriteFrameName(frameName); });
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
  return makeSprite([&](Sprite& s) { return s.initWithSpriteFrame(frame); });
}

void Sprite::prepare() { setAnchorPoint({0.5f, 0.5f}); }

bool Sprite::init() {
  prepare();
  setDisplayFrame(nullptr);
  return true;
}

bool Sprite::initWithFile(const std::string& pictureFile) {
  prepare();
  setTexture(pictureFile);
  return true;
}

bool Sprite::initWithSpriteFrameName(const std::string& frameName) {
  prepare();
  setDisplayFrameWithName(frameName);
  return true;
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame) {
  prepare();
  setDisplayFrame(frame);
  return true;
}

SpriteFrame* Sprite::frameForPicture(const std::string& pictureFile) {
  const TextureCache::Info& info = TextureCache::shared().textureForName(pictureFile);
  if (!info.valid()) return nullptr;
  // Sprites of one picture share its frame (frames do not change once made),
  // as long as the name still finds the same file of the same size.
  static auto* frames = new std::unordered_map<std::string, RefPtr<SpriteFrame>>();
  RefPtr<SpriteFrame>& frame = (*frames)[pictureFile];
  if (!frame || frame->region().texture != info.path || frame->region().rect.size != info.pixels) {
    frame = SpriteFrame::create(pictureFile, info.path, Rect(Vec2(), info.pixels), false, Vec2(), info.pixels);
  }
  return frame.get();
}

void Sprite::setDisplayFrame(SpriteFrame* frame) { setDisplayFrame(frame, frame ? frame->getName() : kNoName); }

void Sprite::setDisplayFrame(SpriteFrame* frame, const std::string& name) {
  // The name is taken before the old frame goes: it may be that frame's own name.
  if (frame && name == frame->getName()) {
    otherName_.reset();
  } else if (otherName_) {
    *otherName_ = name;
  } else if (!name.empty()) {
    otherName_ = std::make_unique<std::string>(name);
  }
  frame_ = frame;
  setContentSize(frame ? frame->getOriginalSize() : Size());
}

const std::string& Sprite::getDisplayName() const {
  if (otherName_) return *otherName_;
  return frame_ ? frame_->getName() : kNoName;
}

void Sprite::setDisplayFrameWithName(const std::string& frameName) {
  setDisplayFrame(SpriteFrameCache::shared().spriteFrameByName(frameName), frameName);
}

void Sprite::setTexture(const std::string& pictureFile) { setDisplayFrame(frameForPicture(pictureFile), pictureFile); }

void Sprite::draw(Renderer& renderer, const AffineTransform& world, float opacity) {
  if (!frame_ || frame_->region().texture.empty()) return;
  const Size content = getContentSize();
  const Size trimmed = frame_->getRectSize();
  Vec2 offset = frame_->getOffset();
  // A flipped picture mirrors its trimmed rectangle's place inside the content box too.
  if (flipX_) offset.x = -offset.x;
  if (flipY_) offset.y = -offset.y;
  Rect quad((content.width - trimmed.width) / 2 + offset.x, (content.height - trimmed.height) / 2 + offset.y,
            trimmed.width, trimmed.height);
  if (flipX_) quad = Rect(quad.maxX(), quad.minY(), -trimmed.width, quad.size.height);
  if (flipY_) quad = Rect(quad.origin.x, quad.origin.y + trimmed.height, quad.size.width, -trimmed.height);
  const Color3B& color = getColor();
  renderer.drawTexture(frame_->region(), quad, world,
                       Color4B{color.r, color.g, color.b, static_cast<uint8_t>(opacity * kMaxOpacity + 0.5f)});
}

void Sprite::inspect(NodeInspection& out) const { out.frame = getDisplayName(); }

SpriteBatchNode* SpriteBatchNode::create(const std::string& pictureFile, unsigned capacity) {
  (void)capacity;  // children are drawn one by one; there is no buffer to size
  auto* node = new SpriteBatchNode();
  node->init();
  node->textureFile_ = pictureFile;
  // Looked up now so that a missing picture is reported when the board is built.
  TextureCache::shared().textureForName(pictureFile);
  node->autorelease();
  return node;
}

}  // namespace engine
