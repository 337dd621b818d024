#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace engine {

class Ref;

/// Named broadcasts between parts of the game that do not know each other.
/// Observers are not owned; remove them before they go.
class NotificationCenter {
 public:
  using Callback = std::function<void(Ref* object)>;

  void addObserver(const void* observer, const std::string& name, Callback callback);
  void removeObserver(const void* observer, const std::string& name);
  void removeAllObservers(const void* observer);
  /// Calls every observer of `name`; observers may add or remove observers meanwhile.
  void postNotification(const std::string& name, Ref* object = nullptr);
  size_t observerCount(const std::string& name) const;

 private:
  struct Observer {
    const void* owner;
    std::string name;
    Callback callback;
    unsigned id;
  };
  std::vector<Observer> observers_;
  unsigned nextId_ = 0;
};

}  // namespace engine
