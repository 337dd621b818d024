#pragma once

namespace engine {
class Node;
}

/// The scenery behind a game board: the sky picture, three clouds drifting
/// left (tags 51, 52, 53, each at its own speed) and the board's picture. It
/// also asks the host to prepare an advertisement, as every game start does.
class GameBackdrop {
 public:
  static constexpr int kFirstCloudTag = 51;
  /// Seconds between two drift steps.
  static constexpr float kDriftInterval = 1.0f / 30.0f;

  /// Adds the scenery to `layer`, behind everything else, and lets the clouds
  /// drift on the layer's schedule (so they stop when the game pauses).
  /// `layer` owns the scenery and must outlive the backdrop's schedule: the
  /// owner destroys the backdrop with the layer.
  explicit GameBackdrop(engine::Node& layer);
  /// One drift step: each cloud moves left by its speed and comes back in from the right.
  void cloudsFly();

 private:
  static constexpr int kCloudCount = 3;
  engine::Node& layer_;
  float cloudSpeeds_[kCloudCount] = {};
};
