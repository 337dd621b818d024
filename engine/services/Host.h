#pragma once

#include <optional>
#include <string>

namespace engine {

/// Calls into the host application by class path, method name and signature
/// (the phone's host answers through its native bridge; the desktop answers
/// itself). Every call can answer "missing": the class or method is not there.
class Host {
 public:
  virtual ~Host() = default;
  /// A static method that answers an int; nullopt when missing.
  virtual std::optional<int> callStaticIntMethod(const std::string& classPath, const std::string& method,
                                                 const std::string& signature) = 0;
  /// A static method taking one text (or none when `text` is empty and the signature takes none);
  /// false when missing.
  virtual bool callStaticVoidMethod(const std::string& classPath, const std::string& method,
                                    const std::string& signature, const std::string& text) = 0;
  /// An instance method reached through a static getter of the class; false when missing.
  virtual bool callInstanceVoidMethod(const std::string& classPath, const std::string& getter,
                                      const std::string& getterSignature, const std::string& method,
                                      const std::string& signature) = 0;
};

/// A host with no methods at all.
class NullHost : public Host {
 public:
  std::optional<int> callStaticIntMethod(const std::string&, const std::string&, const std::string&) override {
    return std::nullopt;
  }
  bool callStaticVoidMethod(const std::string&, const std::string&, const std::string&, const std::string&) override {
    return false;
  }
  bool callInstanceVoidMethod(const std::string&, const std::string&, const std::string&, const std::string&,
                              const std::string&) override {
    return false;
  }
};

}  // namespace engine
