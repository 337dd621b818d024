/*
 * Runs one game on the board, from a swipe or booster tap to the judgement at the end. A swipe
 * takes the lock busy_, slides a chain of pieces and ends in toClear(); a booster queues its
 * targets itself, and both meet in clearRuns(). Clearing schedules a refill, which either starts
 * the next clear or reaches boardSettled(), where the lock opens again. The steps are joined by
 * delayed calls, so flags and the counter clearsBegun_ tell a late call whether it still applies.
 * The allowance lives in limit_, the level's targets in progress_, which is null in modes without
 * a level file.
 */
#include "GameMode1.h"

#include "BanLayer.h"
#include "BoardBuilder.h"
#include "BoardEffects.h"
#include "Direction.h"
#include "Fence.h"
#include "GameBackdrop.h"
#include "GameTipLayer.h"
#include "LevelProgress.h"
#include "MusicHandler.h"
#include "Pig.h"
#include "Props.h"
#include "ScoreHud.h"
#include "ScreenFlow.h"
#include "Stone.h"
#include "StoreKeys.h"
#include "engine/action/Actions.h"
#include "engine/base/Array.h"
#include "engine/base/Log.h"
#include "engine/data/KeyValueStore.h"
#include "engine/runtime/Device.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"

#include <cstdlib>
#include <utility>
#include <vector>

namespace {

using engine::Vec2;

// setCounterText() looks the label up with this class's tag, while BoardBuilder has a constant of
// its own; if the two differed, the counter would silently stop changing.
static_assert(GameMode1::kCounterTag == BoardBuilder::kCounterTag);
static_assert(GameMode1::kFirstCloudTag == GameBackdrop::kFirstCloudTag);

// Timings of a move, in seconds.
constexpr float kSlideSeconds = 0.1f;
constexpr float kClearToRefill = 1.0f;
// Longer than the 0.3 second fall of a refill, so new pieces have landed before a cascade clears
// them.
constexpr float kCascadePause = 0.4f;
constexpr float kSettleToDownOver = 0.4f;
constexpr float kRunAwayToWhiteCheck = 0.2f;
constexpr float kClockTick = 1.0f;

// The refill drops new pieces from 300 points above their cells.
constexpr float kRefillDrop = 300.0f;
constexpr float kRefillSeconds = 0.3f;

// Scoring and the free booster.
constexpr int kPointsPerPiece = 50;
constexpr size_t kBigClear = 5;
// Both bonus sizes are compared with "greater than": eight pieces earn the booster whatever their
// colours, and five to seven earn it only if the first and the fifth share a tag.
constexpr size_t kBonusForSize = 7;
constexpr size_t kBonusForMatchedFifth = 4;
constexpr size_t kFifthPiece = 4;

constexpr int kWhiteDropEvery = 15;
constexpr size_t kMovingChainCapacity = 7;

// Drawing order inside the layer.
constexpr int kBoardZ = 0;
constexpr int kHudZ = 5;
constexpr int kOverlayZ = 8;
constexpr int kModalZ = 10;

// The end of the level.
constexpr float kEndTipStartScale = 0.1f;
constexpr float kEndTipGrowSeconds = 0.5f;
constexpr float kEndTipHoldSeconds = 0.5f;
constexpr float kWinFinaleSeconds = 1.6f;
constexpr float kWaveToRetry = 5.0f;

// Layers that loaded the piece sheets; the last one to go unloads them.
int sheetUsers = 0;

}  // namespace

// ---------------------------------------------------------------- creation

GameMode1::GameMode1(ModeSettings settings) : settings_(std::move(settings)) {}

// Returns null when init() refuses the level, so a caller must be ready to get no scene.
engine::Scene* GameMode1::scene() {
  GameMode1* layer = create();
  if (!layer) return nullptr;
  engine::Scene* scene = engine::Scene::create();
  scene->addChild(layer);
  return scene;
}

GameMode1::~GameMode1() {
  if (movingChain_) movingChain_->removeAllObjects();
  if (whitePigs_) whitePigs_->removeAllObjects();
  // sheetsLoaded_ is false when init() gave up before loading, and such a layer must not lower the
  // count. The count lets a new game be built while the old one still exists, without the old
  // one's end taking away the frames both use.
  if (sheetsLoaded_ && --sheetUsers == 0) {
    engine::SpriteFrameCache::shared().removeSpriteFramesFromFile("AnimtNode1.plist");
    engine::SpriteFrameCache::shared().removeSpriteFramesFromFile("AnimtNode.plist");
  }
  board_.reset();
  progress_.reset();
}

