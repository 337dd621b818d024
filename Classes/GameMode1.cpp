#include "GameMode1.h"

#include "BanLayer.h"
#include "Fence.h"
#include "GameText.h"
#include "GameTipLayer.h"
#include "JNIUtil.h"
#include "LevelFile.h"
#include "MusicHandler.h"
#include "Pig.h"
#include "Props.h"
#include "ScreenFlow.h"
#include "Stone.h"
#include "engine/action/Actions.h"
#include "engine/action/Animation.h"
#include "engine/base/Array.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/data/KeyValueStore.h"
#include "engine/runtime/Device.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <tuple>
#include <utility>
#include <vector>

namespace {

using engine::Vec2;

// Timings of a move, in seconds.
constexpr float kSlideSeconds = 0.1f;
constexpr float kClearToRefill = 1.0f;
constexpr float kCascadePause = 0.4f;
constexpr float kSettleToDownOver = 0.4f;
constexpr float kSettleToOver = 0.4f;
constexpr float kRunAwayToWhiteCheck = 0.2f;

// The refill drops new pieces from 300 points above their cells.
constexpr float kRefillDrop = 300.0f;
constexpr float kRefillSeconds = 0.3f;

// Scoring and the free booster.
constexpr int kPointsPerPiece = 50;
constexpr size_t kBigClear = 5;
constexpr size_t kBonusForSize = 7;
constexpr size_t kBonusForMatchedFifth = 4;
constexpr size_t kFifthPiece = 4;

// Special pigs.
constexpr int kWhiteDropEvery = 15;
constexpr int kCountPigsAtStart = 2;
constexpr int kPlacementRows = 7;
constexpr int kWhitePigRow = 6;
constexpr int kBoosterRows = PigContainer::kRows;

// The alpha piece and its counter.
constexpr uint8_t kAlphaOpacity = 50;
constexpr float kCounterScale = 0.5f;
constexpr size_t kMovingChainCapacity = 7;

// Drawing order inside the layer.
constexpr int kBoardZ = 0;
constexpr int kEffectZ = 2;
constexpr int kHudZ = 5;
constexpr int kOverlayZ = 8;
constexpr int kModalZ = 10;

// The run-away of a cleared pig.
constexpr float kBurstStartScale = 0.1f;
constexpr float kBurstSeconds = 0.4f;
constexpr float kRunDelay = 0.4f;
constexpr float kRunShrinkSeconds = 0.6f;
constexpr float kRunFadeSeconds = 1.0f / 60.0f;
constexpr float kRunFrameSeconds = 1.0f / 15.0f;
constexpr unsigned kRunLoops = 3;
constexpr int kRunFrames = 4;
constexpr float kFinaleFrameSeconds = 0.05f;
constexpr unsigned kFinaleLoops = 6;
constexpr float kFinaleShrinkSeconds = 1.2f;
constexpr int kFirstUnanimatedTag = 7;

// The combo sign and the flying pig.
constexpr float kComboSignDrop = 70.0f;
constexpr float kComboSignScale = 0.8f;
constexpr float kComboLabelGap = 5.0f;
constexpr float kComboRise = 150.0f;
constexpr float kComboRiseSeconds = 1.1f;
constexpr float kComboLifeSeconds = 0.9f;
constexpr Vec2 kFlyStart{360.0f, 240.0f};
constexpr float kFlyLabelScale = 0.7f;
constexpr int kFlyFrames = 4;
constexpr float kFlyFrameSeconds = 0.1f;
constexpr unsigned kLevelFlyLoops = 30;
constexpr Vec2 kFlyPath{-320.0f, 0.0f};
constexpr float kFlySeconds = 1.5f;

// The end of the level.
constexpr float kEndTipStartScale = 0.1f;
constexpr float kEndTipGrowSeconds = 0.5f;
constexpr float kEndTipHoldSeconds = 0.5f;
constexpr float kWinFinaleSeconds = 1.6f;
constexpr int kContinueMoves = 5;
constexpr int kContinueSeconds = 10;

// The wave after a declined continue.
constexpr float kWavePigTurn = 1200.0f;
constexpr float kWavePigTurnSeconds = 10.0f;
constexpr Vec2 kWavePig1Offset{-70.0f, -120.0f};
constexpr Vec2 kWavePig2Offset{90.0f, -150.0f};
constexpr float kWaveHalfSeconds = 2.5f;
constexpr float kWashDrop = 500.0f;
constexpr float kWashSeconds = 5.0f;
constexpr float kWashTurnSeconds = 4.0f;
constexpr int kWashTurnRange = 500;
constexpr float kWaveToRetry = 5.0f;

// Clouds.
constexpr int kCloudCount = 3;
constexpr int kCloudStartRange = 768;
constexpr float kCloudDrops[kCloudCount] = {45.0f, 90.0f, 50.0f};
constexpr float kCloudInterval = 1.0f / 30.0f;
constexpr int kCloudSpeedSteps = 3;
constexpr float kCloudSpeedUnit = 5.0f;
constexpr float kCloudLeftEdge = -80.0f;
constexpr float kCloudRestart = 560.0f;

// Bounded random placement: this many draws, then a pick among what is left.
constexpr int kPlacementDraws = 64;

// The layer that holds the level target; a newer level takes it over.
GameMode1* targetOwner = nullptr;
// Layers that loaded the piece sheets; the last one to go unloads them.
int sheetUsers = 0;

// The frames `name`(1) .. `name`(frames), `seconds` each, played `loops` times.
engine::Animation* frameAnimation(const std::function<std::string(int)>& name, int frames, float seconds,
                                  unsigned loops) {
  engine::Animation* animation = engine::Animation::create();
  for (int k = 1; k <= frames; ++k) animation->addSpriteFrameWithName(name(k));
  animation->setDelayPerUnit(seconds);
  animation->setLoops(loops);
  return animation;
}

Vec2 offsetFor(int direction) {
  switch (direction) {
    case Pig::kRight:
      return {PigContainer::kCellPitch, 0};
    case Pig::kLeft:
      return {-PigContainer::kCellPitch, 0};
    case Pig::kUp:
      return {0, PigContainer::kCellPitch};
    case Pig::kDown:
      return {0, -PigContainer::kCellPitch};
    default:
      return {};
  }
}

bool stepFor(int direction, int& dx, int& dy) {
  dx = dy = 0;
  switch (direction) {
    case Pig::kRight:
      dx = 1;
      return true;
    case Pig::kLeft:
      dx = -1;
      return true;
    case Pig::kUp:
      dy = 1;
      return true;
    case Pig::kDown:
      dy = -1;
      return true;
    default:
      return false;
  }
}

}  // namespace

