// The windowed game's cost, seen through a real X window (Xvfb when no
// display is set; without either the benchmark says so and stops cleanly).
//
// Frames: the window path of the desktop game (SDL's renderer on the X
// server, the unchanged-frame filter, presenting, pacing) on a still main
// menu, a still level, the level map of a player at level 29 (the windmill,
// a drifting cover and the rocking marker in view) and the score-mode lobby
// with its countdown, each run in a fresh child process: heap and pooled
// allocations per frame, CPU time per presented frame (every thread of the
// process, the GL driver's included) and frames presented per second.
//
// Launch: the game's own executable (or the one given with --game) started on
// the menu and on the level, timed from the start of the process to its first
// window frame (its log line "display: first frame shown"), in wall time and
// in the CPU time of all its threads, then, after a few seconds on screen, its
// resident memory split into the GL driver's libraries, the rest of the code
// and anonymous memory, and its peak resident memory.
//
// Every figure is printed as min / median / max over the runs.
// Options: --runs N (3), --only frames|launch, --game PATH, --screens NAME,NAME
// (menu, level, map, lobby; default all).

#include "AllocationCounter.h"
#include "ScreenFlow.h"
#include "engine/base/Log.h"
#include "engine/base/SmallObjectPool.h"
#include "engine/data/FileUtils.h"
#include "engine/data/KeyValueStore.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Device.h"
#include "engine/runtime/Director.h"
#include "engine/services/Analytics.h"
#include "engine/services/Clock.h"
#include "engine/services/Services.h"
#include "platform/desktop/AppFactory.h"
#include "platform/desktop/DesktopBackend.h"
#include "platform/desktop/DesktopServices.h"
#include "platform/desktop/FramePacing.h"
#include "platform/desktop/WindowFrames.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <poll.h>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

using SteadyClock = std::chrono::steady_clock;

constexpr double kSettleSeconds = 3.0;   // the menu's fade and the level's opening have passed
constexpr double kMeasureSeconds = 5.0;  // then nobody touches anything
constexpr double kLingerSeconds = 4.0;   // a launched game stays this long on screen before its memory is read
constexpr double kLaunchTimeout = 20.0;
constexpr int kDefaultRuns = 3;
constexpr int kLevel = 107;  // rope and count pigs, cracked stones: a level with obstacles
constexpr const char* kXvfbScreen = "1280x1024x24";
constexpr const char* kFirstFrameLine = "display: first frame shown";

constexpr int kMapLevel = 29;  // the map opens on the windmill, with a cover drifting above it

struct BenchScreen {
  const char* name;
  std::vector<std::string> arguments;  // the game's options that open it
  int reachedLevel = 0;                // a save that has come this far; 0 for a first launch
  bool launched = true;                // also timed as a launch of the game's executable
};

const std::vector<BenchScreen>& screens() {
  static const std::vector<BenchScreen> all = {{"menu", {"--screen", "MainMenu"}},
                                               {"level", {"--level", std::to_string(kLevel)}},
                                               {"map", {"--screen", "MapScene"}, kMapLevel, false},
                                               {"lobby", {"--screen", "TopTenLayer"}, 0, false}};
  return all;
}

double secondsSince(SteadyClock::time_point start) {
  return std::chrono::duration<double>(SteadyClock::now() - start).count();
}

double cpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

std::filesystem::path scratchFolder(const std::string& what) {
  auto folder =
      std::filesystem::temp_directory_path() / ("snoutdash-window-bench-" + what + "-" + std::to_string(::getpid()));
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  return folder;
}

// --- one frames run, in a child process --------------------------------------