bool GameMode1::init() {
  if (!engine::Layer::init()) return false;
  // progress_ doubles as the mark of a level mode: the code below tests the pointer rather than
  // the setting.
  if (settings_.usesLevelFile) {
    // A level that cannot be played changes nothing: it is refused before anything is built.
    progress_ = LevelProgress::load();
    if (!progress_) return false;
  }
  setKeypadEnabled(true);

  backdrop_ = std::make_unique<GameBackdrop>(*this);
  movingChain_ = engine::Array::createWithCapacity(kMovingChainCapacity);
  whitePigs_ = engine::Array::create();
  addPieceSheets();
  // Set before createHud(), which hands the limit to the display.
  limit_ = startingLimit();
  if (ScoreHud* tip = createHud()) addChild(tip, kHudZ, kHudTag);

  board_ = std::make_unique<PigContainer>();
  if (progress_) progress_->takeTarget();
  combo_ = 0;
  score_ = 0;
  // The callback is how a finished run-away animation reaches runEffectEnded(), which may open the
  // lock or collect a white pig.
  effects_ = std::make_unique<BoardEffects>(*this, [this] { runEffectEnded(); });

  // The builder gets the batch node by reference, so addPieceSheets() has to run before this
  // point.
  BoardBuilder builder(*board_, *this, *batch(), this);
  if (progress_) {
    BoardBuilder::Specials specials = builder.buildLevel(progress_->file(), progress_->fileName());
    if (specials.whitePig) whitePigs_->addObject(specials.whitePig);
    countPigsToAdd_ = specials.countPigsToAdd;
    whiteTargetLeft_ = progress_->whiteTarget();
  } else {
    builder.buildPlain();
  }
  // Comes after the building, because the counter label hangs on the alpha piece; without that
  // piece setCounterText() does nothing.
  updateMoveCount(limit_.shown());
  addPauseButton();
  return true;
}

MoveLimit GameMode1::startingLimit() const {
  if (progress_) return progress_->limit();
  return settings_.limit == LimitKind::kSeconds ? MoveLimit::seconds(settings_.limitCount)
                                                : MoveLimit::moves(settings_.limitCount);
}

ScoreHud* GameMode1::createHud() { return progress_ ? GameTipLayer::create(progress_->targets(), limit_) : nullptr; }

void GameMode1::addPieceSheets() {
  engine::SpriteFrameCache& cache = engine::SpriteFrameCache::shared();
  cache.addSpriteFramesWithFile("AnimtNode.plist");
  cache.addSpriteFramesWithFile("ComboFly.plist");
  cache.addSpriteFramesWithFile(engine::Device::isEnglish() ? "EndTipNode_EN.plist" : "EndTipNode_CN.plist");
  cache.addSpriteFramesWithFile("AnimtNode1.plist");
  // Guards the count, so that a second call on the same layer would not register it twice and keep
  // the sheets loaded for good.
  if (!sheetsLoaded_) {
    sheetsLoaded_ = true;
    ++sheetUsers;
  }
  addChild(engine::SpriteBatchNode::create("AnimtNode1.png"), kBoardZ, kBatchTag);
}

void GameMode1::addPauseButton() {
  engine::Size win = engine::Director::shared().getWinSize();
  auto* item = engine::MenuItemImage::create("pause1.png", "pause2.png", [this](engine::MenuItem*) { gamePause(); });
  if (!item) return;
  engine::Size size = item->getContentSize();
  item->setPosition(win.width - size.width / 2, size.height / 2);
  addChild(engine::Menu::createWithItem(item), kHudZ);
}

// ---------------------------------------------------------------- stage

void GameMode1::onEnter() {
  engine::Layer::onEnter();
  // Back from the tutorial opened on the pause screen: the level waits as it
  // was left, and its boosters are on the board already.
  if (getChildByTag(kPauseTag)) return;
  // Reached on the first showing and again when a screen pushed over the level is popped, so
  // everything below must suit a board in either state.
  engine::KeyValueStore& store = engine::KeyValueStore::shared();
  removeChildByTag(kBanTag);
  endTipShown_ = false;
  if (settings_.continues && store.getIntegerForKey(keys::kGoOn) == 1) {
    // The end of the level stacked several blockers; a continue lifts them all.
    while (getChildByTag(kBanTag)) removeChildByTag(kBanTag);
    // What the continue brings shows at once; it is granted at the next move or booster.
    int amount = limit_.continueAmount();
    // Only the display changes here; the flag stays 1 until applyBoughtContinue() consumes it.
    if (ScoreHud* tip = hud()) tip->showLimit(amount);
    setCounterText(std::to_string(amount));
  }
  if (settings_.continues && store.getIntegerForKey(keys::kNoGoOn) == 1) {
    // Reset before the effect, so that another entry to the stage does not play the ending a
    // second time.
    store.setIntegerForKey(keys::kNoGoOn, 0);
    overEffect();
  }
  addProps();
  // A board that starts boxed in (a level file whose own cells do it) ends at once.
  endIfBoxedIn();
}

void GameMode1::keyBackClicked() {
  // With the pause screen open the back key closes it and resumes the director; otherwise it opens
  // the pause screen.
  if (getChildByTag(kPauseTag)) {
    removeChildByTag(kPauseTag);
    engine::Director::shared().resume();
    return;
  }
  gamePause();
}

void GameMode1::gamePause() {
  if (getChildByTag(kPauseTag) || limit_.isUsedUp() || endTipShown_) return;
  engine::Director::shared().pause();
  if (engine::Layer* pause = ScreenFlow::makeOverlay(Overlay::kPause)) addChild(pause, kModalZ, kPauseTag);
}

// ---------------------------------------------------------------- moves

bool GameMode1::isMovable(int direction, int x, int y) const {
  std::optional<Direction> along = directionOf(direction);
  if (!along) return false;
  // Asks the board's rules through tagAt() and changes nothing, so it can be called before any
  // cost is taken.
  return PigContainer::canSlide([this](int cx, int cy) { return board_->tagAt(cx, cy); }, *along, x, y);
}