// ---------------------------------------------------------------- creation

GameMode1::GameMode1() = default;

engine::Scene* GameMode1::scene() {
  GameMode1* layer = create();
  if (!layer) return nullptr;
  engine::Scene* scene = engine::Scene::create();
  scene->addChild(layer);
  return scene;
}

GameMode1* GameMode1::create() {
  auto* layer = new GameMode1();
  if (!layer->init()) {
    delete layer;
    return nullptr;
  }
  layer->autorelease();
  return layer;
}

GameMode1::~GameMode1() {
  if (movingChain_) movingChain_->removeAllObjects();
  if (whitePigs_) whitePigs_->removeAllObjects();
  if (sheetsLoaded_ && --sheetUsers == 0) {
    engine::SpriteFrameCache::shared().removeSpriteFramesFromFile("AnimtNode1.plist");
    engine::SpriteFrameCache::shared().removeSpriteFramesFromFile("AnimtNode.plist");
  }
  board_.reset();
  releaseTarget();
}

bool GameMode1::init() {
  if (!engine::Layer::init()) return false;
  // A level that cannot be played changes nothing: it is refused before anything is built.
  if (!loadLevel()) return false;
  setKeypadEnabled(true);

  addBackdrop();
  movingChain_ = engine::Array::createWithCapacity(kMovingChainCapacity);
  whitePigs_ = engine::Array::create();
  addPieceSheets();
  if (GameTipLayer* tip = GameTipLayer::create()) addChild(tip, kHudZ, kHudTag);

  board_ = std::make_unique<PigContainer>();
  takeTarget();
  combo_ = 0;
  score_ = 0;

  const engine::Value& alpha = level_.at("alpha");
  addAlphaPiece(alpha.at("x").asInt(), alpha.at("y").asInt());
  placeObstacles();
  placeSpecialPigs();
  fillBoard();
  breakInitialRuns();
  applyLimit();
  whiteTargetLeft_ = level_.at("target").at("white").asInt();
  addPauseButton();
  return true;
}

bool GameMode1::loadLevel() {
  levelNumber_ = LevelFile::currentLevel();
  levelFileName_ = LevelFile::nameFor(levelNumber_);
  level_ = LevelFile::load(levelNumber_);
  return LevelFile::isPlayable(level_, levelFileName_);
}

void GameMode1::takeTarget() {
  // An older level layer still alive (under a pushed screen) gives its target up,
  // so this level starts from its full targets.
  if (targetOwner && targetOwner != this) targetOwner->releaseTarget();
  target_.reset(LevelTarget::sharedInstance());
  targetOwner = this;
}

void GameMode1::releaseTarget() {
  target_.reset();
  if (targetOwner == this) targetOwner = nullptr;
}

void GameMode1::addBackdrop() {
  engine::Size win = engine::Director::shared().getWinSize();
  engine::Sprite* background = engine::Sprite::create("choose_bg.png");
  background->setPosition(win.width / 2, win.height / 2);
  addChild(background, kBoardZ);

  float cloudX[kCloudCount];
  for (float& x : cloudX) x = static_cast<float>(randomBelow(kCloudStartRange));
  JNIUtil::hostActivity("loadAD");
  for (int i = 0; i < kCloudCount; ++i) {
    engine::Sprite* cloud = engine::Sprite::create(formatted("cloud%d.png", i + 1));
    cloud->setPosition(cloudX[i], win.height - kCloudDrops[i]);
    addChild(cloud, kBoardZ, kFirstCloudTag + i);
  }
  schedule(&GameMode1::cloudsFly, kCloudInterval);
  for (float& speed : cloudSpeeds_) speed = static_cast<float>(randomBelow(kCloudSpeedSteps) + 1) / kCloudSpeedUnit;

  engine::Sprite* boardPicture = engine::Sprite::create("bg_game.png");
  boardPicture->setAnchorPoint({0.5f, 0.0f});
  boardPicture->setPosition(win.width / 2, 0);
  addChild(boardPicture, kBoardZ);
}

void GameMode1::addPieceSheets() {
  engine::SpriteFrameCache& cache = engine::SpriteFrameCache::shared();
  cache.addSpriteFramesWithFile("AnimtNode.plist");
  cache.addSpriteFramesWithFile("ComboFly.plist");
  cache.addSpriteFramesWithFile(engine::Device::isEnglish() ? "EndTipNode_EN.plist" : "EndTipNode_CN.plist");
  cache.addSpriteFramesWithFile("AnimtNode1.plist");
  if (!sheetsLoaded_) {
    sheetsLoaded_ = true;
    ++sheetUsers;
  }
  addChild(engine::SpriteBatchNode::create("AnimtNode1.png"), kBoardZ, kBatchTag);
}

engine::Sprite* GameMode1::addAlphaPiece(int x, int y) {
  engine::Sprite* alpha = engine::Sprite::createWithSpriteFrameName(Pig::frameForColour(Pig::kRed));
  alpha->setOpacity(kAlphaOpacity);
  alpha->setPosition(cellCentre(x, y));
  addChild(alpha, kBoardZ, kAlphaTag);
  board_->addPig(alpha, x, y);
  engine::LabelAtlas* counter = numberLabel("");
  counter->setAnchorPoint({0.5f, 0.5f});
  counter->setPosition(alpha->getContentSize().width / 2, alpha->getContentSize().height / 2);
  counter->setScale(kCounterScale);
  alpha->addChild(counter, 0, kCounterTag);
  return alpha;
}

Pig* GameMode1::addPig(int colour, int x, int y) {
  Pig* pig = Pig::createWithSpriteFrameName(Pig::frameForColour(colour));
  if (!pig) return nullptr;
  pig->setTag(colour);
  pig->setPosition(cellCentre(x, y));
  pig->setDelegate(this);
  pig->setX(x);
  pig->setY(y);
  batch()->addChild(pig);
  board_->addPig(pig, x, y);
  return pig;
}