/// Plays the screen in a window like the desktop game does and prints one
/// "figures" line; status 3 when no window could be opened.
int runFrames(const BenchScreen& screen) {
  engine::setLogToStderr(false);
  engine::FileUtils::shared().setSearchPaths({SNOUTDASH_RESOURCES});
  desktop::Options options;
  options.resourcesDir = SNOUTDASH_RESOURCES;
  // A save that has come further opens its screen once the first launch has written its defaults.
  if (screen.arguments[0] == "--screen" && screen.reachedLevel == 0) options.screen = screen.arguments[1];
  if (screen.arguments[0] == "--level") options.level = std::stoi(screen.arguments[1]);

  engine::Director& director = engine::Director::shared();
  engine::Device::setLanguage(engine::LanguageType::English);
  director.setFrameSize(options.frameSize);
  director.setContentScaleFactor(2.0f);
  desktop::DesktopBackend backend;
  desktop::BackendOptions display;
  display.frameSize = options.frameSize;
  display.windowShape = options.frameSize;
  if (!backend.open(display)) return 3;

  const std::filesystem::path data = scratchFolder(screen.name);
  engine::KeyValueStore& store = engine::KeyValueStore::shared();
  store.open(data.string());
  director.addEndOfFrameHook([&store] { store.endOfFrame(); });
  // The services as the windowed game has them: the lobby's countdown reads the desktop's clock.
  desktop::installServices(backend.makeAudio(), std::make_unique<engine::NullAnalytics>(), desktop::makeDesktopHost(),
                           {}, false);
  engine::Services::setTextMetrics(backend.makeTextMetrics());
  engine::Services::setClock(std::make_unique<engine::RealClock>());
  std::unique_ptr<engine::Application> app = makeApplication(options);
  if (!app || !app->run()) return 1;
  if (screen.reachedLevel > 0) {
    store.setIntegerForKey("level", screen.reachedLevel);
    store.setIntegerForKey("current_level", screen.reachedLevel);
    // Such a player has seen the map before: its first build stores the scroll limit that the
    // map opens within.
    std::optional<Screen> named = ScreenFlow::screenNamed(screen.arguments[1]);
    if (!named || !ScreenFlow::openDirectly(*named)) return 1;
    director.mainLoop(0);
    if (!ScreenFlow::openDirectly(*named)) return 1;
  }

  // The desktop's window loop, measured frame by frame.
  desktop::WindowFrames window(backend);
  desktop::UnchangedFrameFilter& filter = window.filter();
  director.setRenderer(&filter);
  desktop::BackendEvents events;
  long frames = 0, presents = 0;
  unsigned long mostNew = 0, mostPooled = 0;
  unsigned long newAtStart = 0, pooledAtStart = 0;
  double cpuAtStart = 0;
  SteadyClock::time_point measureStart;
  bool measuring = false;
  const SteadyClock::time_point start = SteadyClock::now();
  while (!director.hasEnded()) {
    if (!measuring && secondsSince(start) >= kSettleSeconds) {
      measuring = true;
      measureStart = SteadyClock::now();
      cpuAtStart = cpuSeconds();
      newAtStart = bench::allocationCount();
      pooledAtStart = engine::SmallObjectPool::handedOut();
    }
    if (measuring && secondsSince(measureStart) >= kMeasureSeconds) break;
    const unsigned long newBefore = bench::allocationCount();
    const unsigned long pooledBefore = engine::SmallObjectPool::handedOut();

    backend.pollEvents(events);
    const bool present = window.runFrame();

    if (measuring) {
      ++frames;
      presents += present;
      mostNew = std::max(mostNew, bench::allocationCount() - newBefore);
      mostPooled = std::max(mostPooled, engine::SmallObjectPool::handedOut() - pooledBefore);
    }
    window.waitForNextFrame();
  }
  const double cpu = cpuSeconds() - cpuAtStart;
  const double wall = secondsSince(measureStart);
  const unsigned long newInAll = bench::allocationCount() - newAtStart;
  const unsigned long pooledInAll = engine::SmallObjectPool::handedOut() - pooledAtStart;

  // The picture built up from repainted areas must be the one a whole frame paints.
  // First the scene as it stands now goes through (decoration held back included), then the same scene whole.
  std::this_thread::sleep_for(std::chrono::duration<double>(desktop::UnchangedFrameFilter::kDecorationInterval));
  director.drawScene();
  const std::string built = (data / "built.png").string(), whole = (data / "whole.png").string();
  backend.screenshot(built);
  filter.forceNextFrame();
  director.drawScene();
  backend.screenshot(whole);
  auto bytes = [](const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  const bool repaintsMatch = !bytes(built).empty() && bytes(built) == bytes(whole);
  const double perFrame = frames > 0 ? 1.0 / static_cast<double>(frames) : 0;
  std::printf(
      "figures new_per_frame=%.2f most_new_in_a_frame=%lu pooled_per_frame=%.2f most_pooled_in_a_frame=%lu "
      "presents_per_s=%.1f cpu_pct=%.1f cpu_ms_per_present=%.2f frames=%ld repaint_equals_whole=%d\n",
      static_cast<double>(newInAll) * perFrame, mostNew, static_cast<double>(pooledInAll) * perFrame, mostPooled,
      static_cast<double>(presents) / wall, 100.0 * cpu / wall,
      presents > 0 ? 1000.0 * cpu / static_cast<double>(presents) : 0.0, frames, repaintsMatch ? 1 : 0);
  std::fflush(stdout);

  director.reset();
  director.setRenderer(nullptr);
  store.flush();
  store.close();
  app.reset();
  engine::Services::reset();
  std::filesystem::remove_all(data);
  return 0;
}

// --- processes ------------------------------------------------------------------

struct Child {
  pid_t pid = -1;
  int output = -1;  // the child's standard output or error, read by us
};

/// Starts `arguments` with the stream `stream` (1 or 2) piped to us and the other silenced.
std::optional<Child> spawn(const std::vector<std::string>& arguments, int stream) {
  int pipeFds[2];
  if (pipe2(pipeFds, O_CLOEXEC) != 0) return std::nullopt;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], stream);
  posix_spawn_file_actions_addopen(&actions, stream == 1 ? 2 : 1, "/dev/null", O_WRONLY, 0);
  std::vector<char*> argv;
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  Child child;
  int failed = posix_spawnp(&child.pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(pipeFds[1]);
  if (failed != 0) {
    close(pipeFds[0]);
    return std::nullopt;
  }
  child.output = pipeFds[0];
  return child;
}

