/*
 * Plays a scripted board demonstration in a loop. load empties the area and adds the batch node,
 * then repeatRound lays out fresh pieces, turns the timeline into one action sequence per tag,
 * starts a clock for the beats and books the next round on the host. Timeline steps and beats find
 * their targets by tag through piece, so the board must be laid out before either is set up. The
 * script is held by pointer and its beats are captured by reference, so it must outlive the
 * rounds.
 */
#include "DemoPlayer.h"

#include "GameText.h"
#include "engine/action/Actions.h"
#include "engine/base/Log.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"

#include <charconv>
#include <map>
#include <sstream>
#include <string>

namespace {

constexpr const char* kBatchPicture = "AnimtNode1.png";
constexpr const char* kFingerPicture = "finger.png";
// Puts the point a fifth of the way across the finger picture, on its top edge, on the cell's
// centre.
constexpr engine::Vec2 kFingerAnchor{0.2f, 1.0f};
constexpr uint8_t kGapOpacity = 50;
constexpr int kWhite = 6;

// The run-off effect: a burst grows where the pig stood while the running pig
// waits, then the running pig appears, shrinks away and runs its frames twice.
constexpr float kBurstSeconds = 0.4f;
// Equal to kBurstSeconds, so the running pig appears as the burst reaches full size.
constexpr float kRunDelay = 0.4f;
constexpr float kRunFadeSeconds = 1.0f / 60;
constexpr float kRunShrinkSeconds = 0.6f;
constexpr int kRunFrames = 4;
constexpr float kRunFrameSeconds = 0.1f;
constexpr unsigned kRunLoops = 2;

/// The frame a board cell's kind shows: "R" … "P", "W", "s1", "s2", "_".
std::string frameOf(std::string_view kind) {
  static const std::map<std::string_view, std::string> kFrames{
      {"R", "pig_animt1_1.png"}, {"Y", "pig_animt2_1.png"}, {"B", "pig_animt3_1.png"},
      {"G", "pig_animt4_1.png"}, {"P", "pig_animt5_1.png"}, {"W", "pig6.png"},
      {"s1", "stone1.png"},      {"s2", "stone2.png"},      {"_", "pig_animt1_1.png"}};
  auto it = kFrames.find(kind);
  return it == kFrames.end() ? std::string() : it->second;
}

/// The instant or interval action of a timeline step.
engine::FiniteTimeAction* actionOf(const DemoStep& step) {
  // Timelines may hold moves, jumps and hides; the other actions have no timeline form and belong
  // in beats, where applyStep handles them.
  switch (step.action) {
    case DemoAction::kMove:
      return engine::MoveBy::create(step.seconds, step.by);
    case DemoAction::kJump:
      return engine::Place::create(DemoScript::centreOf(step.cell));
    case DemoAction::kHide:
      return engine::CallFuncN::create([](engine::Node* node) { node->setOpacity(0); });
    default:
      return nullptr;
  }
}

float durationOf(const DemoStep& step) { return step.action == DemoAction::kMove ? step.seconds : 0.0f; }

}  // namespace

// Stop the host's earlier actions before loading again: this empties the area but leaves the host
// alone, so an old loop would go on calling repeatRound beside the new one.
void DemoPlayer::load(const DemoScript& script, engine::Node* host, engine::Node* area) {
  script_ = &script;
  host_ = host;
  area_ = area;
  area_->removeAllChildrenWithCleanup(true);
  area_->addChild(engine::SpriteBatchNode::create(kBatchPicture), 0, kBatchTag);
  repeatRound();
}

void DemoPlayer::repeatRound() {
  // Without a script or batch the round returns before booking a successor, so emptying the area
  // also ends the loop here.
  if (!script_ || !batch()) return;
  layOutBoard();
  runTimeline();
  startClock();
  host_->runAction(engine::Sequence::create(engine::DelayTime::create(script_->roundSeconds),
                                            engine::CallFunc::create([this] { repeatRound(); })));
}

void DemoPlayer::startClock() {
  // The calls of a round act on where the pieces stand at that moment. The
  // engine steps actions node by node in the order the nodes first got one, so
  // the calls run on a node of their own that joins after the pieces: in the
  // frame of a call, the pieces have made that frame's step already.
  engine::Node* clock = engine::Node::create();
  // As a child of the batch, the clock goes with the old pieces at the next layout, along with
  // calls still waiting on it.
  batch()->addChild(clock);
  for (const DemoBeat& beat : script_->beats) {
    clock->runAction(engine::Sequence::create(engine::DelayTime::create(beat.at),
                                              engine::CallFunc::create([this, &beat] { runBeat(beat); })));
  }
}

