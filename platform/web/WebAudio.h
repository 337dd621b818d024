#pragma once

#include "engine/services/Audio.h"

#include <string>

namespace web {

/// The audio player on Web Audio. Sounds are decoded from the content the
/// page loaded; the browser lets them sound only after the player's first
/// touch, and until then music asked for starts at that touch.
class WebAudio : public engine::Audio {
 public:
  void preloadBackgroundMusic(const std::string&) override {}
  void preloadEffect(const std::string&) override {}
  void playBackgroundMusic(const std::string& path, bool loop) override;
  void stopBackgroundMusic() override;
  bool isBackgroundMusicPlaying() const override { return playing_ && !paused_; }
  unsigned playEffect(const std::string& path, bool loop = false) override;
  void stopAllEffects() override;
  void pauseAll() override;
  void resumeAll() override;

 private:
  bool playing_ = false;
  bool paused_ = false;
};

}  // namespace web
