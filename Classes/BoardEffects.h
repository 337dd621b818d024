#pragma once

#include "engine/base/Geometry.h"

#include <functional>

namespace engine {
class Node;
}

class PigContainer;

/// What the board's rules look like on screen: the run-away of a cleared pig
/// and the won level's finale, the flying pig of a big clear, the combo sign,
/// the chips of a hit stone and the fibres of a loosened binding, and the wave
/// that washes the board away after a declined continue. Every effect is a
/// child of the game layer and removes itself when it ends; none changes the
/// board.
class BoardEffects {
 public:
  /// Effects are added to `layer`; `runAwayEnded` is called whenever a run-away ends.
  BoardEffects(engine::Node& layer, std::function<void()> runAwayEnded);

  /// The burst where a cleared pig stood and the pig running off (pigs only, tags below 7).
  void pigEscapeAnimation(engine::Node* piece);
  /// The same, longer, for the won level's finale.
  void pigEscapeAnimation1(engine::Node* piece);
  /// The flying pig of a clear of `clearSize` pieces, flapping `loops` times as it crosses.
  void pigFlyAnimt(int clearSize, unsigned loops);
  /// The rising sign of a combo above 1.
  void showComboSign(int combo);
  /// The chips of a stone hit while it had `hits` hits left, at `point`.
  void stoneChips(int hits, const engine::Vec2& point);
  /// The fibres of a chain (`kind` 3) or a rope (2) losing its hold, at `point`.
  void chainParticle(int kind, const engine::Vec2& point);
  /// The wave rises and falls while every piece of `board` sinks away turning.
  void washAway(const PigContainer& board);

  void removeEffect(engine::Node* node);
  void removeRunEffect(engine::Node* node);
  void cleanAnimt(engine::Node* node);
  void removeCombo(engine::Node* node);

  /// Run-away animations still running.
  int runAways() const { return runAways_; }

 private:
  void escape(engine::Node* piece, float frameSeconds, unsigned loops, float shrinkSeconds);

  engine::Node& layer_;
  std::function<void()> runAwayEnded_;
  int runAways_ = 0;
};
