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

}  // namespace engine
