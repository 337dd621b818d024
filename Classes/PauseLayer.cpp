#include "PauseLayer.h"

#include "engine/runtime/Director.h"

bool PauseLayer::init() {
  return initWithTitle("PauseLayer", "resume", [this] { resumePressed(); });
}

void PauseLayer::resumePressed() {
  engine::Director::shared().resume();
  removeFromParentAndCleanup(true);
}
