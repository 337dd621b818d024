#include "MoveLimit.h"

MoveLimit::Tick MoveLimit::tick() {
  if (left_ >= 1) {
    --left_;
    return left_ == 0 ? Tick::kRanOut : Tick::kCounted;
  }
  if (left_ == 0) {
    // One more second passes before the end, so the last second is playable.
    left_ = -1;
    return Tick::kTimeUp;
  }
  return Tick::kStopped;
}

bool MoveLimit::payMove() {
  if (timed_) return false;
  --left_;
  return true;
}

void MoveLimit::grantContinue() {
  if (timed_) {
    left_ = kContinueSeconds;
  } else {
    left_ += kContinueMoves;
  }
}
