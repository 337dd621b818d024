#pragma once

#include "engine/base/Geometry.h"

#include <functional>

namespace engine {
class Node;
}

/// The sound-effect and music switches that the pause and settings screens
/// share: two one-item menus whose pictures follow the saved "sound" and
/// "music" switches. Only the normal picture of a switch changes when it is
/// pressed; its pressed picture stays the one it was built with.
class SoundSwitches {
 public:
  static constexpr int kSoundMenuTag = 501;
  static constexpr int kSoundItemTag = 101;
  static constexpr int kMusicMenuTag = 502;
  static constexpr int kMusicItemTag = 102;
  /// The music switch stands this far to the right of the sound switch, in points.
  static constexpr float kSpacing = 50;

  /// Adds both switches to `screen`, the sound switch centred at `soundAt`;
  /// pressing them calls the screen's `soundPressed` and `musicPressed`.
  static void addTo(engine::Node* screen, const engine::Vec2& soundAt, std::function<void()> soundPressed,
                    std::function<void()> musicPressed);

  /// Flips "sound" and shows "sound1.png" (on) or "sound2.png" (off) on `screen`'s switch.
  static void toggleSound(engine::Node* screen);
  /// Flips "music", starts or stops the background music, and shows "music1.png" or "music2.png".
  static void toggleMusic(engine::Node* screen);

  /// The pictures of a switch in either position.
  static const char* soundPicture(bool on);
  static const char* musicPicture(bool on);
};
