/*
 * Checks the pig demo through the engine test fixture: one test launches it with the desktop
 * application, the others put the layer on screen directly. Touches come from an injector tied to
 * the fixture's frames, and results are read back from nodes found by tag or from the director.
 */
#include "engine/testing/InputInjector.h"
#include "platform/desktop/DemoApplication.h"
#include "support/EngineFixture.h"

namespace {

using desktop::DemoLayer;

class DemoApplicationTest : public testing_support::EngineTest {
 protected:
  // Gestures need frames to pass, so the injector is handed the fixture's own frame().
  engine::InputInjector input_{[this] { frame(); }};
};

TEST_F(DemoApplicationTest, LaunchRunsTheDemoSceneEvenWithoutPictures) {
  desktop::DemoApplication app;
  ASSERT_TRUE(app.run());
  engine::Node* layer = director().getRunningScene()->mainLayer();
  ASSERT_NE(dynamic_cast<DemoLayer*>(layer), nullptr);
  for (int i = 0; i < DemoLayer::kPieceCount; ++i) {
    // Piece tags are consecutive, so piece i is found at kFirstPieceTag + i.
    engine::Node* piece = layer->getChildByTag(DemoLayer::kFirstPieceTag + i);
    ASSERT_NE(piece, nullptr) << i;
    // With no picture files around, each pig still has a size to grab.
    EXPECT_GT(piece->getContentSize().width, 0) << i;
  }
  EXPECT_NE(layer->getChildByTag(DemoLayer::kTitleTag), nullptr);
  step(0.5f);
}

TEST_F(DemoApplicationTest, APigFollowsTheFingerAndOthersStayPut) {
  DemoLayer* layer = DemoLayer::create();
  runLayer(layer);
  engine::Node* grabbed = layer->getChildByTag(DemoLayer::kFirstPieceTag);
  engine::Node* other = layer->getChildByTag(DemoLayer::kFirstPieceTag + 1);
  const engine::Vec2 start = grabbed->getPosition();
  const engine::Vec2 otherStart = other->getPosition();

  // The piece must move by the finger's whole offset, (30, -40), from wherever it was laid out.
  input_.swipe(start, start + engine::Vec2(30, -40));

  EXPECT_FLOAT_EQ(grabbed->getPositionX(), start.x + 30);
  EXPECT_FLOAT_EQ(grabbed->getPositionY(), start.y - 40);
  EXPECT_EQ(other->getPosition(), otherStart);
  // The piece in hand is drawn above the rest.
  EXPECT_GT(grabbed->getZOrder(), other->getZOrder());

  // A touch on empty sky moves nothing.
  input_.swipe({5, 5}, {60, 60});
  EXPECT_EQ(other->getPosition(), otherStart);
}

TEST_F(DemoApplicationTest, BackKeyEndsTheDemo) {
  runLayer(DemoLayer::create());
  director().dispatchBackKey();
  // One frame runs before the check, leaving the director room to end between frames.
  frame();
  EXPECT_TRUE(director().hasEnded());
}

}  // namespace
