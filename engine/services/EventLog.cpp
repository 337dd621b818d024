/*
 * Keeps service events in memory in the order recorded, optionally adding problem log lines
 * through a log sink.
 */
#include "engine/services/EventLog.h"

#include "engine/base/Log.h"

namespace engine {

EventLog& EventLog::shared() {
  static EventLog* log = new EventLog();
  return *log;
}

void EventLog::record(ServiceEvent event) { events_.push_back(std::move(event)); }

std::vector<ServiceEvent> EventLog::take() {
  std::vector<ServiceEvent> taken;
  taken.swap(events_);
  return taken;
}

void EventLog::captureProblemLog(bool enabled) {
  // A zero sink id means no sink is registered, so repeated calls with the same value change
  // nothing.
  if (enabled && sinkId_ == 0) {
    sinkId_ = addLogSink([this](LogLevel level, std::string_view line) {
      if (level == LogLevel::Problem) record({"log", {{"text", std::string(line)}}});
    });
  } else if (!enabled && sinkId_ != 0) {
    removeLogSink(sinkId_);
    sinkId_ = 0;
  }
}

}  // namespace engine
