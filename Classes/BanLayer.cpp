/*
 * Joins the touch dispatcher on entering the stage and leaves it on exit, so the two calls must
 * stay paired for the blocker to work.
 */
#include "BanLayer.h"

#include "engine/runtime/Director.h"

bool BanLayer::init() { return engine::Layer::init(); }

void BanLayer::onEnter() {
  engine::Layer::onEnter();
  engine::Director::shared().touchDispatcher().addTargetedDelegate(this, kTouchPriority, true);
}

void BanLayer::onExit() {
  engine::Director::shared().touchDispatcher().removeDelegate(static_cast<engine::TargetedTouchDelegate*>(this));
  engine::Layer::onExit();
}

bool BanLayer::touchBegan(engine::Touch*) { return true; }
