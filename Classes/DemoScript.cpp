#include "DemoScript.h"

namespace {

// A move by one cell takes half a second and goes 48 points, except the
// vertical moves of the second page, which go the 46 of a row.
constexpr float kStepSeconds = 0.5f;
constexpr float kStep = 48;
constexpr float kRowStep = 46;

constexpr int kRed = 1, kYellow = 2, kBlue = 3, kGreen = 4, kPink = 5;

DemoStep move(float at, int tag, float dx, float dy, float seconds = kStepSeconds) {
  return {.at = at, .action = DemoAction::kMove, .tag = tag, .by = {dx, dy}, .seconds = seconds};
}
DemoStep jump(float at, int tag, DemoCell cell) {
  return {.at = at, .action = DemoAction::kJump, .tag = tag, .cell = cell};
}
DemoStep hide(float at, int tag) { return {.at = at, .action = DemoAction::kHide, .tag = tag}; }
DemoStep hide(int tag) { return hide(0, tag); }
DemoStep runOff(int tag, int colour) { return {.action = DemoAction::kRunOff, .tag = tag, .colour = colour}; }
DemoStep whiteRunOff(int tag) { return {.action = DemoAction::kWhiteRunOff, .tag = tag}; }
DemoStep showFrame(int tag, const char* frame) { return {.action = DemoAction::kShowFrame, .tag = tag, .name = frame}; }
DemoStep particle(int atTag, const char* file) { return {.action = DemoAction::kParticle, .tag = atTag, .name = file}; }
DemoStep drop(int colour, DemoCell cell, int tag) {
  return {.action = DemoAction::kDrop, .tag = tag, .cell = cell, .colour = colour, .seconds = kStepSeconds};
}

}  // namespace

engine::Vec2 DemoScript::centreOf(DemoCell cell) {
  return {kLeft + kColumnPitch * static_cast<float>(cell.col), kBottom + kRowPitch * static_cast<float>(cell.row)};
}

// Page 1: a pig moves up into the gap, another moves left into it, and the
// bottom row holds three reds that run off.
const DemoScript& DemoScript::movingIntoTheGap() {
  static const DemoScript script{
      .rows = {"P      P      Y      B",  //
               "G      B      G      G",  //
               "P      B      _@704  Y",  //
               "R@705  R@706  G@702  R@1000"},
      .overlays = {},
      .finger = {2, 0},
      .fingerTag = 703,
      .timeline = {move(1.0f, 703, 0, kStep), move(1.0f, 702, 0, kStep), move(1.0f, 704, 0, -kStep),
                   jump(1.5f, 703, {3, 0}), move(1.5f, 703, -kStep, 0), move(1.5f, 1000, -kStep, 0),
                   move(1.5f, 704, kStep, 0), hide(2.0f, 703)},
      .beats = {{2.0f, "animt1", {runOff(1000, kRed), runOff(705, kRed), runOff(706, kRed)}}},
      .roundSeconds = 3.0f,
  };
  return script;
}

// Page 2: a column of two pigs moves up at once, then a row of three moves
// right at once, and a column of four reds and one of three blues run off.
const DemoScript& DemoScript::pushingALine() {
  static const DemoScript script{
      .rows = {"P      R@603  G      _@704",  //
               "P      R@602  B@605  Y@504",  //
               "R@503  B@505  G@506  G@502",  //
               "Y      R@601  B@604  Y"},
      .overlays = {},
      .finger = {3, 1},
      .fingerTag = 500,
      .timeline = {move(1.0f, 502, 0, kRowStep), move(1.0f, 504, 0, kRowStep), move(1.0f, 500, 0, kRowStep),
                   jump(1.3f, 704, {3, 1}), jump(1.6f, 704, {0, 1}), jump(1.5f, 500, {0, 1}), move(1.5f, 500, kStep, 0),
                   move(1.5f, 503, kStep, 0), move(1.5f, 505, kStep, 0), move(1.5f, 506, kStep, 0)},
      .beats = {{2.0f,
                 "animt2",
                 {hide(500), runOff(601, kRed), runOff(503, kRed), runOff(602, kRed), runOff(603, kRed),
                  runOff(604, kBlue), runOff(505, kBlue), runOff(605, kBlue)}}},
      .roundSeconds = 3.0f,
  };
  return script;
}

// Page 3: a run beside stones and bound pigs: the stones crack, the rope
// goes, the chain turns into a rope.
const DemoScript& DemoScript::stonesAndBindings() {
  static const DemoScript script{
      .rows = {"P      P      Y      B",  //
               "G      B      G      G",  //
               "s2@801 B      s1@800 Y",  //
               "R@705  R@706  _@704  R@702"},
      .overlays = {{"rope.png", 803, {0, 0}}, {"chain.png", 804, {1, 0}}},
      .finger = {3, 0},
      .fingerTag = 703,
      .timeline = {move(1.0f, 703, -kStep, 0), move(1.0f, 702, -kStep, 0), move(1.0f, 704, kStep, 0), hide(1.5f, 703)},
      .beats = {{1.5f,
                 "animt3",
                 {runOff(702, kRed), hide(800), particle(800, "Stone1.plist"), showFrame(801, "stone1.png"),
                  particle(801, "Stone2.plist"), hide(803), particle(705, "chain1.plist"), showFrame(804, "rope.png"),
                  particle(706, "chain2.plist")}}},
      .roundSeconds = 2.5f,
  };
  return script;
}

// Page 4: a row of three moves right, two columns run off, new pigs fall
// from above and the white pig comes down to the bottom row and runs off.
const DemoScript& DemoScript::refillAndWhitePig() {
  static const DemoScript script{
      .rows = {"P      R@1006 W@1100 Y",       //
               "P      R@1005 B@1008 G",       //
               "R@1001 B@1002 G@1003 _@1000",  //
               "Y@705  R@1004 B@1007 Y@702"},
      .overlays = {},
      .finger = {0, 1},
      .fingerTag = 703,
      .timeline = {move(1.0f, 703, kStep, 0), move(1.0f, 1001, kStep, 0), move(1.0f, 1002, kStep, 0),
                   move(1.0f, 1003, kStep, 0), hide(1.5f, 703), jump(1.3f, 1000, {0, 1}),
                   // The white pig comes down with the new pigs.
                   move(2.8f, 1100, 0, -DemoScript::kDropDistance)},
      .beats = {{2.0f,
                 "animt4",
                 {hide(703), runOff(1004, kRed), runOff(1001, kRed), runOff(1005, kRed), runOff(1006, kRed),
                  runOff(1007, kBlue), runOff(1002, kBlue), runOff(1008, kBlue)}},
                {2.8f,
                 "addNewPig",
                 {drop(kYellow, {1, 0}, 1201), drop(kPink, {1, 1}, 1202), drop(kYellow, {1, 2}, 1203),
                  drop(kPink, {1, 3}, 1204), drop(kGreen, {2, 1}, 1205), drop(kGreen, {2, 2}, 1206),
                  drop(kYellow, {2, 3}, 1207)}},
                {3.3f, "whitePigAnimt", {whiteRunOff(1100)}}},
      .roundSeconds = 5.0f,
  };
  return script;
}
