/*
 * Carries one level from its file to its stored result. load() builds the object only when the
 * file can be played; takeTarget() then claims the shared LevelTarget, and without it the board's
 * reports are ignored. During a clearing step pigs are counted one by one, and clearScored()
 * passes the finished count on with the combo and the points. After the level, storeResult()
 * writes score and stars, and the layer methods open the next screen.
 */
#include "LevelProgress.h"

#include "LevelFile.h"
#include "ScreenFlow.h"
#include "StoreKeys.h"
#include "engine/base/Log.h"
#include "engine/data/KeyValueStore.h"
#include "engine/scene/Layer.h"

namespace {

// The colour code of the white pig in the targets.
constexpr int kWhite = 6;

// Drawn over the level layer's pieces, effects and HUD.
constexpr int kModalZ = 10;

// The level that holds the level target; a newer level takes it over.
LevelProgress* targetOwner = nullptr;

}  // namespace

StarThresholds StarThresholds::of(const engine::Value& target) {
  return {target.at("score").asInt(), target.at("score1").asInt(), target.at("score2").asInt()};
}

// Tested from the top down, so the highest threshold reached wins: with 100, 200 and 300, a score
// of 250 earns 2 and exactly 300 earns 3.
int StarThresholds::starsFor(int score) const {
  if (score >= three) return 3;
  if (score >= two) return 2;
  if (score >= one) return 1;
  return 0;
}

std::unique_ptr<LevelProgress> LevelProgress::load() {
  // std::make_unique cannot reach the private constructor, hence the plain new.
  std::unique_ptr<LevelProgress> level(new LevelProgress());
  level->levelNumber_ = LevelFile::currentLevel();
  level->fileName_ = LevelFile::nameFor(level->levelNumber_);
  level->file_ = LevelFile::load(level->levelNumber_);
  std::string problem = LevelFile::unplayableBecause(level->file_);
  if (!problem.empty()) {
    engine::logProblem(level->fileName_ + ": the level cannot be played: " + problem);
    return nullptr;
  }
  return level;
}

LevelProgress::~LevelProgress() { releaseTarget(); }

MoveLimit LevelProgress::limit() const {
  const engine::Value& mode = file_.at("mode");
  int time = mode.at("time").asInt();
  return time > 0 ? MoveLimit::seconds(time) : MoveLimit::moves(mode.at("move").asInt());
}

int LevelProgress::whiteTarget() const { return targets().at("white").asInt(); }

void LevelProgress::takeTarget() {
  // The older level must let go first: sharedInstance() would otherwise return its half-played
  // target, and two unique_ptrs would own one object.
  if (targetOwner && targetOwner != this) targetOwner->releaseTarget();
  // The fresh target reads the file of the current level, so that number must still be the one
  // load() saw.
  target_.reset(LevelTarget::sharedInstance());
  targetOwner = this;
}

void LevelProgress::releaseTarget() {
  // Deleting the target clears the shared instance, so the next level loads a fresh one.
  target_.reset();
  if (targetOwner == this) targetOwner = nullptr;
}

void LevelProgress::pigCleared(int colour) {
  if (!target_) return;
  target_->updateColors(colour);
  if (colour == target_->getAmountColor()) ++clearAmount_;
}

void LevelProgress::clearScored(int combo, int gain) {
  if (!target_) return;
  target_->updateAmount(clearAmount_);
  target_->updateCombo(combo);
  target_->updateScore(gain);
}

void LevelProgress::whitePigCollected() {
  if (target_) target_->updateColors(kWhite);
}

void LevelProgress::boosterUsed(int number) {
  if (target_) target_->updateProps(1, number);
}

void LevelProgress::storeResult(int score) const {
  engine::KeyValueStore& store = engine::KeyValueStore::shared();
  store.setIntegerForKey(keys::kCurrentScore, score);
  std::string bestKey = keys::bestScore(levelNumber_);
  // Strictly less: repeating the best score leaves both the record and the new-best flag alone.
  if (store.getIntegerForKey(bestKey) < score) {
    store.setIntegerForKey(bestKey, score);
    store.setBoolForKey(keys::kNewBest, true);
  }
  int stars = StarThresholds::of(targets()).starsFor(score);
  std::string starKey = keys::starNum(levelNumber_);
  if (store.getIntegerForKey(starKey) < stars) store.setIntegerForKey(starKey, stars);
}

void LevelProgress::addLayer() const { ScreenFlow::replaceWith(Screen::kLevelWon); }

void LevelProgress::addLoseLayer() const { ScreenFlow::push(Screen::kContinueOffer); }

void LevelProgress::addRetryLayer(engine::Node& layer) const {
  if (engine::Layer* retry = ScreenFlow::makeOverlay(Overlay::kLevelFailed)) layer.addChild(retry, kModalZ);
}
