/*
 * Tallies cleared pigs by colour during a score game and ends the game in a fixed chain.
 * `gameOver` blocks the board, writes the result and starts the end board's animation, whose last
 * action calls `overEffect`. That sends the pieces off and, after a delay, calls `showOverBoard`
 * to push the result screen. The store hands the result over, so it is written before the
 * animation starts.
 */
#include "ScoreModeGame.h"

#include "MusicHandler.h"
#include "Props.h"
#include "ScreenFlow.h"
#include "StoreKeys.h"
#include "engine/action/Actions.h"
#include "engine/data/KeyValueStore.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Sprite.h"

#include <utility>

namespace {

constexpr int kEndBoardZ = 8;
constexpr float kEndBoardStartScale = 0.1f;
constexpr float kEndBoardGrowSeconds = 0.5f;
constexpr float kEndBoardHoldSeconds = 0.5f;
// The pieces' run-off takes this long before the result screen comes.
constexpr float kRunOffSeconds = 1.6f;

}  // namespace

ScoreModeGame::ScoreModeGame(ModeSettings settings, ResultKeys keys) : GameMode1(std::move(settings)), keys_(keys) {}

int ScoreModeGame::colourCount(int colour) const {
  return colour >= 1 && colour <= Pig::kColourCount ? colourCounts_[static_cast<size_t>(colour - 1)] : 0;
}

void ScoreModeGame::pigCleared(Pig* pig) {
  GameMode1::pigCleared(pig);
  int colour = pig->getTag();
  // Boosters carry tags 8 to 10, so the range check keeps them out of the tally and inside the
  // array; colour 1 goes to slot 0.
  if (colour >= 1 && colour <= Pig::kColourCount) ++colourCounts_[static_cast<size_t>(colour - 1)];
}

void ScoreModeGame::gameOver() {
  // A swipe with no move left and the last chain's end can both ask for it.
  if (ending_) return;
  ending_ = true;
  addBanLayer(kBanTag);
  storeResult();

  engine::Size win = engine::Director::shared().getWinSize();
  engine::Sprite* board = engine::Sprite::createWithSpriteFrameName("tip_board.png");
  board->setPosition(win.width / 2, win.height / 2);
  board->setScale(kEndBoardStartScale);
  addChild(board, kEndBoardZ, kEndTipTag);
  engine::Sprite* sign = engine::Sprite::createWithSpriteFrameName(noMoveLeft_ ? kNoMoveLeftSign : keys_.endSign);
  sign->setPosition(board->getContentSize().width / 2, board->getContentSize().height / 2);
  // As a child of the board, the sign grows with it and is removed with it in `overEffect`.
  board->addChild(sign);
  MusicHandler::playEffectTimeUp();
  board->runAction(engine::Sequence::create(
      engine::ScaleTo::create(kEndBoardGrowSeconds, 1.0f), engine::DelayTime::create(kEndBoardHoldSeconds),
      engine::CallFuncN::create([this](engine::Node* node) { overEffect(node); })));
}

void ScoreModeGame::storeResult() {
  engine::KeyValueStore& store = engine::KeyValueStore::shared();
  if (keys_.comboAtEnd && settings_.comboKey && store.getIntegerForKey(settings_.comboKey) < combo_) {
    store.setIntegerForKey(settings_.comboKey, combo_);
  }
  // The chosen boosters are used up with the game.
  for (int number = Props::kSquare; number <= Props::kCross; ++number) store.setBoolForKey(keys::props(number), false);
  store.setIntegerForKey(keys_.scoreKey, score_);
  // Only a strictly higher score counts: with a best of 500, another 500 leaves both the best and
  // its flag alone.
  if (store.getIntegerForKey(keys_.bestKey) < score_) {
    store.setIntegerForKey(keys_.bestKey, score_);
    store.setBoolForKey(keys_.newBestKey, true);
  }
  // Zero counts are written too, so that no colour keeps a number from an earlier game.
  for (int colour = 1; colour <= Pig::kColourCount; ++colour) {
    store.setIntegerForKey(keys::colourCount(colour), colourCount(colour));
  }
}

void ScoreModeGame::overEffect(engine::Node* endBoard) {
  if (endBoard) endBoard->removeFromParentAndCleanup(true);
  runOffBoard();
  after(kRunOffSeconds, [this] { showOverBoard(); });
}

void ScoreModeGame::showOverBoard() { ScreenFlow::push(Screen::kScoreResult); }
