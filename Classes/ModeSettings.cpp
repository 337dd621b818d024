#include "ModeSettings.h"

#include "StoreKeys.h"

namespace {

constexpr int kTimedSeconds = 60;
constexpr int kMovesLimit = 100;
constexpr unsigned kScoreModeFlyLoops = 20;
// Score modes never place a booster in the top row.
constexpr int kScoreModeBoosterRows = 7;
// The moves mode ends a little sooner after its last chain than a level does.
constexpr float kMovesSettleToOver = 0.3f;

// The score modes: a plain board, no level file, no continue, no special pigs or stones.
ModeSettings scoreMode(LimitKind limit, int count, const char* comboKey) {
  ModeSettings settings;
  settings.usesLevelFile = false;
  settings.limit = limit;
  settings.limitCount = count;
  settings.refusedMoveSound = false;
  settings.continues = false;
  settings.flyLoops = kScoreModeFlyLoops;
  settings.boosterRows = kScoreModeBoosterRows;
  settings.whitePigs = false;
  settings.countPigs = false;
  settings.stones = false;
  settings.lockOpensAfterRunAways = false;
  settings.comboSound = true;
  settings.end = EndRule::kScoreResult;
  settings.comboKey = comboKey;
  return settings;
}

}  // namespace

ModeSettings ModeSettings::level() { return ModeSettings{}; }

ModeSettings ModeSettings::timed() { return scoreMode(LimitKind::kSeconds, kTimedSeconds, keys::kMode2Combo); }

ModeSettings ModeSettings::moves() {
  ModeSettings settings = scoreMode(LimitKind::kMoves, kMovesLimit, keys::kMode3Combo);
  settings.lastMoveBlocksBoard = false;
  settings.paysAtSwipe = true;
  settings.settleToOverSeconds = kMovesSettleToOver;
  return settings;
}
