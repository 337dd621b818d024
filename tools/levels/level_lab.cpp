// The level lab: plays level files headless through the real game and its
// touch path, with seeded games and three players (novice, casual and expert), and
// writes one CSV row per game; or records one winning game per level.
//
//   level_lab [--levels 1-120] [--seeds N] [--first-index K] [--players novice,casual,expert]
//             [--levels-dir DIR] [--csv FILE] [--record FILE [--tries N]]
//
// Level files in --levels-dir come before the shipped ones. A file the game
// would refuse is named on standard error with its fault and skipped. A game
// that never ends (written with judged=0) is a fault of the game: each is
// named on standard error, and the lab ends with status 1.

#include "LevelFile.h"
#include "engine/base/Log.h"
#include "engine/data/FileUtils.h"
#include "engine/data/KeyValueStore.h"
#include "engine/data/PlistReader.h"
#include "engine/runtime/Director.h"
#include "engine/services/Services.h"
#include "tools/levels/LabGame.h"
#include "tools/levels/LevelCheck.h"
#include "tools/levels/Play.h"
#include "tools/levels/Players.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// The range played when `--levels` is not given; it does not cap the numbers that may be asked
// for.
constexpr int kFirstLevel = 1;
constexpr int kLastLevel = 120;
constexpr int kDefaultSeeds = 20;
constexpr int kDefaultTries = 300;

struct Options {
  std::vector<int> levels;
  int seeds = kDefaultSeeds;
  int firstIndex = 0;
  int tries = kDefaultTries;
  std::vector<std::string> players{"novice", "casual", "expert"};
  std::string levelsDir;
  std::string csv;
  std::string record;
};

// Empty parts are dropped, so "1,,3" gives 1 and 3, and an empty text gives no parts.
std::vector<std::string> split(const std::string& text, char by) {
  std::vector<std::string> parts;
  std::stringstream in(text);
  for (std::string part; std::getline(in, part, by);) {
    if (!part.empty()) parts.push_back(part);
  }
  return parts;
}

/// "1-20,25" → 1..20, 25.
bool parseLevels(const std::string& text, std::vector<int>& levels) {
  for (const std::string& part : split(text, ',')) {
    // For "1-20" the dash is at 1, giving 1 and 20. A part without a dash is read whole and ends
    // where it starts.
    size_t dash = part.find('-');
    int first = std::atoi(part.substr(0, dash).c_str());
    int last = dash == std::string::npos ? first : std::atoi(part.substr(dash + 1).c_str());
    // `atoi` answers 0 where it finds no digits, so "x", "-5" and "5-" are all refused here.
    if (first < 1 || last < first) return false;
    for (int level = first; level <= last; ++level) levels.push_back(level);
  }
  // Repeated numbers are kept and played again, in the order given; a list with no parts counts as
  // an error.
  return !levels.empty();
}

bool parse(int argc, char** argv, Options& options) {
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    // Steps `i` onto the option's value, so the loop does not take it for an option. At the end of
    // the line it gives an empty string, which the numeric options read as 0.
    auto value = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
    if (arg == "--levels") {
      if (!parseLevels(value(), options.levels)) return false;
    } else if (arg == "--seeds") {
      options.seeds = std::atoi(value().c_str());
    } else if (arg == "--first-index") {
      options.firstIndex = std::atoi(value().c_str());
    } else if (arg == "--tries") {
      options.tries = std::atoi(value().c_str());
    } else if (arg == "--players") {
      options.players = split(value(), ',');
    } else if (arg == "--levels-dir") {
      options.levelsDir = value();
    } else if (arg == "--csv") {
      options.csv = value();
    } else if (arg == "--record") {
      options.record = value();
    } else {
      return false;
    }
  }
  if (options.levels.empty()) {
    for (int level = kFirstLevel; level <= kLastLevel; ++level) options.levels.push_back(level);
  }
  // A missing or zero count for `--seeds` or `--tries` fails here, while 0 is a valid first index.
  return options.seeds > 0 && options.tries > 0 && options.firstIndex >= 0;
}