void GameMode1::pigsMove(Pig* pig, int direction) {
  std::optional<Direction> along = directionOf(direction);
  if (!along) return;
  auto tagAt = [this](int cx, int cy) { return board_->tagAt(cx, cy); };
  std::vector<PigContainer::Cell> chain = PigContainer::slideChain(tagAt, *along, pig->getX(), pig->getY());
  // The swiped pig goes in first and the loop starts at 1, since it is also the first cell of the
  // chain. The chain is therefore never empty, and slidePigs() always has a last piece to carry
  // its callback.
  movingChain_->addObject(pig);
  for (size_t i = 1; i < chain.size(); ++i)
    movingChain_->addObject(board_->objectAtIndex(chain[i].first, chain[i].second));
}

void GameMode1::adjudgePigPoint(engine::Ref* piece, int direction) {
  auto* pig = dynamic_cast<Pig*>(piece);
  // busy_ stays set from the accepted swipe until the board has settled, so swipes made during
  // slides, clears and refills are dropped.
  if (!pig || busy_ || !board_) return;
  // A piece that has left the board meanwhile cannot move.
  if (board_->objectAtIndex(pig->getX(), pig->getY()) != pig) return;
  if (!isMovable(direction, pig->getX(), pig->getY())) {
    if (settings_.refusedMoveSound) MusicHandler::playEffectTouch();
    return;
  }
  // Runs only after the swipe is accepted: a refused one starts no clock, uses no continue and
  // does not count as a move.
  startMove();
  busy_ = true;
  slidePigs(pig, direction);
}

void GameMode1::startMove() {
  if (limit_.needsClock()) startClock();
  // The continue is granted before the move is paid below, so the move comes out of the new
  // allowance and not the exhausted one.
  if (settings_.continues) applyBoughtContinue();
  ++moveCounter_;
  // Moves 15, 30 and so on raise the flag; it then stays up until a refill in createRefillPig()
  // can use it.
  if (settings_.whitePigs && moveCounter_ % kWhiteDropEvery == 0) whiteDrop_ = true;
  if (settings_.paysAtSwipe) payMove();
}

void GameMode1::applyBoughtContinue() {
  engine::KeyValueStore& store = engine::KeyValueStore::shared();
  if (store.getIntegerForKey(keys::kGoOn) != 1) return;
  // Consumed before the grant, so one purchase is granted once.
  store.setIntegerForKey(keys::kGoOn, 0);
  updateContinue();
}

void GameMode1::startClock() {
  limit_.startClock();
  runClock();
}

void GameMode1::runClock() {
  schedule(&GameMode1::timeCounting, kClockTick);
  // Kept apart from the one-second tick: after the time is up it goes on looking until the running
  // animation has ended.
  schedule(&GameMode1::checkOver, 0.0f);
}

void GameMode1::slidePigs(Pig* pig, int direction) {
  CellStep step = stepOf(*directionOf(direction));
  Vec2 offset{PigContainer::kCellPitch * static_cast<float>(step.dx),
              PigContainer::kCellPitch * static_cast<float>(step.dy)};
  // The chain has to be read from the board before any cell changes below.
  pigsMove(pig, direction);
  // The lock can open while the last refill still falls; a move from a fall
  // would fight it and leave the piece drawn off its cell.
  for (engine::Ref* object : *movingChain_) {
    auto* piece = static_cast<engine::Node*>(object);
    int cx = 0, cy = 0;
    if (Pig::finishFall(*piece) && PigContainer::cellOf(piece, cx, cy)) piece->setPosition(cellCentre(cx, cy));
  }
  // Read now, because resetIndexWithObjects() gives the chain new cells. The alpha piece goes into
  // the cell the swiped pig leaves: on a swipe to the right from column 2 with the pieces of
  // columns 2 and 3, both slide one column on and the alpha piece jumps to column 2.
  int x = pig->getX(), y = pig->getY();
  if (engine::Sprite* alpha = alphaPiece()) {
    Pig::finishFall(*alpha);
    board_->addPig(alpha, x, y);
    alpha->setPosition(cellCentre(x, y));
  }
  // The index changes at once, while the pictures take 0.1 seconds to follow; until then a piece's
  // cell and its drawn place differ.
  board_->resetIndexWithObjects(movingChain_.get(), direction);
  size_t count = movingChain_->count();
  for (size_t i = 0; i < count; ++i) {
    auto* piece = static_cast<engine::Node*>(movingChain_->objectAtIndex(i));
    // All slides last equally long, so a callback on the last piece alone calls toClear() once for
    // the whole move.
    if (i + 1 < count) {
      piece->runAction(engine::MoveBy::create(kSlideSeconds, offset));
    } else {
      piece->runAction(engine::Sequence::create(engine::MoveBy::create(kSlideSeconds, offset),
                                                engine::CallFunc::create([this] { toClear(); })));
    }
  }
}

// ---------------------------------------------------------------- clearing

void GameMode1::toClear() {
  // Emptied first, because clearWhitePig() skips pigs found in this chain; a white pig that has
  // just arrived in row 0 can now be collected, and the next move starts with an empty chain.
  movingChain_->removeAllObjects();
  MusicHandler::playEffectMove();
  // The other half of paysAtSwipe: a move is charged either in startMove() or here, never in both.
  if (!settings_.paysAtSwipe) payMove();
  clearRuns();
  // Runs after the clearing, so a count pig on its last step that was cleared in this move is gone
  // before it could turn to stone.
  countPigStep();
  // A count pig that turned to stone beside the alpha piece may have boxed it in.
  endIfBoxedIn();
}

