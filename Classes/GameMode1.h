#pragma once

#include "LevelTarget.h"
#include "ModeSettings.h"
#include "MoveLimit.h"
#include "PigContainer.h"
#include "PigTouchDelegate.h"
#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Layer.h"

#include <functional>
#include <memory>
#include <string>

namespace engine {
class Array;
class Scene;
class Sprite;
}  // namespace engine

class BoardEffects;
class GameBackdrop;
class LevelProgress;
class Pig;
class ScoreHud;

/// A game layer: the board's rule chain, in rule order. The level mode is
/// this class with `ModeSettings::level()`; the score modes derive from it
/// with their own settings.
///
/// A swipe is judged (`adjudgePigPoint`, `isMovable`, `pigsMove`) and slides;
/// `toClear` ends the move and `clearPigs` clears the runs; `refreshPigs`
/// lets the board fall and refill and starts the next clear of the cascade or
/// settles; boosters (`propsEffect`, `propClear`) join the same chain. When
/// the moves or seconds are used up and the board is still, the game ends
/// (`toOver`, `gameOver`).
///
/// Other jobs live beside it: `BoardBuilder` builds the starting board,
/// `BoardEffects` draws what the rules do, `LevelProgress` keeps the level's
/// targets and result (the level mode only), `MoveLimit` the moves or
/// seconds, the HUD (a `ScoreHud`) shows the score and the limit.
class GameMode1 : public engine::Layer, public PigTouchDelegate {
 public:
  // Children by tag.
  static constexpr int kBatchTag = 30;
  static constexpr int kAlphaTag = PigContainer::kAlphaTag;
  static constexpr int kFirstCloudTag = 51;
  static constexpr int kPauseTag = 333;
  static constexpr int kDeclineBanTag = 888;
  static constexpr int kBanTag = 999;
  static constexpr int kHudTag = 3000;
  static constexpr int kEndTipTag = 9999;
  /// The alpha piece's counter label.
  static constexpr int kCounterTag = 700;
  /// The end board's sign when the game ends because the alpha piece is boxed in.
  static constexpr const char* kNoMoveLeftSign = "nomoveleft.png";

  /// A scene holding a new level of "current_level"; null when that level cannot be played.
  static engine::Scene* scene();
  /// Null when the level file is missing or lacks "mode", "alpha" or "target" (logged).
  ENGINE_CREATE_FUNC(GameMode1)
  ~GameMode1() override;

  bool init() override;
  void onEnter() override;
  void keyBackClicked() override;
  void adjudgePigPoint(engine::Ref* piece, int direction) override;
  void propsEffect(int tag, engine::Node* piece) override;

  // Moves.
  /// May the piece in (x, y) slide in `direction` (34..37) toward the alpha piece?
  bool isMovable(int direction, int x, int y) const;
  /// Appends `pig` and the pieces after it up to the alpha piece to the moving chain.
  void pigsMove(Pig* pig, int direction);

  // Clearing, cascades and refill.
  void toClear();
  void clearPigs();
  void refreshPigs();
  void clearWhitePig();
  void countPigStep();
  void stoneBreak(int x, int y);
  void updateMoveCount(int n);
  void downOver();
  /// The moves or seconds are used up and the board is still: the end begins,
  /// by the mode's end rule (the level's end tip, or straight to `gameOver`).
  void toOver();

  // Boosters.
  void addProps();
  void propClear();

  // The clock, the continue and the end.
  void timeCounting(float dt);
  void checkOver(float dt);
  void updateContinue();
  void playEndTip();
  /// The game ends. The level mode judges the level: the won finale and
  /// screen, or the continue offer; a score mode stores its result instead.
  virtual void gameOver();
  void overEffect();
  void gamePause();

  const ModeSettings& settings() const { return settings_; }
  /// The level target; null in a mode without levels, or once a newer level took it.
  LevelTarget* getTarget() const;
  PigContainer* getBoard() const { return board_.get(); }
  int getScore() const { return score_; }
  int getCombo() const { return combo_; }
  int getMovesLeft() const { return limit_.movesLeft(); }
  int getSecondsLeft() const { return limit_.secondsLeft(); }
  bool isTimed() const { return limit_.isTimed(); }
  bool isBusy() const { return busy_; }
  /// The centre of cell (x, y) in the layer.
  engine::Vec2 cellCentre(int x, int y) const { return PigContainer::cellCentre(x, y); }

