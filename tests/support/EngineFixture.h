/*
 * Puts each test on a freshly reset director and lets it drive touches and frames by hand. SetUp
 * resets the shared director and services, the helpers then act on that same director, and
 * TearDown resets it again. The probe layer turns callbacks into journal entries, so a test can
 * compare their order. Problem log lines gather in a list that the fixture itself does not check;
 * a test that cares must read it.
 */
#pragma once

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/services/Services.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace testing_support {

inline constexpr float kFrame = 1.0f / 60.0f;

/// A fresh director on the null backend for every test, with problem log lines collected.
class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::setLogToStderr(false);
    engine::Director::shared().reset();
    engine::Services::reset();
    engine::Director::shared().setFrameSize({720, 1280});
    // Added after the resets, so lines they log are not collected. The sink captures this and must
    // be removed before the fixture is destroyed.
    sinkId_ = engine::addLogSink([this](engine::LogLevel level, std::string_view line) {
      if (level == engine::LogLevel::Problem) problems_.emplace_back(line);
    });
  }

  void TearDown() override {
    engine::Director::shared().reset();
    engine::removeLogSink(sinkId_);
    engine::setLogToStderr(true);
  }

  engine::Director& director() { return engine::Director::shared(); }

  /// Runs whole frames of 1/60 s covering `seconds`.
  void step(float seconds) {
    // Adding 0.5 rounds to the nearest frame: 0.5 s gives 30, where plain truncation could give 29
    // if the division falls just short.
    int frames = static_cast<int>(seconds / kFrame + 0.5f);
    for (int i = 0; i < frames; ++i) director().mainLoop(kFrame);
  }
  void frame(float dt = kFrame) { director().mainLoop(dt); }

  void touch(engine::TouchPhase phase, float x, float y, int id = 0) {
    director().touchDispatcher().dispatch(phase, id, {x, y});
  }
  // One frame runs between press and release but none after it, so effects that need a frame show
  // only once the test runs another.
  void tap(float x, float y) {
    touch(engine::TouchPhase::Began, x, y);
    frame();
    touch(engine::TouchPhase::Ended, x, y);
  }

  /// Runs a scene holding `layer` as the running scene.
  engine::Scene* runLayer(engine::Node* layer) {
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(layer);
    director().runWithScene(scene);
    return scene;
  }

  std::vector<std::string> problems_;

 private:
  int sinkId_ = 0;
};

/// A layer that writes its callbacks into a shared journal ("name:enter").
class ProbeLayer : public engine::Layer {
 public:
  // The journal is borrowed and must outlive the layer, which still writes "exit" and "cleanup"
  // while being taken down.
  static ProbeLayer* create(std::string name, std::vector<std::string>* journal) {
    auto* layer = new ProbeLayer(std::move(name), journal);
    layer->init();
    layer->autorelease();
    return layer;
  }
  void onEnter() override {
    note("enter");
    engine::Layer::onEnter();
  }
  void onExit() override {
    note("exit");
    engine::Layer::onExit();
  }
  void cleanup() override {
    note("cleanup");
    engine::Layer::cleanup();
  }
  void update(float) override { note("update"); }
  bool touchBegan(engine::Touch*) override {
    note("began");
    return claims;
  }
  void touchMoved(engine::Touch*) override { note("moved"); }
  void touchEnded(engine::Touch*) override { note("ended"); }
  void touchCancelled(engine::Touch*) override { note("cancelled"); }
  void keyBackClicked() override { note("back"); }

  bool claims = true;

 private:
  ProbeLayer(std::string name, std::vector<std::string>* journal) : name_(std::move(name)), journal_(journal) {}
  void note(const char* what) { journal_->push_back(name_ + ":" + what); }
  std::string name_;
  std::vector<std::string>* journal_;
};

}  // namespace testing_support
