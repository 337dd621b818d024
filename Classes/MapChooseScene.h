#pragma once

#include "engine/scene/Layer.h"

namespace engine {
class Scene;
}

/// The chooser between the two parts of the level map: each part as a
/// picture with a sign that counts its passed levels and stars, the second
/// part locked until "unlock_map", and the progress banner on top. An
/// accepted tap stores the part in "start_level", closes two clouds over the
/// screen and, 1.1 seconds later, opens the level map.
class MapChooseScene : public engine::Layer {
 public:
  static constexpr int kFirstPartTag = 1001;
  static constexpr int kSecondPartTag = 1002;
  static constexpr int kCloudBatchTag = 200;
  static constexpr int kLeftCloudTag = 201;
  static constexpr int kRightCloudTag = 202;
  /// The seconds between an accepted tap and the level map.
  static constexpr float kLeaveSeconds = 1.1f;

  ENGINE_CREATE_FUNC(MapChooseScene)
  static engine::Scene* scene();

  bool init() override;
  bool touchBegan(engine::Touch* touch) override;
  void onExit() override;
  void keyBackClicked() override;
  /// Opens the level map.
  void replaceScene();

 private:
  MapChooseScene() = default;
  void addPartSign(engine::Node* part, const std::string& picture, int passed, int stars, int z);
  void addClouds();
  void closeClouds(int startLevel);
};
