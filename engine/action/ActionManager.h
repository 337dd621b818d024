#pragma once

#include <cstddef>
#include <unordered_map>
#include <vector>

namespace engine {

class Action;
class Node;

/// Runs the actions of every node, once per frame.
///
/// The manager retains each running action and the node it runs on until the
/// action ends or is removed. Actions may start and stop actions (their own
/// included) and remove nodes while they run.
class ActionManager {
 public:
  ActionManager() = default;
  ActionManager(const ActionManager&) = delete;
  ActionManager& operator=(const ActionManager&) = delete;
  ~ActionManager();

  /// Starts `action` on `target`; `paused` holds it until the target resumes.
  void addAction(Action* action, Node* target, bool paused);
  void removeAction(Action* action);
  void removeActionByTag(int tag, Node* target);
  void removeAllActionsFromTarget(Node* target);
  void removeAllActions();
  Action* getActionByTag(int tag, Node* target) const;
  size_t numberOfRunningActionsInTarget(Node* target) const;

  void pauseTarget(Node* target);
  void resumeTarget(Node* target);
  bool isTargetPaused(Node* target) const;

  /// Steps every action of every unpaused target by `dt` seconds.
  void update(float dt);

 private:
  struct Entry {
    std::vector<Action*> actions;  // retained
    bool paused = false;
  };
  void eraseAction(Entry& entry, size_t index);
  void dropTargetIfEmpty(Node* target);

  std::unordered_map<Node*, Entry> targets_;
  std::vector<Node*> order_;  // targets in the order they first got an action, for a stable frame
};

}  // namespace engine
