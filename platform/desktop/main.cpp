// The desktop executable: a window (or none), the control protocol, or a one-shot screenshot.

#include "engine/base/Log.h"
#include "engine/data/FileUtils.h"
#include "engine/data/KeyValueStore.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Director.h"
#include "engine/services/Clock.h"
#include "engine/services/EventLog.h"
#include "engine/services/HostOverrides.h"
#include "engine/services/Services.h"
#include "engine/testing/ControlServer.h"
#include "platform/desktop/AppFactory.h"
#include "platform/desktop/DataFolderLock.h"
#include "platform/desktop/DesktopBackend.h"
#include "platform/desktop/DesktopHost.h"
#include "platform/desktop/DesktopServices.h"
#include "platform/desktop/DirectorSetup.h"
#include "platform/desktop/LoggingAnalytics.h"
#include "platform/desktop/Options.h"
#include "platform/desktop/WindowFrames.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <iostream>
#include <memory>
#include <poll.h>
#include <streambuf>
#include <thread>
#include <unistd.h>

namespace {

constexpr double kFrameSeconds = 1.0 / 60.0;
constexpr int kContinue = -1;  // start-up went through: run the chosen mode
constexpr int kExitOk = 0;
constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;

volatile std::sig_atomic_t stopRequested = 0;
// Written to by the signal handler so that a wait for input wakes up at once.
int stopPipe[2] = {-1, -1};

void requestStop(int) {
  stopRequested = 1;
  if (stopPipe[1] >= 0) {
    const int saved = errno;
    const char byte = 1;
    [[maybe_unused]] ssize_t ignored = ::write(stopPipe[1], &byte, 1);
    errno = saved;
  }
}

// Every way of asking the game to end from outside (Ctrl-C, `kill`, the
// terminal closing) ends it as a quit does: what was acknowledged is saved and
// the exit status is 0. SDL would turn SIGTERM into a window event, which only
// the real-time loop reads, so every mode installs this instead. A signal
// ignored from the start (Ctrl-C in a background job) stays ignored.
void handleTerminationSignals() {
  if (stopPipe[0] < 0 && ::pipe2(stopPipe, O_CLOEXEC | O_NONBLOCK) != 0) {
    stopPipe[0] = stopPipe[1] = -1;
  }
  for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
    struct sigaction current {};
    if (sigaction(signal, nullptr, &current) == 0 && current.sa_handler == SIG_IGN) continue;
    struct sigaction action {};
    action.sa_handler = requestStop;
    sigemptyset(&action.sa_mask);
    sigaction(signal, &action, nullptr);
  }
}

/// Reads a file descriptor for the control protocol's requests, and reads as
/// the end of input once a stop was requested, even while waiting for a line.
class StoppableInput : public std::streambuf {
 public:
  explicit StoppableInput(int fd) : fd_(fd) {}

 protected:
  int_type underflow() override {
    while (!stopRequested) {
      pollfd waits[2] = {{fd_, POLLIN, 0}, {stopPipe[0], POLLIN, 0}};
      if (::poll(waits, stopPipe[0] >= 0 ? 2 : 1, -1) < 0) {
        if (errno == EINTR) continue;
        return traits_type::eof();
      }
      if (stopRequested) break;
      if (!(waits[0].revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL))) continue;
      const ssize_t n = ::read(fd_, buffer_, sizeof buffer_);
      if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
      if (n <= 0) return traits_type::eof();
      setg(buffer_, buffer_, buffer_ + n);
      return traits_type::to_int_type(buffer_[0]);
    }
    return traits_type::eof();
  }

 private:
  int fd_;
  char buffer_[1 << 16];
};

/// Writes straight to a file descriptor, unbuffered: the control protocol's answers.
class DescriptorOutput : public std::streambuf {
 public:
  explicit DescriptorOutput(int fd) : fd_(fd) {}

 protected:
  int_type overflow(int_type c) override {
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    char ch = traits_type::to_char_type(c);
    return writeAll(&ch, 1) ? c : traits_type::eof();
  }
  std::streamsize xsputn(const char* data, std::streamsize size) override { return writeAll(data, size) ? size : 0; }

 private:
  bool writeAll(const char* data, std::streamsize size) {
    while (size > 0) {
      ssize_t written = ::write(fd_, data, static_cast<size_t>(size));
      if (written < 0 && errno == EINTR) continue;
      if (written <= 0) return false;
      data += written;
      size -= written;
    }
    return true;
  }
  int fd_;
};

/// A line for the person who started the game, on standard error.
void tellUser(const std::string& message) { std::fprintf(stderr, "snoutdash: %s\n", message.c_str()); }

/// The content files of `names` that `folder` lacks; every one when it is no folder.
std::vector<std::string> missingContent(const std::string& folder, const std::vector<std::string>& names) {
  std::vector<std::string> missing;
  for (const std::string& name : names) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(std::filesystem::path(folder) / name, error)) missing.push_back(name);
  }
  return missing;
}

