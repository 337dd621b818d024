#pragma once

#include "LevelTarget.h"
#include "PigContainer.h"
#include "PigTouchDelegate.h"
#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"
#include "engine/data/Value.h"
#include "engine/scene/Layer.h"

#include <functional>
#include <memory>
#include <string>

namespace engine {
class Array;
class Scene;
class Sprite;
}  // namespace engine

class GameTipLayer;
class Pig;
class Props;

/// The layer of one level of the level mode, and the board engine that the
/// score modes build on.
///
/// It builds the board from the level file of "current_level", runs moves
/// (slide toward the alpha piece, runs, clears, gravity, refill, cascades),
/// boosters and the level's obstacles and special pigs, counts the moves or
/// seconds down on the alpha piece and ends the level.
///
/// The rules' operations (`toClear`, `clearPigs`, `refreshPigs`, …) are the
/// same for every mode. Where a mode differs, the operation calls one of the
/// protected virtual steps below; the level mode's own behaviour is their
/// base version. A mode without white pigs, count pigs, stones or bindings
/// simply has none on its board: those rules then find nothing to do.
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

  /// A scene holding a new level of "current_level"; null when that level cannot be played.
  static engine::Scene* scene();
  /// Null when the level file is missing or lacks "mode", "alpha" or "target" (logged).
  static GameMode1* create();
  ~GameMode1() override;

  bool init() override;
  void onEnter() override;
  void onExit() override;
  void keyBackClicked() override;
  void adjudgePigPoint(engine::Ref* piece, int direction) override;
  void propsEffect(int tag, engine::Node* piece) override;

  // Moves.
  /// May the piece in (x, y) slide in `direction` toward the alpha piece?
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
  void chainParticle(int kind, const engine::Vec2& point);
  void pigEscapeAnimation(engine::Node* piece);
  void pigEscapeAnimation1(engine::Node* piece);
  void removeEffect(engine::Node* node);
  void removeRunEffect(engine::Node* node);
  void cleanAnimt(engine::Node* node);
  void removeCombo(engine::Node* node);
  void pigFlyAnimt();
  void updateMoveCount(int n);
  void updateComboCount(int n);
  void downOver();
  void toOver();

  // Boosters.
  void addProps();
  void propClear();

  // The level's clock and end.
  void timeCounting(float dt);
  void checkOver(float dt);
  void playEndTip();
  void gameOver();
  void addLayer();
  void addLoseLayer();
  void addRetryLayer();
  void overEffect();
  void updateContinue();
  void gamePause();
  void cloudsFly(float dt);

  LevelTarget* getTarget() const { return target_.get(); }
  PigContainer* getBoard() const { return board_.get(); }
  int getScore() const { return score_; }
  int getCombo() const { return combo_; }
  int getMovesLeft() const { return movesLeft_; }
  int getSecondsLeft() const { return secondsLeft_; }
  bool isTimed() const { return timed_; }
  bool isBusy() const { return busy_; }
  /// The centre of cell (x, y) in the layer.
  engine::Vec2 cellCentre(int x, int y) const;

 protected:
  GameMode1();

  // --- Steps where the modes differ (the base is the level mode) ---------
  /// A swipe that cannot move: the level mode plays the touch sound.
  virtual void moveRefused();
  /// A valid swipe is about to slide: start the clock, apply a bought
  /// continue, count the move. False stops the move before anything slides.
  virtual bool startMove();
  /// The slide has ended (before runs are looked for): a moves level pays its move.
  virtual void moveEnded();
  /// A move or booster cleared nothing; `combo` is the chain that ends here.
  virtual void comboEnded(int combo);
  /// After a move that cleared nothing: a moves level with no move left ends.
  virtual void clearedNothing(bool whitePigWasCollected);
  /// Bookkeeping of one pig taken off the board by a clear (targets, counts).
  virtual void pigCleared(Pig* pig);
  /// A clear has been scored (`queued` pieces, `gain` points): targets, HUD, star hint.
  virtual void clearScored(int queued, int gain);
  /// The piece a refill puts into an empty cell when no bonus booster is due.
  virtual Pig* createRefillPig();
  /// The last refill found no run: release the lock or wait, end the level.
  virtual void boardSettled();
  /// A run-away animation has ended.
  virtual void runEffectEnded();
  /// A booster tap arrived: start the clock, apply a continue. False: not now.
  virtual bool startBooster();
  /// Run the clear of booster `number` (1..3) whose pieces are queued.
  virtual void runBoosterClear(int number);
  /// Loops of the flying pig's frames.
  virtual unsigned pigFlyLoops() const;
  /// Rows 0..n-1 in which `addProps` may place a booster.
  virtual int boosterRows() const;

  // --- Building blocks shared by the modes --------------------------------
  /// Background, clouds (drifting), the host's advertisement, the board picture.
  void addBackdrop();
  /// The piece sheets and the batch node (tag 30) that holds the pieces.
  void addPieceSheets();
  /// The alpha piece at (x, y) with an empty counter label.
  engine::Sprite* addAlphaPiece(int x, int y);
  /// A pig of `colour` (picture, tag, delegate, cell) in the batch and the grid.
  Pig* addPig(int colour, int x, int y);
  /// Fills every empty cell with a colour pig, column by column.
  void fillBoard();
  /// Recolours pigs until no run of three colour pigs is left.
  void breakInitialRuns();
  /// The pause button in the lower right corner.
  void addPauseButton();
  /// Starts the level clock on the first move or booster.
  void startClock();
  /// Takes every piece of the slide toward the alpha piece: grid and screen.
  void slidePigs(Pig* pig, int direction);
  /// Stops the fall that still carries `piece` into its cell; true when there was one.
  static bool finishFall(engine::Node* piece);
  /// True while some white pig stands in row 0.
  bool whitePigInBottomRow() const;
  /// Runs `call` after `seconds` (an action of the layer: it pauses with it).
  void after(float seconds, std::function<void()> call);
  void addBanLayer(int tag);
  void setCounterText(const std::string& text);
  engine::Node* batch() const;
  engine::Sprite* alphaPiece() const;
  GameTipLayer* hud() const;
  static int randomBelow(int range);
  /// Draws cells (a random column, and a random row of the `rowCount` rows
  /// from `firstRow`) until `fits` accepts one; after a bounded number of
  /// draws it picks among the fitting cells left, so a full board never
  /// hangs. False when no cell fits.
  bool pickCell(int firstRow, int rowCount, const std::function<bool(int, int)>& fits, int& x, int& y) const;

  std::unique_ptr<PigContainer> board_;
  engine::RefPtr<engine::Array> movingChain_;
  engine::RefPtr<engine::Array> whitePigs_;
  int combo_ = 0;
  int movesLeft_ = 0;
  int score_ = 0;
  std::unique_ptr<LevelTarget> target_;
  int secondsLeft_ = 0;
  bool timed_ = false;
  int whiteTargetLeft_ = 0;
  bool whiteDrop_ = false;
  int countPigsOnBoard_ = 2;
  int countPigsToAdd_ = 0;
  int moveCounter_ = 0;
  bool boosterClear_ = false;
  bool bonusBooster_ = false;
  bool busy_ = false;
  bool animating_ = false;
  bool clockStarted_ = false;
  bool settled_ = false;
  float cloudSpeeds_[3] = {};
  bool endTipShown_ = false;
  float boardLeft_ = 48.0f;

  /// The level file, read once when the level is built.
  engine::Value level_;
  /// Run-away animations still running.
  int runEffects_ = 0;
  /// Clears begun so far (white pigs collected included).
  int clearsBegun_ = 0;
  /// Pigs of the amount target's colour in the clear being made.
  int clearAmount_ = 0;

 private:
  bool loadLevel();
  void takeTarget();
  void releaseTarget();
  void placeObstacles();
  void placeSpecialPigs();
  void applyLimit();
  void showStarHint();
  void storeResult();
  void escape(engine::Node* piece, float frameSeconds, unsigned loops, float shrinkSeconds);
  bool noMovesOrSecondsLeft() const;
  int threshold(const char* key) const;

  int levelNumber_ = 0;
  std::string levelFileName_;
  bool sheetsLoaded_ = false;
};