void GameMode1::payMove() {
  if (!limit_.payMove()) return;
  updateMoveCount(limit_.movesLeft());
  if (ScoreHud* tip = hud()) tip->showLimit(limit_.movesLeft());
  // Keeps further input off the board while the last move plays out; onEnter() lifts the blocker
  // again if a continue is bought.
  if (limit_.lastMoveUsed() && settings_.lastMoveBlocksBoard) addBanLayer(kBanTag);
}

void GameMode1::clearRuns() {
  board_->checkRows();
  board_->checkColumns();
  // Asked before clearWhitePig(), which takes the pig off the board and would make the answer
  // false.
  bool whitePigCollected = whitePigInBottomRow();
  clearWhitePig();
  if (board_->getClearQueue()->count() > 0) {
    clearPigs();
  } else {
    clearedNothing(whitePigCollected);
  }
}

void GameMode1::clearedNothing(bool whitePigWasCollected) {
  if (settings_.comboKey) {
    engine::KeyValueStore& store = engine::KeyValueStore::shared();
    // Stores the combo only when it beats the saved one, and must come before the reset below.
    if (store.getIntegerForKey(settings_.comboKey) < combo_) store.setIntegerForKey(settings_.comboKey, combo_);
  }
  // The combo is not reset when the board settles, so it grows through cascades and through
  // successive clearing moves until a swipe or booster clears nothing.
  combo_ = 0;
  // A collected white pig still has its refill to come: the lock opens when
  // that settles, and the last move ends the game then.
  if (whitePigWasCollected) return;
  openLock();
  if (limit_.lastMoveUsed()) toOver();
}

void GameMode1::clearPigs() {
  animating_ = true;
  // Lets the delayed call in boardSettled() see that a newer clear has begun since it was set up.
  ++clearsBegun_;
  if (progress_) progress_->beginClear();
  engine::Array* queue = board_->getClearQueue();
  size_t queued = queue->count();
  for (size_t i = 0; i < queued; ++i) {
    auto* pig = dynamic_cast<Pig*>(queue->objectAtIndex(i));
    if (!pig) continue;
    int x = pig->getX(), y = pig->getY();
    // Stones break beside swiped runs and cascades, not beside the pieces a booster hits directly.
    if (!boosterClear_ && settings_.stones) {
      stoneBreak(x + 1, y);
      stoneBreak(x - 1, y);
      stoneBreak(x, y + 1);
      stoneBreak(x, y - 1);
    }
    int level = pig->getLevel();
    if (level == Pig::kChained || level == Pig::kRoped) effects_->chainParticle(level, pig->getPosition());
    // Level by level the bindings come off: the pig keeps its cell and needs another clear for
    // each remaining one, yet it still counts in the score below because queued was taken
    // beforehand.
    if (level > Pig::kFreed) {
      // A bound pig only loses one binding and stays.
      pig->setLevel(level - 1);
      pig->chainPig(level - 1);
      continue;
    }
    pigCleared(pig);
    // The escape effect takes the pig's place on the screen, so the pig itself is made invisible
    // and then removed.
    pig->setOpacity(0);
    effects_->pigEscapeAnimation(pig);
    // The cell is emptied only if it still holds this pig, so another piece standing there is not
    // lost from the index.
    if (board_->objectAtIndex(x, y) == pig) board_->removePigAtIndex(x, y);
    pig->removeFromParentAndCleanup(true);
  }

  if (!boosterClear_ && queued > 0) {
    auto tagOf = [queue](size_t i) { return static_cast<engine::Node*>(queue->objectAtIndex(i))->getTag(); };
    // Six pieces queued as three of one colour and then three of another earn nothing, as entries
    // 0 and 4 differ. Five of one colour earn the booster, and so do any eight.
    if (queued > kBonusForSize || (queued > kBonusForMatchedFifth && tagOf(0) == tagOf(kFifthPiece))) {
      bonusBooster_ = true;
    }
  }

  ++combo_;
  if (combo_ > 1) effects_->showComboSign(combo_);
  if (queued < kBigClear) {
    MusicHandler::playEffectClear();
  } else {
    effects_->pigFlyAnimt(static_cast<int>(queued), settings_.flyLoops);
    MusicHandler::playEffectClearMore();
  }

  // Four pieces at combo 2 give 4 × 2 × 50 = 400 points.
  int gain = static_cast<int>(queued) * combo_ * kPointsPerPiece;
  score_ += gain;
  if (progress_) progress_->clearScored(combo_, gain);
  if (ScoreHud* tip = hud()) {
    tip->progressChanged();
    tip->scoreGained(score_, gain);
  }
  // Must be empty before the refill comes, because refreshPigs() stops early while anything is
  // queued.
  queue->removeAllObjects();
  after(kClearToRefill, [this] { refreshPigs(); });
  if (settings_.comboSound) {
    if (combo_ > 2) {
      MusicHandler::playEffectClearMore();
    } else {
      MusicHandler::playEffectClear();
    }
  }
}