/// Everything a run needs, set up from the options in start-up order.
class Desktop {
 public:
  explicit Desktop(const desktop::Options& options) : options_(options) {}
  ~Desktop() { shutDown(); }

  /// kContinue when the game has launched, else the exit status (with a line saying why).
  int start();
  int runControl();
  int runScreenshot();
  int runWindow();

 private:
  bool screenshot(const std::string& path, std::string* why = nullptr);
  int lockDataFolder();
  desktop::DesktopHostOptions hostOptions() const;
  void shutDown();

  const desktop::Options& options_;
  desktop::DesktopBackend backend_;
  engine::OverridingHost* hostOverrides_ = nullptr;  // owned by the services' host
  engine::ManualClock* manualClock_ = nullptr;       // owned by the services
  std::unique_ptr<engine::Application> app_;
  desktop::DataFolderLock dataLock_;
  std::string dataDir_;
  bool shutDown_ = false;
};

int Desktop::lockDataFolder() {
  dataDir_ = options_.dataDir.empty() ? engine::KeyValueStore::defaultDataDirectory() : options_.dataDir;
  std::string lockError;
  switch (dataLock_.acquire(dataDir_, &lockError)) {
    case desktop::DataFolderLock::Result::kHeld:
      return kContinue;
    case desktop::DataFolderLock::Result::kBusy:
      tellUser("the game is already running with the data folder \"" + dataDir_ +
               "\"; quit it first, or give another folder with --data-dir DIR");
      return kExitFailure;
    case desktop::DataFolderLock::Result::kFailed:
      break;
  }
  tellUser("the data folder cannot be used: " + lockError);
  return kExitFailure;
}

desktop::DesktopHostOptions Desktop::hostOptions() const {
  desktop::DesktopHostOptions host;
  // Only a player at a window wants a browser to open; a run without one (a
  // test, a bot) has the link recorded as a host call and logged, and opens nothing.
  if (options_.headless || options_.control || options_.screenshotAt) {
    host.openLink = [](const std::string& url) {
      engine::log("host: openUrl not opened, no window: " + url);
      return true;
    };
  }
  return host;
}

int Desktop::start() {
  // Problem lines are kept for a controller to take; in a window nobody would, and they would pile up.
  engine::EventLog::shared().captureProblemLog(options_.control);
  engine::FileUtils::shared().setSearchPaths({options_.resourcesDir});

  // Nothing is written anywhere before the content and the shortcuts are known to be usable.
  const std::vector<std::string> missing = missingContent(options_.resourcesDir, essentialContent());
  if (!missing.empty()) {
    tellUser("no game content in \"" + options_.resourcesDir + "\" (" + missing.front() +
             " is missing); build the game first, or give the content folder with --resources DIR");
    return kExitFailure;
  }
  if (std::string refused = refusedShortcut(options_); !refused.empty()) {
    tellUser(refused);
    return kExitUsage;
  }

  engine::Director& director = engine::Director::shared();
  const engine::Size gameFrame = desktop::setUpDirector(options_);

  // The folder is locked before any window opens: a second game on a taken
  // folder refuses without a window flashing up.
  if (const int refused = lockDataFolder(); refused != kContinue) return refused;
  engine::KeyValueStore& store = engine::KeyValueStore::shared();
  store.open(dataDir_);
  if (!store.unreadableReason().empty()) {
    tellUser("the saved state cannot be read: " + store.unreadableReason() +
             "; nothing was changed. Make the file readable, or give another folder with --data-dir DIR");
    return kExitFailure;
  }

  desktop::BackendOptions display;
  display.headless = options_.headless;
  display.frameSize = gameFrame;
  display.windowShape = options_.frameSize;
  if (!backend_.open(display)) {
    if (!options_.headless) tellUser("no window could be opened (see the line above); try --headless");
    return kExitFailure;
  }
  director.addEndOfFrameHook([&store] { store.endOfFrame(); });

  hostOverrides_ =
      desktop::installServices(backend_.makeAudio(), std::make_unique<desktop::LoggingAnalytics>(),
                               desktop::makeDesktopHost(hostOptions()), options_.hostOverrides, options_.control);
  engine::Services::setTextMetrics(backend_.makeTextMetrics());
  if (options_.manualClock()) {
    auto clock = std::make_unique<engine::ManualClock>();
    manualClock_ = clock.get();
    engine::Services::setClock(std::move(clock));
  } else {
    engine::Services::setClock(std::make_unique<engine::RealClock>());
  }

  // Headless, frames are drawn only when a screenshot asks for one: a bot's
  // thousands of frames then cost no drawing at all.
  if (!options_.headless) director.setRenderer(&backend_.renderer());
  app_ = makeApplication(options_);
  if (!app_ || !app_->run()) {
    engine::logProblem("the application did not finish launching");
    return kExitFailure;
  }
  return kContinue;
}

