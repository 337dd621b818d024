#pragma once

#include <string>

namespace engine {

/// Plays background music and short effects. Paths are resolved file paths.
class Audio {
 public:
  virtual ~Audio() = default;
  virtual void preloadBackgroundMusic(const std::string& path) = 0;
  virtual void preloadEffect(const std::string& path) = 0;
  virtual void playBackgroundMusic(const std::string& path, bool loop) = 0;
  virtual void stopBackgroundMusic() = 0;
  virtual bool isBackgroundMusicPlaying() const = 0;
  /// Plays an effect once (or looped); returns an id, 0 if nothing plays.
  virtual unsigned playEffect(const std::string& path, bool loop = false) = 0;
  virtual void stopAllEffects() = 0;
  /// Pauses the music and every effect (the app went to the background).
  virtual void pauseAll() = 0;
  virtual void resumeAll() = 0;
};

/// Plays nothing, but keeps the music's state so callers see a consistent player.
class NullAudio : public Audio {
 public:
  void preloadBackgroundMusic(const std::string&) override {}
  void preloadEffect(const std::string&) override {}
  void playBackgroundMusic(const std::string&, bool) override { playing_ = true; }
  void stopBackgroundMusic() override { playing_ = false; }
  bool isBackgroundMusicPlaying() const override { return playing_ && !paused_; }
  unsigned playEffect(const std::string&, bool) override { return 0; }
  void stopAllEffects() override {}
  void pauseAll() override { paused_ = true; }
  void resumeAll() override { paused_ = false; }

 private:
  bool playing_ = false;
  bool paused_ = false;
};

}  // namespace engine
