#pragma once

#include "engine/runtime/Application.h"

/// The game's application object: prepares the display and the saved state,
/// works out the weekly leaderboard flags, preloads the sounds and shows the
/// splash. Pauses and resumes sound and analytics around the background.
class GameApplication : public engine::Application {
 public:
  GameApplication() = default;
  bool applicationDidFinishLaunching() override;
  void applicationDidEnterBackground() override;
  void applicationWillEnterForeground() override;

 private:
  void writeFirstRunDefaults();
  /// Puts a "current_level" that cannot be played back on a level that can.
  void repairCurrentLevel();
  void updateWeeklyFlags();
};
