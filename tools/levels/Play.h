#pragma once

#include "tools/levels/LabGame.h"

#include <cstdint>
#include <string>
#include <vector>

namespace levellab {

class Player;

/// An action and the frame (counted from the level's start) at which it was made.
struct TimedAction {
  long frame = 0;
  Action action;
};

/// One game of one level, as it ended.
struct GameRecord {
  int level = 0;
  uint32_t seed = 0;
  bool won = false;
  bool judged = false;
  int score = 0;
  int stars = 0;
  bool othersMet = false;  // every target but the score
  int limit = 0;           // moves or seconds at the start
  bool timed = false;
  int swipes = 0;
  int taps = 0;
  double seconds = 0;  // game time until the level was judged
  std::string unmet;
  std::vector<TimedAction> actions;
};

/// The seed of game `index` of `level`: the same for every player and run.
uint32_t seedFor(int level, int index);

/// Plays `level` from `seed` until it is judged (or hangs: then not judged).
GameRecord playGame(LabGame& game, int level, uint32_t seed, Player& player);

/// Plays the recorded actions again at their frames. `problem` names the first
/// action the game did not take; the game is still run to its end.
GameRecord replayGame(LabGame& game, int level, uint32_t seed, const std::vector<TimedAction>& actions,
                      std::string& problem);

/// "level seed frame:s x y d frame:t x y …" on one line; and back.
std::string formatRecording(const GameRecord& record);
bool parseRecording(const std::string& line, int& level, uint32_t& seed, std::vector<TimedAction>& actions);

}  // namespace levellab
