/*
 * Turns game events into short-lived sprites and particles on the game layer. A typical effect
 * places a sprite, starts several actions side by side and ends one of them with a callback that
 * removes the node. Run-aways are also counted from start to removal, and the owner is told at
 * each end, so it can wait for the count to reach zero. The callbacks hold a pointer to this
 * object, so it must live at least as long as the effects it has started.
 */
#include "BoardEffects.h"

#include "GameText.h"
#include "PigContainer.h"
#include "engine/action/Actions.h"
#include "engine/action/Animation.h"
#include "engine/base/Random.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"

#include <string>
#include <utility>

namespace {

using engine::Vec2;

// Drawing order inside the game layer: over the board, under the HUD.
constexpr int kEffectZ = 2;
// Higher than the other effects, so the wave is drawn over them.
constexpr int kOverlayZ = 8;

// The run-away of a cleared pig.
constexpr float kBurstStartScale = 0.1f;
constexpr float kBurstSeconds = 0.4f;
// Equal to the burst's length, so the pig starts running just as the burst reaches full size.
constexpr float kRunDelay = 0.4f;
constexpr float kRunShrinkSeconds = 0.6f;
constexpr float kRunFadeSeconds = 1.0f / 60.0f;
constexpr float kRunFrameSeconds = 1.0f / 15.0f;
// Three loops of four frames at 1/15 s last 0.8 s, so the pig has shrunk to nothing 0.2 s before
// its node is removed. In the finale, six loops at 0.05 s take 1.2 s, exactly the shrink time.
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
// Shorter than the rise, so the sign vanishes on its way up, after about 123 of the 150 points.
constexpr float kComboLifeSeconds = 0.9f;
constexpr Vec2 kFlyStart{360.0f, 240.0f};
constexpr float kFlyLabelScale = 0.7f;
constexpr int kFlyFrames = 4;
constexpr float kFlyFrameSeconds = 0.1f;
constexpr Vec2 kFlyPath{-320.0f, 0.0f};
constexpr float kFlySeconds = 1.5f;

// The wave after a declined continue.
constexpr float kWavePigTurn = 1200.0f;
// This is 120 degrees a second. The wave's rise and fall take 5 s together, so the pigs are still
// turning throughout.
constexpr float kWavePigTurnSeconds = 10.0f;
constexpr Vec2 kWavePig1Offset{-70.0f, -120.0f};
constexpr Vec2 kWavePig2Offset{90.0f, -150.0f};
constexpr float kWaveHalfSeconds = 2.5f;
constexpr float kWashDrop = 500.0f;
constexpr float kWashSeconds = 5.0f;
constexpr float kWashTurnSeconds = 4.0f;
constexpr uint32_t kWashTurnRange = 500;

// The frames `name`(1) .. `name`(frames), `seconds` each, played `loops` times.
engine::Animation* frameAnimation(const std::function<std::string(int)>& name, int frames, float seconds,
                                  unsigned loops) {
  // Frame numbers start at 1, matching the picture names.
  engine::Animation* animation = engine::Animation::create();
  for (int k = 1; k <= frames; ++k) animation->addSpriteFrameWithName(name(k));
  animation->setDelayPerUnit(seconds);
  animation->setLoops(loops);
  return animation;
}

void addParticles(engine::Node& layer, const std::string& file, const Vec2& point) {
  engine::ParticleSystem* particles = engine::ParticleSystem::create(file);
  particles->setPosition(point);
  // The system removes itself when its particles are done, so no removal callback is needed.
  particles->setAutoRemoveOnFinish(true);
  layer.addChild(particles, kEffectZ);
}

}  // namespace

BoardEffects::BoardEffects(engine::Node& layer, std::function<void()> runAwayEnded)
    : layer_(layer), runAwayEnded_(std::move(runAwayEnded)) {}

void BoardEffects::pigEscapeAnimation(engine::Node* piece) {
  escape(piece, kRunFrameSeconds, kRunLoops, kRunShrinkSeconds);
}

void BoardEffects::pigEscapeAnimation1(engine::Node* piece) {
  escape(piece, kFinaleFrameSeconds, kFinaleLoops, kFinaleShrinkSeconds);
}

