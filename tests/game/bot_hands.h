#pragma once

// What every bot of the tests shares with a player: it sees whether the game
// still has moves or seconds and whether the board is quiet, and it swipes with
// a finger through the touch dispatcher, as a player's touches arrive.

#include "Direction.h"
#include "GameMode1.h"
#include "PigContainer.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/Touch.h"

#include <cmath>

namespace testing_support {

/// A swipe of the piece in cell (x, y) in `direction` (a direction code 34..37).
struct BotMove {
  int x = 0;
  int y = 0;
  int direction = 0;
};

struct BotHands {
  /// How far a swipe drags, in points: past the 5-point threshold, inside the band.
  static constexpr float kSwipeDrag = 20.0f;
  /// How close to its cell a piece must be to count as resting there, in points.
  static constexpr float kRestTolerance = 0.5f;

  static bool hasTimeOrMovesLeft(const GameMode1& layer) {
    return layer.isTimed() ? layer.getSecondsLeft() > 0 : layer.getMovesLeft() > 0;
  }

  /// True when every piece rests on its cell: the lock can open while the
  /// last refill is still falling, and a player touches the pig where it is.
  static bool isStill(const GameMode1& layer) {
    const PigContainer& board = *layer.getBoard();
    for (int x = 0; x < PigContainer::kColumns; ++x) {
      for (int y = 0; y < PigContainer::kRows; ++y) {
        engine::Node* piece = board.objectAtIndex(x, y);
        if (!piece) continue;
        engine::Vec2 at = piece->getPosition(), home = layer.cellCentre(x, y);
        if (std::abs(at.x - home.x) > kRestTolerance || std::abs(at.y - home.y) > kRestTolerance) return false;
      }
    }
    return true;
  }

  static void touch(engine::TouchPhase phase, const engine::Vec2& at) {
    engine::Director::shared().touchDispatcher().dispatch(phase, 0, at);
  }

  /// Down on the piece, a drag of 20 points toward the alpha piece, up.
  static void swipe(GameMode1& layer, const BotMove& move) {
    CellStep step = stepOf(*directionOf(move.direction));
    engine::Vec2 from = layer.cellCentre(move.x, move.y);
    engine::Vec2 to{from.x + kSwipeDrag * static_cast<float>(step.dx),
                    from.y + kSwipeDrag * static_cast<float>(step.dy)};
    touch(engine::TouchPhase::Began, from);
    touch(engine::TouchPhase::Moved, to);
    touch(engine::TouchPhase::Ended, to);
  }
};

}  // namespace testing_support