/// A headless engine with its own store in a fresh folder, the game's content on the search path.
class Stage {
 public:
  explicit Stage(const std::string& levelsDir) {
    engine::setLogToStderr(false);
    // The process id keeps runs that go on at the same time in separate folders.
    folder_ = std::filesystem::temp_directory_path() / ("snoutdash-level-lab-" + std::to_string(::getpid()));
    // A folder left by an earlier process with the same id would bring its stored data along, so
    // it is removed before the store opens.
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    engine::KeyValueStore::shared().open(folder_.string());
    std::vector<std::string> paths;
    if (!levelsDir.empty()) paths.push_back(levelsDir);
    paths.insert(paths.end(), {SNOUTDASH_SOURCE_RESOURCES, SNOUTDASH_RESOURCES});
    engine::FileUtils::shared().setSearchPaths(paths);
    engine::Director::shared().reset();
    engine::Services::reset();
    engine::Director::shared().setFrameSize({720, 1280});
  }
  // The folder goes last, once the store kept in it is closed.
  ~Stage() {
    engine::Director::shared().reset();
    engine::KeyValueStore::shared().close();
    std::filesystem::remove_all(folder_);
  }

 private:
  std::filesystem::path folder_;
};

// The order of the fields must match the header line printed in `main`. The flags come out as 0 or
// 1, and the limit kind tells whether the limit counts seconds or moves.
void writeRow(std::ostream& out, const std::string& player, const levellab::GameRecord& game) {
  out << game.level << ',' << player << ',' << game.seed << ',' << game.won << ',' << game.judged << ','
      << game.othersMet << ',' << game.score << ',' << game.stars << ',' << (game.timed ? "time" : "move") << ','
      << game.limit << ',' << game.swipes << ',' << game.taps << ',' << game.seconds << ',' << game.unmet << '\n';
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!parse(argc, argv, options)) {
    std::cerr << "usage: level_lab [--levels 1-120] [--seeds N] [--first-index K] [--players novice,casual,expert] "
                 "[--levels-dir DIR]"
                 " [--csv FILE] [--record FILE [--tries N]]\n";
    return 2;
  }
  std::vector<std::unique_ptr<levellab::Player>> players;
  for (const std::string& name : options.players) {
    auto player = levellab::makePlayer(name);
    if (!player) {
      std::cerr << "level_lab: no player named \"" << name << "\"\n";
      return 2;
    }
    players.push_back(std::move(player));
  }

  Stage stage(options.levelsDir);
  std::ofstream file;
  if (!options.csv.empty()) file.open(options.csv);
  std::ostream& out = options.csv.empty() ? std::cout : file;
  std::ofstream recordings;
  if (!options.record.empty()) recordings.open(options.record);
  if (options.record.empty())
    out << "level,player,seed,won,judged,others_met,score,stars,limit_kind,limit,swipes,taps,seconds,unmet\n";

  levellab::LabGame game;
  int refused = 0, unwon = 0, neverEnded = 0;
  for (int level : options.levels) {
    std::string fileName = LevelFile::nameFor(level);
    std::string problem = levellab::levelFileProblem(fileName, engine::readPlistFile(fileName));
    if (!problem.empty()) {
      std::cerr << "level_lab: " << problem << "; skipped\n";
      ++refused;
      continue;
    }
    if (!options.record.empty()) {
      levellab::ExpertPlayer expert;
      bool won = false;
      for (int index = 0; index < options.tries && !won; ++index) {
        levellab::GameRecord played = levellab::playGame(game, level, levellab::seedFor(level, index), expert);
        won = played.won;
        if (won) recordings << levellab::formatRecording(played) << '\n' << std::flush;
      }
      if (!won) {
        std::cerr << "level_lab: " << fileName << ": no win in " << options.tries << " games\n";
        ++unwon;
      }
      continue;
    }
    for (auto& player : players) {
      for (int index = options.firstIndex; index < options.firstIndex + options.seeds; ++index) {
        levellab::GameRecord played = levellab::playGame(game, level, levellab::seedFor(level, index), *player);
        writeRow(out, player->name(), played);
        if (!played.judged) {
          // Not a loss: the game waited for something that could not come.
          std::cerr << "level_lab: " << fileName << " seed " << played.seed << " (" << player->name()
                    << "): the game never ended: a fault of the game\n";
          ++neverEnded;
        }
      }
    }
    out.flush();
  }
  if (neverEnded > 0) std::cerr << "level_lab: " << neverEnded << " games never ended (faults, not losses)\n";
  return refused > 0 || unwon > 0 || neverEnded > 0 ? 1 : 0;
}
