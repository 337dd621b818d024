#pragma once

#include "engine/base/InlineList.h"

#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

class Action;
class Node;

/// The actions of one node, kept where the node points to them, so that a
/// frame steps them without looking the node up.
struct ActionEntry {
  static constexpr size_t kNoSlot = static_cast<size_t>(-1);
  // Most nodes run one to three actions at a time: those stay in the entry.
  using ActionList = InlineList<Action*, 3>;

  Node* target = nullptr;         // retained; null once dropped
  ActionList actions;             // retained; null places while stepping removed them
  size_t live = 0;                // actions not null
  size_t slot = 0;                // place in the frame order
  size_t borrowedSlot = kNoSlot;  // an old place it runs at this frame (see ActionManager::droppedThisFrame_)
  int stepping = 0;               // > 0 while the frame walks `actions`
  bool paused = false;
};

/// Runs the actions of every node, once per frame.
///
/// The manager retains each running action and the node it runs on until the
/// action ends or is removed. Actions may start and stop actions (their own
/// included) and remove nodes while they run. Nodes are stepped in the order
/// in which they got their first action (again after they ran out of them);
/// a node's actions in the order they were started.
class ActionManager {
 public:
  ActionManager();
  ActionManager(const ActionManager&) = delete;
  ActionManager& operator=(const ActionManager&) = delete;
  ~ActionManager();

  /// Starts `action` on `target`; `paused` holds it until the target resumes.
  void addAction(Action* action, Node* target, bool paused);
  /// Stops `action` on whichever node runs it.
  void removeAction(Action* action);
  /// Stops `action`, looking on `target` first (the node that usually runs it).
  void removeAction(Action* action, Node* target);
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
  // A place in the frame order. `entry` is null once the node ran out of
  // actions; `target` stays for comparison only (the node may be gone).
  struct Slot {
    ActionEntry* entry;
    Node* target;
  };

  ActionEntry* makeEntry(Node* target, bool paused);
  void dropEntry(ActionEntry& entry);
  void recycle(ActionEntry& entry);
  bool removeFrom(ActionEntry& entry, Action* action);
  void detachAction(ActionEntry& entry, size_t index);
  void stepEntry(ActionEntry& entry, float dt);
  /// Asks memory for the node and actions of an entry the walk reaches soon.
  static void prefetchEntry(const ActionEntry* entry);
  void compactOrder();

  std::vector<Slot> order_;
  size_t droppedSlots_ = 0;
  std::vector<std::unique_ptr<ActionEntry[]>> blocks_;  // every entry lives in one
  size_t usedInLastBlock_ = 0;
  std::vector<ActionEntry*> spare_;    // entries kept for reuse, with their storage
  std::vector<ActionEntry*> retired_;  // dropped during `update`, reused after it
  // Nodes dropped during this `update`, with their slot: a node that gets new
  // actions before the walk reaches its old slot runs them there this frame.
  std::vector<std::pair<Node*, size_t>> droppedThisFrame_;
  size_t cursor_ = 0;
  bool updating_ = false;
  bool walkingOrder_ = false;  // removeAllActions is going over `order_`: no sweep
};

}  // namespace engine