void GameMode1::pigCleared(Pig* pig) {
  if (progress_) progress_->pigCleared(pig->getTag());
  // Keeps the number of live count pigs right, so that createRefillPig() knows when another may
  // join.
  if (pig->getStep() > 0) --countPigsOnBoard_;
}

void GameMode1::refreshPigs() {
  board_->refreshIndexes();
  for (int x = 0; x < PigContainer::kColumns; ++x) {
    for (int y = 0; y < PigContainer::kRows; ++y) {
      if (board_->objectAtIndex(x, y)) continue;
      Pig* piece = nullptr;
      // The earned booster takes the first empty cell in this scan, lowest column and then lowest
      // row. If it cannot be made, an ordinary pig fills the cell instead.
      if (bonusBooster_) {
        bonusBooster_ = false;
        piece = Props::createWithSpriteFrameName(Props::frameForNumber(Props::kSquare));
        if (piece) piece->setTag(Props::kTagBase + Props::kSquare);
      }
      if (!piece) piece = createRefillPig();
      if (!piece) continue;
      piece->setPosition(cellCentre(x, y) + Vec2(0, kRefillDrop));
      piece->setDelegate(this);
      piece->setX(x);
      piece->setY(y);
      batch()->addChild(piece);
      // The piece is entered in its final cell before it falls, so the run check below already
      // sees the full board.
      board_->addPig(piece, x, y);
      Pig::fall(*piece, kRefillSeconds, kRefillDrop);
    }
  }
  MusicHandler::playEffectDown();
  engine::Array* queue = board_->getClearQueue();
  // A clear and a collected white pig can each schedule a refill for the same moment. If the first
  // has found runs and scheduled their clearing, the second stops here instead of scheduling it
  // twice.
  if (queue->count() > 0) return;
  board_->checkRows();
  board_->checkColumns();
  if (queue->count() > 0) {
    after(kCascadePause, [this] { clearPigs(); });
    return;
  }
  boardSettled();
}

Pig* GameMode1::createRefillPig() {
  // With a white target of 3 the count goes from 3 to 2 to 1 and allows two drops, which together
  // with a white pig placed at the start makes three. The flag is lowered so that one call for a
  // white pig brings one.
  if (settings_.whitePigs && whiteTargetLeft_ > 1 && whiteDrop_) {
    whiteDrop_ = false;
    --whiteTargetLeft_;
    Pig* white = Pig::createWithSpriteFrameName(Pig::frameForColour(Pig::kWhite));
    if (!white) return nullptr;
    white->setTag(Pig::kWhite);
    whitePigs_->addObject(white);
    return white;
  }
  int colour = Pig::randomColour();
  Pig* pig = Pig::createWithSpriteFrameName(Pig::frameForColour(colour));
  if (!pig) return nullptr;
  pig->setTag(colour);
  // A new count pig joins only while at most one is on the board and the level still has some to
  // give.
  if (settings_.countPigs && countPigsOnBoard_ <= 1 && countPigsToAdd_ >= 1) {
    ++countPigsOnBoard_;
    --countPigsToAdd_;
    pig->setStep(Pig::kCountSteps);
    pig->changeNose(Pig::kCountSteps);
  }
  return pig;
}

void GameMode1::boardSettled() {
  if (whitePigInBottomRow()) {
    // The lock stays shut: collecting the white pig schedules another refill, and that one settles
    // the board anew.
    settled_ = false;
    // Normally the run-aways that end after this refill collect the white pig;
    // when nothing runs away (only stones broke), collect it here.
    if (effects_->runAways() == 0) after(kRunAwayToWhiteCheck, [this] { clearWhitePig(); });
    return;
  }
  // Tells runEffectEnded() that only the run-away animations still hold the lock.
  settled_ = true;
  if (!settings_.lockOpensAfterRunAways || effects_->runAways() == 0) {
    // No run-away animation is left to open the lock.
    settled_ = false;
    openLock();
  }
  // A move made as the lock opens may start clearing before this runs; its
  // own settle ends the animation then, so that a timed level waits for it.
  int clears = clearsBegun_;
  after(kSettleToDownOver, [this, clears] {
    if (clears == clearsBegun_) downOver();
  });
  // The end tip may already be showing, for example when openLock() has just found the board boxed
  // in; then no second ending is scheduled.
  if (!limit_.endsWhenStill() || endTipShown_) return;
  after(settings_.settleToOverSeconds, [this] { toOver(); });
}

void GameMode1::openLock() {
  // The lock has to be open first, since endIfBoxedIn() does nothing while busy_ is set.
  busy_ = false;
  endIfBoxedIn();
}

void GameMode1::endIfBoxedIn() {
  // Moves or seconds are left, but no swipe can use them and no booster is left to tap.
  if (!busy_ && !limit_.isUsedUp() && !endTipShown_ && isBoxedIn()) noMoveLeft();
}

bool GameMode1::isBoxedIn() const {
  for (int x = 0; x < PigContainer::kColumns; ++x) {
    for (int y = 0; y < PigContainer::kRows; ++y) {
      // A single booster on the board is enough to go on, because it can be tapped without a
      // swipe.
      if (dynamic_cast<Props*>(board_->objectAtIndex(x, y))) return false;
    }
  }
  return PigContainer::acceptedSwipes([this](int x, int y) { return board_->tagAt(x, y); }).empty();
}

