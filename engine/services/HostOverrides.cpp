/*
 * Wraps a host so that chosen methods can be given a fixed answer or made to look missing, and
 * passes other calls on to the inner host. Overrides match on the method name alone, whatever the
 * class path. Separately, a mutex-guarded table of named callbacks lets the host send text and a
 * number back to the game on the main thread.
 */
#include "engine/services/HostOverrides.h"

#include "engine/base/Log.h"
#include "engine/runtime/MainThreadQueue.h"

#include <charconv>
#include <mutex>

namespace engine {

OverridingHost::OverridingHost(std::unique_ptr<Host> inner)
    : inner_(inner ? std::move(inner) : std::make_unique<NullHost>()) {}

void OverridingHost::setAnswer(const std::string& method, int value) { overrides_[method] = value; }

void OverridingHost::setMissing(const std::string& method) { overrides_[method] = std::nullopt; }

void OverridingHost::clearOverride(const std::string& method) { overrides_.erase(method); }

// Splits at the first equals sign: "level=3" answers 3 and "level=missing" hides the method. The
// whole value must be an int that fits, so "level=", "level=3x" and "=3" return false and change
// no override.
bool OverridingHost::applyOverride(const std::string& text) {
  auto equals = text.find('=');
  if (equals == std::string::npos || equals == 0) return false;
  std::string method = text.substr(0, equals);
  std::string value = text.substr(equals + 1);
  if (value == "missing") {
    setMissing(method);
    return true;
  }
  int number = 0;
  auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number);
  if (error != std::errc() || end != value.data() + value.size()) return false;
  setAnswer(method, number);
  return true;
}

std::optional<int> OverridingHost::callStaticIntMethod(const std::string& classPath, const std::string& method,
                                                       const std::string& signature) {
  if (auto it = overrides_.find(method); it != overrides_.end()) return it->second;
  return inner_->callStaticIntMethod(classPath, method, signature);
}

bool OverridingHost::callStaticVoidMethod(const std::string& classPath, const std::string& method,
                                          const std::string& signature, const std::string& text) {
  if (auto it = overrides_.find(method); it != overrides_.end()) {
    if (!it->second) return false;
    // A number only marks the method as present here: the inner host still gets the call, but its
    // result is ignored.
    inner_->callStaticVoidMethod(classPath, method, signature, text);
    return true;
  }
  return inner_->callStaticVoidMethod(classPath, method, signature, text);
}

bool OverridingHost::callInstanceVoidMethod(const std::string& classPath, const std::string& getter,
                                            const std::string& getterSignature, const std::string& method,
                                            const std::string& signature) {
  // Only a missing override matters; with a number set, the inner host's own result is returned.
  if (auto it = overrides_.find(method); it != overrides_.end() && !it->second) return false;
  return inner_->callInstanceVoidMethod(classPath, getter, getterSignature, method, signature);
}

namespace {

struct CallbackRegistry {
  std::mutex mutex;
  std::map<std::string, HostCallbacks::Callback> callbacks;
};

CallbackRegistry& callbacks() {
  static CallbackRegistry* registry = new CallbackRegistry();
  return *registry;
}

}  // namespace

void HostCallbacks::registerCallback(const std::string& name, Callback callback) {
  std::lock_guard lock(callbacks().mutex);
  callbacks().callbacks[name] = std::move(callback);
}

void HostCallbacks::unregisterAll() {
  std::lock_guard lock(callbacks().mutex);
  callbacks().callbacks.clear();
}

bool HostCallbacks::has(const std::string& name) {
  std::lock_guard lock(callbacks().mutex);
  return callbacks().callbacks.count(name) > 0;
}

bool HostCallbacks::deliver(const std::string& name, const std::string& text, int value) {
  Callback callback;
  {
    std::lock_guard lock(callbacks().mutex);
    auto it = callbacks().callbacks.find(name);
    if (it == callbacks().callbacks.end()) {
      logProblem("host callback not known: " + name);
      return false;
    }
    // Copied so the lock is released before the callback can run; a callback that registers
    // another would otherwise block on the same mutex if run right here. The copy also outlives a
    // later unregisterAll.
    callback = it->second;
  }
  MainThreadQueue::runOnMainThread([callback, text, value] { callback(text, value); });
  return true;
}

}  // namespace engine
