#pragma once

#include "engine/services/Audio.h"

#include <map>
#include <memory>
#include <set>
#include <string>

struct _Mix_Music;
struct Mix_Chunk;

namespace desktop {

/// Music and effects through SDL_mixer.
///
/// Files are recognised by their contents, not their names, so a WAV file
/// named "music.mp3" plays. A missing or unreadable file stays silent and is
/// logged once. Holds the audio device open for its lifetime.
class MixerAudio : public engine::Audio {
 public:
  /// Opens the audio device. `silent` uses SDL's "dummy" driver (sound is
  /// decoded and timed but not heard); a machine without a usable device gets
  /// it as well. Returns a `NullAudio` when even that cannot open.
  static std::unique_ptr<engine::Audio> open(bool silent);
  ~MixerAudio() override;
  MixerAudio(const MixerAudio&) = delete;
  MixerAudio& operator=(const MixerAudio&) = delete;

  void preloadBackgroundMusic(const std::string& path) override;
  void preloadEffect(const std::string& path) override;
  void playBackgroundMusic(const std::string& path, bool loop) override;
  void stopBackgroundMusic() override;
  bool isBackgroundMusicPlaying() const override;
  unsigned playEffect(const std::string& path, bool loop = false) override;
  void stopAllEffects() override;
  void pauseAll() override;
  void resumeAll() override;

  /// Effects sounding now (for tests and the control protocol).
  int playingEffectCount() const;
  /// Effects that are held by a pause and go on at the resume.
  int pausedEffectCount() const;
  /// True while the music stands still, held by a pause.
  bool isMusicPaused() const;
  /// The audio driver in use ("dummy" when silent).
  std::string driverName() const;

 private:
  MixerAudio() = default;
  _Mix_Music* music(const std::string& path);
  Mix_Chunk* chunk(const std::string& path);
  void reportOnce(const std::string& path, const std::string& what);

  std::map<std::string, _Mix_Music*> musics_;  // null: could not be loaded
  std::map<std::string, Mix_Chunk*> chunks_;   // null: could not be loaded
  std::set<std::string> reported_;
  _Mix_Music* current_ = nullptr;
  bool musicRequested_ = false;
  bool paused_ = false;
};

}  // namespace desktop