void GameMode1::noMoveLeft() {
  if (noMoveLeft_) return;
  // Set before toOver(), because playEndTip() picks its sign by it and gameOver() withholds the
  // continue offer because of it.
  noMoveLeft_ = true;
  // The game is judged now: the clock has nothing left to count.
  unschedule(&GameMode1::timeCounting);
  unschedule(&GameMode1::checkOver);
  toOver();
}

void GameMode1::runEffectEnded() {
  // settled_ is lowered as the lock opens, so later run-aways of the same clear do not open it
  // again during the next move.
  if (settled_) {
    settled_ = false;
    openLock();
  }
  after(kRunAwayToWhiteCheck, [this] { clearWhitePig(); });
}

bool GameMode1::whitePigInBottomRow() const {
  for (engine::Ref* object : *whitePigs_) {
    auto* pig = static_cast<Pig*>(object);
    // The pig's own cell must agree with the board's index, so a pig no longer on the board does
    // not count.
    if (pig->getY() == 0 && board_->objectAtIndex(pig->getX(), 0) == pig) return true;
  }
  return false;
}

void GameMode1::clearWhitePig() {
  // The pigs are gathered first because the second loop removes them from whitePigs_, which must
  // not change while it is being walked. The counted references keep each pig alive until its own
  // removal is finished.
  std::vector<engine::RefPtr<Pig>> bottom;
  for (engine::Ref* object : *whitePigs_) {
    auto* pig = static_cast<Pig*>(object);
    // A pig still sliding into row 0 is collected when its slide ends; taking
    // it now would cut the slide short and lose the move.
    if (movingChain_->containsObject(pig)) continue;
    if (pig->getY() == 0 && board_->objectAtIndex(pig->getX(), 0) == pig) bottom.emplace_back(pig);
  }
  for (const engine::RefPtr<Pig>& pig : bottom) {
    if (progress_) progress_->whitePigCollected();
    pig->setOpacity(0);
    animating_ = true;
    ++clearsBegun_;
    effects_->pigEscapeAnimation(pig.get());
    board_->removePigAtIndex(pig->getX(), 0);
    whitePigs_->removeObject(pig.get());
    pig->removeFromParentAndCleanup(true);
    // A white pig leaves a hole just as a run does, so it schedules its own refill even when
    // nothing else was cleared.
    after(kClearToRefill, [this] { refreshPigs(); });
    MusicHandler::playEffectClear();
    if (ScoreHud* tip = hud()) tip->progressChanged();
  }
}

void GameMode1::countPigStep() {
  for (int x = 0; x < PigContainer::kColumns; ++x) {
    for (int y = 0; y < PigContainer::kRows; ++y) {
      auto* pig = dynamic_cast<Pig*>(board_->objectAtIndex(x, y));
      if (!pig || !PigContainer::isColour(pig->getTag()) || pig->getStep() <= 0) continue;
      // A pig with 3 steps shows 2 after the move; one with 1 step reaches 0 and falls through to
      // the stone below.
      int step = pig->getStep() - 1;
      if (step > 0) {
        pig->setStep(step);
        pig->changeNose(step);
        continue;
      }
      // Out of steps: the pig turns to stone where it stands.
      --countPigsOnBoard_;
      board_->removePigAtIndex(x, y);
      pig->removeFromParentAndCleanup(true);
      Fence* stone = Fence::createWithSpriteFrameName("shihua.png");
      if (!stone) continue;
      stone->setPosition(cellCentre(x, y));
      // From here on the cell holds a Fence and no Pig, so later passes of this function and the
      // swipe handler skip it.
      stone->setTag(Fence::kTagBase);
      stone->setX(x);
      stone->setY(y);
      batch()->addChild(stone);
      board_->addPig(stone, x, y);
    }
  }
}

void GameMode1::stoneBreak(int x, int y) {
  // Callers pass all four neighbours without checking them, so cells beyond the edge are dropped
  // here.
  if (!PigContainer::isOnBoard(x, y)) return;
  auto* stone = dynamic_cast<Stone*>(board_->objectAtIndex(x, y));
  if (!stone || !PigContainer::isBreakable(stone->getTag())) return;
  // Read before breakStone(), so the test and the chips effect both use the count from before this
  // hit.
  int hits = stone->getBreakTimes();
  // The last hit takes the stone away; its cell must not keep pointing at it.
  if (hits <= 1) board_->removePigAtIndex(x, y);
  effects_->stoneChips(hits, stone->getPosition());
  stone->breakStone();
}

void GameMode1::updateMoveCount(int n) { setCounterText(std::to_string(n)); }

// Once this has run, checkOver() may end a timed level whose seconds are used up.
void GameMode1::downOver() { animating_ = false; }

void GameMode1::toOver() {
  if (settings_.end == EndRule::kJudgeLevel) {
    playEndTip();
  } else {
    gameOver();
  }
}

// ---------------------------------------------------------------- boosters

