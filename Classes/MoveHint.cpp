/*
 * Counts how long a waiting board goes untouched, then picks a clearing swipe and pulses its pig
 * and the alpha piece. A busy board drops both hint and count on each update. Both pieces are held
 * or neither is, so the pig alone tells whether a hint shows.
 */
#include "MoveHint.h"

#include "PigContainer.h"
#include "engine/action/Actions.h"
#include "engine/scene/Node.h"

#include <optional>
#include <vector>

namespace {

// A gentle pulse: a few percent larger and back, about once a second.
constexpr float kPulseScale = 1.06f;
constexpr float kPulseHalfSeconds = 0.45f;

void pulse(engine::Node& piece) {
  engine::Action* beat = engine::RepeatForever::create(engine::Sequence::create(
      engine::ScaleTo::create(kPulseHalfSeconds, kPulseScale), engine::ScaleTo::create(kPulseHalfSeconds, 1.0f)));
  beat->setTag(MoveHint::kPulseActionTag);
  piece.runAction(beat);
}

void stopPulse(engine::Node& piece) {
  piece.stopActionByTag(MoveHint::kPulseActionTag);
  // The action may be cut off mid-beat, at a scale between 1 and 1.06, so the resting size is
  // restored here.
  piece.setScale(1.0f);
}

}  // namespace

MoveHint::~MoveHint() { stop(); }

void MoveHint::update(float dt, bool boardWaits) {
  if (!boardWaits) {
    reset();
    return;
  }
  if (isShowing()) return;
  idleSeconds_ += dt;
  if (idleSeconds_ >= kIdleSeconds) show();
}

bool MoveHint::touchBegan(engine::Touch*) {
  reset();
  return false;
}

void MoveHint::reset() {
  stop();
  idleSeconds_ = 0;
}

void MoveHint::show() {
  auto tagAt = [this](int x, int y) { return board_.tagAt(x, y); };
  std::optional<PigContainer::Swipe> hinted;
  for (const PigContainer::Swipe& swipe : PigContainer::acceptedSwipes(tagAt)) {
    if (PigContainer::swipeMakesRun(tagAt, swipe)) {
      hinted = swipe;
      break;
    }
  }
  // A board where no swipe clears anything gets no hint; the wait starts again.
  idleSeconds_ = 0;
  if (!hinted) return;
  CellStep step = stepOf(hinted->direction);
  std::vector<PigContainer::Cell> chain = PigContainer::slideChain(tagAt, hinted->direction, hinted->x, hinted->y);
  const PigContainer::Cell& last = chain.back();
  pig_ = board_.objectAtIndex(hinted->x, hinted->y);
  // An accepted swipe's chain ends just before the alpha piece: a pig at x 1 swiped right towards
  // an alpha at x 4 slides cells 1, 2, 3, and 3 + 1 is the alpha's column.
  alpha_ = board_.objectAtIndex(last.first + step.dx, last.second + step.dy);
  if (!pig_ || !alpha_) {
    pig_.reset();
    alpha_.reset();
    return;
  }
  pulse(*pig_);
  pulse(*alpha_);
}

// Without a hint this changes nothing, so repeated resets are harmless.
void MoveHint::stop() {
  if (pig_) stopPulse(*pig_);
  if (alpha_) stopPulse(*alpha_);
  pig_.reset();
  alpha_.reset();
}
