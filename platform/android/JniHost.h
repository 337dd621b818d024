#pragma once

#include "engine/services/Host.h"

namespace android {

/// The host calls made over JNI: static and instance methods of the host's
/// classes by class path, name and signature. The method is looked up on
/// every call; a missing class or method, or a host method that throws, is
/// logged with the host's exception, which is cleared before anything else
/// runs. Callable from any thread (a native thread is attached first).
class JniHost : public engine::Host {
 public:
  std::optional<int> callStaticIntMethod(const std::string& classPath, const std::string& method,
                                         const std::string& signature) override;
  bool callStaticVoidMethod(const std::string& classPath, const std::string& method, const std::string& signature,
                            const std::string& text) override;
  bool callInstanceVoidMethod(const std::string& classPath, const std::string& getter,
                              const std::string& getterSignature, const std::string& method,
                              const std::string& signature) override;
};

}  // namespace android