void GameMode1::addProps() {
  engine::KeyValueStore& store = engine::KeyValueStore::shared();
  // Only plain, bound or freed colour pigs give way to a booster. A return to
  // the level can come mid-move: the sliding pigs (whose slide ends the move)
  // and the pigs queued for clearing stay.
  auto fits = [this](int x, int y) {
    // The cast leaves out empty cells and fixed pieces, and the step test leaves out count pigs,
    // whose number on the board is tracked separately.
    auto* pig = dynamic_cast<Pig*>(board_->objectAtIndex(x, y));
    return pig && PigContainer::isColour(pig->getTag()) && pig->getStep() <= 0 && !movingChain_->containsObject(pig) &&
           !board_->getClearQueue()->containsObject(pig);
  };
  for (int number = Props::kSquare; number <= Props::kCross; ++number) {
    // As this runs on each entry except a return to the pause screen, boosters chosen on the
    // continue offer reach the board too.
    if (!store.getBoolForKey(keys::props(number))) continue;
    int x = 0, y = 0;
    if (!BoardBuilder::pickCell(0, settings_.boosterRows, fits, x, y)) {
      engine::logProblem("booster " + std::to_string(number) + " is not placed: no colour pig is left to make room");
      continue;
    }
    board_->objectAtIndex(x, y)->removeFromParentAndCleanup(true);
    board_->removePigAtIndex(x, y);
    Props* props = Props::createWithSpriteFrameName(Props::frameForNumber(number));
    if (!props) continue;
    props->setPosition(cellCentre(x, y));
    props->setDelegate(this);
    props->setX(x);
    props->setY(y);
    props->setTag(Props::kTagBase + number);
    batch()->addChild(props);
    board_->addPig(props, x, y);
  }
}

void GameMode1::propsEffect(int tag, engine::Node* piece) {
  auto* booster = dynamic_cast<Pig*>(piece);
  if (!booster || !board_) return;
  if (!startBooster()) return;
  if (busy_) return;
  // Raised only while propClear() runs below. The cascades that follow come from delayed calls,
  // after it is lowered, so they break stones and can earn a booster as usual.
  boosterClear_ = true;
  busy_ = true;

  int bx = booster->getX(), by = booster->getY();
  int number = tag - Props::kTagBase;
  // One colour is drawn for the whole tap, so the scan below takes all pieces with that single
  // tag.
  int magicColour = number == Props::kMagic ? Pig::randomColour() : 0;
  engine::Array* queue = board_->getClearQueue();
  for (int x = 0; x < PigContainer::kColumns; ++x) {
    for (int y = 0; y < PigContainer::kRows; ++y) {
      engine::Node* cell = board_->objectAtIndex(x, y);
      if (!cell) continue;
      bool take = false;
      switch (number) {
        // A booster at column 2, row 3 reaches columns 1 to 3 and rows 2 to 4, up to eight cells;
        // in a corner at most three remain.
        case Props::kSquare:
          take = PigContainer::isColour(cell->getTag()) && std::abs(x - bx) <= 1 && std::abs(y - by) <= 1 &&
                 !(x == bx && y == by);
          break;
        case Props::kMagic:
          take = cell->getTag() == magicColour;
          break;
        case Props::kCross:
          take = PigContainer::isColour(cell->getTag()) && (x == bx || y == by);
          break;
        default:
          break;
      }
      // A piece already queued must not enter twice, or it would be scored twice.
      if (take && !queue->containsObject(cell)) queue->addObject(cell);
    }
  }

  // Holds the booster until this function returns, because it is still compared and removed after
  // the clearing.
  engine::RefPtr<engine::Node> keep(piece);
  propClear();
  if (progress_) progress_->boosterUsed(number);
  if (ScoreHud* tip = hud()) tip->boosterUsed(number);
  boosterClear_ = false;
  if (board_->objectAtIndex(bx, by) == piece) board_->removePigAtIndex(bx, by);
  piece->removeFromParentAndCleanup(true);
  // A booster that cleared nothing opened the lock while it still lay on the board.
  endIfBoxedIn();
}

bool GameMode1::startBooster() {
  // Granted before the refusal test, so that a bought continue can make the booster usable again.
  if (settings_.continues) applyBoughtContinue();
  if (limit_.refusesBoosters()) return false;
  if (limit_.needsClock()) startClock();
  return true;
}

// Follows toClear() without paying a move and without countPigStep(), so a booster costs no move
// and no count pig loses a step.
void GameMode1::propClear() {
  movingChain_->removeAllObjects();
  MusicHandler::playEffectMove();
  clearRuns();
}

// ---------------------------------------------------------------- clock, continue and end

void GameMode1::timeCounting(float) {
  switch (limit_.tick()) {
    case MoveLimit::Tick::kCounted:
    case MoveLimit::Tick::kRanOut:
      updateMoveCount(limit_.secondsLeft());
      if (ScoreHud* tip = hud()) tip->showLimit(limit_.secondsLeft());
      // At zero the input is blocked at once, while the ending itself waits in checkOver() for the
      // running cascade.
      if (limit_.secondsLeft() == 0) addBanLayer(kBanTag);
      break;
    case MoveLimit::Tick::kTimeUp:
      break;
    case MoveLimit::Tick::kStopped:
      unschedule(&GameMode1::timeCounting);
      break;
  }
}

void GameMode1::checkOver(float) {
  // A cascade that is still running when the time runs out finishes first.
  if (!limit_.isTimeUp() || animating_) return;
  // Ends the time in the limit and stops this check before the level is judged, so the judgement
  // is started once.
  limit_.endTime();
  unschedule(&GameMode1::checkOver);
  toOver();
}

