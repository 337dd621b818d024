#include "platform/desktop/SdlAudio.h"

#include "engine/base/Log.h"

#include <SDL.h>
#include <SDL_mixer.h>

namespace desktop {
namespace {

constexpr int kFrequency = 44100;
constexpr int kOutputChannels = 2;
constexpr int kChunkSize = 1024;
// SDL lets a closing device drain for two chunks' time; nobody hears the
// silent driver, so its chunks are short and a headless run exits at once.
constexpr int kSilentChunkSize = 128;
// Enough for a cascade of clears, moves and drops sounding together.
constexpr int kMixingChannels = 16;
constexpr const char* kSilentDriver = "dummy";
constexpr int kLoopForever = -1;
constexpr int kPlayOnce = 0;
constexpr int kAnyChannel = -1;
constexpr int kAllChannels = -1;
// A pause that did not hold is made again a millisecond later, a few times at most.
constexpr int kPauseAttempts = 3;

// Opens SDL audio and the mixer on `driver` (null: SDL's own choice).
bool openDevice(const char* driver, int chunkSize) {
  if (driver) SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, driver, SDL_HINT_OVERRIDE);
  bool opened = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
  if (opened && Mix_OpenAudio(kFrequency, MIX_DEFAULT_FORMAT, kOutputChannels, chunkSize) != 0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    opened = false;
  }
  if (driver) SDL_ResetHint(SDL_HINT_AUDIODRIVER);
  return opened;
}

// True when a channel of `which` (or any channel, for kAllChannels) sounds unpaused.
bool soundsUnpaused(int which) {
  if (which != kAllChannels) return Mix_Playing(which) && !Mix_Paused(which);
  for (int channel = 0; channel < Mix_AllocateChannels(-1); ++channel) {
    if (Mix_Playing(channel) && !Mix_Paused(channel)) return true;
  }
  return false;
}

// SDL_mixer marks a paused channel with the SDL_GetTicks() of the pause and
// reads a mark of 0 as "not paused": a pause made while the millisecond clock
// reads 0 (the first millisecond after SDL starts, or when the 32-bit clock
// wraps) would be dropped and the effect would play on. Such a pause is made
// again once the clock has moved on.
void pauseChannels(int which) {
  for (int attempt = 0; attempt < kPauseAttempts; ++attempt) {
    Mix_Pause(which);
    if (!soundsUnpaused(which)) return;
    SDL_Delay(1);
  }
  engine::logProblem("audio: effects could not be paused");
}

}  // namespace

std::unique_ptr<engine::Audio> MixerAudio::open(bool silent) {
  bool opened = !silent && openDevice(nullptr, kChunkSize);
  if (!silent && !opened) engine::log(std::string("audio: no sound device (") + SDL_GetError() + "), playing silently");
  if (!opened) opened = openDevice(kSilentDriver, kSilentChunkSize);
  if (!opened) {
    engine::logProblem(std::string("audio: could not open even the silent driver: ") + SDL_GetError());
    return std::make_unique<engine::NullAudio>();
  }
  Mix_AllocateChannels(kMixingChannels);
  return std::unique_ptr<engine::Audio>(new MixerAudio());
}

MixerAudio::~MixerAudio() {
  Mix_HaltChannel(kAllChannels);
  Mix_HaltMusic();
  for (auto& [path, c] : chunks_) {
    if (c) Mix_FreeChunk(c);
  }
  for (auto& [path, m] : musics_) {
    if (m) Mix_FreeMusic(m);
  }
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void MixerAudio::reportOnce(const std::string& path, const std::string& what) {
  if (reported_.insert(path).second) engine::logProblem("sound not loaded: " + path + " (" + what + ")");
}

Mix_Music* MixerAudio::music(const std::string& path) {
  if (auto it = musics_.find(path); it != musics_.end()) return it->second;
  // Loading from a stream makes SDL_mixer judge the format by the data, not the file name.
  Mix_Music* m = nullptr;
  if (SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb")) m = Mix_LoadMUS_RW(file, SDL_TRUE);
  if (!m) reportOnce(path, Mix_GetError());
  musics_[path] = m;
  return m;
}

Mix_Chunk* MixerAudio::chunk(const std::string& path) {
  if (auto it = chunks_.find(path); it != chunks_.end()) return it->second;
  Mix_Chunk* c = nullptr;
  if (SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb")) c = Mix_LoadWAV_RW(file, SDL_TRUE);
  if (!c) reportOnce(path, Mix_GetError());
  chunks_[path] = c;
  return c;
}

void MixerAudio::preloadBackgroundMusic(const std::string& path) { music(path); }

void MixerAudio::preloadEffect(const std::string& path) { chunk(path); }

void MixerAudio::playBackgroundMusic(const std::string& path, bool loop) {
  musicRequested_ = true;
  current_ = music(path);
  if (!current_) {
    Mix_HaltMusic();
    return;
  }
  if (Mix_PlayMusic(current_, loop ? kLoopForever : kPlayOnce) != 0) {
    reportOnce(path, Mix_GetError());
    current_ = nullptr;
    return;
  }
  if (paused_) Mix_PauseMusic();
}

void MixerAudio::stopBackgroundMusic() {
  musicRequested_ = false;
  current_ = nullptr;
  Mix_HaltMusic();
}

bool MixerAudio::isBackgroundMusicPlaying() const {
  if (!musicRequested_ || paused_) return false;
  // Music whose file is missing "plays" silently, as it would with no sound at all.
  if (!current_) return true;
  return Mix_PlayingMusic() != 0;
}

unsigned MixerAudio::playEffect(const std::string& path, bool loop) {
  Mix_Chunk* c = chunk(path);
  if (!c) return 0;
  int channel = Mix_PlayChannel(kAnyChannel, c, loop ? kLoopForever : kPlayOnce);
  if (channel < 0) return 0;  // every channel busy: this effect is dropped
  if (paused_) pauseChannels(channel);
  return static_cast<unsigned>(channel) + 1;
}

void MixerAudio::stopAllEffects() { Mix_HaltChannel(kAllChannels); }

void MixerAudio::pauseAll() {
  paused_ = true;
  Mix_PauseMusic();
  pauseChannels(kAllChannels);
}

void MixerAudio::resumeAll() {
  paused_ = false;
  Mix_ResumeMusic();
  Mix_Resume(kAllChannels);
}

int MixerAudio::playingEffectCount() const { return Mix_Playing(kAllChannels); }

int MixerAudio::pausedEffectCount() const { return Mix_Paused(kAllChannels); }

bool MixerAudio::isMusicPaused() const { return Mix_PausedMusic() != 0; }

std::string MixerAudio::driverName() const {
  const char* name = SDL_GetCurrentAudioDriver();
  return name ? name : "";
}

}  // namespace desktop
