#pragma once

#include "engine/services/Audio.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace desktop {

/// An audio player whose device opens only when `open()` is called: the
/// window calls it once its first frame is shown, so that finding and opening
/// the sound system (a tenth of a second on some machines) does not hold up
/// that frame. What is asked before then is passed on in order as the device
/// opens: the preloads, the music, and effects, which then sound a frame late.
class DeferredAudio : public engine::Audio {
 public:
  using Opener = std::function<std::unique_ptr<engine::Audio>()>;
  /// What the window keeps to open the device; it goes stale with the player.
  struct Handle {
    DeferredAudio* audio;
  };

  explicit DeferredAudio(Opener opener);
  /// Opens the device and passes on what was asked so far; later calls do nothing.
  void open();
  bool isOpen() const { return device_ != nullptr; }
  std::weak_ptr<Handle> handle() const { return handle_; }

  void preloadBackgroundMusic(const std::string& path) override;
  void preloadEffect(const std::string& path) override;
  void playBackgroundMusic(const std::string& path, bool loop) override;
  void stopBackgroundMusic() override;
  bool isBackgroundMusicPlaying() const override;
  unsigned playEffect(const std::string& path, bool loop = false) override;
  void stopAllEffects() override;
  void pauseAll() override;
  void resumeAll() override;

 private:
  using Call = std::function<void(engine::Audio&)>;
  void passOn(Call call);

  Opener opener_;
  std::unique_ptr<engine::Audio> device_;
  std::vector<Call> waiting_;
  engine::NullAudio beforeOpen_;  // answers for the music's state until the device opens
  std::shared_ptr<Handle> handle_;
};

}  // namespace desktop
