/*
 * Moves a piece off its cell and back by tagged actions; finishMoving finds and stops a fall or
 * nudge by those tags.
 */
#include "BoardPiece.h"

#include "engine/action/Actions.h"

void BoardPiece::fall(engine::Node& piece, float seconds, float distance) {
  engine::Action* fall = engine::MoveBy::create(seconds, {0, -distance});
  fall->setTag(kFallActionTag);
  piece.runAction(fall);
}

bool BoardPiece::finishMoving(engine::Node& piece) {
  bool moving = false;
  for (int tag : {kFallActionTag, kNudgeActionTag}) {
    while (piece.getActionByTag(tag)) {
      // Stopping leaves the piece wherever the action had carried it, not on its cell.
      piece.stopActionByTag(tag);
      moving = true;
    }
  }
  return moving;
}

void BoardPiece::nudge(engine::Node& piece, Direction direction) {
  if (piece.getActionByTag(kFallActionTag) || piece.getActionByTag(kNudgeActionTag)) return;
  CellStep step = stepOf(direction);
  // For a step of (1, 0) it goes 4 points right, then 4 back.
  engine::Vec2 out{kNudgePoints * static_cast<float>(step.dx), kNudgePoints * static_cast<float>(step.dy)};
  engine::Action* nudge = engine::Sequence::create(engine::MoveBy::create(kNudgeSeconds / 2, out),
                                                   engine::MoveBy::create(kNudgeSeconds / 2, {-out.x, -out.y}));
  nudge->setTag(kNudgeActionTag);
  piece.runAction(nudge);
}
