#pragma once

#include "EnterDelegate.h"
#include "engine/data/Value.h"
#include "engine/scene/Layer.h"
#include "engine/scene/ScrollView.h"

namespace engine {
class Scene;
class Sprite;
}  // namespace engine

/// The level map: one part of 60 levels as a vertical strip of six pictures
/// that a finger scrolls, with a node per revealed level (its stars, and its
/// number once unlocked), covers over the parts still far ahead, the marker
/// on the highest unlocked level, the progress banner and a back button.
///
/// The map is rebuilt from the store on every entry. The flags the level
/// screens leave ("move", "no_move", "win_next", "next_press", "retry")
/// decide where it centres, whether the marker walks to a newly unlocked
/// level and whether the start dialog opens by itself.
class MapScene : public engine::Layer, public engine::ScrollViewDelegate, public EnterDelegate {
 public:
  // Children by tag.
  static constexpr int kStripTag = 1001;
  static constexpr int kStartDialogTag = 222;
  static constexpr int kCloudBatchTag = 200;
  static constexpr int kLeftCloudTag = 201;
  static constexpr int kRightCloudTag = 202;
  static constexpr int kBanTag = 888;
  static constexpr int kMarkerTag = 400;
  static constexpr int kScrollViewTag = 1000;

  // The strip: six pictures of 533.5 points, the lowest centred at 266.75.
  static constexpr float kPicturePitch = 533.5f;
  static constexpr float kStripHeight = 3600;
  static constexpr float kViewHeight = 568;
  /// Seconds the marker waits and walks, and when the start dialog follows it.
  static constexpr float kWalkDelay = 1;
  static constexpr float kWalkSeconds = 2;
  static constexpr float kDialogAfterWalk = 3.2f;

  ENGINE_CREATE_FUNC(MapScene)
  static engine::Scene* scene();

  bool init() override;
  void onEnter() override;
  void keyBackClicked() override;

  void showEnterLayer() override;
  void saveOffset() override;
  void backPressed();
  void removeBan();
  void moveCloud();
  /// Adds map picture number `data` (3–6 or 9–12), one frame after the map is built.
  void addMaps(engine::Node* node, void* data);
  void addStones();
  void scrollViewDidScroll(engine::ScrollView* view) override;
  void scrollViewDidZoom(engine::ScrollView* view) override;

  /// The lowest scroll offset allowed for "max_offset" `maxOffset` on a
  /// device frame of `frame` pixels and a window `winHeight` points tall.
  static float lowestOffset(float maxOffset, const engine::Size& frame, float winHeight);
  /// The centre of map picture number `picture` (1–12) in the strip.
  static engine::Vec2 picturePlace(int picture);

  engine::ScrollView* getScrollView() const { return scrollView_; }
  engine::Node* getStrip() const;

 private:
  MapScene() = default;
  void addPicture(int picture);
  void addCover(engine::Node* parent, engine::Vec2 at);
  void addClouds();
  void placeMarker(engine::Vec2 at);
  /// The node centre of `level` from the position file, false when it has none.
  bool nodePlace(int level, engine::Vec2& at) const;

  engine::ScrollView* scrollView_ = nullptr;  // a child
  engine::Sprite* marker_ = nullptr;          // a child of the strip, once placed
  float centringOffset_ = 0;
  int startLevel_ = 1;
  engine::Value positions_;
};
