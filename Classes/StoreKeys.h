#pragma once

#include <string>

/// Every key of the saved state, in one place. Screens hand each other their
/// results through these keys (nothing is kept in memory between screens), so a
/// key's name is part of the save file and never changes.
namespace keys {

// Application and settings
inline constexpr const char* kFirstRunDone = "rl_data_file";
inline constexpr const char* kMusic = "music";
inline constexpr const char* kSound = "sound";
inline constexpr const char* kFirst = "first";
inline constexpr const char* kMode = "mode";
inline constexpr const char* kAd = "AD";
inline constexpr const char* kCoin = "coin";
inline constexpr const char* kWeek0 = "week_0";
inline constexpr const char* kShouldUpdate = "shoud_update";
inline constexpr const char* kWeek01 = "week_01";
inline constexpr const char* kShouldUpdate1 = "shoud_update1";

// Level progress
inline constexpr const char* kLevel = "level";
inline constexpr const char* kCurrentLevel = "current_level";
inline constexpr const char* kCurrentScore = "current_score";
inline constexpr const char* kNewBest = "new_best";
inline constexpr const char* kBonusLevel = "bonus_level";
inline constexpr const char* kUnlockMap = "unlock_map";

// Level-mode hand-over flags
inline constexpr const char* kGoOn = "go_on";
inline constexpr const char* kNoGoOn = "no_go_on";
inline constexpr const char* kContinuesBought = "GOON";
inline constexpr const char* kRetry = "retry";

// Level map
inline constexpr const char* kStartLevel = "start_level";
inline constexpr const char* kOffset = "offset";
inline constexpr const char* kMaxOffset = "max_offset";
inline constexpr const char* kMove = "move";
inline constexpr const char* kNoMove = "no_move";
inline constexpr const char* kWinNext = "win_next";
inline constexpr const char* kNextPress = "next_press";
inline constexpr const char* kHasTouch = "hastouch";

// Score modes
inline constexpr const char* kScoreMode2 = "score_mode2";
inline constexpr const char* kScoreMode3 = "score_mode3";
inline constexpr const char* kMode2Best = "mode2_best";
inline constexpr const char* kMode3Best = "mode3_best";
inline constexpr const char* kNewBest2 = "newbest2";
inline constexpr const char* kNewBest3 = "newbest3";
inline constexpr const char* kMode2Combo = "mode2_combo";
inline constexpr const char* kMode3Combo = "mode3_combo";

/// "best_score_%d": the best score of a level, only raised.
inline std::string bestScore(int level) { return "best_score_" + std::to_string(level); }
/// "star_num%d": the stars of a level as the game layer judged them, only raised.
inline std::string starNum(int level) { return "star_num" + std::to_string(level); }
/// "star_%d": the stars of a level as the won screen recorded them, only raised.
inline std::string star(int level) { return "star_" + std::to_string(level); }
/// "level_pass_%d": the level has been won at least once.
inline std::string levelPass(int level) { return "level_pass_" + std::to_string(level); }
/// "props%d": booster 1..3 is chosen for the next game or continue.
inline std::string props(int booster) { return "props" + std::to_string(booster); }
/// "red_count" … "pink_count": pigs of colour 1..5 cleared in the last score game; "" outside 1..5.
inline std::string colourCount(int colour) {
  static constexpr const char* kNames[] = {"red_count", "yellow_count", "blue_count", "green_count", "pink_count"};
  return colour >= 1 && colour <= 5 ? kNames[colour - 1] : "";
}

}  // namespace keys