void GameMode1::placeObstacles() {
  struct List {
    const char* key;
    int hits;  // 0 for fences
  };
  static constexpr List kLists[] = {{"fence", 0}, {"stone_1", 1}, {"stone_2", 2}, {"stone_3", 3}};
  auto isFree = [this](int x, int y) { return board_->objectAtIndex(x, y) == nullptr; };
  for (const List& list : kLists) {
    const engine::ValueVector& entries = level_.at(list.key).asValueVector();
    for (size_t i = 0; i < entries.size(); ++i) {
      int x = entries[i].at("x").asInt();
      int y = entries[i].at("y").asInt();
      std::string where = levelFileName_ + ": \"" + list.key + "\" element " + std::to_string(i);
      if (x == -1) {
        if (!pickCell(0, kPlacementRows, isFree, x, y)) {
          engine::logProblem(where + " is not placed: no free cell is left in rows 0 to 6");
          continue;
        }
      } else if (!PigContainer::isOnBoard(x, y) || !isFree(x, y)) {
        engine::logProblem(where + " is not placed: its cell is off the board or already taken");
        continue;
      }
      Element* piece = nullptr;
      int tag = 0;
      if (list.hits == 0) {
        piece = Fence::createWithSpriteFrameName("fence.png");
        tag = Fence::kTagBase + static_cast<int>(i);
      } else {
        piece = Stone::createWithSpriteFrameName(Stone::frameForHits(list.hits));
        tag = Stone::kTagBase + static_cast<int>(i);
      }
      if (!piece) continue;
      piece->setBreakTimes(list.hits);
      piece->setTag(tag);
      piece->setX(x);
      piece->setY(y);
      piece->setPosition(cellCentre(x, y));
      batch()->addChild(piece);
      board_->addPig(piece, x, y);
    }
  }
}

void GameMode1::placeSpecialPigs() {
  auto isFree = [this](int x, int y) { return board_->objectAtIndex(x, y) == nullptr; };
  int x = 0, y = 0;

  // The white pig starts two rows below the top.
  if (level_.at("white_pig").asInt() > 0) {
    if (pickCell(kWhitePigRow, 1, isFree, x, y)) {
      if (Pig* white = addPig(Pig::kWhite, x, y)) whitePigs_->addObject(white);
    } else {
      engine::logProblem(levelFileName_ + ": the white pig is not placed: row 6 has no free cell");
    }
  }

  // Count pigs: at most two at the start, the rest come with refills.
  int countPigs = level_.at("count_pig").asInt();
  countPigsToAdd_ = countPigs;
  for (int n = 0; n < std::min(countPigs, kCountPigsAtStart); ++n) {
    if (!pickCell(0, kPlacementRows, isFree, x, y)) {
      engine::logProblem(levelFileName_ + ": a count pig is not placed: no free cell is left in rows 0 to 6");
      break;
    }
    Pig* pig = addPig(randomBelow(Pig::kColourCount) + 1, x, y);
    if (!pig) continue;
    pig->setStep(Pig::kCountSteps);
    pig->changeNose(Pig::kCountSteps);
    --countPigsToAdd_;
  }

  // Bound pigs: only the number of entries matters.
  struct Bound {
    const char* key;
    int level;
  };
  static constexpr Bound kBound[] = {{"chain_pig", Pig::kChained}, {"rope_pig", Pig::kRoped}};
  for (const Bound& bound : kBound) {
    size_t entries = level_.at(bound.key).asValueVector().size();
    for (size_t n = 0; n < entries; ++n) {
      if (!pickCell(0, kPlacementRows, isFree, x, y)) {
        engine::logProblem(levelFileName_ + ": \"" + bound.key + "\" element " + std::to_string(n) +
                           " is not placed: no free cell is left in rows 0 to 6");
        break;
      }
      Pig* pig = addPig(randomBelow(Pig::kColourCount) + 1, x, y);
      if (!pig) continue;
      pig->setLevel(bound.level);
      pig->chainPig(bound.level);
    }
  }
}

void GameMode1::fillBoard() {
  for (int x = 0; x < PigContainer::kColumns; ++x) {
    for (int y = 0; y < PigContainer::kRows; ++y) {
      if (!board_->objectAtIndex(x, y)) addPig(randomBelow(Pig::kColourCount) + 1, x, y);
    }
  }
}

void GameMode1::breakInitialRuns() {
  auto colourPig = [this](int x, int y) -> Pig* {
    auto* pig = dynamic_cast<Pig*>(board_->objectAtIndex(x, y));
    return pig && PigContainer::isColour(pig->getTag()) ? pig : nullptr;
  };
  auto tagAt = [this](int x, int y) {
    engine::Node* piece = board_->objectAtIndex(x, y);
    return piece ? piece->getTag() : engine::Node::kInvalidTag;
  };
  auto isRun = [](Pig* a, Pig* b, Pig* c) {
    return a && b && c && a->getTag() == b->getTag() && b->getTag() == c->getTag();
  };
  auto recolour = [](Pig* pig, const std::function<bool(int)>& allowed) {
    int colour = 0;
    do {
      colour = randomBelow(Pig::kColourCount) + 1;
    } while (!allowed(colour));
    pig->setTag(colour);
    pig->setDisplayFrameWithName(Pig::frameForColour(colour));
  };

  for (int y = 0; y < PigContainer::kRows; ++y) {
    for (int x = 0; x + 2 < PigContainer::kColumns; ++x) {
      Pig* middle = colourPig(x + 1, y);
      if (!isRun(colourPig(x, y), middle, colourPig(x + 2, y))) continue;
      int third = tagAt(x + 2, y);
      recolour(middle, [third](int colour) { return colour != third; });
    }
  }
  for (int x = 0; x < PigContainer::kColumns; ++x) {
    for (int y = 0; y + 2 < PigContainer::kRows; ++y) {
      Pig* middle = colourPig(x, y + 1);
      if (!isRun(colourPig(x, y), middle, colourPig(x, y + 2))) continue;
      int above = tagAt(x, y + 2);
      int left = x > 0 ? tagAt(x - 1, y + 1) : engine::Node::kInvalidTag;
      int right = x + 1 < PigContainer::kColumns ? tagAt(x + 1, y + 1) : engine::Node::kInvalidTag;
      recolour(middle, [=](int colour) { return colour != above && colour != left && colour != right; });
    }
  }
}

void GameMode1::applyLimit() {
  const engine::Value& mode = level_.at("mode");
  int time = mode.at("time").asInt();
  if (time <= 0) {
    movesLeft_ = mode.at("move").asInt();
    timed_ = false;
    updateMoveCount(movesLeft_);
  } else {
    timed_ = true;
    movesLeft_ = 0;
    secondsLeft_ = time;
    updateMoveCount(secondsLeft_);
  }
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
  engine::KeyValueStore& store = engine::KeyValueStore::shared();
  removeChildByTag(kBanTag);
  endTipShown_ = false;
  if (store.getIntegerForKey("go_on") == 1) {
    // The end of the level stacked several blockers; a continue lifts them all.
    while (getChildByTag(kBanTag)) removeChildByTag(kBanTag);
    if (timed_) {
      if (GameTipLayer* tip = hud()) tip->setGoOnLabel();
      setCounterText(std::to_string(kContinueSeconds));
    } else {
      if (GameTipLayer* tip = hud()) tip->resetMoveLabel();
      setCounterText(std::to_string(kContinueMoves));
    }
  }
  if (store.getIntegerForKey("no_go_on") == 1) {
    store.setIntegerForKey("no_go_on", 0);
    overEffect();
  }
  addProps();
}

