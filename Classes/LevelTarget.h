#pragma once

/// The targets of the level being played, counted down as the board reports
/// progress, with a met flag each. One shared instance: the level game layer
/// takes it when a level starts and deletes it when the layer goes, which
/// clears the shared pointer so the next level starts from its full targets.
class LevelTarget {
 public:
  /// The instance, built from the "target" of the current level's file on first use.
  static LevelTarget* sharedInstance();
  /// True while an instance exists (screens use it without building one).
  static bool hasInstance();
  virtual ~LevelTarget();

  /// True when all twelve flags are set.
  bool levelCompleted() const;
  /// One pig of the colour code (1..5, 6 white) was cleared.
  void updateColors(int color);
  /// Booster `type` (1..3) was used `count` times.
  void updateProps(int count, int type);
  void updateScore(int points);
  void updateCombo(int combo);
  /// `count` pigs of `amountColor` were cleared in one step.
  void updateAmount(int count);
  int getAmountColor() const { return amountColor; }

  int red = 0;
  int blue = 0;
  int yellow = 0;
  int green = 0;
  int pink = 0;
  int white = 0;
  int combo = 0;
  int props1 = 0;
  int props2 = 0;
  int props3 = 0;
  int amountNumber = 0;
  int amountColor = 0;
  int score = 0;
  bool redDone = false, blueDone = false, yellowDone = false, greenDone = false, pinkDone = false, whiteDone = false,
       comboDone = false, amountDone = false, scoreDone = false, props1Done = false, props2Done = false,
       props3Done = false;

 private:
  LevelTarget();
  void load();
};
