#pragma once

#include "LoadPhotoDelegate.h"
#include "engine/scene/Layer.h"

#include <string>

namespace engine {
class Scene;
}

/// The lobby of both score modes ("mode" 2: timed, 3: moves): the mode's
/// weekly top-ten table in the board frame with the countdown to the week's
/// end and the player's own row, the booster choice, the coins, and play,
/// which charges the chosen boosters and starts the mode's game.
class TopTenLayer : public engine::Layer, public LoadPhotoDelegate {
 public:
  // Children by tag.
  static constexpr int kBoardFrameTag = 6;
  static constexpr int kLeaderboardTag = 5;
  static constexpr int kDaysTag = 1;
  static constexpr int kHoursTag = 2;
  static constexpr int kMinutesTag = 3;
  static constexpr int kSecondsTag = 4;
  static constexpr int kMyRowTag = 7;
  static constexpr int kMyBestTag = 11;
  static constexpr int kMyRankTag = 12;
  static constexpr int kTableLayerTag = 9;
  static constexpr int kCoinLabelTag = 500;
  static constexpr int kFirstSlotTag = 200;
  static constexpr int kPlayTag = 300;

  static engine::Scene* scene();
  ENGINE_CREATE_FUNC(TopTenLayer)
  bool init() override;
  void onEnter() override;
  void keyBackClicked() override;

  /// The booster choice is dropped and the main menu comes back.
  void backPressed();
  /// Charges the chosen boosters and starts the mode's game; with too few coins, only a tip shows.
  void playPressed();
  /// The countdown to the week's end, each unit counted alone.
  void timeCounting(float dt);

  /// Adds the mode's weekly table (tag 9).
  void showTop() override;
  void showRankAndScor(int rank, int score) override;
  /// The player's row: `rank` and `best` on the row sign.
  void addLocalInfo(const std::string& rank, const std::string& best) override;

 private:
  void addLeaderboard();
  void addCountdown(engine::Node* board);
  void addButtons();

  int hostRank_ = 0;
  int hostScore_ = 0;
};
