/*
 * Answers the game's host calls on the desktop by matching method names and ignoring class paths
 * and signatures. A name it does not know yields nullopt or false. Time comes from the local
 * clock, shared text goes to the clipboard, sign-in is a flag with a callback posted through the
 * main thread queue, and links start a separate browser launcher. Each call first reaps launchers
 * that have ended, so no thread or signal handler is needed for them.
 */
#include "platform/desktop/DesktopHost.h"

#include "engine/base/Log.h"
#include "engine/runtime/MainThreadQueue.h"
#include "engine/services/HostOverrides.h"
#include "platform/desktop/DesktopBackend.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace desktop {
namespace {

constexpr int kLastSecond = 59;  // a leap second still reads as the minute's last
constexpr const char* kBrowserLauncher = "xdg-open";
constexpr const char* kNullDevice = "/dev/null";
constexpr const char* kInstanceGetter = "getInstance";

std::tm systemLocalTime() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return local;
}

void copyToClipboard(const std::string& text) {
  // The clipboard needs SDL's video subsystem; without it, or when SDL refuses, the text is only
  // reported as not copied.
  if (SDL_WasInit(SDL_INIT_VIDEO) && SDL_SetClipboardText(text.c_str()) == 0) return;
  engine::log("host: no clipboard available; the text was not copied");
}

// Log lines stay one line whatever a caller hands in.
std::string printable(const std::string& text) {
  std::string out = text;
  for (char& c : out) {
    // The cast matters where char is signed: bytes of a multi-byte UTF-8 character would be
    // negative and become '?'. With it "a\nb" turns into "a?b" while accented letters stay whole.
    if (static_cast<unsigned char>(c) < ' ' || c == '\x7f') c = '?';
  }
  return out;
}

}  // namespace

DesktopHost::DesktopHost(DesktopHostOptions options) : options_(std::move(options)) {
  // Empty hooks get the system's versions here, so later calls use them unchecked. openLink has no
  // default; openUrl tests for it.
  if (!options_.localTime) options_.localTime = systemLocalTime;
  if (!options_.copyText) options_.copyText = copyToClipboard;
}

DesktopHost::~DesktopHost() { reapLaunchedBrowsers(); }

std::optional<int> DesktopHost::callStaticIntMethod(const std::string&, const std::string& method, const std::string&) {
  reapLaunchedBrowsers();
  // One reading of the clock per call, so hour, minute and second asked for separately may
  // straddle a tick.
  std::tm now = options_.localTime();
  if (method == "getCurrentWeek") return weekIndexFromWeekday(now.tm_wday);
  if (method == "getWeekDay") return weekDayFromWeekday(now.tm_wday);
  if (method == "getCurrentHour") return now.tm_hour;
  if (method == "getCurrentMinute") return now.tm_min;
  // tm_sec may be 60 in a leap second, which is answered as 59.
  if (method == "getCurrentSecond") return std::min(now.tm_sec, kLastSecond);
  return std::nullopt;
}

bool DesktopHost::callStaticVoidMethod(const std::string&, const std::string& method, const std::string&,
                                       const std::string& text) {
  reapLaunchedBrowsers();
  if (method == "share") {
    engine::log("host: share: " + printable(text));
    options_.copyText(text);
    return true;
  }
  if (method == "openUrl") {
    openUrl(text);
    return true;
  }
  return false;
}

bool DesktopHost::callInstanceVoidMethod(const std::string&, const std::string& getter, const std::string&,
                                         const std::string& method, const std::string&) {
  reapLaunchedBrowsers();
  if (getter != kInstanceGetter) return false;
  // The phone reports the new sign-in state later, from its own thread; next frame is the desktop's "later".
  if (method == "signInGoogle") {
    signedIn_ = true;
    engine::log("host: signed in (desktop)");
    // Posting lets this call return before the game hears of the change. Signing in delivers the
    // callback for showing sign-out, and signing out the reverse.
    engine::MainThreadQueue::post([] { engine::HostCallbacks::deliver("nativeShowSignOut"); });
    return true;
  }
  if (method == "signOutGoogle") {
    signedIn_ = false;
    engine::log("host: signed out (desktop)");
    engine::MainThreadQueue::post([] { engine::HostCallbacks::deliver("nativeShowSignIn"); });
    return true;
  }
  if (method == "loadAD" || method == "showAD") {
    engine::log("host: " + method + " (no advertisements on the desktop)");
    return true;
  }
  return false;
}

void DesktopHost::openUrl(const std::string& url) {
  // The scheme is checked before either way of opening, so the hook too sees only web links.
  // Refused text can hold anything, hence printable.
  if (!isWebLink(url)) {
    engine::logProblem("host: openUrl refused, not an http or https link: " + printable(url));
    return;
  }
  engine::log("host: openUrl: " + url);
  if (options_.openLink) {
    if (!options_.openLink(url)) engine::logProblem("host: openUrl could not open " + url);
    return;
  }
  // The launcher gets the link as its one argument, never through a shell; it must not
  // read the control requests on our standard input nor write into our answers.
  posix_spawn_file_actions_t actions;
  // The posix_spawn family returns its error number instead of setting errno, so one variable
  // carries the first failure through the steps to the log line at the end.
  int error = posix_spawn_file_actions_init(&actions);
  if (error == 0) {
    error = posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, kNullDevice, O_RDONLY, 0);
    if (error == 0) error = posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, kNullDevice, O_WRONLY, 0);
    // argv wants writable char pointers, so the name and link are copied into strings that outlive
    // the spawn call.
    std::string program = kBrowserLauncher;
    std::string argument = url;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    if (error == 0) error = posix_spawnp(&pid, kBrowserLauncher, &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (error == 0) {
      // The pid is kept because an ended child stays a zombie until it is waited for.
      launched_.push_back(pid);
      return;
    }
  }
  engine::logProblem(std::string("host: openUrl could not start ") + kBrowserLauncher + ": " + std::strerror(error));
}

void DesktopHost::reapLaunchedBrowsers() {
  std::erase_if(launched_, [](pid_t pid) {
    int status = 0;
    // WNOHANG keeps this from blocking: 0 means still running and the pid stays; the pid itself
    // (now reaped) or -1 (nothing to wait for) drops it from the list.
    return waitpid(pid, &status, WNOHANG) != 0;
  });
}

std::unique_ptr<engine::Host> makeDesktopHost(DesktopHostOptions options) {
  return std::make_unique<DesktopHost>(std::move(options));
}

std::unique_ptr<engine::Host> makeDesktopHost() { return makeDesktopHost(DesktopHostOptions{}); }

}  // namespace desktop