void GameMode1::onExit() { engine::Layer::onExit(); }

void GameMode1::keyBackClicked() {
  if (getChildByTag(kPauseTag)) {
    removeChildByTag(kPauseTag);
    engine::Director::shared().resume();
    return;
  }
  gamePause();
}

void GameMode1::gamePause() {
  if (getChildByTag(kPauseTag) || noMovesOrSecondsLeft()) return;
  engine::Director::shared().pause();
  if (engine::Layer* pause = ScreenFlow::makeOverlay(Overlay::kPause)) addChild(pause, kModalZ, kPauseTag);
}

bool GameMode1::noMovesOrSecondsLeft() const { return timed_ ? secondsLeft_ <= 0 : movesLeft_ <= 0; }

// ---------------------------------------------------------------- moves

bool GameMode1::isMovable(int direction, int x, int y) const {
  int dx = 0, dy = 0;
  if (!stepFor(direction, dx, dy)) return false;
  // The first obstacle along the line, counted in cells from the piece.
  int obstacleAt = 0;
  for (int i = 1; PigContainer::isOnBoard(x + i * dx, y + i * dy); ++i) {
    engine::Node* piece = board_->objectAtIndex(x + i * dx, y + i * dy);
    if (piece && PigContainer::isObstacle(piece->getTag())) {
      obstacleAt = i;
      break;
    }
  }
  // The alpha piece must come before any hole or the edge.
  int alphaAt = 0;
  for (int i = 1;; ++i) {
    if (!PigContainer::isOnBoard(x + i * dx, y + i * dy)) return false;
    engine::Node* piece = board_->objectAtIndex(x + i * dx, y + i * dy);
    if (!piece) return false;
    if (piece->getTag() == kAlphaTag) {
      alphaAt = i;
      break;
    }
  }
  if (obstacleAt == 0) return true;
  return obstacleAt > alphaAt;
}

void GameMode1::pigsMove(Pig* pig, int direction) {
  int dx = 0, dy = 0;
  if (!stepFor(direction, dx, dy)) return;
  engine::Node* piece = pig;
  while (piece) {
    movingChain_->addObject(piece);
    int x = 0, y = 0;
    if (!PigContainer::cellOf(piece, x, y)) break;
    engine::Node* next = board_->objectAtIndex(x + dx, y + dy);
    if (!next || next->getTag() == kAlphaTag) break;
    piece = next;
  }
}

void GameMode1::adjudgePigPoint(engine::Ref* piece, int direction) {
  auto* pig = dynamic_cast<Pig*>(piece);
  if (!pig || busy_ || !board_) return;
  // A piece that has left the board meanwhile cannot move.
  if (board_->objectAtIndex(pig->getX(), pig->getY()) != pig) return;
  if (!isMovable(direction, pig->getX(), pig->getY())) {
    moveRefused();
    return;
  }
  if (!startMove()) return;
  busy_ = true;
  slidePigs(pig, direction);
}

void GameMode1::moveRefused() { MusicHandler::playEffectTouch(); }

bool GameMode1::startMove() {
  if (timed_ && !clockStarted_) startClock();
  engine::KeyValueStore& store = engine::KeyValueStore::shared();
  if (store.getIntegerForKey("go_on") == 1) {
    store.setIntegerForKey("go_on", 0);
    updateContinue();
  }
  ++moveCounter_;
  if (moveCounter_ % kWhiteDropEvery == 0) whiteDrop_ = true;
  return true;
}

void GameMode1::startClock() {
  clockStarted_ = true;
  schedule(&GameMode1::timeCounting, 1.0f);
  schedule(&GameMode1::checkOver, 0.0f);
  if (GameTipLayer* tip = hud()) tip->updateTime();
}

