/*
 * Feeds the shared score-mode game its moves settings and changes two of its steps: entering, and
 * a swipe made after the moves are used up.
 */
#include "GameMode3.h"

#include "GameTipLayer3.h"
#include "Pig.h"
#include "ScreenKit.h"
#include "StoreKeys.h"
#include "engine/data/KeyValueStore.h"
#include "engine/scene/Scene.h"

GameMode3::GameMode3()
    : ScoreModeGame(ModeSettings::moves(),
                    {keys::kScoreMode3, keys::kMode3Best, keys::kNewBest3, "yidongjieshu.png", false}) {}

engine::Scene* GameMode3::scene() { return kit::sceneWith<GameMode3>(); }

ScoreHud* GameMode3::createHud() { return GameTipLayer3::create(); }

void GameMode3::onEnter() {
  engine::KeyValueStore& store = engine::KeyValueStore::shared();
  if (store.getIntegerForKey(keys::kGoOn) == 1) store.setIntegerForKey(keys::kGoOn, 0);
  ScoreModeGame::onEnter();
}

void GameMode3::adjudgePigPoint(engine::Ref* piece, int direction) {
  auto* pig = dynamic_cast<Pig*>(piece);
  // A busy board, a piece that is not at its own grid place, or an illegal slide falls through to
  // the base judgement instead of ending the game.
  if (pig && !isBusy() && limit_.isUsedUp() && board_->objectAtIndex(pig->getX(), pig->getY()) == pig &&
      isMovable(direction, pig->getX(), pig->getY())) {
    gameOver();
    return;
  }
  GameMode1::adjudgePigPoint(piece, direction);
}
