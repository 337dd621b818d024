#pragma once

#include "engine/services/Host.h"

#include <memory>

namespace web {

/// The host calls of the game answered in the browser, by method name: the
/// time of day and the week day from the browser's clock, sharing (the Web
/// Share sheet, else the clipboard), web links (a new tab), and advertisements,
/// which are only logged. Sign-in is missing, so the game never shows it.
class WebHost : public engine::Host {
 public:
  std::optional<int> callStaticIntMethod(const std::string& classPath, const std::string& method,
                                         const std::string& signature) override;
  bool callStaticVoidMethod(const std::string& classPath, const std::string& method, const std::string& signature,
                            const std::string& text) override;
  bool callInstanceVoidMethod(const std::string& classPath, const std::string& getter,
                              const std::string& getterSignature, const std::string& method,
                              const std::string& signature) override;
};

}  // namespace web
