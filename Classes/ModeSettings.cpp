#include "ModeSettings.h"

#include "StoreKeys.h"

namespace {

constexpr int kTimedSeconds = 60;
constexpr int kMovesLimit = 100;
constexpr unsigned kScoreModeFlyLoops = 20;
// Score modes never place a booster in the top row.
constexpr int kScoreModeBoosterRows = 7;

ModeSettings scoreMode() {
  ModeSettings settings;
  settings.usesLevelFile = false;
  settings.refusedMoveSound = false;
  settings.continues = false;
  settings.flyLoops = kScoreModeFlyLoops;
  settings.boosterRows = kScoreModeBoosterRows;
  settings.whitePigs = false;
  settings.countPigs = false;
  settings.lockOpensAfterRunAways = false;
  settings.end = EndRule::kScoreResult;
  return settings;
}

}  // namespace

ModeSettings ModeSettings::level() { return ModeSettings{}; }

ModeSettings ModeSettings::timed() {
  ModeSettings settings = scoreMode();
  settings.limit = LimitKind::kSeconds;
  settings.limitCount = kTimedSeconds;
  settings.comboKey = keys::kMode2Combo;
  return settings;
}

ModeSettings ModeSettings::moves() {
  ModeSettings settings = scoreMode();
  settings.limit = LimitKind::kMoves;
  settings.limitCount = kMovesLimit;
  settings.comboKey = keys::kMode3Combo;
  return settings;
}
