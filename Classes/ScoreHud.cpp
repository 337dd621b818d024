/*
 * Draws the score and the limit, and animates each gain. A gain stores the new score, starts the
 * label counting toward it and sends a floating copy of the points to the label. The count has no
 * counter of its own: `updateScore` and `updateEffect` call each other in turn, reading the shown
 * number back from the label's text until it reaches the stored score. Labels are found by tag, so
 * the display methods must run before updates can show.
 */
#include "ScoreHud.h"

#include "GameText.h"
#include "engine/action/Actions.h"
#include "engine/data/Value.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"

#include <algorithm>
#include <string>

namespace {

constexpr float kNumberScale = 0.7f;
// Labels sit this far above the bottom of the picture they belong to.
constexpr float kLabelLift = 5;
constexpr int kScoreStep = 50;
constexpr float kScoreStepSeconds = 1.0f / 30.0f;
constexpr float kFloatSeconds = 1.0f;
constexpr engine::Vec2 kFloatStartOffset{50, 0};

// Null for a missing parent, a missing child or a child of another type, so callers test one
// result.
engine::LabelAtlas* labelAt(engine::Node* parent, int tag) {
  return parent ? dynamic_cast<engine::LabelAtlas*>(parent->getChildByTag(tag)) : nullptr;
}

// The content size leaves out the scale, so a label 40 high at scale 0.7 takes up 28.
float scaledHeight(const engine::Node* node) { return node->getContentSize().height * node->getScaleY(); }

}  // namespace

void ScoreHud::addScoreDisplay() {
  engine::Size win = engine::Director::shared().getWinSize();
  auto* scoreTip = engine::Sprite::create("score_tip1.png");
  engine::Size tipSize = scoreTip->getContentSize();
  // With a 120 by 60 picture in a 640 by 960 window the centre is (560, 900), and the label's
  // right edge below lands at x = 620. The label is anchored on its right, so longer numbers grow
  // to the left.
  scoreTip->setPosition(win.width - tipSize.width * 2 / 3, win.height - tipSize.height);
  addChild(scoreTip);
  auto* scoreLabel = numberLabel("0");
  scoreLabel->setAnchorPoint({1, 0.5f});
  scoreLabel->setScale(kNumberScale);
  scoreLabel->setPosition(scoreTip->getPositionX() + tipSize.width / 2,
                          scoreTip->getPositionY() - scaledHeight(scoreLabel) + kLabelLift);
  addChild(scoreLabel, 0, kScoreLabelTag);
}

void ScoreHud::addLimitDisplay(const char* signFrame, int labelTag, int left) {
  engine::Size win = engine::Director::shared().getWinSize();
  // Remembered so that `showLimit` can find the label again, whichever tag the mode chose.
  limitLabelTag_ = labelTag;
  auto* sign = engine::Sprite::createWithSpriteFrameName(signFrame);
  sign->setPosition(win.width / 2, win.height - sign->getContentSize().height);
  addChild(sign);
  auto* label = numberLabel(std::to_string(left));
  label->setAnchorPoint({0.5f, 0.5f});
  label->setScale(kNumberScale);
  label->setPosition(sign->getPositionX(), sign->getPositionY() - scaledHeight(label) + kLabelLift);
  addChild(label, 0, labelTag);
}

bool ScoreHud::initScoreModeHud(const char* signFrame, int labelTag, int left) {
  if (!engine::Layer::init()) return false;
  // The limit sign is made from a frame name, so the sheet has to be loaded before
  // `addLimitDisplay`.
  engine::SpriteFrameCache::shared().addSpriteFramesWithFile("GameTip.plist");
  addScoreDisplay();
  addLimitDisplay(signFrame, labelTag, left);
  return true;
}

void ScoreHud::showLimit(int left) {
  if (auto* label = labelAt(this, limitLabelTag_)) label->setString(std::to_string(left));
}

void ScoreHud::scoreGained(int score, int gain) {
  // The score is set first because `updateScore` compares the label with it and would otherwise
  // stop at the old value.
  setScore(score);
  updateScore();
  scoreEffect(gain);
}

void ScoreHud::updateScore() {
  auto* label = labelAt(this, kScoreLabelTag);
  if (!label) return;
  if (engine::Value(label->getString()).asInt() >= score_) return;
  label->runAction(
      engine::Sequence::create({engine::DelayTime::create(kScoreStepSeconds),
                                engine::CallFuncN::create([this](engine::Node* node) { updateEffect(node); })}));
}

void ScoreHud::updateEffect(engine::Node* node) {
  auto* label = dynamic_cast<engine::LabelAtlas*>(node);
  if (!label) return;
  // Capped at the score so the last step cannot overshoot: from 0 to 120 the label shows 50, 100,
  // 120. A gain during a count starts a second chain, which makes the climb faster but keeps the
  // same cap.
  int shown = std::min(engine::Value(label->getString()).asInt() + kScoreStep, score_);
  label->setString(std::to_string(shown));
  updateScore();
}

void ScoreHud::scoreEffect(int points) {
  engine::Size win = engine::Director::shared().getWinSize();
  auto* label = numberLabel(std::to_string(points));
  label->setAnchorPoint({0.5f, 0.5f});
  label->setScale(kNumberScale);
  label->setPosition(win.width / 2 + kFloatStartOffset.x, win.height * 2 / 3);
  addChild(label);
  engine::Node* scoreLabel = getChildByTag(kScoreLabelTag);
  // Read once, at the start; without a score label the points fly to the layer's origin.
  engine::Vec2 target = scoreLabel ? scoreLabel->getPosition() : engine::Vec2();
  label->runAction(engine::MoveTo::create(kFloatSeconds, target));
  // Runs beside the move and waits the same second, so the label is removed as it arrives.
  label->runAction(
      engine::Sequence::create({engine::DelayTime::create(kFloatSeconds),
                                engine::CallFuncN::create([this](engine::Node* node) { removeLabel(node); })}));
}

void ScoreHud::removeLabel(engine::Node* node) {
  if (node) node->removeFromParentAndCleanup(true);
}
