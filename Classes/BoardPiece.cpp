/*
 * Tags each downward move so that it can be found and stopped later; finishFall loops because one
 * piece may carry several falls.
 */
#include "BoardPiece.h"

#include "engine/action/Actions.h"

void BoardPiece::fall(engine::Node& piece, float seconds, float distance) {
  engine::Action* fall = engine::MoveBy::create(seconds, {0, -distance});
  fall->setTag(kFallActionTag);
  piece.runAction(fall);
}

bool BoardPiece::finishFall(engine::Node& piece) {
  bool falling = false;
  while (piece.getActionByTag(kFallActionTag)) {
    piece.stopActionByTag(kFallActionTag);
    falling = true;
  }
  return falling;
}