/// Reads what `fd` has until a line holding `wanted` arrives or `seconds` pass;
/// everything read is appended to `text`. True when the line came.
bool readUntil(int fd, const std::string& wanted, double seconds, std::string& text) {
  const SteadyClock::time_point start = SteadyClock::now();
  while (text.find(wanted) == std::string::npos) {
    const double left = seconds - secondsSince(start);
    if (left <= 0) return false;
    pollfd pfd{fd, POLLIN, 0};
    if (poll(&pfd, 1, static_cast<int>(left * 1000) + 1) <= 0) continue;
    char buffer[4096];
    const ssize_t got = read(fd, buffer, sizeof buffer);
    if (got <= 0) return false;
    text.append(buffer, static_cast<size_t>(got));
  }
  return true;
}

/// Keeps reading (and dropping) what `fd` says for `seconds`, so the child never blocks on a full pipe.
void drain(int fd, double seconds) {
  std::string ignored;
  readUntil(fd, std::string(1, '\x01'), seconds, ignored);
}

/// The X server for the whole benchmark: the one in DISPLAY, else an Xvfb of our own.
class XServer {
 public:
  ~XServer() {
    if (xvfb_ > 0) {
      kill(xvfb_, SIGTERM);
      waitpid(xvfb_, nullptr, 0);
    }
  }
  /// False with a line saying why when there is no X server to draw on.
  bool start() {
    const char* display = std::getenv("DISPLAY");
    if (display && *display) return true;
    std::optional<Child> child = spawn({"Xvfb", "-displayfd", "1", "-screen", "0", kXvfbScreen, "-nolisten", "tcp"}, 1);
    if (!child) {
      std::printf("window_bench: skipped: DISPLAY is not set and Xvfb could not be started\n");
      return false;
    }
    xvfb_ = child->pid;
    std::string number;
    bool answered = readUntil(child->output, "\n", 10.0, number);
    close(child->output);
    if (!answered) {
      std::printf("window_bench: skipped: DISPLAY is not set and Xvfb did not start\n");
      return false;
    }
    number.erase(number.find_last_not_of(" \n") + 1);
    setenv("DISPLAY", (":" + number).c_str(), 1);
    return true;
  }

 private:
  pid_t xvfb_ = -1;
};

// --- figures --------------------------------------------------------------------

using Figures = std::map<std::string, std::vector<double>>;

void addFigures(Figures& figures, const std::string& line) {
  std::istringstream words(line);
  std::string word;
  while (words >> word) {
    const size_t equals = word.find('=');
    if (equals == std::string::npos) continue;
    figures[word.substr(0, equals)].push_back(std::stod(word.substr(equals + 1)));
  }
}

void printFigures(const std::string& title, const Figures& figures) {
  for (const auto& [name, values] : figures) {
    std::vector<double> sorted = values;
    std::sort(sorted.begin(), sorted.end());
    std::printf("%-6s %-26s min %9.2f  median %9.2f  max %9.2f  (%zu runs)\n", title.c_str(), name.c_str(),
                sorted.front(), sorted[sorted.size() / 2], sorted.back(), sorted.size());
  }
}

/// One frames run of `screen` in a child of ours; false when the child could not open a window.
bool framesRun(const BenchScreen& screen, Figures& figures) {
  std::optional<Child> child = spawn({"/proc/self/exe", "--frames", screen.name}, 1);
  if (!child) return false;
  std::string text;
  readUntil(child->output, "\n", kSettleSeconds + kMeasureSeconds + kLaunchTimeout, text);
  close(child->output);
  int status = 0;
  waitpid(child->pid, &status, 0);
  if (text.rfind("figures ", 0) != 0) return false;
  addFigures(figures, text);
  return true;
}

// The GL driver's own code and data: Mesa, its LLVM, the GL dispatch, the X client libraries it draws
// through, the shared memory it shows frames through and its shader cache.
bool driverMapping(const std::string& path) {
  for (const char* mark :
       {"/dri/", "libLLVM", "libgallium", "libGL", "libglapi", "libEGL", "libdrm", "libxcb", "libX11", "libxshmfence",
        "libvulkan", "libz3", "libelf", "libsensors", "libedit", "/SYSV", "mesa_shader_cache"}) {
    if (path.find(mark) != std::string::npos) return true;
  }
  return false;
}

