#include "tools/levels/Players.h"

#include "Pig.h"
#include "PigContainer.h"
#include "Props.h"

#include <algorithm>
#include <utility>

namespace levellab {
namespace {

constexpr int kFirstBoosterTag = Props::kTagBase + Props::kSquare;
constexpr int kLastBoosterTag = Props::kTagBase + Props::kCross;
constexpr int kWhiteTag = Pig::kWhite;

// The beginner's habits (out of 100).
constexpr unsigned kNoviceTapsBooster = 50;
constexpr unsigned kNovicePrefersClear = 90;

// What the expert weighs, per piece, stone or row.
constexpr double kPerClearedPiece = 1.0;
constexpr double kPerNeededColourPig = 3.0;
constexpr double kPerStoneHit = 1.0;
constexpr double kPerCountPig = 3.0;
// A white pig is three units a row from the bottom, less one for each of the
// two swipes that bring the alpha piece below it in its column.
constexpr int kWhiteUnitsPerRow = 3;
constexpr double kPerWhiteUnit = 3.0;
constexpr double kAmountMet = 14.0;
constexpr double kPerSpentAmountPig = -0.5;
constexpr double kBoosterDrop = 3.0;
constexpr double kBoosterDropForTarget = 12.0;
constexpr double kPerCascadeStep = 0.5;  // later steps score more (the combo grows)
constexpr double kSetUpWeight = 0.6;
constexpr double kFollowUpWeight = 0.25;
constexpr double kRepeatPenalty = 6.0;
// A clear of more than this many pieces, or of five with the first and fifth alike, drops a booster.
constexpr size_t kBoosterForSize = 7;
constexpr size_t kBoosterForMatchedFifth = 4;

/// How far the white pigs are from the bottom row, in swipes of the plan
/// "alpha piece below the pig, then the pig down a row".
int whiteDistance(const Snapshot& board) {
  int ax = -1, ay = kRows;
  for (int x = 0; x < kColumns; ++x) {
    for (int y = 0; y < kRows; ++y) {
      if (board.at(x, y).tag == PigContainer::kAlphaTag) {
        ax = x;
        ay = y;
      }
    }
  }
  int distance = 0;
  for (int x = 0; x < kColumns; ++x) {
    for (int y = 1; y < kRows; ++y) {
      if (board.at(x, y).tag != kWhiteTag) continue;
      int alphaSteps = ax == x && ay < y ? 0 : ay < y ? 1 : 2;
      distance += kWhiteUnitsPerRow * y + alphaSteps;
    }
  }
  return distance;
}

bool sameBoard(const Snapshot& a, const Snapshot& b) {
  for (int x = 0; x < kColumns; ++x) {
    for (int y = 0; y < kRows; ++y) {
      if (a.at(x, y).tag != b.at(x, y).tag) return false;
    }
  }
  return true;
}

std::optional<Action> boosterOn(const Snapshot& board) {
  for (int x = 0; x < kColumns; ++x) {
    for (int y = 0; y < kRows; ++y) {
      int tag = board.at(x, y).tag;
      if (tag >= kFirstBoosterTag && tag <= kLastBoosterTag) return Action{Action::Kind::Tap, x, y, 0};
    }
  }
  return std::nullopt;
}

/// What a slide's outcome does for what the level still needs: cleared pieces,
/// needed colours, stones hit, count pigs, the amount, booster drops, later
/// cascade steps (the combo grows) and white pigs brought lower.
double worthFor(const Snapshot& before, const Outcome& outcome, const Needs& needs) {
  double total = needs.white ? kPerWhiteUnit * (whiteDistance(before) - whiteDistance(outcome.after)) : 0.0;
  int cascade = 0;
  for (const Outcome::Step& step : outcome.steps) {
    double weight = 1.0 + kPerCascadeStep * cascade++;
    int amount = 0;
    double stepValue = kPerStoneHit * step.stoneHits;
    for (const Cell& cell : step.cleared) {
      bool leaves = cell.level <= 1;
      stepValue += kPerClearedPiece;
      if (leaves && cell.tag >= 1 && cell.tag <= 5 && needs.colour[static_cast<size_t>(cell.tag)])
        stepValue += kPerNeededColourPig;
      if (leaves && cell.tag == needs.amountColour) ++amount;
      if (cell.step > 0) stepValue += kPerCountPig;
    }
    if (needs.amountNumber > 0) stepValue += amount >= needs.amountNumber ? kAmountMet : amount * kPerSpentAmountPig;
    bool drop = step.cleared.size() > kBoosterForSize ||
                (step.cleared.size() > kBoosterForMatchedFifth && step.cleared[0].tag == step.cleared[4].tag);
    if (drop) stepValue += needs.booster ? kBoosterDropForTarget : kBoosterDrop;
    total += weight * stepValue;
  }
  return total;
}

/// The legal swipes of pigs (the game's rule decides), white pigs included.
std::vector<Action> legalSwipes(const LabGame& game, const Snapshot& board) {
  std::vector<Action> legal;
  for (const Action& swipe : Sandbox::swipes(board)) {
    int tag = board.at(swipe.x, swipe.y).tag;
    if ((tag < 1 || tag > kWhiteTag) || !game.movable(swipe.x, swipe.y, swipe.direction)) continue;
    legal.push_back(swipe);
  }
  return legal;
}

}  // namespace

std::optional<Action> NovicePlayer::choose(const LabGame& game) {
  Snapshot board = game.snapshot();
  if (auto tap = boosterOn(board); tap && draws_() % 100 < kNoviceTapsBooster) return tap;
  std::vector<Action> legal = legalSwipes(game, board);
  if (legal.empty()) return boosterOn(board);
  std::vector<Action> clearing;
  for (const Action& swipe : legal) {
    if (!sandbox_.slide(board, swipe.x, swipe.y, swipe.direction).steps.empty()) clearing.push_back(swipe);
  }
  const std::vector<Action>& pool = !clearing.empty() && draws_() % 100 < kNovicePrefersClear ? clearing : legal;
  return pool[draws_() % pool.size()];
}

std::optional<Action> CasualPlayer::choose(const LabGame& game) {
  Snapshot board = game.snapshot();
  if (auto tap = boosterOn(board)) return tap;
  std::vector<Action> legal = legalSwipes(game, board);
  if (legal.empty()) return std::nullopt;
  Needs needs = game.needs();
  // Only what each swipe does now: no second swipe, no refill foreseen.
  double best = 0;
  std::vector<size_t> top;
  for (size_t i = 0; i < legal.size(); ++i) {
    Outcome outcome = sandbox_.slide(board, legal[i].x, legal[i].y, legal[i].direction);
    double worth = worthFor(board, outcome, needs);
    if (worth > best + 1e-9) {
      best = worth;
      top.clear();
    }
    if (worth > 0 && worth >= best - 1e-9) top.push_back(i);
  }
  Snapshot before = std::exchange(lastSeen_, board);
  if (!top.empty()) return legal[top[draws_() % top.size()]];
  // Nothing helps now: any other swipe, to see what comes, but not straight back to the last board.
  std::vector<size_t> onward;
  for (size_t i = 0; i < legal.size(); ++i) {
    if (!sameBoard(sandbox_.slide(board, legal[i].x, legal[i].y, legal[i].direction).after, before))
      onward.push_back(i);
  }
  if (onward.empty()) return legal[draws_() % legal.size()];
  return legal[onward[draws_() % onward.size()]];
}

void ExpertPlayer::begin(uint32_t seed) {
  draws_.seed(seed);
  seen_.clear();
  scoreSeen_ = -1;
}

double ExpertPlayer::value(const Snapshot& before, const Outcome& outcome, const Needs& needs) const {
  return worthFor(before, outcome, needs);
}

double ExpertPlayer::bestFollowUp(const Snapshot& board, const Needs& needs) {
  double best = 0;
  for (const Action& swipe : Sandbox::swipes(board)) {
    int tag = board.at(swipe.x, swipe.y).tag;
    if (tag < 1 || tag > kWhiteTag) continue;
    best = std::max(best, value(board, sandbox_.slide(board, swipe.x, swipe.y, swipe.direction), needs));
  }
  return best;
}

std::optional<Action> ExpertPlayer::choose(const LabGame& game) {
  Snapshot board = game.snapshot();
  // Boosters cost nothing: fire them as they come.
  if (auto tap = boosterOn(board)) return tap;
  std::vector<Action> legal = legalSwipes(game, board);
  if (legal.empty()) return std::nullopt;
  Needs needs = game.needs();
  // Boards met since the last clear: a swipe back to one of them goes round in circles.
  if (game.score() != scoreSeen_) {
    scoreSeen_ = game.score();
    seen_.clear();
  }
  seen_.push_back(board);

  std::vector<double> values;
  for (const Action& swipe : legal) {
    Outcome outcome = sandbox_.slide(board, swipe.x, swipe.y, swipe.direction);
    double worth = value(board, outcome, needs);
    if (outcome.steps.empty()) {
      worth += kSetUpWeight * bestFollowUp(outcome.after, needs);
      for (const Snapshot& old : seen_) {
        if (sameBoard(old, outcome.after)) {
          worth -= kRepeatPenalty;
          break;
        }
      }
    } else {
      worth += kFollowUpWeight * bestFollowUp(outcome.after, needs);
    }
    values.push_back(worth);
  }
  double best = *std::max_element(values.begin(), values.end());
  std::vector<size_t> top;
  for (size_t i = 0; i < values.size(); ++i) {
    if (values[i] >= best - 1e-9) top.push_back(i);
  }
  return legal[top[draws_() % top.size()]];
}

std::unique_ptr<Player> makePlayer(const std::string& name) {
  if (name == "novice") return std::make_unique<NovicePlayer>();
  if (name == "casual") return std::make_unique<CasualPlayer>();
  if (name == "expert") return std::make_unique<ExpertPlayer>();
  return nullptr;
}

}  // namespace levellab
