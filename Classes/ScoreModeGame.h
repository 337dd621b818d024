#pragma once

#include "GameMode1.h"
#include "Pig.h"

#include <array>

namespace engine {
class Node;
}

/// What the two score modes (`GameMode2`, `GameMode3`) share on the board's
/// rules: the pigs cleared by colour, and the end of the game, which runs
/// once: the end board with the mode's sign, the result written to the store,
/// every piece running off the board and the result screen pushed on top.
/// A mode's settings (`ModeSettings::timed()`, `::moves()`) say the rest.
class ScoreModeGame : public GameMode1 {
 public:
  /// Where one score mode writes its result, and the sign of its end board.
  struct ResultKeys {
    const char* scoreKey;    ///< the score of the game just played
    const char* bestKey;     ///< the best score, raised only by a higher one
    const char* newBestKey;  ///< set when the game raised the best
    const char* endSign;     ///< the end board's sign frame
    /// The end also raises the mode's combo key with the running combo
    /// (the timed mode); otherwise only a move that clears nothing does.
    bool comboAtEnd;
  };

  /// The game ends: the blocker, the result in the store, the end board. A
  /// second call while the end runs does nothing.
  void gameOver() override;
  /// The end board has been shown: it goes, every piece runs off the board,
  /// and the result screen follows.
  void overEffect(engine::Node* endBoard);
  /// Pushes the result screen over the finished game.
  void showOverBoard();

  /// Pigs of colour 1..5 cleared so far in this game.
  int colourCount(int colour) const;
  bool isEnding() const { return ending_; }

 protected:
  ScoreModeGame(ModeSettings settings, ResultKeys keys);
  void pigCleared(Pig* pig) override;

 private:
  void storeResult();

  ResultKeys keys_;
  std::array<int, Pig::kColourCount> colourCounts_{};
  bool ending_ = false;
};