void DemoPlayer::layOutBoard() {
  // Every round starts from the starting board: the pieces of the last round,
  // the pigs it dropped in and its finger make way for fresh ones.
  batch()->removeAllChildrenWithCleanup(true);
  // The finger is a child of the area, not of the batch, so clearing the batch leaves it behind.
  if (engine::Node* finger = area_->getChildByTag(script_->fingerTag)) finger->removeFromParentAndCleanup(true);
  for (int line = 0; line < 4; ++line) {
    std::istringstream cells{std::string(script_->rows[static_cast<size_t>(line)])};
    int col = 0;
    for (std::string cell; cells >> cell; ++col) {
      size_t at = cell.find('@');
      std::string kind = cell.substr(0, at);
      engine::Sprite* piece = engine::Sprite::createWithSpriteFrameName(frameOf(kind));
      piece->setPosition(DemoScript::centreOf({col, 3 - line}));
      if (kind == "_") piece->setOpacity(kGapOpacity);
      int tag = engine::Node::kInvalidTag;
      if (at != std::string::npos) {
        // The tag must fill the rest of the cell: "@12x" parses as 12 but stops early and is
        // reported. A failed parse leaves the invalid tag in place.
        auto [end, error] = std::from_chars(cell.data() + at + 1, cell.data() + cell.size(), tag);
        engine::assertReport(error == std::errc() && end == cell.data() + cell.size(),
                             "a demonstration board cell has a bad tag: " + cell);
      }
      batch()->addChild(piece, 0, tag);
    }
  }
  for (const DemoOverlay& overlay : script_->overlays) {
    engine::Sprite* picture = engine::Sprite::createWithSpriteFrameName(overlay.frame);
    picture->setPosition(DemoScript::centreOf(overlay.over));
    batch()->addChild(picture, 0, overlay.tag);
  }
  engine::Sprite* finger = engine::Sprite::create(kFingerPicture);
  finger->setAnchorPoint(kFingerAnchor);
  finger->setPosition(DemoScript::centreOf(script_->finger));
  area_->addChild(finger, 1, script_->fingerTag);
}

void DemoPlayer::runTimeline() {
  // Each piece runs its own steps one after another, in one sequence.
  std::map<int, std::vector<const DemoStep*>> stepsOf;
  // Grouping keeps the script's order within a tag, so a piece's own steps must be listed by time,
  // while steps of different pieces may be mixed freely.
  for (const DemoStep& step : script_->timeline) stepsOf[step.tag].push_back(&step);
  for (auto& [tag, steps] : stepsOf) {
    engine::Node* target = piece(tag);
    if (!target) continue;
    std::vector<engine::FiniteTimeAction*> sequence;
    float t = 0;
    for (const DemoStep* step : steps) {
      // Here t is when the piece's previous step ends. The finger of page 1 waits 1.0 s, moves
      // until 1.5, then jumps and moves again without a delay, and hides at 2.0.
      if (step->at > t) sequence.push_back(engine::DelayTime::create(step->at - t));
      engine::assertReport(step->at >= t, "a demonstration moves a piece that is still moving");
      sequence.push_back(actionOf(*step));
      t = step->at + durationOf(*step);
    }
    target->runAction(engine::Sequence::create(sequence));
  }
}

void DemoPlayer::runBeat(const DemoBeat& beat) {
  for (const DemoStep& step : beat.steps) applyStep(step);
}

void DemoPlayer::applyStep(const DemoStep& step) {
  // A drop comes before the lookup because its tag names a pig that does not exist yet.
  if (step.action == DemoAction::kDrop) {
    addNewPig(step.colour, step.cell, step.tag, step.seconds);
    return;
  }
  engine::Node* target = piece(step.tag);
  if (!target) return;
  switch (step.action) {
    case DemoAction::kMove:
      target->runAction(engine::MoveBy::create(step.seconds, step.by));
      break;
    case DemoAction::kJump:
      target->setPosition(DemoScript::centreOf(step.cell));
      break;
    case DemoAction::kHide:
      // Only the opacity changes, so a later step of the same beat can still read the position, as
      // page 3 does when it hides stone 800 and then plays a particle there.
      target->setOpacity(0);
      break;
    case DemoAction::kRunOff:
      pigEscapeAnimation(target, step.colour);
      break;
    case DemoAction::kWhiteRunOff:
      whitePigAnimt(target);
      break;
    case DemoAction::kShowFrame:
      if (auto* sprite = dynamic_cast<engine::Sprite*>(target)) sprite->setDisplayFrameWithName(step.name);
      break;
    case DemoAction::kParticle: {
      engine::ParticleSystem* effect = engine::ParticleSystem::create(step.name);
      effect->setPosition(target->getPosition());
      // Every effect goes when finished, or a page left open would gather them without end.
      effect->setAutoRemoveOnFinish(true);
      area_->addChild(effect, 1);
      break;
    }
    case DemoAction::kDrop:
      break;
  }
}

