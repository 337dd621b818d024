#pragma once

#include <map>
#include <string>
#include <vector>

namespace engine {

/// One thing the game asked of the outside world: a sound, music, an
/// analytics call, a host call, or a problem log line. `kind` is "sound",
/// "music", "analytics", "host" or "log"; `fields` hold the rest
/// ("name", "action", "call", "text").
struct ServiceEvent {
  std::string kind;
  std::map<std::string, std::string> fields;
  bool operator==(const ServiceEvent&) const = default;
};

/// Collects service events until someone takes them.
class EventLog {
 public:
  static EventLog& shared();
  void record(ServiceEvent event);
  /// Returns the events so far and empties the log.
  std::vector<ServiceEvent> take();
  const std::vector<ServiceEvent>& events() const { return events_; }
  void clear() { events_.clear(); }
  /// Records problem log lines as "log" events while on.
  void captureProblemLog(bool enabled);

 private:
  std::vector<ServiceEvent> events_;
  int sinkId_ = 0;
};

}  // namespace engine
