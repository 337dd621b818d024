#pragma once

#include "engine/data/Value.h"

#include <string>

/// Access to the level files "level%d.plist". There is no parsed model: each
/// reader opens the file and reads the keys it needs.
class LevelFile {
 public:
  /// The file name of level `level`.
  static std::string nameFor(int level);
  /// The root dictionary of the level file of `level` (null Value when missing),
  /// with every value of a known key in the type the game reads (see `withCheckedTypes`).
  static engine::Value load(int level);
  /// `root` with each value of a known key read as the level files' rules say:
  /// scalars are integers, stored as numbers or as numeric text; a value of
  /// another type, text that is not a number, a fraction or a number beyond
  /// the 32-bit range is read as 0 (or its integer part, or clamped) and
  /// named in one problem line for the whole file (first fault and a count of
  /// the rest; the same line is not logged twice). A list key that is not an
  /// array reads as empty; an element of "fence" or "stone_n" that is not a
  /// dictionary is left out. "mode", "alpha" and "target" that are not
  /// dictionaries are kept as they are, for `unplayableBecause` to refuse.
  static engine::Value withCheckedTypes(const engine::Value& root, const std::string& fileName);
  /// The root dictionary of the file of "current_level".
  static engine::Value current();
  static int currentLevel();
  /// The first of "mode", "alpha", "target" that `level` lacks, or empty when it has them all.
  static std::string missingRequiredKey(const engine::Value& level);
  /// Why `level` (a level file's root) cannot be played, or empty when it can:
  /// not a dictionary; a required key missing; "mode", "alpha" or "target" not
  /// a dictionary; "mode" setting no limit (neither "time" nor "move" above 0:
  /// the level would never end) or a limit beyond the 32-bit range; "alpha" off
  /// the board. Every check of a level file before play is here.
  static std::string unplayableBecause(const engine::Value& level);
  /// The same for the file of level `level`, naming the file.
  static std::string unplayableBecause(int level);
  /// True when `level` can be played; otherwise logs one line naming `fileName` and the fault.
  static bool isPlayable(const engine::Value& level, const std::string& fileName);
};
