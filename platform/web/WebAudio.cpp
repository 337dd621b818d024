/*
 * Passes sound requests on to the page and keeps two flags here, from which the class answers
 * whether music is playing.
 */
#include "platform/web/WebAudio.h"

#include "platform/web/WebBridge.h"

namespace web {

void WebAudio::playBackgroundMusic(const std::string& path, bool loop) {
  sdWebPlayMusic(path.c_str(), loop ? 1 : 0);
  playing_ = true;
}

void WebAudio::stopBackgroundMusic() {
  sdWebStopMusic();
  playing_ = false;
}

unsigned WebAudio::playEffect(const std::string& path, bool loop) {
  // An effect asked for during a pause is dropped with 0, not queued for resumeAll.
  if (paused_) return 0;
  return sdWebPlayEffect(path.c_str(), loop ? 1 : 0);
}

void WebAudio::stopAllEffects() { sdWebStopEffects(); }

void WebAudio::pauseAll() {
  paused_ = true;
  sdWebPauseAudio();
}

void WebAudio::resumeAll() {
  paused_ = false;
  sdWebResumeAudio();
}

}  // namespace web
