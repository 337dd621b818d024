#pragma once

#include "engine/services/Host.h"
#include "platform/desktop/HostRules.h"

#include <ctime>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace desktop {

/// What the desktop host reaches outside the game through; each defaults to the real thing.
struct DesktopHostOptions {
  /// The local wall-clock time (default: the system clock in the local time zone).
  std::function<std::tm()> localTime;
  /// Opens a checked web link in the browser; false when it could not (default: `xdg-open`).
  std::function<bool(const std::string& url)> openLink;
  /// Puts a text on the clipboard (default: SDL's clipboard when the window system is up).
  std::function<void(const std::string& text)> copyText;
};

/// The host calls of the game answered on the desktop, by method name (the class
/// path and signature are the phone's business): the time of day and the week
/// day, sharing (to the clipboard), opening web links, a pretend sign-in whose
/// state comes back through the game's callbacks on the next frame, and
/// advertisements, which are only logged. Every other method is missing.
class DesktopHost : public engine::Host {
 public:
  explicit DesktopHost(DesktopHostOptions options = {});
  ~DesktopHost() override;

  std::optional<int> callStaticIntMethod(const std::string& classPath, const std::string& method,
                                         const std::string& signature) override;
  bool callStaticVoidMethod(const std::string& classPath, const std::string& method, const std::string& signature,
                            const std::string& text) override;
  bool callInstanceVoidMethod(const std::string& classPath, const std::string& getter,
                              const std::string& getterSignature, const std::string& method,
                              const std::string& signature) override;

  bool isSignedIn() const { return signedIn_; }

 private:
  void openUrl(const std::string& url);
  void reapLaunchedBrowsers();

  DesktopHostOptions options_;
  bool signedIn_ = false;
  std::vector<pid_t> launched_;  // browser launchers not yet waited for
};

/// The desktop host on the real clock, browser and clipboard (also declared in DesktopBackend.h).
std::unique_ptr<engine::Host> makeDesktopHost();
/// A desktop host with an injected clock, browser or clipboard (tests).
std::unique_ptr<engine::Host> makeDesktopHost(DesktopHostOptions options);

}  // namespace desktop
