/*
 * Every log line goes through emit, which echoes it to standard error if enabled and then calls
 * the registered sinks. One mutex guards the sink table, the id counter and the echo flag.
 */
#include "engine/base/Log.h"

#include <cstdio>
#include <map>
#include <mutex>
#include <string>

namespace engine {
namespace {

struct LogState {
  std::mutex mutex;
  std::map<int, LogSink> sinks;
  // Ids count up and are not reused after removal, so an old id cannot remove a newer sink.
  int nextId = 1;
  bool toStderr = true;
};

LogState& state() {
  static LogState s;
  return s;
}

void emit(LogLevel level, std::string_view line) {
  auto& s = state();
  std::map<int, LogSink> sinks;
  {
    // Copy the sinks so a sink may add or remove sinks while it runs.
    std::lock_guard lock(s.mutex);
    sinks = s.sinks;
    if (s.toStderr) {
      std::fprintf(stderr, "%s%.*s\n", level == LogLevel::Problem ? "[problem] " : "", static_cast<int>(line.size()),
                   line.data());
    }
  }
  // Runs with the mutex released, so a sink may itself log without deadlocking. A sink removed
  // meanwhile can still receive this line from the copy.
  for (auto& [id, sink] : sinks) sink(level, line);
}

}  // namespace

void log(std::string_view line) { emit(LogLevel::Info, line); }

void logProblem(std::string_view line) { emit(LogLevel::Problem, line); }

bool assertReport(bool condition, std::string_view message) {
  if (!condition) emit(LogLevel::Problem, std::string("assertion failed: ") + std::string(message));
  return condition;
}

int addLogSink(LogSink sink) {
  auto& s = state();
  std::lock_guard lock(s.mutex);
  int id = s.nextId++;
  s.sinks[id] = std::move(sink);
  return id;
}

void removeLogSink(int id) {
  auto& s = state();
  std::lock_guard lock(s.mutex);
  s.sinks.erase(id);
}

void setLogToStderr(bool enabled) {
  auto& s = state();
  std::lock_guard lock(s.mutex);
  s.toStderr = enabled;
}

LimitedProblemLog::~LimitedProblemLog() {
  // After five calls to add, three lines have been logged and hidden_ is 2, so the closing line
  // tells of 2 more problems.
  if (hidden_ == 0) return;
  logProblem(subject_ + ": " + std::to_string(hidden_) + (hidden_ == 1 ? " more problem" : " more problems") +
             " like the ones above, not shown one by one");
}

void LimitedProblemLog::add(std::string_view line) {
  if (shown_ < kShown) {
    ++shown_;
    logProblem(line);
  } else {
    ++hidden_;
  }
}

}  // namespace engine
