#pragma once

#include "engine/testing/InputInjector.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <iosfwd>
#include <map>
#include <string>
#include <string_view>

namespace engine {

class ManualClock;
class OverridingHost;

/// What the control server asks of the platform it runs in.
struct ControlHooks {
  /// Writes a PNG of the current frame to `path`; false when it could not,
  /// with the reason in `why`. Unset: screenshots answer an error.
  std::function<bool(const std::string& path, std::string& why)> screenshot;
  /// Runs once the session ends (after a quit or the end of input, the store flushed).
  std::function<void()> quit;
  /// Runs after every frame the server runs (a window shows it). May be unset.
  std::function<void()> afterFrame;
  /// Asked before every request and between the frames of a step: true ends
  /// the session as the end of input does (a signal asked the game to end). May be unset.
  std::function<bool()> stopRequested;
};

/// The automation protocol: one JSON request per line in, one JSON answer per
/// line out, on the engine's main thread.
///
/// Requests: step, tree, find, touch, tap, swipe, key, app, store, events, host,
/// screenshot, quit. A line that is not a JSON object, an unknown op or a bad
/// argument answers {"ok":false,"error":...} and the session goes on. Game
/// time moves only on requests that run frames (step, tap, swipe), in frames
/// of `kFrameSeconds` of `Director::mainLoop`, advancing `clock` by the same.
/// The session ends after a quit, at the end of input, when the stop hook says
/// so, or once the game itself ends (the director's `end`, from the main
/// menu's back key): the request that ended it is answered first.
class ControlServer {
 public:
  static constexpr double kFrameSeconds = 1.0 / 60.0;
  /// The longest request line in bytes (its newline not counted); a longer one
  /// is answered with an error and its rest skipped, never held in memory.
  static constexpr size_t kMaxLineBytes = size_t{1} << 20;
  /// The deepest nesting of arrays and objects a request may have.
  static constexpr int kMaxNesting = 512;
  /// The longest single step; longer requests are refused rather than hang the session.
  static constexpr double kMaxStepSeconds = 3600.0;
  /// Touch coordinates beyond this (in points) are refused: no screen is that large,
  /// and a swipe across such a distance would run for hours.
  static constexpr double kMaxCoordinate = 100000.0;

  /// `clock` (may be null) is advanced with every frame; `host` (may be null)
  /// takes the "host answer" overrides. Neither is owned.
  ControlServer(ManualClock* clock, OverridingHost* host, ControlHooks hooks = {});

  /// Handles one request line and returns its answer: one line of JSON, no newline.
  std::string handleLine(std::string_view line);
  /// True once a quit request was answered.
  bool quitRequested() const { return quit_; }
  /// Answers every line of `in` on `out` (flushed after each) until the
  /// session ends (see above) or a write fails; then flushes the store and
  /// calls the quit hook. Returns the process exit status (0).
  int run(std::istream& in, std::ostream& out);

  /// Runs one frame: advances the clock, then the director.
  void runFrame();
  /// Game time run through this server, in seconds.
  double time() const { return static_cast<double>(frames_) * kFrameSeconds; }

 private:
  using Json = nlohmann::json;
  using Handler = Json (ControlServer::*)(const Json& request);

  Json handle(const Json& request);
  Json step(const Json& request);
  Json tree(const Json& request);
  Json find(const Json& request);
  Json touch(const Json& request);
  Json tap(const Json& request);
  Json swipe(const Json& request);
  Json key(const Json& request);
  Json app(const Json& request);
  Json store(const Json& request);
  Json events(const Json& request);
  Json host(const Json& request);
  Json screenshot(const Json& request);
  Json quit(const Json& request);
  void finish();
  bool sessionOver() const;

  ManualClock* clock_;
  OverridingHost* host_;
  ControlHooks hooks_;
  InputInjector input_;
  std::map<std::string, Handler, std::less<>> handlers_;
  long long frames_ = 0;
  double owedFrames_ = 0;  // fractions of a frame that earlier steps asked for
  bool quit_ = false;
  bool finished_ = false;
};

}  // namespace engine
