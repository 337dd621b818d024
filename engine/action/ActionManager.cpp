#include "engine/action/ActionManager.h"

#include "engine/action/Action.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"

#include <algorithm>

namespace engine {

ActionManager::~ActionManager() { removeAllActions(); }

void ActionManager::addAction(Action* action, Node* target, bool paused) {
  if (!action || !target) return;
  auto [it, inserted] = targets_.try_emplace(target);
  if (inserted) {
    target->retain();
    it->second.paused = paused;
    order_.push_back(target);
  }
  action->retain();
  it->second.actions.push_back(action);
  action->startWithTarget(target);
}

void ActionManager::eraseAction(Entry& entry, size_t index) {
  Action* action = entry.actions[index];
  entry.actions.erase(entry.actions.begin() + static_cast<std::ptrdiff_t>(index));
  action->release();
}

void ActionManager::dropTargetIfEmpty(Node* target) {
  auto it = targets_.find(target);
  if (it == targets_.end() || !it->second.actions.empty()) return;
  targets_.erase(it);
  order_.erase(std::remove(order_.begin(), order_.end(), target), order_.end());
  target->release();
}

void ActionManager::removeAction(Action* action) {
  if (!action) return;
  for (auto& [target, entry] : targets_) {
    auto found = std::find(entry.actions.begin(), entry.actions.end(), action);
    if (found == entry.actions.end()) continue;
    Node* owner = target;
    eraseAction(entry, static_cast<size_t>(found - entry.actions.begin()));
    dropTargetIfEmpty(owner);
    return;
  }
}

void ActionManager::removeActionByTag(int tag, Node* target) {
  if (Action* action = getActionByTag(tag, target)) removeAction(action);
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
  auto it = targets_.find(target);
  if (it == targets_.end()) return;
  // Release after unlinking: an action's destructor may reach the manager again.
  std::vector<Action*> actions;
  actions.swap(it->second.actions);
  dropTargetIfEmpty(target);
  for (Action* action : actions) action->release();
}

void ActionManager::removeAllActions() {
  std::vector<Node*> targets = order_;
  for (Node* target : targets) removeAllActionsFromTarget(target);
}

Action* ActionManager::getActionByTag(int tag, Node* target) const {
  auto it = targets_.find(target);
  if (it == targets_.end()) return nullptr;
  for (Action* action : it->second.actions) {
    if (action->getTag() == tag) return action;
  }
  return nullptr;
}

size_t ActionManager::numberOfRunningActionsInTarget(Node* target) const {
  auto it = targets_.find(target);
  return it == targets_.end() ? 0 : it->second.actions.size();
}

void ActionManager::pauseTarget(Node* target) {
  auto it = targets_.find(target);
  if (it != targets_.end()) it->second.paused = true;
}

void ActionManager::resumeTarget(Node* target) {
  auto it = targets_.find(target);
  if (it != targets_.end()) it->second.paused = false;
}

bool ActionManager::isTargetPaused(Node* target) const {
  auto it = targets_.find(target);
  return it != targets_.end() && it->second.paused;
}

void ActionManager::update(float dt) {
  // Actions run against a snapshot of the frame's work; anything added while
  // stepping waits for the next frame, anything removed is skipped.
  std::vector<Node*> targets = order_;
  for (Node* target : targets) {
    auto it = targets_.find(target);
    if (it == targets_.end() || it->second.paused) continue;
    RefPtr<Node> keepTarget(target);
    std::vector<RefPtr<Action>> actions(it->second.actions.begin(), it->second.actions.end());
    for (auto& action : actions) {
      auto entry = targets_.find(target);
      if (entry == targets_.end() || entry->second.paused) break;
      auto& list = entry->second.actions;
      if (std::find(list.begin(), list.end(), action.get()) == list.end()) continue;
      action->step(dt);
      if (!action->isDone()) continue;
      // The step may have removed the action already; stop it only if it is still ours.
      entry = targets_.find(target);
      if (entry == targets_.end()) continue;
      auto& after = entry->second.actions;
      auto found = std::find(after.begin(), after.end(), action.get());
      if (found == after.end()) continue;
      action->stop();
      eraseAction(entry->second, static_cast<size_t>(found - after.begin()));
    }
    dropTargetIfEmpty(target);
  }
}

}  // namespace engine
