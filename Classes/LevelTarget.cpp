/*
 * Keeps what a level still asks for and decides when it is won. The single instance is built from
 * the current level's file on first request and forgotten when it is deleted, so the next request
 * reads the file again. Colour, booster and score targets are counted down across the level, while
 * combo and amount are compared with a single step's figure. Once a flag is set, the update
 * methods leave it set.
 */
#include "LevelTarget.h"

#include "LevelFile.h"

#include <iterator>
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

namespace {

// A target that counts down, with its level-file key and its met flag.
struct CountedTarget {
  const char* key;
  // Pointers to members rather than to data, so the constant tables below work on whichever
  // LevelTarget applies them.
  int LevelTarget::*count;
  bool LevelTarget::*done;
};

// By colour code 1..6.
constexpr CountedTarget kColourTargets[] = {
    {"red", &LevelTarget::red, &LevelTarget::redDone},    {"yellow", &LevelTarget::yellow, &LevelTarget::yellowDone},
    {"blue", &LevelTarget::blue, &LevelTarget::blueDone}, {"green", &LevelTarget::green, &LevelTarget::greenDone},
    {"pink", &LevelTarget::pink, &LevelTarget::pinkDone}, {"white", &LevelTarget::white, &LevelTarget::whiteDone},
};

// By booster number 1..3.
constexpr CountedTarget kBoosterTargets[] = {
    {"props1", &LevelTarget::props1, &LevelTarget::props1Done},
    {"props2", &LevelTarget::props2, &LevelTarget::props2Done},
    {"props3", &LevelTarget::props3, &LevelTarget::props3Done},
};

}  // namespace

void LevelTarget::load() {
  const engine::Value level = LevelFile::current();
  const engine::Value& target = level.at("target");
  auto read = [&target](const char* key) { return target.at(key).asInt(); };
  // A target the level does not have is met from the start; the score target
  // waits for the first clearing step even when it is 0.
  auto start = [this, &read](const CountedTarget& counted) {
    this->*counted.count = read(counted.key);
    this->*counted.done = this->*counted.count == 0;
  };
  for (const CountedTarget& counted : kColourTargets) start(counted);
  for (const CountedTarget& counted : kBoosterTargets) start(counted);
  combo = read("combo");
  comboDone = combo == 0;
  amountNumber = read("amount_number");
  amountColor = read("amount_color");
  amountDone = amountNumber == 0;
  score = read("score");
}

// load() leaves scoreDone unset, so no level is complete before updateScore() has run.
bool LevelTarget::levelCompleted() const {
  return redDone && blueDone && yellowDone && greenDone && pinkDone && whiteDone && comboDone && amountDone &&
         scoreDone && props1Done && props2Done && props3Done;
}

// The code minus 1 is the table index, so code 3 lowers blue. With 2 blue asked for, the second
// pig brings the count to 0 and sets the flag; later ones push it below 0. Codes outside 1 to 6
// are ignored.
void LevelTarget::updateColors(int color) {
  if (color < 1 || color > static_cast<int>(std::size(kColourTargets))) return;
  const CountedTarget& counted = kColourTargets[color - 1];
  --(this->*counted.count);
  if (this->*counted.count <= 0) this->*counted.done = true;
}

void LevelTarget::updateProps(int count, int type) {
  if (type < 1 || type > static_cast<int>(std::size(kBoosterTargets))) return;
  const CountedTarget& counted = kBoosterTargets[type - 1];
  this->*counted.count -= count;
  if (this->*counted.count == 0) this->*counted.done = true;
}

void LevelTarget::updateScore(int points) {
  score -= points;
  if (score <= 0) scoreDone = true;
}

// Nothing accumulates here: with a combo target of 4, two combos of 3 leave it open and one of 4
// meets it.
void LevelTarget::updateCombo(int comboCount) {
  if (comboCount >= combo) comboDone = true;
}

void LevelTarget::updateAmount(int count) {
  if (count >= amountNumber) amountDone = true;
}
