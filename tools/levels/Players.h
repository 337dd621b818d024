#pragma once

#include "tools/levels/LabGame.h"
#include "tools/levels/Sandbox.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace levellab {

/// Someone who plays a level: asked on a still, open board, answers what to do.
class Player {
 public:
  virtual ~Player() = default;
  /// "novice", "casual" or "expert".
  virtual std::string name() const = 0;
  /// Seconds the player looks at a still board before acting.
  virtual double reactionSeconds() const = 0;
  /// Starts a new game; the player's own draws come from `seed`, never from the game's source.
  virtual void begin(uint32_t seed) = 0;
  /// What to do next; nothing when no swipe is legal.
  virtual std::optional<Action> choose(const LabGame& game) = 0;
};

/// A plausible beginner: taps a booster piece now and then, and otherwise
/// makes a random legal swipe, usually one that clears something.
class NovicePlayer : public Player {
 public:
  std::string name() const override { return "novice"; }
  double reactionSeconds() const override { return kReactionSeconds; }
  void begin(uint32_t seed) override { draws_.seed(seed); }
  std::optional<Action> choose(const LabGame& game) override;

  static constexpr double kReactionSeconds = 1.5;

 private:
  std::mt19937 draws_;
  Sandbox sandbox_;
};

/// A casual player, as most people play: looks one swipe ahead, takes the
/// swipe that does most for what the level still needs now (target colours,
/// stones, white pigs lowered, count pigs, the amount, cascades), fires a
/// booster piece whenever one is on the board, and never guesses the refill.
/// When nothing helps now it swipes at random, though not straight back.
class CasualPlayer : public Player {
 public:
  std::string name() const override { return "casual"; }
  double reactionSeconds() const override { return kReactionSeconds; }
  void begin(uint32_t seed) override {
    draws_.seed(seed);
    lastSeen_ = Snapshot{};
  }
  std::optional<Action> choose(const LabGame& game) override;

  static constexpr double kReactionSeconds = 1.2;

 private:
  std::mt19937 draws_;
  Sandbox sandbox_;
  Snapshot lastSeen_;  // the board of the last choice: a person does not simply swipe back to it
};

/// A careful player: looks two swipes ahead on a scratch board, values what
/// the level still needs, avoids going round in circles and fires boosters.
class ExpertPlayer : public Player {
 public:
  std::string name() const override { return "expert"; }
  double reactionSeconds() const override { return kReactionSeconds; }
  void begin(uint32_t seed) override;
  std::optional<Action> choose(const LabGame& game) override;

  static constexpr double kReactionSeconds = 1.0;

 private:
  double value(const Snapshot& before, const Outcome& outcome, const Needs& needs) const;
  double bestFollowUp(const Snapshot& board, const Needs& needs);

  std::mt19937 draws_;
  Sandbox sandbox_;
  std::vector<Snapshot> seen_;
  int scoreSeen_ = -1;
};

/// "novice", "casual" or "expert"; null for any other name.
std::unique_ptr<Player> makePlayer(const std::string& name);

}  // namespace levellab
