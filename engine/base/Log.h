#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace engine {

/// Severity of a log line. `Problem` lines report something the game asked for
/// and could not get (a missing file, frame, key or host method, an assertion
/// report); the control protocol forwards them as events.
enum class LogLevel { Info, Problem };

/// Receives every log line. Several sinks may listen at once.
using LogSink = std::function<void(LogLevel, std::string_view)>;

/// Writes an informational line to the engine log (standard error by default).
void log(std::string_view line);

/// Writes a line that reports a problem; sinks see it with `LogLevel::Problem`.
void logProblem(std::string_view line);

/// Reports a failed assertion as a problem line and goes on; it never aborts.
/// Returns `condition` so callers can write `if (!assertReport(ok, "...")) return;`.
bool assertReport(bool condition, std::string_view message);

/// Adds a listener; returns an id for `removeLogSink`.
int addLogSink(LogSink sink);
void removeLogSink(int id);

/// Turns the standard-error echo on or off (tests keep it quiet).
void setLogToStderr(bool enabled);

/// Problem lines of one subject that may come by the thousand (one per element
/// of a long list): the first `kShown` are logged as they come, the rest are
/// counted and told in one line when the collector goes.
class LimitedProblemLog {
 public:
  static constexpr int kShown = 3;
  /// `subject` starts the closing line, e.g. the file name.
  explicit LimitedProblemLog(std::string subject) : subject_(std::move(subject)) {}
  ~LimitedProblemLog();
  LimitedProblemLog(const LimitedProblemLog&) = delete;
  LimitedProblemLog& operator=(const LimitedProblemLog&) = delete;

  void add(std::string_view line);
  /// Counts `count` more problems in the closing line without logging them.
  void addUnshown(int count) { hidden_ += count; }
  /// Lines not logged so far.
  int hidden() const { return hidden_; }

 private:
  std::string subject_;
  int shown_ = 0;
  int hidden_ = 0;
};

}  // namespace engine
