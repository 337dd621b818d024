#pragma once

#include "engine/data/Value.h"

#include <string>

/// Access to the level files "level%d.plist". There is no parsed model: each
/// reader opens the file and reads the keys it needs.
class LevelFile {
 public:
  /// The file name of level `level`.
  static std::string nameFor(int level);
  /// The root dictionary of the level file of `level` (null Value when missing).
  static engine::Value load(int level);
  /// The root dictionary of the file of "current_level".
  static engine::Value current();
  static int currentLevel();
  /// The first of "mode", "alpha", "target" that `level` lacks, or empty when it has them all.
  static std::string missingRequiredKey(const engine::Value& level);
  /// Why `level` (a level file's root) cannot be played, or empty when it can.
  /// Every check of a level file before play is here.
  static std::string unplayableBecause(const engine::Value& level);
};
