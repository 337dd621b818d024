/*
 * Plays levels frame by frame, either asking a player for actions or repeating a recorded list,
 * and turns the outcome into a record. Both loops act before stepping and stamp actions with the
 * game's frame counter, so a replay with the same seed can deliver each one at the same point. The
 * text form of a recording carries level, seed and actions between the two.
 */
#include "tools/levels/Play.h"

#include "tools/levels/Players.h"

#include <charconv>
#include <sstream>

namespace levellab {
namespace {

constexpr uint32_t kSeedsPerLevel = 1000;
// A level still not judged this long after its limit has hung.
constexpr double kSlackSeconds = 120.0;
constexpr double kSecondsPerMove = 30.0;

// A limit of 20 moves allows 120 + 20 * 30 = 720 seconds; a timed level of 60 seconds allows 180.
double hangLimit(const LabGame& game) {
  return kSlackSeconds + (game.timed() ? game.limitAtStart() : game.limitAtStart() * kSecondsPerMove);
}

// Must run before finish(), which drops the layer and scene these values are read from.
void conclude(const LabGame& game, GameRecord& record) {
  record.judged = game.judged();
  record.won = game.won();
  record.score = game.score();
  record.stars = game.stars();
  record.othersMet = game.othersMet();
  record.unmet = game.unmet();
  record.seconds = static_cast<double>(game.frames()) * kFrameSeconds;
}

GameRecord begin(LabGame& game, int level, uint32_t seed, bool& started) {
  GameRecord record;
  record.level = level;
  record.seed = seed;
  started = game.start(level, seed);
  if (started) {
    record.limit = game.limitAtStart();
    record.timed = game.timed();
  }
  return record;
}

}  // namespace

// Level 7, index 3 gives 7003. The index must stay below 1000, or it runs into the next level's
// seeds: level 7, index 1000 equals level 8, index 0.
uint32_t seedFor(int level, int index) {
  return static_cast<uint32_t>(level) * kSeedsPerLevel + static_cast<uint32_t>(index);
}

GameRecord playGame(LabGame& game, int level, uint32_t seed, Player& player) {
  bool started = false;
  GameRecord record = begin(game, level, seed, started);
  if (!started) return record;
  player.begin(seed);
  double limit = hangLimit(game);
  long readyFor = 0;
  // A reaction of 0.5 s becomes 30 frames, and the player acts on the 31st ready frame in a row.
  // One unready frame restarts the count.
  long reaction = static_cast<long>(player.reactionSeconds() / kFrameSeconds + 0.5);
  while (!game.judged() && game.frames() * kFrameSeconds < limit) {
    readyFor = game.ready() ? readyFor + 1 : 0;
    if (readyFor > reaction) {
      // Reset even when the player passes or the game refuses, so the next try waits a full
      // reaction time again.
      readyFor = 0;
      if (std::optional<Action> action = player.choose(game)) {
        long frame = game.frames();
        if (game.perform(*action)) {
          record.actions.push_back({frame, *action});
          (action->kind == Action::Kind::Tap ? record.taps : record.swipes) += 1;
        }
      }
    }
    game.step();
  }
  conclude(game, record);
  game.finish();
  return record;
}

GameRecord replayGame(LabGame& game, int level, uint32_t seed, const std::vector<TimedAction>& actions,
                      std::string& problem) {
  problem.clear();
  bool started = false;
  GameRecord record = begin(game, level, seed, started);
  if (!started) {
    problem = "the level cannot be played";
    return record;
  }
  double limit = hangLimit(game);
  size_t next = 0;
  while (!game.judged() && game.frames() * kFrameSeconds < limit) {
    // Only an exact frame match fires, so the list must be in ascending order and start no earlier
    // than frame 1. Several actions may share a frame.
    while (next < actions.size() && actions[next].frame == game.frames()) {
      const TimedAction& timed = actions[next++];
      if (game.perform(timed.action)) {
        record.actions.push_back(timed);
      } else if (problem.empty()) {
        // The index has already moved on, so the first action is reported as 1. Later refusals do
        // not replace this message.
        problem = "action " + std::to_string(next) + " at frame " + std::to_string(timed.frame) +
                  " was not taken by the game";
      }
    }
    game.step();
  }
  conclude(game, record);
  game.finish();
  return record;
}

// Level 7 with seed 7003 and a swipe up from (3, 4) at frame 120 gives "7 7003 120:s3436"; a tap
// on (2, 5) at frame 150 adds "150:t25".
std::string formatRecording(const GameRecord& record) {
  std::ostringstream line;
  line << record.level << ' ' << record.seed;
  for (const TimedAction& timed : record.actions) {
    const Action& a = timed.action;
    line << ' ' << timed.frame << ':' << (a.kind == Action::Kind::Tap ? 't' : 's') << a.x << a.y;
    if (a.kind == Action::Kind::Swipe) line << a.direction;
  }
  return line.str();
}

bool parseRecording(const std::string& line, int& level, uint32_t& seed, std::vector<TimedAction>& actions) {
  std::istringstream in(line);
  actions.clear();
  if (!(in >> level >> seed)) return false;
  std::string item;
  while (in >> item) {
    // frame:kXY[D], one digit per coordinate, two for the direction.
    size_t colon = item.find(':');
    // Guarantees the kind and both coordinate characters exist before they are indexed below.
    if (colon == std::string::npos || item.size() < colon + 4) return false;
    TimedAction timed;
    auto [end, error] = std::from_chars(item.data(), item.data() + colon, timed.frame);
    // The number must fill everything before the colon, so "12a:t25" is rejected.
    if (error != std::errc() || end != item.data() + colon || timed.frame < 0) return false;
    char kind = item[colon + 1];
    auto digit = [&](size_t at) { return item[at] >= '0' && item[at] <= '9' ? item[at] - '0' : -1; };
    timed.action.x = digit(colon + 2);
    timed.action.y = digit(colon + 3);
    if (timed.action.x < 0 || timed.action.y < 0) return false;
    if (kind == 't') {
      timed.action.kind = Action::Kind::Tap;
      if (item.size() != colon + 4) return false;
    } else if (kind == 's') {
      if (item.size() != colon + 6) return false;
      timed.action.direction = digit(colon + 4) * 10 + digit(colon + 5);
      if (timed.action.direction < kRight || timed.action.direction > kDown) return false;
    } else {
      return false;
    }
    // Items before a bad one stay in the list, so the caller must ignore it when the result is
    // false.
    actions.push_back(timed);
  }
  return true;
}

}  // namespace levellab
