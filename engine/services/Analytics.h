#pragma once

#include <string>

namespace engine {

/// A usage-analytics client.
class Analytics {
 public:
  virtual ~Analytics() = default;
  virtual void startWithAppKey(const std::string& appKey, const std::string& channel) = 0;
  virtual void applicationDidEnterBackground() = 0;
  virtual void applicationWillEnterForeground() = 0;
  virtual void event(const std::string& name) = 0;
  virtual void beginLogPageView(const std::string& page) = 0;
  virtual void endLogPageView(const std::string& page) = 0;
  /// The app is about to end (the player left it from the main menu).
  virtual void applicationWillTerminate() {}
};

class NullAnalytics : public Analytics {
 public:
  void startWithAppKey(const std::string&, const std::string&) override {}
  void applicationDidEnterBackground() override {}
  void applicationWillEnterForeground() override {}
  void event(const std::string&) override {}
  void beginLogPageView(const std::string&) override {}
  void endLogPageView(const std::string&) override {}
};

}  // namespace engine
