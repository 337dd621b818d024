#pragma once

#include "engine/action/Actions.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace action_testing {

using testing_support::kFrame;

/// A node that tells when it is destroyed.
class MortalNode : public engine::Node {
 public:
  static MortalNode* create(bool* destroyed) {
    auto* node = new MortalNode(destroyed);
    node->init();
    node->autorelease();
    return node;
  }
  ~MortalNode() override { *destroyed_ = true; }

 private:
  explicit MortalNode(bool* destroyed) : destroyed_(destroyed) {}
  bool* destroyed_;
};

/// A running scene to put nodes on, and the frame number a call runs in.
class ActionTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    scene_ = engine::Scene::create();
    director().runWithScene(scene_);
  }

  /// A fresh node on the running scene, owned by the scene.
  engine::Node* addNode() {
    engine::Node* node = engine::Node::create();
    scene_->addChild(node);
    return node;
  }

  /// The number (1, 2, ...) of the frame now being run, for calls that note when they ran.
  unsigned long currentFrame() { return director().frameCount() + 1; }

  /// A call that notes the frame it runs in.
  engine::CallFunc* noteFrame(std::vector<unsigned long>& frames) {
    return engine::CallFunc::create([this, &frames] { frames.push_back(currentFrame()); });
  }

  /// Runs frames of `dt` until `node` has no running action; returns how many it took (0 if more than `limit`).
  int framesUntilIdle(engine::Node* node, float dt, int limit = 100000) {
    for (int i = 1; i <= limit; ++i) {
      frame(dt);
      if (node->numberOfRunningActions() == 0) return i;
    }
    return 0;
  }

  void frames(int count, float dt = kFrame) {
    for (int i = 0; i < count; ++i) frame(dt);
  }

  engine::Scene* scene_ = nullptr;
};

}  // namespace action_testing