// Only the piece's position and tag are read, so the effect does not depend on it afterwards. A
// null piece or a tag of 7 and above shows nothing, is not counted and brings no end callback.
void BoardEffects::escape(engine::Node* piece, float frameSeconds, unsigned loops, float shrinkSeconds) {
  if (!piece || piece->getTag() >= kFirstUnanimatedTag) return;
  // The burst where the pig stood, then the pig running off.
  engine::Sprite* burst = engine::Sprite::createWithSpriteFrameName("effect.png");
  burst->setPosition(piece->getPosition());
  burst->setScale(kBurstStartScale);
  layer_.addChild(burst, kEffectZ);
  burst->runAction(engine::Sequence::create(engine::ScaleTo::create(kBurstSeconds, 1.0f),
                                            engine::CallFuncN::create([this](engine::Node* n) { removeEffect(n); })));
  int tag = piece->getTag();
  engine::Sprite* runner = engine::Sprite::createWithSpriteFrameName(formatted("pig_run_%d_1.png", tag));
  runner->setPosition(piece->getPosition());
  // Invisible while the burst plays; the fade-in after the delay brings it out.
  runner->setOpacity(0);
  layer_.addChild(runner, kEffectZ);
  // Shrinking, fading in and running are separate actions, all with the same delay so that they
  // start together.
  runner->runAction(
      engine::Sequence::create(engine::DelayTime::create(kRunDelay), engine::ScaleTo::create(shrinkSeconds, 0.0f)));
  runner->runAction(
      engine::Sequence::create(engine::DelayTime::create(kRunDelay), engine::FadeIn::create(kRunFadeSeconds)));
  engine::Animation* run =
      frameAnimation([tag](int k) { return formatted("pig_run_%d_%d.png", tag, k); }, kRunFrames, frameSeconds, loops);
  // This sequence decides when the node goes. Its loops must last at least as long as the shrink,
  // or the pig would disappear before it is small.
  runner->runAction(
      engine::Sequence::create(engine::DelayTime::create(kRunDelay), engine::Animate::create(run),
                               engine::CallFuncN::create([this](engine::Node* n) { removeRunEffect(n); })));
  // Counted at the start, delay included, and taken back in removeRunEffect.
  ++runAways_;
}

// The crossing alone ends the effect, after 1.5 s, and the flapping runs beside it at 0.4 s a
// loop. Three loops stop at 1.2 s and the first picture is restored for the rest; four would be
// cut off.
void BoardEffects::pigFlyAnimt(int clearSize, unsigned loops) {
  engine::Sprite* fly = engine::Sprite::createWithSpriteFrameName("pigfly1.png");
  fly->setPosition(kFlyStart);
  engine::LabelAtlas* label = numberLabel(clearSize);
  label->setPosition(fly->getContentSize().width / 4, fly->getContentSize().height + kComboLabelGap);
  label->setScale(kFlyLabelScale);
  fly->addChild(label);
  layer_.addChild(fly, kEffectZ);
  engine::Animation* flap =
      frameAnimation([](int k) { return formatted("pigfly%d.png", k); }, kFlyFrames, kFlyFrameSeconds, loops);
  flap->setRestoreOriginalFrame(true);
  fly->runAction(engine::Animate::create(flap));
  fly->runAction(engine::Sequence::create(engine::MoveBy::create(kFlySeconds, kFlyPath),
                                          engine::CallFuncN::create([this](engine::Node* n) { cleanAnimt(n); })));
}