// Both effect sprites go into the area, so a new layout does not cut them short. On page 1 the
// run-off starts at 2.0 s and lasts 0.4 + 0.8 = 1.2 s, ending 0.2 s into the next round.
void DemoPlayer::pigEscapeAnimation(engine::Node* pig, int colour) {
  engine::Vec2 at = pig->getPosition();
  engine::Sprite* burst = engine::Sprite::createWithSpriteFrameName("effect.png");
  burst->setPosition(at);
  burst->setScale(0);
  area_->addChild(burst, 1);
  burst->runAction(engine::Sequence::create(engine::ScaleTo::create(kBurstSeconds, 1.0f),
                                            engine::CallFuncN::create(&DemoPlayer::removeEffect)));

  engine::Sprite* runner = engine::Sprite::createWithSpriteFrameName(formatted("pig_run_%d_1.png", colour));
  runner->setPosition(at);
  runner->setOpacity(0);
  area_->addChild(runner, 1);

  pig->runAction(engine::CallFuncN::create(&DemoPlayer::removePig));

  engine::Animation* run = engine::Animation::create();
  for (int k = 1; k <= kRunFrames; ++k) run->addSpriteFrameWithName(formatted("pig_run_%d_%d.png", colour, k));
  run->setDelayPerUnit(kRunFrameSeconds);
  run->setLoops(kRunLoops);
  // The spawn lasts as long as its longest part, the animation: 4 frames * 0.1 s * 2 loops = 0.8
  // s. The shrink is done after 0.6 s.
  runner->runAction(engine::Sequence::create(
      engine::DelayTime::create(kRunDelay),
      engine::Spawn::create(engine::FadeIn::create(kRunFadeSeconds), engine::ScaleTo::create(kRunShrinkSeconds, 0.0f),
                            engine::Animate::create(run)),
      engine::CallFuncN::create(&DemoPlayer::removeRunEffect)));
}

void DemoPlayer::removeEffect(engine::Node* node) {
  node->unscheduleAllSelectors();
  node->stopAllActions();
  // Removal comes last, since the node may be gone once its parent lets go of it.
  node->removeFromParentAndCleanup(true);
}

void DemoPlayer::removeRunEffect(engine::Node* node) { removeEffect(node); }

// The pig is hidden but stays in the batch, so its tag can still be found until the next layout
// clears it.
void DemoPlayer::removePig(engine::Node* node) {
  if (node->getTag() != kKeptTag) node->setOpacity(0);
}

void DemoPlayer::addNewPig(int colour, DemoCell cell, int tag, float seconds) {
  engine::Sprite* pig = engine::Sprite::createWithSpriteFrameName(formatted("pig_animt%d_1.png", colour));
  engine::Vec2 at = DemoScript::centreOf(cell);
  // For cell (1, 0) the centre is (103, 30), so the pig starts at y = 30 + 138 = 168 and falls 138
  // points back to 30.
  pig->setPosition(at.x, at.y + DemoScript::kDropDistance);
  batch()->addChild(pig, 0, tag);
  pig->runAction(engine::MoveBy::create(seconds, {0, -DemoScript::kDropDistance}));
}

void DemoPlayer::whitePigAnimt(engine::Node* pig) {
  pig->setOpacity(0);
  pigEscapeAnimation(pig, kWhite);
}

// Looked up afresh on each call, so an emptied area gives null instead of a stale pointer.
engine::Node* DemoPlayer::batch() const { return area_ ? area_->getChildByTag(kBatchTag) : nullptr; }

// Searches the batch first and then the area, which is how steps reach the finger. A tag used in
// both would find the batch's piece, and 701 is taken by the batch itself.
engine::Node* DemoPlayer::piece(int tag) const {
  if (engine::Node* found = batch() ? batch()->getChildByTag(tag) : nullptr) return found;
  if (engine::Node* found = area_->getChildByTag(tag)) return found;
  engine::logProblem("demonstration: no piece tagged " + std::to_string(tag));
  return nullptr;
}
