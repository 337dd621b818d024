/*
 * Plays one level of the real game under program control: it sets the stored flags and the random
 * seed, runs the level's scene in the shared director and sends it touches as a player would.
 * After start() succeeds, the caller advances the game with step(), waits for ready(), then acts
 * through perform(), until judged() ends the level. A held reference to the scene keeps its layer
 * readable after the director has moved to another scene. The director, the store and the random
 * generator are shared by the whole process, so only one level can run at a time.
 */
#include "tools/levels/LabGame.h"

#include "GameLoseLayer.h"
#include "GameMode1.h"
#include "GameWinLayer.h"
#include "LevelTarget.h"
#include "Pig.h"
#include "PigContainer.h"
#include "Props.h"
#include "RetryLayer.h"
#include "engine/base/Random.h"
#include "engine/data/KeyValueStore.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/Touch.h"
#include "engine/scene/Scene.h"

#include <cmath>

namespace levellab {
namespace {

// A drag this long (points) is a clear swipe to the game's recogniser.
constexpr float kSwipeDrag = 20.0f;
// A piece closer than this (points) to its cell's centre rests there.
constexpr float kRestTolerance = 0.5f;

void touch(engine::TouchPhase phase, const engine::Vec2& at) {
  engine::Director::shared().touchDispatcher().dispatch(phase, 0, at);
}

std::string starKey(int level) { return "star_num" + std::to_string(level); }

}  // namespace

LabGame::LabGame() = default;

LabGame::~LabGame() { finish(); }

// Returns false when the scene has no GameMode1 as its main layer; by then the previous level is
// finished and the store and seed are already changed.
bool LabGame::start(int level, uint32_t seed) {
  finish();
  engine::KeyValueStore& store = engine::KeyValueStore::shared();
  // GameMode1::scene() takes no arguments, so the level number has to be in the store before it is
  // called.
  store.setIntegerForKey("current_level", level);
  // Plain play: no bought boosters, no continue pending, no stars from before.
  for (const char* flag : {"props1", "props2", "props3"}) store.setBoolForKey(flag, false);
  store.setIntegerForKey("go_on", 0);
  store.setIntegerForKey("no_go_on", 0);
  // stars() reads this same key, so an earlier run's result would otherwise pass for this one's.
  store.setIntegerForKey(starKey(level), 0);
  // Seeded before the scene is built, so that random draws made while building it follow the seed
  // too.
  engine::Random::shared().seed(seed);

  engine::Scene* scene = GameMode1::scene();
  auto* layer = scene ? dynamic_cast<GameMode1*>(scene->mainLayer()) : nullptr;
  if (!layer) return false;
  // Held so that the layer can still be read once the level has been judged.
  scene_ = engine::RefPtr<engine::Scene>(scene);
  layer_ = layer;
  level_ = level;
  frames_ = 0;
  engine::Director::shared().runWithScene(scene);
  // This frame counts: frames_ is 1 when start() returns, and the limit below is read after it.
  step();
  limitAtStart_ = layer_->isTimed() ? layer_->getSecondsLeft() : layer_->getMovesLeft();
  return true;
}

// Each step passes the same kFrameSeconds whatever the real time taken, so game time depends on
// the number of steps alone.
void LabGame::step() {
  engine::Director::shared().mainLoop(kFrameSeconds);
  ++frames_;
}

// scene_ and layer_ are set and cleared together, so the scene check also covers the use of layer_
// below.
bool LabGame::judged() const {
  if (!scene_) return false;
  if (engine::Director::shared().getRunningScene() != scene_.get()) return true;
  // A level that no continue could help shows the failed screen over itself.
  for (engine::Node* child : layer_->getChildren()) {
    if (dynamic_cast<RetryLayer*>(child)) return true;
  }
  return false;
}

// A level that ends under a RetryLayer is judged but not won, since its own scene is still the
// running one.
bool LabGame::won() const {
  engine::Scene* now = engine::Director::shared().getRunningScene();
  return judged() && now && dynamic_cast<GameWinLayer*>(now->mainLayer()) != nullptr;
}

bool LabGame::ready() const {
  if (!layer_ || judged() || layer_->isBusy()) return false;
  // With no moves or seconds left the level may not be judged yet, but no further action is
  // accepted.
  if ((layer_->isTimed() ? layer_->getSecondsLeft() : layer_->getMovesLeft()) <= 0) return false;
  // The lock can open while the last refill still falls; a player touches the pig where it is.
  const PigContainer& board = *layer_->getBoard();
  for (int x = 0; x < kColumns; ++x) {
    for (int y = 0; y < kRows; ++y) {
      engine::Node* piece = board.objectAtIndex(x, y);
      // Holes don't hold the board back; only a piece away from its centre does. Each axis is
      // measured alone: 0.4 points off still rests, 0.6 does not.
      if (!piece) continue;
      engine::Vec2 at = piece->getPosition(), home = layer_->cellCentre(x, y);
      if (std::abs(at.x - home.x) > kRestTolerance || std::abs(at.y - home.y) > kRestTolerance) return false;
    }
  }
  return true;
}

Snapshot LabGame::snapshot() const { return layer_ ? Snapshot::of(*layer_->getBoard()) : Snapshot{}; }

// Empty cells keep the defaults of Cell. Every piece gives its tag, but only a Pig gives a level
// and a step.
Snapshot Snapshot::of(const PigContainer& board) {
  Snapshot shot;
  for (int x = 0; x < kColumns; ++x) {
    for (int y = 0; y < kRows; ++y) {
      engine::Node* piece = board.objectAtIndex(x, y);
      if (!piece) continue;
      Cell& cell = shot.cells[static_cast<size_t>(x)][static_cast<size_t>(y)];
      cell.tag = piece->getTag();
      if (auto* pig = dynamic_cast<Pig*>(piece)) {
        cell.level = pig->getLevel();
        cell.step = pig->getStep();
      }
    }
  }
  return shot;
}

Needs LabGame::needs() const {
  Needs needs;
  const LevelTarget* target = layer_ ? layer_->getTarget() : nullptr;
  if (!target) return needs;
  // Slot 0 is always false; red to pink take slots 1 to 5, so with only yellow left slot 2 alone
  // is true.
  needs.colour = {
      false, !target->redDone, !target->yellowDone, !target->blueDone, !target->greenDone, !target->pinkDone};
  if (!target->amountDone) {
    needs.amountColour = target->amountColor;
    needs.amountNumber = target->amountNumber;
  }
  needs.booster = !target->props1Done || !target->props2Done || !target->props3Done;
  needs.white = !target->whiteDone;
  needs.combo = !target->comboDone;
  return needs;
}

// The layer takes the direction first, the reverse of the order here.
bool LabGame::movable(int x, int y, int direction) const { return layer_ && layer_->isMovable(direction, x, y); }

// Returns whether the game reacted to the touches, not whether the action achieved anything.
bool LabGame::perform(const Action& action) {
  if (!layer_ || !ready()) return false;
  const PigContainer& board = *layer_->getBoard();
  engine::Node* piece = board.objectAtIndex(action.x, action.y);
  // The cast also yields null for an empty cell, so holes are refused along with other pieces.
  if (!dynamic_cast<Pig*>(piece)) return false;
  engine::Vec2 from = layer_->cellCentre(action.x, action.y);
  if (action.kind == Action::Kind::Tap) {
    touch(engine::TouchPhase::Began, from);
    touch(engine::TouchPhase::Ended, from);
    // Read straight after the touches, with no frame between. `piece` is only compared by address
    // here, as the tap may have removed it.
    return board.objectAtIndex(action.x, action.y) != piece || layer_->isBusy();
  }
  // The y axis points up: from (100, 200), kUp ends at (100, 220) and kLeft at (80, 200).
  float dx = action.direction == kRight ? 1.0f : action.direction == kLeft ? -1.0f : 0.0f;
  float dy = action.direction == kUp ? 1.0f : action.direction == kDown ? -1.0f : 0.0f;
  engine::Vec2 to{from.x + kSwipeDrag * dx, from.y + kSwipeDrag * dy};
  touch(engine::TouchPhase::Began, from);
  touch(engine::TouchPhase::Moved, to);
  touch(engine::TouchPhase::Ended, to);
  return layer_->isBusy();
}

bool LabGame::timed() const { return layer_ && layer_->isTimed(); }

int LabGame::score() const { return layer_ ? layer_->getScore() : 0; }

// level_ outlives finish(), so the stars can still be read after the level is torn down.
int LabGame::stars() const { return engine::KeyValueStore::shared().getIntegerForKey(starKey(level_)); }

// Leaves out the score target, which unmet() does list.
bool LabGame::othersMet() const {
  const LevelTarget* t = layer_ ? layer_->getTarget() : nullptr;
  return t && t->redDone && t->yellowDone && t->blueDone && t->greenDone && t->pinkDone && t->whiteDone &&
         t->comboDone && t->amountDone && t->props1Done && t->props2Done && t->props3Done;
}

// Gives names parted by spaces, such as "yellow score", an empty string when every target is met,
// and "all" when there is no target to ask.
std::string LabGame::unmet() const {
  const LevelTarget* t = layer_ ? layer_->getTarget() : nullptr;
  if (!t) return "all";
  struct Flag {
    bool done;
    const char* name;
  };
  const Flag flags[] = {{t->redDone, "red"},       {t->yellowDone, "yellow"}, {t->blueDone, "blue"},
                        {t->greenDone, "green"},   {t->pinkDone, "pink"},     {t->whiteDone, "white"},
                        {t->comboDone, "combo"},   {t->amountDone, "amount"}, {t->scoreDone, "score"},
                        {t->props1Done, "props1"}, {t->props2Done, "props2"}, {t->props3Done, "props3"}};
  std::string text;
  for (const Flag& flag : flags) {
    if (flag.done) continue;
    if (!text.empty()) text += ' ';
    text += flag.name;
  }
  return text;
}

// Does nothing without a scene, so start() and the destructor can both call it at any time.
void LabGame::finish() {
  if (!scene_) return;
  // The layer goes with the scene, and its level target with it, before the next level starts.
  layer_ = nullptr;
  // scene_ still holds the scene while the director resets, and lets go of it last.
  engine::Director::shared().reset();
  scene_.reset();
}

}  // namespace levellab
