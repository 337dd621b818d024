/*
 * Turns host touch events into calls on registered delegates. `dispatch` finds or creates the
 * touch for an id, updates it and hands it to `deliver`, which walks the handlers in the order
 * `sort` keeps. A targeted delegate sees moves and the end only through the claim it made at the
 * beginning, and a swallowing claim hides the touch from the handlers after it. Callbacks may
 * change the handler list, so it is searched by key again for each step.
 */
#include "engine/runtime/TouchDispatcher.h"

#include "engine/runtime/Director.h"

#include <algorithm>

namespace engine {

void TouchDispatcher::add(Handler handler) {
  // Adding a known key again keeps its `order` and its claimed touches, so a touch in progress
  // still reaches its end and the handler does not jump ahead of equals.
  if (Handler* existing = find(handler.key)) {
    existing->priority = handler.priority;
    existing->swallows = handler.swallows;
    sort();
    return;
  }
  handler.order = nextOrder_++;
  handlers_.push_back(std::move(handler));
  sort();
}

void TouchDispatcher::addTargetedDelegate(TargetedTouchDelegate* delegate, int priority, bool swallowsTouches) {
  if (!delegate) return;
  Handler handler;
  handler.targeted = delegate;
  // The key is the address of this base subobject. In a class with several bases it can differ
  // from the object's own address, so lookups and removal must pass the same base pointer.
  handler.key = delegate;
  handler.priority = priority;
  handler.swallows = swallowsTouches;
  add(std::move(handler));
}

void TouchDispatcher::addStandardDelegate(StandardTouchDelegate* delegate, int priority) {
  if (!delegate) return;
  Handler handler;
  handler.standard = delegate;
  handler.key = delegate;
  handler.priority = priority;
  add(std::move(handler));
}

// The pointer is good only until `handlers_` is added to, erased from or sorted.
TouchDispatcher::Handler* TouchDispatcher::find(const void* key) {
  for (auto& handler : handlers_) {
    if (handler.key == key) return &handler;
  }
  return nullptr;
}

const TouchDispatcher::Handler* TouchDispatcher::find(const void* key) const {
  return const_cast<TouchDispatcher*>(this)->find(key);
}

void TouchDispatcher::removeDelegate(const void* delegate) {
  handlers_.erase(
      std::remove_if(handlers_.begin(), handlers_.end(), [delegate](const Handler& h) { return h.key == delegate; }),
      handlers_.end());
}

void TouchDispatcher::removeAllDelegates() { handlers_.clear(); }

void TouchDispatcher::reset() {
  handlers_.clear();
  touches_.clear();
  enabled_ = true;
  holdUntil_ = 0;
}

// A hold can be extended but not shortened: after 5.0, a call with 3.0 leaves 5.0.
void TouchDispatcher::holdNewTouchesUntil(double seconds) { holdUntil_ = std::max(holdUntil_, seconds); }

void TouchDispatcher::setPriority(const void* delegate, int priority) {
  if (Handler* handler = find(delegate)) {
    handler->priority = priority;
    sort();
  }
}

int TouchDispatcher::priorityOf(const void* delegate, int fallback) const {
  const Handler* handler = find(delegate);
  return handler ? handler->priority : fallback;
}

bool TouchDispatcher::isRegistered(const void* delegate) const { return find(delegate) != nullptr; }

void TouchDispatcher::sort() {
  std::stable_sort(handlers_.begin(), handlers_.end(), [](const Handler& a, const Handler& b) {
    // Targeted before standard; then ascending priority; then newest first.
    bool at = a.targeted != nullptr, bt = b.targeted != nullptr;
    if (at != bt) return at;
    if (a.priority != b.priority) return a.priority < b.priority;
    // With priorities 0, -1 and 0 added in that order, the walk goes second, third, first.
    return a.order > b.order;
  });
}

void TouchDispatcher::dispatch(TouchPhase phase, int id, const Vec2& location) {
  if (!enabled_) return;
  RefPtr<Touch> touch;
  if (phase == TouchPhase::Began) {
    if (Director::shared().totalTime() < holdUntil_) {
      // With no entry for the id, the later moves and end of a held-back touch are ignored too.
      touches_.erase(id);
      return;
    }
    touch = Touch::create(id, location);
    touches_[id] = touch;
  } else {
    auto it = touches_.find(id);
    if (it == touches_.end()) return;  // a move or end of a touch we never saw begin
    touch = it->second;
    touch->moveTo(location);
    // Erased before delivery, so a callback that calls `cancelAll` cannot finish this touch twice;
    // the local `touch` keeps it alive meanwhile.
    if (phase != TouchPhase::Moved) touches_.erase(it);
  }
  deliver(phase, touch.get());
}

void TouchDispatcher::cancelAll() {
  // Iterates over a copy because each `dispatch` erases from `touches_`.
  auto touches = touches_;
  for (auto& [id, touch] : touches) dispatch(TouchPhase::Cancelled, id, touch->getLocation());
}

void TouchDispatcher::deliver(TouchPhase phase, Touch* touch) {
  // Walk the delegates that were registered when the event arrived. Each step
  // looks its delegate up again, so one removed meanwhile is skipped.
  struct Step {
    const void* key;
  };
  std::vector<Step> steps;
  steps.reserve(handlers_.size());
  for (auto& handler : handlers_) steps.push_back({handler.key});

  bool swallowed = false;
  std::vector<Touch*> set{touch};
  for (const Step& step : steps) {
    Handler* handler = find(step.key);
    if (!handler) continue;
    if (handler->targeted) {
      TargetedTouchDelegate* delegate = handler->targeted;
      auto claim = std::find(handler->claimed.begin(), handler->claimed.end(), touch->getId());
      bool claimedIt = false;
      // Read before the callback, which may change `handlers_` and leave `handler` dangling.
      bool swallows = handler->swallows;
      if (phase == TouchPhase::Began) {
        if (delegate->touchBegan(touch)) {
          claimedIt = true;
          // The delegate may have unregistered itself while answering.
          if (Handler* again = find(step.key)) again->claimed.push_back(touch->getId());
        }
      } else if (claim != handler->claimed.end()) {
        claimedIt = true;
        // The claim goes first, while its iterator is still valid.
        if (phase != TouchPhase::Moved) handler->claimed.erase(claim);
        if (phase == TouchPhase::Moved)
          delegate->touchMoved(touch);
        else if (phase == TouchPhase::Ended)
          delegate->touchEnded(touch);
        else
          delegate->touchCancelled(touch);
        if (swallows) {
          swallowed = true;
          break;
        }
        continue;
      }
      if (claimedIt && swallows) {
        swallowed = true;
        break;
      }
    } else if (!swallowed) {
      StandardTouchDelegate* delegate = handler->standard;
      switch (phase) {
        case TouchPhase::Began:
          delegate->touchesBegan(set);
          break;
        case TouchPhase::Moved:
          delegate->touchesMoved(set);
          break;
        case TouchPhase::Ended:
          delegate->touchesEnded(set);
          break;
        case TouchPhase::Cancelled:
          delegate->touchesCancelled(set);
          break;
      }
    }
  }
}

}  // namespace engine
