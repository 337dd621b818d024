/*
 * Creates autoreleased touches, and takes dying delegates off the shared dispatcher as long as the
 * director still exists.
 */
#include "engine/runtime/Touch.h"

#include "engine/runtime/Director.h"

namespace engine {

Touch* Touch::create(int id, const Vec2& location) {
  auto* touch = new Touch(id, location);
  touch->autorelease();
  return touch;
}

void Touch::moveTo(const Vec2& location) {
  // Must come before the overwrite, or getDelta() would be zero.
  previous_ = location_;
  location_ = location;
}

TargetedTouchDelegate::~TargetedTouchDelegate() {
  if (Director::exists()) Director::shared().touchDispatcher().removeDelegate(this);
}

StandardTouchDelegate::~StandardTouchDelegate() {
  if (Director::exists()) Director::shared().touchDispatcher().removeDelegate(this);
}

}  // namespace engine
