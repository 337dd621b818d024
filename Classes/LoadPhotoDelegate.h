#pragma once

#include <string>

/// What a leaderboard host can be told about the player and the table. Every
/// operation does nothing unless a lobby implements it.
class LoadPhotoDelegate {
 public:
  virtual ~LoadPhotoDelegate() = default;
  virtual void sendScore(int /*score*/) {}
  virtual void sendNickName(const std::string& /*name*/) {}
  /// Builds the leaderboard of the lobby's mode.
  virtual void showTop() {}
  virtual void showRankAndScor(int /*rank*/, int /*score*/) {}
  /// Shows the player's own row: rank and best, as texts.
  virtual void addLocalInfo(const std::string& /*rank*/, const std::string& /*best*/) {}
};