void GameMode1::updateContinue() {
  limit_.grantContinue();
  updateMoveCount(limit_.shown());
  if (ScoreHud* tip = hud()) tip->showLimit(limit_.shown());
  // Both clock callbacks were unscheduled when the time ran out, so they have to be scheduled
  // again.
  if (limit_.isTimed()) runClock();
}

void GameMode1::playEndTip() {
  // Several delayed calls can ask for the ending; the first one wins and the others return here.
  if (endTipShown_) return;
  endTipShown_ = true;
  addBanLayer(kBanTag);
  engine::Size win = engine::Director::shared().getWinSize();
  engine::Sprite* board = engine::Sprite::createWithSpriteFrameName("tip_board.png");
  board->setPosition(win.width / 2, win.height / 2);
  board->setScale(kEndTipStartScale);
  addChild(board, kOverlayZ, kEndTipTag);
  const char* signFrame = noMoveLeft_ ? kNoMoveLeftSign : limit_.isTimed() ? "shijiandao.png" : "yidongjieshu.png";
  engine::Sprite* sign = engine::Sprite::createWithSpriteFrameName(signFrame);
  sign->setPosition(board->getContentSize().width / 2, board->getContentSize().height / 2);
  board->addChild(sign);
  MusicHandler::playEffectTimeUp();
  // Growing takes 0.5 seconds and holding another 0.5, so gameOver() follows one second after the
  // sign appears.
  board->runAction(engine::Sequence::create(engine::ScaleTo::create(kEndTipGrowSeconds, 1.0f),
                                            engine::DelayTime::create(kEndTipHoldSeconds),
                                            engine::CallFunc::create([this] { gameOver(); })));
}

void GameMode1::gameOver() {
  removeChildByTag(kEndTipTag);
  addBanLayer(kBanTag);
  if (!progress_ || !progress_->levelCompleted()) {
    // Without a level file there are no targets to judge and no result screen to add here.
    if (!progress_) return;
    if (noMoveLeft_ || isBoxedIn()) {
      // More moves or seconds cannot help a boxed-in board: no continue is offered.
      failWithoutContinue();
    } else {
      progress_->addLoseLayer();
    }
    return;
  }
  // The won level's finale.
  runOffBoard();
  after(kWinFinaleSeconds, [this] { progress_->addLayer(); });
  // The result is stored now, while the result screen above waits 1.6 seconds; it is therefore
  // saved before that screen is built.
  progress_->storeResult(score_);
}

void GameMode1::failWithoutContinue() {
  // As when the player declines the continue offer: the bought boosters are used up.
  engine::KeyValueStore& store = engine::KeyValueStore::shared();
  // Cleared here because this path skips the offer screen, whose end button would have done it.
  for (int number = Props::kSquare; number <= Props::kCross; ++number) store.setBoolForKey(keys::props(number), false);
  overEffect();
}

void GameMode1::runOffBoard() {
  for (int x = 0; x < PigContainer::kColumns; ++x) {
    for (int y = 0; y < PigContainer::kRows; ++y) {
      engine::Node* piece = board_->objectAtIndex(x, y);
      if (!piece) continue;
      effects_->pigEscapeAnimation1(piece);
      piece->removeFromParentAndCleanup(true);
      // The cells are emptied along with the pictures, so no index entry is left pointing at a
      // removed piece.
      board_->removePigAtIndex(x, y);
    }
  }
  MusicHandler::playEffectClearMore();
}

void GameMode1::overEffect() {
  // Uses a tag of its own, apart from the kBanTag blockers that onEnter() removes.
  addBanLayer(kDeclineBanTag);
  effects_->washAway(*board_);
  MusicHandler::playEffectWash();
  after(kWaveToRetry, [this] {
    if (progress_) progress_->addRetryLayer(*this);
  });
}

// ---------------------------------------------------------------- helpers

LevelTarget* GameMode1::getTarget() const { return progress_ ? progress_->target() : nullptr; }

void GameMode1::after(float seconds, std::function<void()> call) {
  // Each call adds an independent delay to this layer and returns no handle to cancel it. Several
  // can be pending together, so the called functions check the state again when they run.
  runAction(engine::Sequence::create(engine::DelayTime::create(seconds), engine::CallFunc::create(std::move(call))));
}

void GameMode1::addBanLayer(int tag) {
  // Blockers with the same tag can pile up, which is why onEnter() removes them in a loop after a
  // continue.
  if (BanLayer* ban = BanLayer::create()) addChild(ban, kModalZ, tag);
}

void GameMode1::setCounterText(const std::string& text) {
  engine::Sprite* alpha = alphaPiece();
  if (!alpha) return;
  if (auto* counter = dynamic_cast<engine::LabelAtlas*>(alpha->getChildByTag(kCounterTag))) counter->setString(text);
}

// Callers use the result without a null test, so the batch node has to stay a child of the layer
// for as long as the game runs.
engine::Node* GameMode1::batch() const { return getChildByTag(kBatchTag); }

engine::Sprite* GameMode1::alphaPiece() const { return dynamic_cast<engine::Sprite*>(getChildByTag(kAlphaTag)); }

// Null in modes that create no display, so callers test the result before using it.
ScoreHud* GameMode1::hud() const { return dynamic_cast<ScoreHud*>(getChildByTag(kHudTag)); }
