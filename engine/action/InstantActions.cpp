/*
 * Actions that do their whole work in one update() call and ignore the progress value. Each
 * create() stores its arguments and autoreleases the object, so a caller that wants it past the
 * next pool drain must retain it. The actions that change the node do nothing when target_ is
 * null, while the function calls still run and may be handed that null. clone() goes back through
 * create() with the stored arguments, so a copy does not take over the target.
 */
#include "engine/action/InstantActions.h"

#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"

#include <utility>

namespace engine {

// The calls keep themselves alive while the function runs: the function may
// stop every action of the node, this one included.

CallFunc* CallFunc::create(std::function<void()> function) {
  auto* action = new CallFunc();
  action->function_ = std::move(function);
  action->autorelease();
  return action;
}

void CallFunc::update(float) {
  RefPtr<CallFunc> keepAlive(this);
  // Calling an empty std::function throws std::bad_function_call; the check turns an action
  // without a function into a no-op.
  if (function_) function_();
}

CallFunc* CallFunc::clone() const { return create(function_); }

CallFuncN* CallFuncN::create(std::function<void(Node*)> function) {
  auto* action = new CallFuncN();
  action->function_ = std::move(function);
  action->autorelease();
  return action;
}

void CallFuncN::update(float) {
  RefPtr<CallFuncN> keepAlive(this);
  if (function_) function_(target_);
}

CallFuncN* CallFuncN::clone() const { return create(function_); }

CallFuncND* CallFuncND::create(std::function<void(Node*, void*)> function, void* data) {
  auto* action = new CallFuncND();
  action->function_ = std::move(function);
  // Only the pointer is stored and clones share it, so the data must outlive every run of the
  // action and its copies.
  action->data_ = data;
  action->autorelease();
  return action;
}

void CallFuncND::update(float) {
  RefPtr<CallFuncND> keepAlive(this);
  if (function_) function_(target_, data_);
}

CallFuncND* CallFuncND::clone() const { return create(function_, data_); }

Show* Show::create() {
  auto* action = new Show();
  action->autorelease();
  return action;
}

void Show::update(float) {
  if (target_) target_->setVisible(true);
}

Show* Show::clone() const { return create(); }

Hide* Hide::create() {
  auto* action = new Hide();
  action->autorelease();
  return action;
}

void Hide::update(float) {
  if (target_) target_->setVisible(false);
}

Hide* Hide::clone() const { return create(); }

RemoveSelf* RemoveSelf::create() {
  auto* action = new RemoveSelf();
  action->autorelease();
  return action;
}

void RemoveSelf::update(float) {
  // Clean-up stops the node's actions, which may drop the last reference to this one in the middle
  // of the call.
  RefPtr<RemoveSelf> keepAlive(this);
  if (target_) target_->removeFromParentAndCleanup(true);
}

RemoveSelf* RemoveSelf::clone() const { return create(); }

Place* Place::create(const Vec2& position) {
  auto* action = new Place();
  action->position_ = position;
  action->autorelease();
  return action;
}

void Place::update(float) {
  if (target_) target_->setPosition(position_);
}

Place* Place::clone() const { return create(position_); }

}  // namespace engine
