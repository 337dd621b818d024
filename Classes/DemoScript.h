#pragma once

#include "engine/base/Geometry.h"

#include <array>
#include <string_view>
#include <vector>

/// A cell of the tutorial's 4 × 4 demonstration board, row 0 at the bottom.
struct DemoCell {
  int col = 0;
  int row = 0;
};

/// What one step of a demonstration does to one piece.
enum class DemoAction {
  kMove,         ///< moves the piece by `by` points over `seconds`
  kJump,         ///< puts the piece on the centre of `cell` at once
  kHide,         ///< makes the piece fully transparent
  kRunOff,       ///< the run-off effect of a pig of `colour` (`pigEscapeAnimation`)
  kWhiteRunOff,  ///< hides the white pig and runs it off with colour 6 (`whitePigAnimt`)
  kShowFrame,    ///< shows the frame `name` instead
  kParticle,     ///< the particle effect file `name` at the piece, removing itself when finished
  kDrop,         ///< a new pig of `colour` and `tag` falls three cells into `cell` (`addNewPig`)
};

struct DemoStep {
  float at = 0;  ///< seconds from the start of the round (timeline steps only)
  DemoAction action = DemoAction::kMove;
  int tag = 0;  ///< the piece acted on; the new pig's tag for a drop
  engine::Vec2 by{};
  DemoCell cell{};
  int colour = 0;
  const char* name = nullptr;
  float seconds = 0;
};

/// A call at a fixed time of the round that acts on several pieces at once:
/// the clearing step (`animt1` … `animt4`), the refill of the fourth page.
struct DemoBeat {
  float at = 0;
  const char* name = "";
  std::vector<DemoStep> steps;
};

/// A picture that lies over the pig of a cell (a rope or a chain).
struct DemoOverlay {
  const char* frame;
  int tag;
  DemoCell over;
};

/// One page's demonstration, described once and played by `DemoPlayer`:
/// the starting board, the tagged pieces, the finger, the timeline of moves
/// and jumps, the calls of the clearing step, and the length of a round.
///
/// The board is four rows of four cells, the top row (3) first, cells apart by
/// spaces. A cell is a pig "R" "Y" "B" "G" "P" (red, yellow, blue, green,
/// pink), the white pig "W", a stone "s1" or "s2" (its frame "stone1.png" or
/// "stone2.png"), or "_" for the gap; "@" and a number give the piece its tag.
struct DemoScript {
  std::array<std::string_view, 4> rows;
  std::vector<DemoOverlay> overlays;
  DemoCell finger;
  int fingerTag = 0;
  /// Steps that each piece runs one after another from the start of the round.
  std::vector<DemoStep> timeline;
  std::vector<DemoBeat> beats;
  float roundSeconds = 0;

  /// The demonstrations of pages 1 to 4.
  static const DemoScript& movingIntoTheGap();
  static const DemoScript& pushingALine();
  static const DemoScript& stonesAndBindings();
  static const DemoScript& refillAndWhitePig();

  // The board's geometry, in points of the demonstration area.
  static constexpr float kLeft = 55;
  static constexpr float kBottom = 30;
  static constexpr float kColumnPitch = 48;
  static constexpr float kRowPitch = 46;
  /// New pigs start three rows above their cell and fall this far.
  static constexpr float kDropDistance = 3 * kRowPitch;
  /// The centre of `cell` in the demonstration area.
  static engine::Vec2 centreOf(DemoCell cell);
};
