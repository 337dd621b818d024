#pragma once

#include "engine/base/Log.h"
#include "engine/services/Analytics.h"

#include <string>

namespace desktop {

/// The analytics of the builds without the phone's host (the desktop, the
/// browser): nothing leaves the machine; each call is a log line.
class LoggingAnalytics : public engine::Analytics {
 public:
  void startWithAppKey(const std::string&, const std::string& channel) override {
    // The key is configuration, not something for a log file.
    engine::log("analytics: start, channel " + channel);
  }
  void applicationDidEnterBackground() override { engine::log("analytics: background"); }
  void applicationWillEnterForeground() override { engine::log("analytics: foreground"); }
  void event(const std::string& name) override { engine::log("analytics: event " + name); }
  void beginLogPageView(const std::string& page) override { engine::log("analytics: page begin " + page); }
  void endLogPageView(const std::string& page) override { engine::log("analytics: page end " + page); }
};

}  // namespace desktop