 protected:
  explicit GameMode1(ModeSettings settings = ModeSettings::level());

  // --- Steps a mode may replace ---------------------------------------------
  /// The HUD (tag 3000); the level mode's shows the level's targets.
  virtual ScoreHud* createHud();
  /// The piece a refill puts into an empty cell when no bonus booster is due.
  virtual Pig* createRefillPig();
  /// A clear takes `pig` off the board (a bound pig that only loses a binding is not taken).
  virtual void pigCleared(Pig* pig);

  /// Every piece runs off the board, with the big-clear sound: the finale of a finished game.
  void runOffBoard();
  /// Runs `call` after `seconds` (an action of the layer: it pauses with it).
  void after(float seconds, std::function<void()> call);
  /// Adds a touch blocker over the board with `tag`.
  void addBanLayer(int tag);
  /// The text of the alpha piece's counter label.
  void setCounterText(const std::string& text);

  engine::Node* batch() const;
  engine::Sprite* alphaPiece() const;
  ScoreHud* hud() const;

  const ModeSettings settings_;

  // The board: what stands where, and what is moving.
  std::unique_ptr<PigContainer> board_;
  engine::RefPtr<engine::Array> movingChain_;
  engine::RefPtr<engine::Array> whitePigs_;

  // Score and limit.
  int combo_ = 0;
  int score_ = 0;
  MoveLimit limit_;

  // Special pigs still to come.
  int whiteTargetLeft_ = 0;
  bool whiteDrop_ = false;
  int countPigsOnBoard_ = 2;
  int countPigsToAdd_ = 0;
  int moveCounter_ = 0;

  // The chain of one move or booster.
  bool boosterClear_ = false;
  bool bonusBooster_ = false;
  bool busy_ = false;
  bool animating_ = false;
  bool settled_ = false;
  bool endTipShown_ = false;
  /// The game ended because the alpha piece was boxed in.
  bool noMoveLeft_ = false;
  /// Clears begun so far (white pigs collected included).
  int clearsBegun_ = 0;

  /// The level's file, targets and result; null in a mode without levels.
  std::unique_ptr<LevelProgress> progress_;
  std::unique_ptr<GameBackdrop> backdrop_;
  std::unique_ptr<BoardEffects> effects_;

 private:
  void addPieceSheets();
  void addPauseButton();
  MoveLimit startingLimit() const;
  /// A valid swipe is about to slide: the clock, a bought continue, the move count.
  void startMove();
  /// A booster tap: the clock and a bought continue. False when the booster is refused.
  bool startBooster();
  void applyBoughtContinue();
  void startClock();
  void runClock();
  /// A moves limit pays for the move: when the swipe is accepted or when its slide ends, as the mode says.
  void payMove();
  /// Finds the runs on the board and clears them, or ends the chain when there are none.
  void clearRuns();
  /// A move or booster cleared nothing: the combo ends, the lock opens, the last move ends the game.
  void clearedNothing(bool whitePigWasCollected);
  /// The last refill found no run: release the lock or wait, end the game.
  void boardSettled();
  void runEffectEnded();
  /// The input lock opens; a board with no move left ends the game.
  void openLock();
  /// Ends the game when the board is still, moves or seconds are left and none can be used.
  void endIfBoxedIn();
  /// No piece can slide toward the alpha piece and no booster piece is left to tap.
  bool isBoxedIn() const;
  /// The board is boxed in while moves or seconds are left: the game ends now,
  /// the mode's way ("No move left" on the level's end tip).
  void noMoveLeft();
  /// A lost level that a continue cannot help: the failed screen follows the wash, with no offer.
  void failWithoutContinue();
  /// Takes every piece of the slide toward the alpha piece: grid and screen.
  void slidePigs(Pig* pig, int direction);
  /// True while some white pig stands in row 0.
  bool whitePigInBottomRow() const;

  bool sheetsLoaded_ = false;
};