bool Desktop::screenshot(const std::string& path, std::string* why) {
  engine::Director& director = engine::Director::shared();
  director.setRenderer(&backend_.renderer());
  director.drawScene();
  if (options_.headless) director.setRenderer(nullptr);
  return backend_.screenshot(path, why);
}

int Desktop::runControl() {
  // The controller may close its end first; that ends the session instead of the process.
  std::signal(SIGPIPE, SIG_IGN);
  engine::ControlHooks hooks;
  hooks.screenshot = [this](const std::string& path, std::string& why) { return screenshot(path, &why); };
  hooks.stopRequested = [] { return stopRequested != 0; };
  if (!options_.headless) hooks.afterFrame = [this] { backend_.present(); };
  engine::ControlServer server(manualClock_, hostOverrides_, std::move(hooks));

  // The answers keep the real standard output to themselves; anything else
  // that prints there (a library, a stray diagnostic) lands in the log instead.
  std::fflush(stdout);
  const int answerFd = fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 0);
  if (answerFd < 0 || dup2(STDERR_FILENO, STDOUT_FILENO) < 0) {
    engine::logProblem("control mode: standard output could not be set aside for the answers");
    if (answerFd >= 0) close(answerFd);
    return kExitFailure;
  }
  DescriptorOutput answerBuffer(answerFd);
  std::ostream answers(&answerBuffer);
  StoppableInput requestBuffer(STDIN_FILENO);
  std::istream requests(&requestBuffer);
  const int status = server.run(requests, answers);
  if (stopRequested) engine::log("control mode: ended by a signal, the store saved");
  close(answerFd);
  return status;
}

int Desktop::runScreenshot() {
  engine::Director& director = engine::Director::shared();
  const auto frames = static_cast<long long>(*options_.screenshotAt / kFrameSeconds + 0.5);
  for (long long i = 0; i < frames && !director.hasEnded() && !stopRequested; ++i) {
    manualClock_->advance(kFrameSeconds);
    director.mainLoop(static_cast<float>(kFrameSeconds));
  }
  if (stopRequested) {
    tellUser("stopped by a signal before the screenshot was taken; nothing written to " + options_.screenshotFile);
    return kExitFailure;
  }
  std::string why;
  if (!screenshot(options_.screenshotFile, &why)) {
    tellUser("the screenshot could not be written to " + options_.screenshotFile + ": " + why);
    return kExitFailure;
  }
  return kExitOk;
}

int Desktop::runWindow() {
  engine::Director& director = engine::Director::shared();
  bool running = true;
  desktop::BackendEvents events;
  events.touch = [&director](engine::TouchPhase phase, int id, engine::Vec2 location) {
    director.touchDispatcher().dispatch(phase, id, location);
  };
  events.backKey = [&director] { director.dispatchBackKey(); };
  events.background = [this] { app_->enterBackground(); };
  events.foreground = [this] { app_->enterForeground(); };
  events.quit = [&running] { running = false; };

  desktop::WindowFrames frames(backend_);
  if (!options_.headless) director.setRenderer(&frames.filter());
  while (running && !stopRequested && !director.hasEnded()) {
    backend_.pollEvents(events);
    if (!running || stopRequested) break;
    frames.runFrame();
    frames.waitForNextFrame();
  }
  director.setRenderer(options_.headless ? nullptr : &backend_.renderer());
  return kExitOk;
}

void Desktop::shutDown() {
  if (shutDown_) return;
  shutDown_ = true;
  engine::Director& director = engine::Director::shared();
  // Scenes go while the services they may call on the way out still exist,
  // and nothing draws through the backend once it closes.
  director.reset();
  director.setRenderer(nullptr);
  engine::KeyValueStore::shared().flush();
  app_.reset();
  engine::HostCallbacks::unregisterAll();
  engine::Services::reset();
  engine::EventLog::shared().captureProblemLog(false);
}

}  // namespace

int main(int argc, char** argv) {
  // A standard stream started closed reads as empty and writes nowhere, so that
  // no file the game opens later takes its number (and the requests' place).
  for (int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
    if (fcntl(fd, F_GETFD) < 0 && errno == EBADF) ::open("/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY);
  }
  desktop::ParsedOptions parsed = desktop::parseCommandLine(argc, argv);
  if (!parsed.ok()) {
    std::fprintf(stderr, "snoutdash: %s\n(snoutdash --help lists the options)\n", parsed.error.c_str());
    return kExitUsage;
  }
  const desktop::Options& options = parsed.options;
  if (options.help) {
    std::fputs(desktop::usage().c_str(), stdout);
    return kExitOk;
  }
  // Standard output belongs to the control protocol; the log goes to standard error only.
  engine::setLogToStderr(true);
  handleTerminationSignals();

  Desktop run(options);
  if (const int status = run.start(); status != kContinue) return status;
  // Again, over what the window system may have put in place while opening.
  handleTerminationSignals();
  if (options.control) return run.runControl();
  if (options.screenshotAt) return run.runScreenshot();
  return run.runWindow();
}