/// Resident memory of `pid` now, in MB: the driver's mapped files, the other mapped files, anonymous memory.
void addResidentSplit(pid_t pid, Figures& figures) {
  std::ifstream smaps("/proc/" + std::to_string(pid) + "/smaps");
  std::string line, path;
  double driver = 0, files = 0, anonymous = 0;
  while (std::getline(smaps, line)) {
    if (!line.empty() && std::isxdigit(static_cast<unsigned char>(line[0])) && line.find('-') < line.find(' ')) {
      std::istringstream fields(line);
      std::string range, perms, offset, device, inode;
      fields >> range >> perms >> offset >> device >> inode;
      std::getline(fields, path);
      path.erase(0, path.find_first_not_of(' '));
    } else if (line.rfind("Rss:", 0) == 0) {
      const double mb = std::stod(line.substr(4)) / 1024.0;
      if (path.empty() || path[0] == '[') {
        anonymous += mb;
      } else if (driverMapping(path)) {
        driver += mb;
      } else {
        files += mb;
      }
    }
  }
  figures["rss_driver_code_mb"].push_back(driver);
  figures["rss_other_code_mb"].push_back(files);
  figures["rss_anonymous_mb"].push_back(anonymous);
}

/// The CPU time every thread of `pid` has had so far, in milliseconds.
double cpuMilliseconds(pid_t pid) {
  double total = 0;
  std::error_code error;
  for (const auto& task : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task", error)) {
    std::ifstream schedstat(task.path() / "schedstat");
    double nanoseconds = 0;
    if (schedstat >> nanoseconds) total += nanoseconds / 1e6;
  }
  return total;
}

/// One launch of the game's executable on `screen`; false when it never showed a frame.
bool launchRun(const std::string& game, const BenchScreen& screen, Figures& figures) {
  const std::filesystem::path data = scratchFolder(std::string("launch-") + screen.name);
  std::vector<std::string> arguments = {game, "--data-dir", data.string()};
  arguments.insert(arguments.end(), screen.arguments.begin(), screen.arguments.end());
  const SteadyClock::time_point start = SteadyClock::now();
  std::optional<Child> child = spawn(arguments, 2);
  if (!child) return false;
  std::string text;
  const bool shown = readUntil(child->output, kFirstFrameLine, kLaunchTimeout, text);
  const double toFirstFrame = secondsSince(start);
  const double cpuToFirstFrame = cpuMilliseconds(child->pid);
  if (shown) {
    drain(child->output, kLingerSeconds);
    addResidentSplit(child->pid, figures);
  }
  kill(child->pid, SIGTERM);
  drain(child->output, 1.0);
  close(child->output);
  int status = 0;
  rusage usage{};
  wait4(child->pid, &status, 0, &usage);
  std::filesystem::remove_all(data);
  if (!shown) return false;
  figures["first_frame_ms"].push_back(toFirstFrame * 1000.0);
  figures["first_frame_cpu_ms"].push_back(cpuToFirstFrame);
  figures["peak_rss_mb"].push_back(static_cast<double>(usage.ru_maxrss) / 1024.0);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "--frames") == 0) {
    for (const BenchScreen& screen : screens()) {
      if (screen.name == std::string(argv[2])) return runFrames(screen);
    }
    return 2;
  }
  int runs = kDefaultRuns;
  std::string game = SNOUTDASH_GAME_EXECUTABLE;
  bool withFrames = true, withLaunch = true;
  std::string chosen;  // comma-separated screen names; empty for all
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string option = argv[i], value = argv[i + 1];
    if (option == "--runs") runs = std::max(1, std::atoi(value.c_str()));
    if (option == "--game") game = value;
    if (option == "--only") withFrames = value == "frames", withLaunch = value == "launch";
    if (option == "--screens") chosen = "," + value + ",";
  }
  std::signal(SIGPIPE, SIG_IGN);

  XServer x;
  if (!x.start()) return 0;
  std::printf("window_bench: X display %s, %d runs of each; frames: %.0f s still after %.0f s; launch: %s\n",
              std::getenv("DISPLAY"), runs, kMeasureSeconds, kSettleSeconds, game.c_str());
  for (const BenchScreen& screen : screens()) {
    if (!chosen.empty() && chosen.find("," + std::string(screen.name) + ",") == std::string::npos) continue;
    Figures frames, launch;
    for (int i = 0; i < runs; ++i) {
      if (withFrames && !framesRun(screen, frames)) {
        std::printf("window_bench: skipped: no window could be opened on %s\n", std::getenv("DISPLAY"));
        return 0;
      }
      if (withLaunch && screen.launched && !launchRun(game, screen, launch)) {
        std::printf("window_bench: the game never showed its first frame\n");
      }
    }
    printFigures(screen.name, frames);
    printFigures(screen.name, launch);
  }
  return 0;
}
