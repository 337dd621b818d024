/*
 * Keeps one flat list of named callbacks and calls the matching ones in the order they were added.
 * Each registration gets a fresh id, which lets a post find its observers again after a callback
 * has changed the list.
 */
#include "engine/runtime/NotificationCenter.h"

#include <algorithm>

namespace engine {

void NotificationCenter::addObserver(const void* observer, const std::string& name, Callback callback) {
  // One registration per observer and name, as re-adding from an enter hook expects.
  removeObserver(observer, name);
  observers_.push_back({observer, name, std::move(callback), nextId_++});
}

void NotificationCenter::removeObserver(const void* observer, const std::string& name) {
  std::erase_if(observers_, [&](const Observer& o) { return o.owner == observer && o.name == name; });
}

void NotificationCenter::removeAllObservers(const void* observer) {
  std::erase_if(observers_, [&](const Observer& o) { return o.owner == observer; });
}

void NotificationCenter::postNotification(const std::string& name, Ref* object) {
  // Only ids are collected here, so an observer added during the post waits for the next one.
  std::vector<unsigned> ids;
  for (auto& o : observers_) {
    if (o.name == name) ids.push_back(o.id);
  }
  for (unsigned id : ids) {
    auto it = std::find_if(observers_.begin(), observers_.end(), [id](const Observer& o) { return o.id == id; });
    if (it == observers_.end()) continue;
    // The copy keeps the callable alive if it removes its own entry or makes the vector
    // reallocate.
    Callback callback = it->callback;
    callback(object);
  }
}

size_t NotificationCenter::observerCount(const std::string& name) const {
  return static_cast<size_t>(
      std::count_if(observers_.begin(), observers_.end(), [&](const Observer& o) { return o.name == name; }));
}

}  // namespace engine
