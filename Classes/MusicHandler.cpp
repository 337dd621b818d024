/*
 * Resolves the game's sound names to paths and hands them to the audio service, keeping no state
 * of its own. Playing goes through two stored switches, keys::kMusic for the looped track and
 * keys::kSound for the effects. Both are read at the moment of the call, so a changed switch
 * counts from the next play on. The named effect methods all funnel into playEffect, which holds
 * the one test for effects.
 */
#include "MusicHandler.h"

#include "StoreKeys.h"
#include "engine/data/FileUtils.h"
#include "engine/data/KeyValueStore.h"
#include "engine/services/Services.h"

#include <string>

const char* const BACKGROUND = "music.mp3";
const char* const PIGTOUCH = "pig_touch.m4a";
const char* const PIGMOVE = "pig_move.ogg";
const char* const PIGCLEAR = "pig_clear.m4a";
const char* const PIGDOWN = "pig_down.m4a";
const char* const PIGWASH = "pig_wash.m4a";
const char* const PIGCLEARMORE = "pig_clear_more.m4a";
const char* const TIMEUP = "timeup.wav";

namespace {

// The audio player gets resolved paths; a file that is not there is passed on
// by name and the player stays silent about it.
std::string soundPath(const char* file) {
  std::string path = engine::FileUtils::shared().fullPathForFilename(file);
  return path.empty() ? std::string(file) : path;
}

}  // namespace

void MusicHandler::preLoad() {
  engine::Audio& audio = engine::Services::audio();
  audio.preloadEffect(soundPath(PIGTOUCH));
  audio.preloadBackgroundMusic(soundPath(BACKGROUND));
  for (const char* effect : {PIGMOVE, PIGCLEAR, PIGDOWN, PIGWASH, PIGCLEARMORE}) audio.preloadEffect(soundPath(effect));
}

void MusicHandler::playBackgroundMusic() {
  // The switch only decides whether a start is allowed. Music that is already running goes on
  // until stopBackgroundMusic is called.
  if (!engine::KeyValueStore::shared().getBoolForKey(keys::kMusic)) return;
  engine::Services::audio().playBackgroundMusic(soundPath(BACKGROUND), true);
}

void MusicHandler::stopBackgroundMusic() { engine::Services::audio().stopBackgroundMusic(); }

bool MusicHandler::isBackgroundMusicPlaying() { return engine::Services::audio().isBackgroundMusicPlaying(); }

void MusicHandler::playEffect(const char* file) {
  // Tested before the path is resolved, so with the sound off no file lookup is made.
  if (!engine::KeyValueStore::shared().getBoolForKey(keys::kSound)) return;
  engine::Services::audio().playEffect(soundPath(file), false);
}

void MusicHandler::playEffectTouch() { playEffect(PIGTOUCH); }
void MusicHandler::playEffectMove() { playEffect(PIGMOVE); }
void MusicHandler::playEffectClear() { playEffect(PIGCLEAR); }
void MusicHandler::playEffectClearMore() { playEffect(PIGCLEARMORE); }
void MusicHandler::playEffectDown() { playEffect(PIGDOWN); }
void MusicHandler::playEffectWash() { playEffect(PIGWASH); }
void MusicHandler::playEffectTimeUp() { playEffect(TIMEUP); }
