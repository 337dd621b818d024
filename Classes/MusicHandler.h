#pragma once

/// Sound files of the game, one constant each.
extern const char* const BACKGROUND;
extern const char* const PIGTOUCH;
extern const char* const PIGMOVE;
extern const char* const PIGCLEAR;
extern const char* const PIGDOWN;
extern const char* const PIGWASH;
extern const char* const PIGCLEARMORE;
extern const char* const TIMEUP;

/// The one place that knows the game's sounds and the "music" and "sound"
/// switches. Every effect reads "sound" first and plays once.
class MusicHandler {
 public:
  /// Preloads the effects and the music, in the order the start-up expects.
  static void preLoad();
  /// Plays the background music, looped, when "music" is on.
  static void playBackgroundMusic();
  static void stopBackgroundMusic();
  static bool isBackgroundMusicPlaying();

  static void playEffectTouch();
  static void playEffectMove();
  static void playEffectClear();
  static void playEffectClearMore();
  static void playEffectDown();
  static void playEffectWash();
  static void playEffectTimeUp();

 private:
  static void playEffect(const char* file);
};
