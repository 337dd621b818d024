#include "engine/action/ActionManager.h"

#include "engine/action/Action.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"

#include <algorithm>

namespace engine {

namespace {

// Dropped places are swept out once they are this many and half of the order.
constexpr size_t kFewestSlotsToSweep = 64;
// Entries are made in blocks, so that those a frame walks in turn lie side by side.
constexpr size_t kEntriesPerBlock = 256;
// The walk waits on memory for each node and action it reaches; asking for
// those of the entry a few places ahead lets that wait overlap this step.
constexpr size_t kStepAhead = 6;

// Room made at once for this many nodes running actions: a screen's busiest
// moments (a board's cascade, a wave of blinks) then grow no list.
constexpr size_t kReservedEntries = kEntriesPerBlock;

}  // namespace

ActionManager::ActionManager() {
  // The order also keeps the places of nodes that ran out of actions until a sweep.
  order_.reserve(2 * kReservedEntries);
  spare_.reserve(kReservedEntries);
  retired_.reserve(kReservedEntries);
  droppedThisFrame_.reserve(kReservedEntries);
}

ActionManager::~ActionManager() { removeAllActions(); }

ActionEntry* ActionManager::makeEntry(Node* target, bool paused) {
  ActionEntry* entry = nullptr;
  if (!spare_.empty()) {
    entry = spare_.back();
    spare_.pop_back();
  } else {
    if (blocks_.empty() || usedInLastBlock_ == kEntriesPerBlock) {
      blocks_.push_back(std::make_unique<ActionEntry[]>(kEntriesPerBlock));
      usedInLastBlock_ = 0;
    }
    entry = &blocks_.back()[usedInLastBlock_++];
  }
  entry->target = target;
  entry->paused = paused;
  entry->slot = order_.size();
  order_.push_back({entry, target});
  target->actionEntry_ = entry;
  target->retain();
  if (updating_) {
    for (const auto& [node, slot] : droppedThisFrame_) {
      if (node == target && slot > cursor_ && !order_[slot].entry) {
        order_[slot].entry = entry;
        entry->borrowedSlot = slot;
        break;
      }
    }
  }
  return entry;
}

void ActionManager::recycle(ActionEntry& entry) {
  entry.actions.clear();
  entry.live = 0;
  entry.paused = false;
  entry.borrowedSlot = ActionEntry::kNoSlot;
  entry.stepping = 0;
  spare_.push_back(&entry);
}

void ActionManager::dropEntry(ActionEntry& entry) {
  Node* target = entry.target;
  target->actionEntry_ = nullptr;
  entry.target = nullptr;
  order_[entry.slot].entry = nullptr;
  ++droppedSlots_;
  if (entry.borrowedSlot != ActionEntry::kNoSlot) order_[entry.borrowedSlot].entry = nullptr;
  if (updating_) {
    droppedThisFrame_.emplace_back(target, entry.slot);
    retired_.push_back(&entry);
  } else {
    recycle(entry);
    compactOrder();
  }
  // Last: the node may go with it, and its destructor reaches the manager again.
  target->release();
}

void ActionManager::compactOrder() {
  if (updating_ || walkingOrder_ || droppedSlots_ < kFewestSlotsToSweep || droppedSlots_ * 2 < order_.size()) return;
  size_t kept = 0;
  for (const Slot& slot : order_) {
    if (!slot.entry) continue;
    slot.entry->slot = kept;
    order_[kept++] = slot;
  }
  order_.resize(kept);
  droppedSlots_ = 0;
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
  if (!action || !target) return;
  ActionEntry* entry = target->actionEntry_;
  if (!entry) entry = makeEntry(target, paused);
  action->retain();
  entry->actions.push_back(action);
  ++entry->live;
  action->startWithTarget(target);
}

void ActionManager::detachAction(ActionEntry& entry, size_t index) {
  Action* action = entry.actions[index];
  // While the frame walks the list, places stay where they are.
  if (entry.stepping > 0) {
    entry.actions[index] = nullptr;
  } else {
    entry.actions.erase(entry.actions.begin() + static_cast<std::ptrdiff_t>(index));
  }
  --entry.live;
  action->release();
}

bool ActionManager::removeFrom(ActionEntry& entry, Action* action) {
  auto found = std::find(entry.actions.begin(), entry.actions.end(), action);
  if (found == entry.actions.end()) return false;
  detachAction(entry, static_cast<size_t>(found - entry.actions.begin()));
  if (entry.live == 0) dropEntry(entry);
  return true;
}

void ActionManager::removeAction(Action* action) {
  if (!action) return;
  // Stops at the first removal, before any sweep can move the places.
  for (size_t i = 0; i < order_.size(); ++i) {
    if (ActionEntry* entry = order_[i].entry; entry && entry->slot == i && removeFrom(*entry, action)) return;
  }
}

void ActionManager::removeAction(Action* action, Node* target) {
  if (!action) return;
  if (target && target->actionEntry_ && removeFrom(*target->actionEntry_, action)) return;
  removeAction(action);
}

void ActionManager::removeActionByTag(int tag, Node* target) {
  if (Action* action = getActionByTag(tag, target)) removeAction(action, target);
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
  ActionEntry* entry = target ? target->actionEntry_ : nullptr;
  if (!entry) return;
  // Release after unlinking: an action's destructor may reach the manager again.
  ActionEntry::ActionList actions = entry->actions;
  entry->actions.clear();
  entry->live = 0;
  dropEntry(*entry);
  for (Action* action : actions) {
    if (action) action->release();
  }
}

void ActionManager::removeAllActions() {
  // The places must stay where they are while this walk goes over them.
  bool outer = !walkingOrder_;
  walkingOrder_ = true;
  for (size_t i = 0; i < order_.size(); ++i) {
    if (ActionEntry* entry = order_[i].entry; entry && entry->slot == i) removeAllActionsFromTarget(entry->target);
  }
  if (outer) {
    walkingOrder_ = false;
    compactOrder();
  }
}

Action* ActionManager::getActionByTag(int tag, Node* target) const {
  const ActionEntry* entry = target ? target->actionEntry_ : nullptr;
  if (!entry) return nullptr;
  for (Action* action : entry->actions) {
    if (action && action->getTag() == tag) return action;
  }
  return nullptr;
}

size_t ActionManager::numberOfRunningActionsInTarget(Node* target) const {
  return target && target->actionEntry_ ? target->actionEntry_->live : 0;
}

void ActionManager::pauseTarget(Node* target) {
  if (target && target->actionEntry_) target->actionEntry_->paused = true;
}

void ActionManager::resumeTarget(Node* target) {
  if (target && target->actionEntry_) target->actionEntry_->paused = false;
}

bool ActionManager::isTargetPaused(Node* target) const {
  return target && target->actionEntry_ && target->actionEntry_->paused;
}

void ActionManager::stepEntry(ActionEntry& entry, float dt) {
  if (entry.paused) return;
  RefPtr<Node> keepTarget(entry.target);
  ++entry.stepping;
  // Actions started while stepping wait for the next frame; removed ones are skipped.
  const size_t count = entry.actions.size();
  for (size_t i = 0; i < count; ++i) {
    if (!entry.target || entry.paused || i >= entry.actions.size()) break;
    Action* action = entry.actions[i];
    if (!action) continue;
    RefPtr<Action> keepAction(action);
    action->step(dt);
    if (!action->isDone()) continue;
    // The step may have removed the action already; stop it only if it is still ours.
    if (!entry.target || i >= entry.actions.size() || entry.actions[i] != action) continue;
    action->stop();
    detachAction(entry, i);
  }
  --entry.stepping;
  if (!entry.target) return;
  if (entry.stepping == 0 && entry.live != entry.actions.size()) {
    entry.actions.erase(std::remove(entry.actions.begin(), entry.actions.end(), nullptr), entry.actions.end());
  }
  if (entry.live == 0) dropEntry(entry);
}

void ActionManager::prefetchEntry(const ActionEntry* entry) {
  if (!entry) return;
  __builtin_prefetch(entry->target);
  for (const Action* action : entry->actions) __builtin_prefetch(action);
}

void ActionManager::update(float dt) {
  // Nodes that get their first action during the frame wait for the next one.
  updating_ = true;
  const size_t count = order_.size();
  for (cursor_ = 0; cursor_ < count; ++cursor_) {
    if (cursor_ + kStepAhead < count) prefetchEntry(order_[cursor_ + kStepAhead].entry);
    if (ActionEntry* entry = order_[cursor_].entry) stepEntry(*entry, dt);
  }
  updating_ = false;
  // Borrowed places go back to being empty; dropped entries become spares.
  for (const auto& [node, slot] : droppedThisFrame_) {
    if (ActionEntry* borrower = order_[slot].entry; borrower && borrower->borrowedSlot == slot) {
      borrower->borrowedSlot = ActionEntry::kNoSlot;
      order_[slot].entry = nullptr;
    }
  }
  droppedThisFrame_.clear();
  for (ActionEntry* entry : retired_) recycle(*entry);
  retired_.clear();
  compactOrder();
}

}  // namespace engine
