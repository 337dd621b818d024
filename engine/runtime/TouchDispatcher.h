#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"
#include "engine/runtime/Touch.h"

#include <map>
#include <vector>

namespace engine {

enum class TouchPhase { Began, Moved, Ended, Cancelled };

/// Hands touches to delegates in priority order.
///
/// Targeted delegates are asked first, in ascending priority value; among
/// equal priorities the one registered last goes first. A targeted delegate
/// that claims a touch and swallows hides it from everyone after it. Standard
/// delegates then get the touches that are left. Delegates may register and
/// unregister (themselves included) while a touch is being handed out; a
/// change takes effect with the next touch event. Delegates are not owned.
class TouchDispatcher {
 public:
  /// The menus' priority.
  static constexpr int kMenuHandlerPriority = -128;

  void addTargetedDelegate(TargetedTouchDelegate* delegate, int priority, bool swallowsTouches);
  void addStandardDelegate(StandardTouchDelegate* delegate, int priority);
  void removeDelegate(const void* delegate);
  void removeAllDelegates();
  /// Forgets every delegate and every touch in progress, and dispatches again.
  void reset();
  void setPriority(const void* delegate, int priority);
  /// The priority a delegate was registered with, or `fallback` if not registered.
  int priorityOf(const void* delegate, int fallback = 0) const;
  bool isRegistered(const void* delegate) const;

  /// While disabled, touches are dropped.
  void setDispatchEvents(bool enabled) { enabled_ = enabled; }
  bool isDispatchEvents() const { return enabled_; }
  /// Touches that begin before game time `seconds` (`Director::totalTime`)
  /// are dropped with their moves and ends; touches already down go on. A
  /// later hold extends an earlier one, never shortens it.
  void holdNewTouchesUntil(double seconds);

  /// Delivers one touch event; `id` tells fingers apart.
  void dispatch(TouchPhase phase, int id, const Vec2& location);
  /// Cancels every touch in progress (the app went to the background).
  void cancelAll();

 private:
  struct Handler {
    TargetedTouchDelegate* targeted = nullptr;
    StandardTouchDelegate* standard = nullptr;
    const void* key = nullptr;
    int priority = 0;
    bool swallows = false;
    unsigned order = 0;  // registration order, newest first among equals
    std::vector<int> claimed;
  };
  void add(Handler handler);
  Handler* find(const void* key);
  const Handler* find(const void* key) const;
  void sort();
  void deliver(TouchPhase phase, Touch* touch);

  std::vector<Handler> handlers_;
  std::map<int, RefPtr<Touch>> touches_;
  unsigned nextOrder_ = 0;
  bool enabled_ = true;
  double holdUntil_ = 0;
};

}  // namespace engine
