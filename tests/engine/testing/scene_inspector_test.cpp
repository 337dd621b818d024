/*
 * Builds small node trees and checks the JSON that the scene inspector writes for them. Most tests
 * set properties on nodes and inspect a node directly, while the last two go through the director
 * and look at the running scene. A node adds optional fields by overriding inspect(), which one
 * helper class here does for all of them. The geometry test also changes the director's frame
 * size, because the on-screen fields are given in frame pixels and not in design points.
 */
#include "engine/scene/Layer.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/testing/SceneInspector.h"
#include "support/EngineFixture.h"

#include <string>
#include <vector>

namespace {

using engine::SceneInspector;
using nlohmann::json;
using testing_support::EngineTest;

// A node that reports everything a sprite, a label and a menu would.
class ReportingNode : public engine::Node {
 public:
  ENGINE_CREATE_FUNC(ReportingNode)
  void inspect(engine::NodeInspection& out) const override {
    out.frame = "pig_animt1_1.png";
    out.text = "42";
    // Text and priority each come with a flag beside the value, whereas the frame name is set
    // alone.
    out.hasText = true;
    out.priority = -128;
    out.hasPriority = true;
  }
};

class SceneInspectorTest : public EngineTest {
 protected:
  std::vector<std::string> journal_;  // outlives the scenes, which the fixture drops in TearDown
};

TEST_F(SceneInspectorTest, NodeCarriesEveryCommonPropertyInProtocolShape) {
  engine::Node* node = engine::Node::create();
  node->setTag(7);
  node->setPosition(100, 50);
  node->setContentSize({20, 10});
  node->setAnchorPoint({0.5f, 0.25f});
  node->setScale(1.5f, 0.5f);
  node->setRotation(30);
  node->setOpacity(128);
  node->setVisible(false);
  engine::Node* parent = engine::Node::create();
  // The z value under test is the second argument here, so the node needs a parent before it is
  // inspected.
  parent->addChild(node, 3);

  json out = SceneInspector::inspect(*node);

  EXPECT_EQ(out["class"], "Node");
  EXPECT_EQ(out["tag"], 7);
  EXPECT_EQ(out["z"], 3);
  EXPECT_EQ(out["pos"], json::array({100, 50}));
  EXPECT_EQ(out["size"], json::array({20, 10}));
  // The fractions used in this test, such as 0.5, 0.25 and 1.5, are exact in binary, so floats and
  // double literals compare equal.
  EXPECT_EQ(out["anchor"], json::array({0.5, 0.25}));
  EXPECT_EQ(out["scale"], json::array({1.5, 0.5}));
  EXPECT_EQ(out["rotation"], 30);
  EXPECT_EQ(out["opacity"], 128);
  EXPECT_EQ(out["visible"], false);
  EXPECT_EQ(out["children"], json::array());
  // Nothing reported through inspect(): the optional fields stay out.
  EXPECT_FALSE(out.contains("frame"));
  // contains() asks without changing the object, where operator[] on a non-const json would insert
  // a null for a missing key.
  EXPECT_FALSE(out.contains("text"));
  EXPECT_FALSE(out.contains("priority"));
}

TEST_F(SceneInspectorTest, WorldIsTheAnchorPointAndBoxTheContentOnScreenInFramePixels) {
  struct Case {
    engine::Size frame;
    // In each row this is the frame width divided by 320: 720 / 320 = 2.25, 640 / 320 = 2 and 320
    // / 320 = 1.
    float pixelsPerPoint;
  };
  for (const Case& c : {Case{{720, 1280}, 2.25f}, Case{{640, 960}, 2.0f}, Case{{320, 480}, 1.0f}}) {
    SCOPED_TRACE(testing::Message() << c.frame.width << "x" << c.frame.height);
    // Set before inspecting, since the same tree gives different pixel values for each frame size.
    director().setFrameSize(c.frame);
    engine::Node* parent = engine::Node::create();
    parent->setPosition(10, 10);
    parent->setScale(2);
    engine::Node* child = engine::Node::create();
    child->setContentSize({20, 10});
    child->setAnchorPoint({0.5f, 0.5f});
    child->setPosition(100, 50);
    parent->addChild(child);

    // The child is read out of its parent's JSON, so this also covers the nesting under
    // "children".
    json inspected = SceneInspector::inspect(*parent)["children"][0];
    json world = inspected["world"];
    json box = inspected["box"];

    // The anchor sits at (10 + 2·100, 10 + 2·50) design points; the 20 × 10
    // content, doubled, spreads from (10 + 2·90, 10 + 2·45) to 40 × 20 points.
    EXPECT_FLOAT_EQ(world[0].get<float>(), 210 * c.pixelsPerPoint);
    EXPECT_FLOAT_EQ(world[1].get<float>(), 110 * c.pixelsPerPoint);
    // The child's lower corner is its position less half its content, (100 - 10, 50 - 5) = (90,
    // 45), before the parent doubles and shifts it. At 2.25 pixels per point the box is (427.5,
    // 225) with a size of 90 × 45, and the anchor is at (472.5, 247.5). The y value is scaled
    // without being flipped against the frame height.
    EXPECT_FLOAT_EQ(box[0].get<float>(), 190 * c.pixelsPerPoint);
    EXPECT_FLOAT_EQ(box[1].get<float>(), 100 * c.pixelsPerPoint);
    EXPECT_FLOAT_EQ(box[2].get<float>(), 40 * c.pixelsPerPoint);
    EXPECT_FLOAT_EQ(box[3].get<float>(), 20 * c.pixelsPerPoint);
    EXPECT_FLOAT_EQ(SceneInspector::pixelsPerPoint(), c.pixelsPerPoint);
  }
}

TEST_F(SceneInspectorTest, ReportedFrameTextAndPriorityAppear) {
  json out = SceneInspector::inspect(*ReportingNode::create());
  EXPECT_EQ(out["class"], "ReportingNode");
  EXPECT_EQ(out["frame"], "pig_animt1_1.png");
  EXPECT_EQ(out["text"], "42");
  EXPECT_EQ(out["priority"], -128);
}

TEST_F(SceneInspectorTest, TouchLayerShowsItsPriorityAndChildrenKeepArrivalOrder) {
  engine::Layer* layer = engine::Layer::create();
  layer->setTouchEnabled(true);
  layer->setTouchPriority(-129);
  runLayer(layer);
  engine::Node* late = engine::Node::create();
  late->setTag(2);
  engine::Node* early = engine::Node::create();
  early->setTag(1);
  // The z orders run against the order of adding: sorting by z would put tag 2, at -5, before tag
  // 1, at 5. The expected order 1, 2 thus shows that the children are listed as they were added.
  layer->addChild(early, 5);
  layer->addChild(late, -5);

  json out = SceneInspector::inspect(*layer);

  EXPECT_EQ(out["class"], "Layer");
  EXPECT_EQ(out["priority"], -129);
  ASSERT_EQ(out["children"].size(), 2u);
  EXPECT_EQ(out["children"][0]["tag"], 1);
  EXPECT_EQ(out["children"][1]["tag"], 2);
}

TEST_F(SceneInspectorTest, FloatsAreWrittenInTheirShortestForm) {
  engine::Node* node = engine::Node::create();
  node->setPosition(0.1f, 33.3f);
  // Compared as text, since the digits are the point: 0.1f widened to a double would print as
  // 0.10000000149011612.
  EXPECT_EQ(SceneInspector::inspect(*node)["pos"].dump(), "[0.1,33.3]");
}

TEST_F(SceneInspectorTest, RunningSceneIsNamedAfterItsMainLayerWithStackDepth) {
  json empty = SceneInspector::inspectRunningScene();
  EXPECT_TRUE(empty["scene"].is_null());
  EXPECT_TRUE(empty["root"].is_null());
  EXPECT_EQ(empty["depth"], 0);

  runLayer(testing_support::ProbeLayer::create("below", &journal_));
  engine::Scene* top = engine::Scene::create();
  // This is a plain node and not a Layer, yet it gives the scene its name because it is the first
  // child. The real Layer added after it does not.
  top->addChild(ReportingNode::create());
  top->addChild(engine::Layer::create());
  director().pushScene(top);
  // Runs a frame so that the pushed scene has taken over before it is inspected.
  frame();

  json out = SceneInspector::inspectRunningScene();
  EXPECT_EQ(out["scene"], "ReportingNode");
  EXPECT_EQ(out["depth"], 2);
  EXPECT_EQ(out["root"]["class"], "Scene");
  EXPECT_EQ(out["root"]["children"].size(), 2u);
}

TEST_F(SceneInspectorTest, SceneWithoutLayersIsNamedAfterItself) {
  // The scene has no child to take a name from, so its own class name is used. No frame is needed
  // before inspecting the first scene.
  director().runWithScene(engine::Scene::create());
  EXPECT_EQ(SceneInspector::inspectRunningScene()["scene"], "Scene");
}

}  // namespace