void BoardEffects::showComboSign(int combo) {
  engine::Size win = engine::Director::shared().getWinSize();
  engine::Sprite* sign = engine::Sprite::createWithSpriteFrameName("targetcombo.png");
  sign->setPosition(win.width / 2, win.height * 3 / 4 - kComboSignDrop);
  sign->setScale(kComboSignScale);
  engine::LabelAtlas* label = numberLabel(combo);
  // The label is a child of the scaled sign, so the two scales multiply: 0.8 times 0.8 shows it at
  // 0.64 of its size.
  label->setScale(kComboSignScale);
  label->setAnchorPoint({0.5f, 0.0f});
  label->setPosition(sign->getContentSize().width / 2, sign->getContentSize().height + kComboLabelGap);
  sign->addChild(label);
  layer_.addChild(sign, kEffectZ);
  sign->runAction(engine::MoveBy::create(kComboRiseSeconds, {0, kComboRise}));
  sign->runAction(engine::Sequence::create(engine::DelayTime::create(kComboLifeSeconds),
                                           engine::CallFuncN::create([this](engine::Node* n) { removeCombo(n); })));
}

// The number of hits picks the particle file, so 2 plays Stone2.plist.
void BoardEffects::stoneChips(int hits, const engine::Vec2& point) {
  addParticles(layer_, formatted("Stone%d.plist", hits), point);
}

// File numbers are one below the kind: a chain, 3, plays chain2.plist and a rope, 2, plays
// chain1.plist.
void BoardEffects::chainParticle(int kind, const engine::Vec2& point) {
  addParticles(layer_, formatted("chain%d.plist", kind - 1), point);
}

void BoardEffects::washAway(const PigContainer& board) {
  engine::Size win = engine::Director::shared().getWinSize();
  engine::Sprite* wave = engine::Sprite::create("lang.png");
  engine::Size waveSize = wave->getContentSize();
  // Starts half its height below the bottom edge and then moves by its full height. A wave 300
  // high goes from y = -150 to 150 and back in two halves of 2.5 s.
  wave->setPosition(win.width / 2, -waveSize.height / 2);
  engine::Sprite* pig1 = engine::Sprite::create("zhu1.png");
  pig1->setPosition(Vec2(waveSize.width / 2, waveSize.height) + kWavePig1Offset);
  pig1->runAction(engine::RotateBy::create(kWavePigTurnSeconds, kWavePigTurn));
  // As children of the wave, both pigs ride up and down with it while turning in opposite
  // directions.
  wave->addChild(pig1);
  engine::Sprite* pig2 = engine::Sprite::create("zhu2.png");
  pig2->setPosition(Vec2(waveSize.width / 2, waveSize.height) + kWavePig2Offset);
  pig2->runAction(engine::RotateBy::create(kWavePigTurnSeconds, -kWavePigTurn));
  wave->addChild(pig2);
  layer_.addChild(wave, kOverlayZ);
  wave->runAction(engine::Sequence::create(engine::MoveBy::create(kWaveHalfSeconds, {0, waveSize.height}),
                                           engine::MoveBy::create(kWaveHalfSeconds, {0, -waveSize.height})));
  for (int x = 0; x < PigContainer::kColumns; ++x) {
    for (int y = 0; y < PigContainer::kRows; ++y) {
      engine::Node* piece = board.objectAtIndex(x, y);
      if (!piece) continue;
      // A whole number of degrees from 0 to 499, drawn for each piece, so they do not all turn
      // alike. The turn ends after 4 s and the sinking after 5.
      auto turn = static_cast<float>(engine::Random::shared().below(kWashTurnRange));
      piece->runAction(engine::Spawn::create(engine::MoveBy::create(kWashSeconds, {0, -kWashDrop}),
                                             engine::RotateTo::create(kWashTurnSeconds, turn)));
    }
  }
}

// Stops the node's other actions before removing it, since effects run several at once and only
// one of them ends here.
void BoardEffects::removeEffect(engine::Node* node) {
  node->unscheduleAllSelectors();
  node->stopAllActions();
  node->removeFromParentAndCleanup(true);
}

void BoardEffects::removeRunEffect(engine::Node* node) {
  removeEffect(node);
  // The count drops before the callback runs, so a listener that reads runAways() at the last end
  // sees 0. The test keeps the count from going below zero if this is called without a matching
  // start.
  if (runAways_ > 0) --runAways_;
  if (runAwayEnded_) runAwayEnded_();
}

void BoardEffects::cleanAnimt(engine::Node* node) { removeEffect(node); }

void BoardEffects::removeCombo(engine::Node* node) { node->removeFromParentAndCleanup(true); }
