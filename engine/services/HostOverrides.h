#pragma once

#include "engine/services/Host.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace engine {

/// Wraps a host and lets QA and tests fix the answer of any method by name:
/// a number for an int method, or "missing" for any method.
class OverridingHost : public Host {
 public:
  explicit OverridingHost(std::unique_ptr<Host> inner);

  /// From now on `method` answers `value` (int methods) or is found (void methods).
  void setAnswer(const std::string& method, int value);
  /// From now on `method` is missing.
  void setMissing(const std::string& method);
  /// Back to the inner host's answer.
  void clearOverride(const std::string& method);
  /// Parses "METHOD=VALUE" (VALUE an integer or "missing"); false for bad text.
  bool applyOverride(const std::string& methodEqualsValue);

  std::optional<int> callStaticIntMethod(const std::string& classPath, const std::string& method,
                                         const std::string& signature) override;
  bool callStaticVoidMethod(const std::string& classPath, const std::string& method, const std::string& signature,
                            const std::string& text) override;
  bool callInstanceVoidMethod(const std::string& classPath, const std::string& getter,
                              const std::string& getterSignature, const std::string& method,
                              const std::string& signature) override;

 private:
  std::unique_ptr<Host> inner_;
  std::map<std::string, std::optional<int>> overrides_;  // nullopt: missing
};

/// The callbacks the game exports to the host (by name), delivered on the main thread.
class HostCallbacks {
 public:
  using Callback = std::function<void(const std::string& text, int value)>;
  static void registerCallback(const std::string& name, Callback callback);
  static void unregisterAll();
  static bool has(const std::string& name);
  /// Delivers now on the main thread, or queues it there from another thread.
  /// False (and a log line) for a name nobody registered.
  static bool deliver(const std::string& name, const std::string& text = "", int value = 0);
};

}  // namespace engine
