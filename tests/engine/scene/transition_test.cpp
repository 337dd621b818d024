/*
 * Follows a fade from one scene to another through the director and checks the lifecycle hooks,
 * the drawn colours, touch handling and a reset midway. Each scene pairs a solid colour, which
 * shows up in the recording renderer, with a probe layer that writes its hooks and touches to
 * journal_. A replacement takes effect on the next frame, after which step() advances the fade. At
 * its midpoint the outgoing scene leaves and the incoming one enters, and at its end the director
 * runs the incoming scene directly.
 */
#include "engine/scene/Transition.h"

#include "engine/runtime/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/picture_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::Color4B;
using engine::Scene;
using engine::TransitionFade;
using testing_support::ProbeLayer;
using testing_support::RecordingRenderer;

constexpr Color4B kOutColour{200, 0, 0, 255};
constexpr Color4B kInColour{0, 0, 200, 255};
constexpr float kFade = 1.0f;

class TransitionTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    director().setRenderer(&renderer_);
  }
  void TearDown() override {
    // The renderer is a member of this fixture while the director is reached through a shared
    // accessor, so the director has to let go of the pointer before the fixture is destroyed.
    director().setRenderer(nullptr);
    EngineTest::TearDown();
  }

  // A scene of a probe layer over a full-screen colour, so that the drawing shows which scene is up.
  Scene* probeScene(const std::string& name, const Color4B& colour) {
    Scene* scene = Scene::create();
    scene->addChild(engine::LayerColor::create(colour));
    auto* probe = ProbeLayer::create(name, &journal_);
    probe->setTouchEnabled(true);
    scene->addChild(probe);
    return scene;
  }

  /// The scene colour drawn last frame and the fade colour's opacity over it.
  std::pair<Color4B, int> lastFrame() const {
    // During a fade two solids are drawn, the scene's colour first and the fade colour over it.
    // Any other number gives -1, which cannot be mistaken for a real opacity.
    if (renderer_.solids.size() != 2) return {Color4B{}, -1};
    return {renderer_.solids[0].color, renderer_.solids[1].color.a};
  }

  std::vector<std::string> journal_;
  RecordingRenderer renderer_;
};

TEST_F(TransitionTest, HooksRunOnceInOrderAndTheDirectorTakesOverTheIncomingScene) {
  director().runWithScene(probeScene("out", kOutColour));
  Scene* incoming = probeScene("in", kInColour);
  director().replaceScene(TransitionFade::create(kFade, incoming));
  frame();
  ASSERT_TRUE(director().getRunningScene()->isTransition());
  // The transition is already running here, yet the outgoing scene has not exited, because it is
  // still the one being shown.
  EXPECT_EQ(journal_, (std::vector<std::string>{"out:enter"}));

  step(kFade / 2);
  EXPECT_EQ(journal_, (std::vector<std::string>{"out:enter", "out:exit", "out:cleanup", "in:enter"}));

  step(kFade / 2);
  EXPECT_EQ(director().getRunningScene(), incoming);
  EXPECT_TRUE(incoming->isRunning());
  // Running well past the end shows that handing the incoming scene to the director does not make
  // it enter a second time.
  step(kFade);
  EXPECT_EQ(journal_, (std::vector<std::string>{"out:enter", "out:exit", "out:cleanup", "in:enter"}));

  director().replaceScene(Scene::create());
  frame();
  EXPECT_EQ(journal_,
            (std::vector<std::string>{"out:enter", "out:exit", "out:cleanup", "in:enter", "in:exit", "in:cleanup"}));
}

TEST_F(TransitionTest, TheColourCoversTheOutgoingSceneThenUncoversTheIncomingOne) {
  struct Checkpoint {
    float seconds;  // since the transition started
    Color4B scene;
    int fadeOpacity;
  };
  // Each half of the fade lasts 0.5 seconds. At 0.25 the cover is half way up, 255 x 0.5 = 127.5
  // or about 128, and at 0.75 it is half way down again. At 0.5 it is fully opaque, which hides
  // the change of scene. The -1 marks the end, when no cover is drawn.
  const Checkpoint checkpoints[] = {
      {0.25f, kOutColour, 128}, {0.5f, kInColour, 255}, {0.75f, kInColour, 128}, {1.0f, kInColour, -1}};
  director().runWithScene(probeScene("out", kOutColour));
  director().replaceScene(TransitionFade::create(kFade, probeScene("in", kInColour)));
  frame();
  EXPECT_EQ(lastFrame(), std::make_pair(kOutColour, 0));
  float done = 0;
  for (const Checkpoint& c : checkpoints) {
    SCOPED_TRACE(c.seconds);
    // step() takes a duration, while the checkpoints count from the start, so the time already run
    // is subtracted.
    step(c.seconds - done);
    done = c.seconds;
    auto [scene, opacity] = lastFrame();
    if (c.fadeOpacity < 0) {
      // Finished: only the incoming scene is drawn.
      ASSERT_EQ(renderer_.solids.size(), 1u);
      EXPECT_EQ(renderer_.solids[0].color, c.scene);
    } else {
      EXPECT_EQ(scene, c.scene);
      EXPECT_NEAR(opacity, c.fadeOpacity, 1);
    }
  }
}

TEST_F(TransitionTest, TouchesWaitForTheEndAndAPausedDirectorHoldsTheFade) {
  director().runWithScene(probeScene("out", kOutColour));
  Scene* incoming = probeScene("in", kInColour);
  director().replaceScene(TransitionFade::create(kFade, incoming));
  frame();
  step(kFade * 0.75f);
  journal_.clear();
  // At 0.75 of the fade the incoming scene has entered and its layer accepts touches, but a tap
  // must not reach it yet.
  tap(10, 10);
  EXPECT_TRUE(journal_.empty());

  director().pause();
  // A full fade length would easily finish the remaining quarter, so still being in the transition
  // shows that the pause stopped its time.
  step(kFade);
  EXPECT_TRUE(director().getRunningScene()->isTransition());
  director().resume();
  step(kFade / 2);
  ASSERT_EQ(director().getRunningScene(), incoming);
  tap(10, 10);
  EXPECT_EQ(journal_, (std::vector<std::string>{"in:began", "in:ended"}));
}

TEST_F(TransitionTest, AResetMidwayTakesDownTheSceneOnShow) {
  director().runWithScene(probeScene("out", kOutColour));
  director().replaceScene(TransitionFade::create(kFade, probeScene("in", kInColour)));
  frame();
  step(kFade * 0.75f);
  // The outgoing scene has already been cleaned up by now, so the reset must send exit and cleanup
  // to the incoming scene alone and not repeat them for the other.
  director().reset();
  EXPECT_EQ(journal_,
            (std::vector<std::string>{"out:enter", "out:exit", "out:cleanup", "in:enter", "in:exit", "in:cleanup"}));
}

TEST_F(TransitionTest, ANullSceneMakesNoTransition) {
  EXPECT_EQ(TransitionFade::create(kFade, nullptr), nullptr);
  EXPECT_EQ(problems_.size(), 1u);
}

}  // namespace