void GameMode1::slidePigs(Pig* pig, int direction) {
  Vec2 offset = offsetFor(direction);
  pigsMove(pig, direction);
  // The lock can open while the last refill still falls; a move from a fall
  // would fight it and leave the piece drawn off its cell.
  for (engine::Ref* object : *movingChain_) {
    auto* piece = static_cast<engine::Node*>(object);
    int cx = 0, cy = 0;
    if (finishFall(piece) && PigContainer::cellOf(piece, cx, cy)) piece->setPosition(cellCentre(cx, cy));
  }
  int x = pig->getX(), y = pig->getY();
  if (engine::Sprite* alpha = alphaPiece()) {
    finishFall(alpha);
    board_->addPig(alpha, x, y);
    alpha->setPosition(cellCentre(x, y));
  }
  board_->resetIndexWithObjects(movingChain_.get(), direction);
  size_t count = movingChain_->count();
  for (size_t i = 0; i < count; ++i) {
    auto* piece = static_cast<engine::Node*>(movingChain_->objectAtIndex(i));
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
  movingChain_->removeAllObjects();
  MusicHandler::playEffectMove();
  moveEnded();
  board_->checkRows();
  board_->checkColumns();
  bool whitePigCollected = whitePigInBottomRow();
  clearWhitePig();
  if (board_->getClearQueue()->count() > 0) {
    clearPigs();
  } else {
    comboEnded(combo_);
    combo_ = 0;
    updateComboCount(0);
    // A collected white pig still has its refill to come: the lock opens when that settles.
    if (!whitePigCollected) busy_ = false;
    clearedNothing(whitePigCollected);
  }
  countPigStep();
}

void GameMode1::moveEnded() {
  if (timed_) return;
  --movesLeft_;
  updateMoveCount(movesLeft_);
  if (GameTipLayer* tip = hud()) tip->updateMove(movesLeft_);
  if (movesLeft_ == 0) addBanLayer(kBanTag);
}

void GameMode1::comboEnded(int) {}

void GameMode1::clearedNothing(bool whitePigWasCollected) {
  if (!timed_ && movesLeft_ == 0 && !whitePigWasCollected) playEndTip();
}

void GameMode1::clearPigs() {
  animating_ = true;
  ++clearsBegun_;
  clearAmount_ = 0;
  engine::Array* queue = board_->getClearQueue();
  size_t queued = queue->count();
  for (size_t i = 0; i < queued; ++i) {
    auto* pig = dynamic_cast<Pig*>(queue->objectAtIndex(i));
    if (!pig) continue;
    int x = pig->getX(), y = pig->getY();
    if (!boosterClear_) {
      stoneBreak(x + 1, y);
      stoneBreak(x - 1, y);
      stoneBreak(x, y + 1);
      stoneBreak(x, y - 1);
    }
    int level = pig->getLevel();
    if (level == Pig::kChained || level == Pig::kRoped) chainParticle(level, pig->getPosition());
    if (level > Pig::kFreed) {
      // A bound pig only loses one binding and stays.
      pig->setLevel(level - 1);
      pig->chainPig(level - 1);
      continue;
    }
    pigCleared(pig);
    pig->setOpacity(0);
    pigEscapeAnimation(pig);
    if (board_->objectAtIndex(x, y) == pig) board_->removePigAtIndex(x, y);
    pig->removeFromParentAndCleanup(true);
  }

  if (!boosterClear_ && queued > 0) {
    auto tagOf = [queue](size_t i) { return static_cast<engine::Node*>(queue->objectAtIndex(i))->getTag(); };
    if (queued > kBonusForSize || (queued > kBonusForMatchedFifth && tagOf(0) == tagOf(kFifthPiece))) {
      bonusBooster_ = true;
    }
  }

  ++combo_;
  if (combo_ > 1) {
    engine::Size win = engine::Director::shared().getWinSize();
    engine::Sprite* sign = engine::Sprite::createWithSpriteFrameName("targetcombo.png");
    sign->setPosition(win.width / 2, win.height * 3 / 4 - kComboSignDrop);
    sign->setScale(kComboSignScale);
    engine::LabelAtlas* label = numberLabel(combo_);
    label->setScale(kComboSignScale);
    label->setAnchorPoint({0.5f, 0.0f});
    label->setPosition(sign->getContentSize().width / 2, sign->getContentSize().height + kComboLabelGap);
    sign->addChild(label);
    addChild(sign, kEffectZ);
    sign->runAction(engine::MoveBy::create(kComboRiseSeconds, {0, kComboRise}));
    sign->runAction(engine::Sequence::create(engine::DelayTime::create(kComboLifeSeconds),
                                             engine::CallFuncN::create([this](engine::Node* n) { removeCombo(n); })));
  }
  if (queued < kBigClear) {
    MusicHandler::playEffectClear();
  } else {
    pigFlyAnimt();
    MusicHandler::playEffectClearMore();
  }

  int gain = static_cast<int>(queued) * combo_ * kPointsPerPiece;
  score_ += gain;
  clearScored(static_cast<int>(queued), gain);
  queue->removeAllObjects();
  after(kClearToRefill, [this] { refreshPigs(); });
}

void GameMode1::pigCleared(Pig* pig) {
  if (target_) target_->updateColors(pig->getTag());
  if (pig->getStep() > 0) --countPigsOnBoard_;
  if (target_ && pig->getTag() == target_->getAmountColor()) ++clearAmount_;
}

void GameMode1::clearScored(int, int gain) {
  GameTipLayer* tip = hud();
  if (target_) target_->updateAmount(clearAmount_);
  if (tip) tip->updateLianXiao();
  if (target_) target_->updateCombo(combo_);
  if (tip) tip->updateCombo();
  if (target_) target_->updateScore(gain);
  if (tip) {
    tip->setScore(score_);
    tip->updateScore();
    tip->scoreEffect(gain);
  }
  showStarHint();
  if (tip) tip->updateColors();
}

int GameMode1::threshold(const char* key) const { return level_.at("target").at(key).asInt(); }

void GameMode1::showStarHint() {
  GameTipLayer* tip = hud();
  if (!tip) return;
  int one = threshold("score"), two = threshold("score1"), three = threshold("score2");
  if (score_ >= three) {
    tip->updateStar(-1, "");
  } else if (score_ >= two) {
    tip->updateStar(2, std::to_string(three));
  } else if (score_ >= one) {
    tip->updateStar(1, std::to_string(two));
  }
}

void GameMode1::refreshPigs() {
  board_->refreshIndexes();
  for (int x = 0; x < PigContainer::kColumns; ++x) {
    for (int y = 0; y < PigContainer::kRows; ++y) {
      if (board_->objectAtIndex(x, y)) continue;
      Pig* piece = nullptr;
      if (bonusBooster_) {
        bonusBooster_ = false;
        piece = Props::createWithSpriteFrameName(Props::frameForNumber(Props::kSquare));
        if (piece) piece->setTag(Props::kTagBase + Props::kSquare);
      }
      if (!piece) piece = createRefillPig();
      if (!piece) continue;
      piece->setPosition(boardLeft_ + PigContainer::kCellPitch * static_cast<float>(x),
                         PigContainer::kCellPitch * static_cast<float>(y) + PigContainer::kBottomRowY + kRefillDrop);
      piece->setDelegate(this);
      piece->setX(x);
      piece->setY(y);
      batch()->addChild(piece);
      board_->addPig(piece, x, y);
      engine::Action* fall = engine::MoveBy::create(kRefillSeconds, {0, -kRefillDrop});
      fall->setTag(Pig::kFallActionTag);
      piece->runAction(fall);
    }
  }
  MusicHandler::playEffectDown();
  engine::Array* queue = board_->getClearQueue();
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
  if (whiteTargetLeft_ > 1 && whiteDrop_) {
    whiteDrop_ = false;
    --whiteTargetLeft_;
    Pig* white = Pig::createWithSpriteFrameName(Pig::frameForColour(Pig::kWhite));
    if (!white) return nullptr;
    white->setTag(Pig::kWhite);
    whitePigs_->addObject(white);
    return white;
  }
  int colour = randomBelow(Pig::kColourCount) + 1;
  Pig* pig = Pig::createWithSpriteFrameName(Pig::frameForColour(colour));
  if (!pig) return nullptr;
  pig->setTag(colour);
  if (countPigsOnBoard_ <= 1 && countPigsToAdd_ >= 1) {
    ++countPigsOnBoard_;
    --countPigsToAdd_;
    pig->setStep(Pig::kCountSteps);
    pig->changeNose(Pig::kCountSteps);
  }
  return pig;
}

void GameMode1::boardSettled() {
  if (whitePigInBottomRow()) {
    settled_ = false;
    // Normally the run-aways that end after this refill collect the white pig;
    // when nothing runs away (only stones broke), collect it here.
    if (runEffects_ == 0) after(kRunAwayToWhiteCheck, [this] { clearWhitePig(); });
    return;
  }
  settled_ = true;
  if (runEffects_ == 0) {
    // No run-away animation is left to open the lock.
    busy_ = false;
    settled_ = false;
  }
  // A move made as the lock opens may start clearing before this runs; its
  // own settle ends the animation then, so that a timed level waits for it.
  int clears = clearsBegun_;
  after(kSettleToDownOver, [this, clears] {
    if (clears == clearsBegun_) downOver();
  });
  if (timed_ || movesLeft_ > 0 || endTipShown_) return;
  after(kSettleToOver, [this] { toOver(); });
}

void GameMode1::runEffectEnded() {
  if (settled_) {
    busy_ = false;
    settled_ = false;
  }
  after(kRunAwayToWhiteCheck, [this] { clearWhitePig(); });
}

bool GameMode1::finishFall(engine::Node* piece) {
  bool falling = false;
  while (piece->getActionByTag(Pig::kFallActionTag)) {
    piece->stopActionByTag(Pig::kFallActionTag);
    falling = true;
  }
  return falling;
}

bool GameMode1::whitePigInBottomRow() const {
  for (engine::Ref* object : *whitePigs_) {
    auto* pig = static_cast<Pig*>(object);
    if (pig->getY() == 0 && board_->objectAtIndex(pig->getX(), 0) == pig) return true;
  }
  return false;
}

void GameMode1::clearWhitePig() {
  std::vector<engine::RefPtr<Pig>> bottom;
  for (engine::Ref* object : *whitePigs_) {
    auto* pig = static_cast<Pig*>(object);
    // A pig still sliding into row 0 is collected when its slide ends; taking
    // it now would cut the slide short and lose the move.
    if (movingChain_->containsObject(pig)) continue;
    if (pig->getY() == 0 && board_->objectAtIndex(pig->getX(), 0) == pig) bottom.emplace_back(pig);
  }
  for (const engine::RefPtr<Pig>& pig : bottom) {
    if (target_) target_->updateColors(Pig::kWhite);
    pig->setOpacity(0);
    animating_ = true;
    ++clearsBegun_;
    pigEscapeAnimation(pig.get());
    board_->removePigAtIndex(pig->getX(), 0);
    whitePigs_->removeObject(pig.get());
    pig->removeFromParentAndCleanup(true);
    after(kClearToRefill, [this] { refreshPigs(); });
    MusicHandler::playEffectClear();
    if (GameTipLayer* tip = hud()) tip->updateColors();
  }
}

void GameMode1::countPigStep() {
  for (int x = 0; x < PigContainer::kColumns; ++x) {
    for (int y = 0; y < PigContainer::kRows; ++y) {
      auto* pig = dynamic_cast<Pig*>(board_->objectAtIndex(x, y));
      if (!pig || !PigContainer::isColour(pig->getTag()) || pig->getStep() <= 0) continue;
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
      stone->setTag(Fence::kTagBase);
      stone->setX(x);
      stone->setY(y);
      batch()->addChild(stone);
      board_->addPig(stone, x, y);
    }
  }
}

void GameMode1::stoneBreak(int x, int y) {
  if (!PigContainer::isOnBoard(x, y)) return;
  auto* stone = dynamic_cast<Stone*>(board_->objectAtIndex(x, y));
  if (!stone || !PigContainer::isBreakable(stone->getTag())) return;
  int hits = stone->getBreakTimes();
  // The last hit takes the stone away; its cell must not keep pointing at it.
  if (hits <= 1) board_->removePigAtIndex(x, y);
  engine::ParticleSystem* chips = engine::ParticleSystem::create(formatted("Stone%d.plist", hits));
  chips->setPosition(stone->getPosition());
  chips->setAutoRemoveOnFinish(true);
  addChild(chips, kEffectZ);
  stone->breakStone();
}

void GameMode1::chainParticle(int kind, const engine::Vec2& point) {
  engine::ParticleSystem* fibres = engine::ParticleSystem::create(formatted("chain%d.plist", kind - 1));
  fibres->setPosition(point);
  fibres->setAutoRemoveOnFinish(true);
  addChild(fibres, kEffectZ);
}

// ---------------------------------------------------------------- animations

void GameMode1::pigEscapeAnimation(engine::Node* piece) {
  escape(piece, kRunFrameSeconds, kRunLoops, kRunShrinkSeconds);
}

void GameMode1::pigEscapeAnimation1(engine::Node* piece) {
  escape(piece, kFinaleFrameSeconds, kFinaleLoops, kFinaleShrinkSeconds);
}

void GameMode1::escape(engine::Node* piece, float frameSeconds, unsigned loops, float shrinkSeconds) {
  if (!piece || piece->getTag() >= kFirstUnanimatedTag) return;
  // The burst where the pig stood, then the pig running off.
  engine::Sprite* burst = engine::Sprite::createWithSpriteFrameName("effect.png");
  burst->setPosition(piece->getPosition());
  burst->setScale(kBurstStartScale);
  addChild(burst, kEffectZ);
  burst->runAction(engine::Sequence::create(engine::ScaleTo::create(kBurstSeconds, 1.0f),
                                            engine::CallFuncN::create([this](engine::Node* n) { removeEffect(n); })));
  int tag = piece->getTag();
  engine::Sprite* runner = engine::Sprite::createWithSpriteFrameName(formatted("pig_run_%d_1.png", tag));
  runner->setPosition(piece->getPosition());
  runner->setOpacity(0);
  addChild(runner, kEffectZ);
  runner->runAction(
      engine::Sequence::create(engine::DelayTime::create(kRunDelay), engine::ScaleTo::create(shrinkSeconds, 0.0f)));
  runner->runAction(
      engine::Sequence::create(engine::DelayTime::create(kRunDelay), engine::FadeIn::create(kRunFadeSeconds)));
  engine::Animation* run =
      frameAnimation([tag](int k) { return formatted("pig_run_%d_%d.png", tag, k); }, kRunFrames, frameSeconds, loops);
  runner->runAction(
      engine::Sequence::create(engine::DelayTime::create(kRunDelay), engine::Animate::create(run),
                               engine::CallFuncN::create([this](engine::Node* n) { removeRunEffect(n); })));
  ++runEffects_;
}

void GameMode1::removeEffect(engine::Node* node) {
  node->unscheduleAllSelectors();
  node->stopAllActions();
  node->removeFromParentAndCleanup(true);
}

void GameMode1::removeRunEffect(engine::Node* node) {
  node->unscheduleAllSelectors();
  node->stopAllActions();
  node->removeFromParentAndCleanup(true);
  if (runEffects_ > 0) --runEffects_;
  runEffectEnded();
}

void GameMode1::cleanAnimt(engine::Node* node) {
  node->unscheduleAllSelectors();
  node->stopAllActions();
  node->removeFromParentAndCleanup(true);
}

void GameMode1::removeCombo(engine::Node* node) { node->removeFromParentAndCleanup(true); }

void GameMode1::pigFlyAnimt() {
  engine::Sprite* fly = engine::Sprite::createWithSpriteFrameName("pigfly1.png");
  fly->setPosition(kFlyStart);
  engine::LabelAtlas* label = numberLabel(static_cast<int>(board_->getClearQueue()->count()));
  label->setPosition(fly->getContentSize().width / 4, fly->getContentSize().height + kComboLabelGap);
  label->setScale(kFlyLabelScale);
  fly->addChild(label);
  addChild(fly, kEffectZ);
  engine::Animation* flap =
      frameAnimation([](int k) { return formatted("pigfly%d.png", k); }, kFlyFrames, kFlyFrameSeconds, pigFlyLoops());
  flap->setRestoreOriginalFrame(true);
  fly->runAction(engine::Animate::create(flap));
  fly->runAction(engine::Sequence::create(engine::MoveBy::create(kFlySeconds, kFlyPath),
                                          engine::CallFuncN::create([this](engine::Node* n) { cleanAnimt(n); })));
}

unsigned GameMode1::pigFlyLoops() const { return kLevelFlyLoops; }

void GameMode1::updateMoveCount(int n) { setCounterText(std::to_string(n)); }

void GameMode1::updateComboCount(int) {}

void GameMode1::downOver() { animating_ = false; }

void GameMode1::toOver() { playEndTip(); }

// ---------------------------------------------------------------- boosters

int GameMode1::boosterRows() const { return kBoosterRows; }

void GameMode1::addProps() {
  engine::KeyValueStore& store = engine::KeyValueStore::shared();
  // Only plain, bound or freed colour pigs give way to a booster. A return to
  // the level can come mid-move: the sliding pigs (whose slide ends the move)
  // and the pigs queued for clearing stay.
  auto fits = [this](int x, int y) {
    auto* pig = dynamic_cast<Pig*>(board_->objectAtIndex(x, y));
    return pig && PigContainer::isColour(pig->getTag()) && pig->getStep() <= 0 && !movingChain_->containsObject(pig) &&
           !board_->getClearQueue()->containsObject(pig);
  };
  for (int number = Props::kSquare; number <= Props::kCross; ++number) {
    if (!store.getBoolForKey(formatted("props%d", number))) continue;
    int x = 0, y = 0;
    if (!pickCell(0, boosterRows(), fits, x, y)) {
      engine::logProblem(formatted("booster %d is not placed: no colour pig is left to make room", number));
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
  boosterClear_ = true;
  busy_ = true;

  int bx = booster->getX(), by = booster->getY();
  int number = tag - Props::kTagBase;
  int magicColour = number == Props::kMagic ? randomBelow(Pig::kColourCount) + 1 : 0;
  engine::Array* queue = board_->getClearQueue();
  for (int x = 0; x < PigContainer::kColumns; ++x) {
    for (int y = 0; y < PigContainer::kRows; ++y) {
      engine::Node* cell = board_->objectAtIndex(x, y);
      if (!cell) continue;
      bool take = false;
      switch (number) {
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
      if (take && !queue->containsObject(cell)) queue->addObject(cell);
    }
  }

  engine::RefPtr<engine::Node> keep(piece);
  runBoosterClear(number);
  boosterClear_ = false;
  if (board_->objectAtIndex(bx, by) == piece) board_->removePigAtIndex(bx, by);
  piece->removeFromParentAndCleanup(true);
}

bool GameMode1::startBooster() {
  engine::KeyValueStore& store = engine::KeyValueStore::shared();
  bool continued = store.getIntegerForKey("go_on") == 1;
  if (continued) {
    store.setIntegerForKey("go_on", 0);
    updateContinue();
  }
  if (!timed_) return true;
  if (secondsLeft_ <= 0) return false;
  if (!clockStarted_) startClock();
  return true;
}

void GameMode1::runBoosterClear(int number) {
  propClear();
  if (target_) target_->updateProps(1, number);
  if (GameTipLayer* tip = hud()) tip->updateProps(number);
}

void GameMode1::propClear() {
  movingChain_->removeAllObjects();
  MusicHandler::playEffectMove();
  board_->checkRows();
  board_->checkColumns();
  bool whitePigCollected = whitePigInBottomRow();
  clearWhitePig();
  if (board_->getClearQueue()->count() > 0) {
    clearPigs();
    return;
  }
  comboEnded(combo_);
  combo_ = 0;
  updateComboCount(0);
  if (!whitePigCollected) busy_ = false;
  if (!timed_ && movesLeft_ == 0) playEndTip();
}

// ---------------------------------------------------------------- clock and end

void GameMode1::timeCounting(float) {
  if (secondsLeft_ >= 1) {
    --secondsLeft_;
    updateMoveCount(secondsLeft_);
    if (secondsLeft_ == 0) addBanLayer(kBanTag);
  } else if (secondsLeft_ == 0) {
    secondsLeft_ = -1;
  } else {
    unschedule(&GameMode1::timeCounting);
  }
}

void GameMode1::checkOver(float) {
  // A cascade that is still running when the time runs out finishes first.
  if (secondsLeft_ != -1 || animating_) return;
  secondsLeft_ = 0;
  unschedule(&GameMode1::checkOver);
  playEndTip();
}

void GameMode1::playEndTip() {
  if (endTipShown_) return;
  endTipShown_ = true;
  addBanLayer(kBanTag);
  engine::Size win = engine::Director::shared().getWinSize();
  engine::Sprite* board = engine::Sprite::createWithSpriteFrameName("tip_board.png");
  board->setPosition(win.width / 2, win.height / 2);
  board->setScale(kEndTipStartScale);
  addChild(board, kOverlayZ, kEndTipTag);
  engine::Sprite* sign = engine::Sprite::createWithSpriteFrameName(timed_ ? "shijiandao.png" : "yidongjieshu.png");
  sign->setPosition(board->getContentSize().width / 2, board->getContentSize().height / 2);
  board->addChild(sign);
  MusicHandler::playEffectTimeUp();
  board->runAction(engine::Sequence::create(engine::ScaleTo::create(kEndTipGrowSeconds, 1.0f),
                                            engine::DelayTime::create(kEndTipHoldSeconds),
                                            engine::CallFunc::create([this] { gameOver(); })));
}

void GameMode1::gameOver() {
  removeChildByTag(kEndTipTag);
  if (!target_ || !target_->levelCompleted()) {
    addBanLayer(kBanTag);
    addLoseLayer();
    return;
  }
  addBanLayer(kBanTag);
  for (int x = 0; x < PigContainer::kColumns; ++x) {
    for (int y = 0; y < PigContainer::kRows; ++y) {
      engine::Node* piece = board_->objectAtIndex(x, y);
      if (!piece) continue;
      pigEscapeAnimation1(piece);
      piece->removeFromParentAndCleanup(true);
      board_->removePigAtIndex(x, y);
    }
  }
  MusicHandler::playEffectClearMore();
  after(kWinFinaleSeconds, [this] { addLayer(); });
  storeResult();
}

void GameMode1::storeResult() {
  engine::KeyValueStore& store = engine::KeyValueStore::shared();
  store.setIntegerForKey("current_score", score_);
  std::string bestKey = formatted("best_score_%d", levelNumber_);
  if (store.getIntegerForKey(bestKey) < score_) {
    store.setIntegerForKey(bestKey, score_);
    store.setBoolForKey("new_best", true);
  }
  int stars = 0;
  if (score_ >= threshold("score2")) {
    stars = 3;
  } else if (score_ >= threshold("score1")) {
    stars = 2;
  } else if (score_ >= threshold("score")) {
    stars = 1;
  }
  std::string starKey = formatted("star_num%d", levelNumber_);
  if (store.getIntegerForKey(starKey) < stars) store.setIntegerForKey(starKey, stars);
}

void GameMode1::addLayer() { ScreenFlow::replaceWith(Screen::kLevelWon); }

void GameMode1::addLoseLayer() { ScreenFlow::push(Screen::kContinueOffer); }

void GameMode1::addRetryLayer() {
  if (engine::Layer* retry = ScreenFlow::makeOverlay(Overlay::kLevelFailed)) addChild(retry, kModalZ);
}

void GameMode1::overEffect() {
  addBanLayer(kDeclineBanTag);
  engine::Size win = engine::Director::shared().getWinSize();
  engine::Sprite* wave = engine::Sprite::create("lang.png");
  engine::Size waveSize = wave->getContentSize();
  wave->setPosition(win.width / 2, -waveSize.height / 2);
  engine::Sprite* pig1 = engine::Sprite::create("zhu1.png");
  pig1->setPosition(Vec2(waveSize.width / 2, waveSize.height) + kWavePig1Offset);
  pig1->runAction(engine::RotateBy::create(kWavePigTurnSeconds, kWavePigTurn));
  wave->addChild(pig1);
  engine::Sprite* pig2 = engine::Sprite::create("zhu2.png");
  pig2->setPosition(Vec2(waveSize.width / 2, waveSize.height) + kWavePig2Offset);
  pig2->runAction(engine::RotateBy::create(kWavePigTurnSeconds, -kWavePigTurn));
  wave->addChild(pig2);
  addChild(wave, kOverlayZ);
  wave->runAction(engine::Sequence::create(engine::MoveBy::create(kWaveHalfSeconds, {0, waveSize.height}),
                                           engine::MoveBy::create(kWaveHalfSeconds, {0, -waveSize.height})));
  for (int x = 0; x < PigContainer::kColumns; ++x) {
    for (int y = 0; y < PigContainer::kRows; ++y) {
      engine::Node* piece = board_->objectAtIndex(x, y);
      if (!piece) continue;
      float turn = static_cast<float>(randomBelow(kWashTurnRange));
      piece->runAction(engine::Spawn::create(engine::MoveBy::create(kWashSeconds, {0, -kWashDrop}),
                                             engine::RotateTo::create(kWashTurnSeconds, turn)));
    }
  }
  MusicHandler::playEffectWash();
  after(kWaveToRetry, [this] { addRetryLayer(); });
}

void GameMode1::updateContinue() {
  if (level_.at("mode").at("time").asInt() <= 0) {
    movesLeft_ += kContinueMoves;
    updateMoveCount(movesLeft_);
    if (GameTipLayer* tip = hud()) tip->updateMove(movesLeft_);
    return;
  }
  secondsLeft_ = kContinueSeconds;
  if (GameTipLayer* tip = hud()) tip->timeContinue();
  schedule(&GameMode1::timeCounting, 1.0f);
  schedule(&GameMode1::checkOver, 0.0f);
}

void GameMode1::cloudsFly(float) {
  for (int i = 0; i < kCloudCount; ++i) {
    engine::Node* cloud = getChildByTag(kFirstCloudTag + i);
    if (!cloud) continue;
    if (cloud->getPositionX() > kCloudLeftEdge) {
      cloud->setPositionX(cloud->getPositionX() - cloudSpeeds_[i]);
    } else {
      cloud->setPositionX(kCloudRestart);
    }
  }
}

// ---------------------------------------------------------------- helpers

engine::Vec2 GameMode1::cellCentre(int x, int y) const {
  return {boardLeft_ + PigContainer::kCellPitch * static_cast<float>(x),
          PigContainer::kBottomRowY + PigContainer::kCellPitch * static_cast<float>(y)};
}

void GameMode1::after(float seconds, std::function<void()> call) {
  runAction(engine::Sequence::create(engine::DelayTime::create(seconds), engine::CallFunc::create(std::move(call))));
}

void GameMode1::addBanLayer(int tag) {
  if (BanLayer* ban = BanLayer::create()) addChild(ban, kModalZ, tag);
}

void GameMode1::setCounterText(const std::string& text) {
  engine::Sprite* alpha = alphaPiece();
  if (!alpha) return;
  if (auto* counter = dynamic_cast<engine::LabelAtlas*>(alpha->getChildByTag(kCounterTag))) counter->setString(text);
}

engine::Node* GameMode1::batch() const { return getChildByTag(kBatchTag); }

engine::Sprite* GameMode1::alphaPiece() const { return dynamic_cast<engine::Sprite*>(getChildByTag(kAlphaTag)); }

GameTipLayer* GameMode1::hud() const { return dynamic_cast<GameTipLayer*>(getChildByTag(kHudTag)); }

int GameMode1::randomBelow(int range) {
  return static_cast<int>(engine::Random::shared().below(static_cast<uint32_t>(range)));
}

bool GameMode1::pickCell(int firstRow, int rowCount, const std::function<bool(int, int)>& fits, int& x, int& y) const {
  auto drawRow = [&] { return firstRow + (rowCount > 1 ? randomBelow(rowCount) : 0); };
  for (int draw = 0; draw < kPlacementDraws; ++draw) {
    int cx = randomBelow(PigContainer::kColumns);
    int cy = drawRow();
    if (fits(cx, cy)) {
      x = cx;
      y = cy;
      return true;
    }
  }
  std::vector<std::pair<int, int>> left;
  for (int cx = 0; cx < PigContainer::kColumns; ++cx) {
    for (int cy = firstRow; cy < firstRow + rowCount; ++cy) {
      if (PigContainer::isOnBoard(cx, cy) && fits(cx, cy)) left.emplace_back(cx, cy);
    }
  }
  if (left.empty()) return false;
  std::tie(x, y) = left[static_cast<size_t>(randomBelow(static_cast<int>(left.size())))];
  return true;
}
