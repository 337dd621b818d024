#pragma once

#include "DemoScript.h"

namespace engine {
class Node;
class Sprite;
}  // namespace engine

/// Plays a `DemoScript` in the tutorial's demonstration area, round after
/// round without end.
///
/// The round loop runs as actions of the `host` (the tutorial layer), so
/// stopping the host's actions ends the loop; the pieces, the finger, the
/// round's calls and the effects live in the area, so emptying the area
/// leaves nothing of the demonstration behind.
class DemoPlayer {
 public:
  static constexpr int kBatchTag = 701;
  /// `removePig` leaves the piece of this tag (the gap of the first pages) as it is.
  static constexpr int kKeptTag = 704;

  /// Empties `area`, lays out the script's board and starts its rounds.
  void load(const DemoScript& script, engine::Node* host, engine::Node* area);

  /// One round: the starting board again, then the timeline and the calls.
  void repeatRound();

  /// The run-off effect of `pig` with colour `colour` (1..5, 6 white).
  void pigEscapeAnimation(engine::Node* pig, int colour);
  /// Stops the node's schedules and actions and removes it with clean-up.
  static void removeEffect(engine::Node* node);
  static void removeRunEffect(engine::Node* node);
  /// Hides the node (opacity 0), unless it is the kept gap.
  static void removePig(engine::Node* node);
  /// A new pig of `colour` three rows above `cell` that falls into it.
  void addNewPig(int colour, DemoCell cell, int tag, float seconds);
  /// Hides the white pig and plays its run-off.
  void whitePigAnimt(engine::Node* pig);

 private:
  void layOutBoard();
  void runTimeline();
  /// Runs the round's calls at their times.
  void startClock();
  void runBeat(const DemoBeat& beat);
  void applyStep(const DemoStep& step);
  engine::Node* batch() const;
  engine::Node* piece(int tag) const;

  const DemoScript* script_ = nullptr;
  engine::Node* host_ = nullptr;
  engine::Node* area_ = nullptr;
};
