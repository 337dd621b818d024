/*
 * Wrappers for the audio, analytics and host services that log requests on their way to the real
 * one. Each wrapper owns the service it wraps and implements the same interface, so it can be
 * installed wherever that service would go, and callers notice no difference. Unless told
 * otherwise the three write to the one shared log, which lets a reader see sounds, analytics and
 * host calls together.
 */
#pragma once

#include "engine/services/Analytics.h"
#include "engine/services/Audio.h"
#include "engine/services/EventLog.h"
#include "engine/services/Host.h"

#include <memory>

namespace engine {

/// Wraps an audio player and records every sound and music request in an event log.
class RecordingAudio : public Audio {
 public:
  // The wrapper takes ownership of `inner`, but holds the log by reference, so the log must
  // outlive it.
  explicit RecordingAudio(std::unique_ptr<Audio> inner, EventLog& log = EventLog::shared());
  void preloadBackgroundMusic(const std::string& path) override;
  void preloadEffect(const std::string& path) override;
  void playBackgroundMusic(const std::string& path, bool loop) override;
  void stopBackgroundMusic() override;
  bool isBackgroundMusicPlaying() const override;
  unsigned playEffect(const std::string& path, bool loop) override;
  void stopAllEffects() override;
  void pauseAll() override;
  void resumeAll() override;

 private:
  void music(const std::string& action, const std::string& path);
  std::unique_ptr<Audio> inner_;
  EventLog& log_;
  // Full path of the last music played, empty until the first play; a stop leaves it as it is.
  std::string currentMusic_;
};

/// Wraps an analytics client and records every call.
class RecordingAnalytics : public Analytics {
 public:
  explicit RecordingAnalytics(std::unique_ptr<Analytics> inner, EventLog& log = EventLog::shared());
  void startWithAppKey(const std::string& appKey, const std::string& channel) override;
  void applicationDidEnterBackground() override;
  void applicationWillEnterForeground() override;
  void event(const std::string& name) override;
  void beginLogPageView(const std::string& page) override;
  void endLogPageView(const std::string& page) override;
  void applicationWillTerminate() override;

 private:
  // Records only; the calling method still has to forward to inner_ itself.
  void note(const std::string& name, const std::string& text = "");
  std::unique_ptr<Analytics> inner_;
  EventLog& log_;
};

/// Wraps a host and records every call, answered or missing.
class RecordingHost : public Host {
 public:
  explicit RecordingHost(std::unique_ptr<Host> inner, EventLog& log = EventLog::shared());
  std::optional<int> callStaticIntMethod(const std::string& classPath, const std::string& method,
                                         const std::string& signature) override;
  bool callStaticVoidMethod(const std::string& classPath, const std::string& method, const std::string& signature,
                            const std::string& text) override;
  bool callInstanceVoidMethod(const std::string& classPath, const std::string& getter,
                              const std::string& getterSignature, const std::string& method,
                              const std::string& signature) override;
  // The wrapped host, valid as long as this wrapper lives; calls made directly on it skip the log.
  Host& inner() { return *inner_; }

 private:
  std::unique_ptr<Host> inner_;
  EventLog& log_;
};

}  // namespace engine
