#pragma once

// A fixture for the screens: the game's content, a fresh store with the
// first-run values a player has, host and analytics calls recorded, and
// helpers that find what a player would see. The English device and the
// running screen serve fixtures of their own too (the pause screen's is the
// board's).

#include "GameText.h"
#include "engine/base/RefPtr.h"
#include "engine/runtime/Device.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/services/EventLog.h"
#include "engine/services/Recording.h"
#include "game_fixture.h"

#include <functional>
#include <string>
#include <vector>

namespace testing_support {

/// Makes the device English for as long as it lives, so that screens pick their "_en" pictures.
class EnglishDevice {
 public:
  EnglishDevice() : before_(engine::Device::currentLanguage()) {
    engine::Device::setLanguage(engine::LanguageType::English);
  }
  ~EnglishDevice() { engine::Device::setLanguage(before_); }
  EnglishDevice(const EnglishDevice&) = delete;
  EnglishDevice& operator=(const EnglishDevice&) = delete;

 private:
  engine::LanguageType before_;
};

/// The class of the running scene's main layer, or "" when nothing runs.
inline std::string runningScreen() {
  engine::Scene* scene = engine::Director::shared().getRunningScene();
  engine::Node* layer = scene ? scene->mainLayer() : nullptr;
  return layer ? layer->className() : "";
}

class ScreenTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    engine::Services::setAnalytics(std::make_unique<engine::RecordingAnalytics>(nullptr));
    engine::Services::setHost(std::make_unique<engine::RecordingHost>(nullptr));
    director().setContentScaleFactor(2.0f);
    store().setIntegerForKey("level", 1);
    store().setIntegerForKey("current_level", 1);
    store().setIntegerForKey("coin", 10);
    store().setIntegerForKey("start_level", 1);
    store().setBoolForKey("sound", true);
    pinLevelOneStars();
  }

  /// Level 1 as shipped, with the star thresholds the tests count on (1400,
  /// 4500, 7500), whatever the level designers make of the shipped level.
  void pinLevelOneStars() {
    engine::Value shipped = engine::readPlistFile(std::string(SNOUTDASH_SOURCE_RESOURCES) + "/level1.plist");
    engine::ValueMap level = shipped.asValueMap();
    engine::ValueMap target = level["target"].asValueMap();
    target["score"] = engine::Value(1400);
    target["score1"] = engine::Value(4500);
    target["score2"] = engine::Value(7500);
    level["target"] = engine::Value(std::move(target));
    useLevel(1, engine::Value(std::move(level)));
  }

  /// Runs `scene` (a scene the screen's own `scene()` made) and one frame.
  void show(engine::Scene* scene) {
    ASSERT_NE(scene, nullptr);
    director().runWithScene(scene);
    frame();
  }

  static std::string runningScreen() { return testing_support::runningScreen(); }

  template <typename T>
  T* runningLayer() {
    engine::Scene* scene = director().getRunningScene();
    return scene ? dynamic_cast<T*>(scene->mainLayer()) : nullptr;
  }

  /// Every node below `root` (root included) that `accept` takes, in tree order.
  static std::vector<engine::Node*> findAll(engine::Node* root, const std::function<bool(engine::Node*)>& accept) {
    std::vector<engine::Node*> found;
    std::function<void(engine::Node*)> walk = [&](engine::Node* node) {
      if (accept(node)) found.push_back(node);
      for (engine::Node* child : node->getChildren()) walk(child);
    };
    if (root) walk(root);
    return found;
  }

  /// True when `node` is drawn as decoration: it or a node above it is marked decorative.
  static bool drawnAsDecoration(const engine::Node* node) {
    for (; node; node = node->getParent()) {
      if (node->isDecorative()) return true;
    }
    return false;
  }

  /// The sprites below `root` showing `frame`.
  static std::vector<engine::Node*> showing(engine::Node* root, const std::string& frame) {
    return findAll(root, [&](engine::Node* node) {
      auto* sprite = dynamic_cast<engine::Sprite*>(node);
      return sprite && sprite->getDisplayName() == frame;
    });
  }

  /// The texts of the labels below `root`.
  static std::vector<std::string> texts(engine::Node* root) {
    std::vector<std::string> out;
    for (engine::Node* node : findAll(root, [](engine::Node*) { return true; })) {
      if (auto* atlas = dynamic_cast<engine::LabelAtlas*>(node)) out.push_back(atlas->getString());
      if (auto* ttf = dynamic_cast<engine::LabelTTF*>(node)) out.push_back(ttf->getString());
    }
    return out;
  }

  /// Taps the centre of `node` as a player would.
  void tapOn(engine::Node* node) {
    ASSERT_NE(node, nullptr);
    engine::Vec2 at = node->convertToWorldSpace(node->getAnchorPointInPoints());
    tap(at.x, at.y);
    frame();
  }

  /// The names of the analytics events and host calls since the last call.
  std::vector<std::string> outsideCalls() {
    std::vector<std::string> names;
    for (auto& event : engine::EventLog::shared().take()) {
      if (event.kind == "analytics") names.push_back(event.fields["name"]);
      if (event.kind == "host") names.push_back("host:" + event.fields["call"]);
    }
    return names;
  }

  static bool contains(const std::vector<std::string>& list, const std::string& item) {
    for (const std::string& entry : list) {
      if (entry == item) return true;
    }
    return false;
  }

  EnglishDevice english_;
};

}  // namespace testing_support
