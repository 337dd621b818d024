/*
 * Records audio calls as closures until the device opens, then replays them in order and forwards
 * later ones directly. passOn is the shared route for both phases, and device_ being null marks
 * the first.
 */
#include "platform/desktop/DeferredAudio.h"

#include <utility>

namespace desktop {

DeferredAudio::DeferredAudio(Opener opener)
    : opener_(std::move(opener)), handle_(std::make_shared<Handle>(Handle{this})) {}

void DeferredAudio::open() {
  if (device_) return;
  device_ = opener_();
  // A failed opener still leaves a non-null device_, so calls stop queueing and a later open()
  // does not retry.
  if (!device_) device_ = std::make_unique<engine::NullAudio>();
  for (const Call& call : waiting_) call(*device_);
  waiting_.clear();
  waiting_.shrink_to_fit();
}

void DeferredAudio::passOn(Call call) {
  if (device_) {
    call(*device_);
    return;
  }
  call(beforeOpen_);
  waiting_.push_back(std::move(call));
}

void DeferredAudio::preloadBackgroundMusic(const std::string& path) {
  passOn([path](engine::Audio& audio) { audio.preloadBackgroundMusic(path); });
}

void DeferredAudio::preloadEffect(const std::string& path) {
  passOn([path](engine::Audio& audio) { audio.preloadEffect(path); });
}

void DeferredAudio::playBackgroundMusic(const std::string& path, bool loop) {
  passOn([path, loop](engine::Audio& audio) { audio.playBackgroundMusic(path, loop); });
}

void DeferredAudio::stopBackgroundMusic() {
  passOn([](engine::Audio& audio) { audio.stopBackgroundMusic(); });
}

bool DeferredAudio::isBackgroundMusicPlaying() const {
  return device_ ? device_->isBackgroundMusicPlaying() : beforeOpen_.isBackgroundMusicPlaying();
}

unsigned DeferredAudio::playEffect(const std::string& path, bool loop) {
  // Once open, this bypasses passOn, which has no way to return the effect's id.
  if (device_) return device_->playEffect(path, loop);
  // Nothing sounds yet, so there is no id to give.
  passOn([path, loop](engine::Audio& audio) { audio.playEffect(path, loop); });
  return 0;
}

void DeferredAudio::stopAllEffects() {
  passOn([](engine::Audio& audio) { audio.stopAllEffects(); });
}

void DeferredAudio::pauseAll() {
  passOn([](engine::Audio& audio) { audio.pauseAll(); });
}

void DeferredAudio::resumeAll() {
  passOn([](engine::Audio& audio) { audio.resumeAll(); });
}

}  // namespace desktop
