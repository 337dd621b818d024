#include "LevelTarget.h"

#include "LevelFile.h"

#include <string>

namespace {
LevelTarget*& instance() {
  static LevelTarget* target = nullptr;
  return target;
}
}  // namespace

LevelTarget* LevelTarget::sharedInstance() {
  if (!instance()) {
    instance() = new LevelTarget();
    instance()->load();
  }
  return instance();
}

bool LevelTarget::hasInstance() { return instance() != nullptr; }

LevelTarget::LevelTarget() = default;

LevelTarget::~LevelTarget() {
  if (instance() == this) instance() = nullptr;
}

void LevelTarget::load() {
  const engine::Value level = LevelFile::current();
  const engine::Value& target = level.at("target");
  auto read = [&target](const char* key) { return target.at(key).asInt(); };
  red = read("red");
  blue = read("blue");
  pink = read("pink");
  yellow = read("yellow");
  green = read("green");
  white = read("white");
  combo = read("combo");
  props1 = read("props1");
  props2 = read("props2");
  props3 = read("props3");
  amountNumber = read("amount_number");
  amountColor = read("amount_color");
  score = read("score");
  // A target the level does not have is met from the start; the score target
  // waits for the first clearing step even when it is 0.
  props1Done = props1 == 0;
  props2Done = props2 == 0;
  props3Done = props3 == 0;
  comboDone = combo == 0;
  whiteDone = white == 0;
  redDone = red == 0;
  yellowDone = yellow == 0;
  blueDone = blue == 0;
  pinkDone = pink == 0;
  greenDone = green == 0;
  amountDone = amountNumber == 0;
}

bool LevelTarget::levelCompleted() const {
  return redDone && blueDone && yellowDone && greenDone && pinkDone && whiteDone && comboDone && amountDone &&
         scoreDone && props1Done && props2Done && props3Done;
}

void LevelTarget::updateColors(int color) {
  auto countDown = [](int& count, bool& done) {
    --count;
    if (count <= 0) done = true;
  };
  switch (color) {
    case 1:
      countDown(red, redDone);
      break;
    case 2:
      countDown(yellow, yellowDone);
      break;
    case 3:
      countDown(blue, blueDone);
      break;
    case 4:
      countDown(green, greenDone);
      break;
    case 5:
      countDown(pink, pinkDone);
      break;
    case 6:
      countDown(white, whiteDone);
      break;
    default:
      break;
  }
}

void LevelTarget::updateProps(int count, int type) {
  auto use = [count](int& left, bool& done) {
    left -= count;
    if (left == 0) done = true;
  };
  switch (type) {
    case 1:
      use(props1, props1Done);
      break;
    case 2:
      use(props2, props2Done);
      break;
    case 3:
      use(props3, props3Done);
      break;
    default:
      break;
  }
}

void LevelTarget::updateScore(int points) {
  score -= points;
  if (score <= 0) scoreDone = true;
}

void LevelTarget::updateCombo(int comboCount) {
  if (comboCount >= combo) comboDone = true;
}

void LevelTarget::updateAmount(int count) {
  if (count >= amountNumber) amountDone = true;
}
