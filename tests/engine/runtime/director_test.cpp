/*
 * Checks the order in which the Director does things within a frame and across scene changes.
 * Probe layers, nodes and objects write short entries such as "a:enter" into one shared journal; a
 * test sets up scenes, runs frames, then takes the journal and compares it with the exact sequence
 * expected. Most scene changes are only requested by the call and carried out inside the next
 * frame, after the updates and before drawing, so the tests look at the state both before and
 * after frame(). Objects are reference-counted, and new ones belong to a pool that is drained as
 * the frame ends.
 */
#include "engine/runtime/Director.h"

#include "engine/action/Actions.h"
#include "engine/services/Renderer.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using engine::Director;
using engine::Node;
using engine::Scene;
using testing_support::EngineTest;
using testing_support::kFrame;
using testing_support::ProbeLayer;
using Journal = std::vector<std::string>;

// A node that notes when it is drawn.
class DrawProbe : public Node {
 public:
  static DrawProbe* create(std::string name, Journal* journal) {
    // The new node's one reference goes to the pool, so it is gone after the frame unless a parent
    // or someone else has retained it by then.
    auto* node = new DrawProbe(std::move(name), journal);
    node->init();
    node->autorelease();
    return node;
  }
  void draw(engine::Renderer&, const engine::AffineTransform&, float) override { journal_->push_back(name_ + ":draw"); }

 private:
  DrawProbe(std::string name, Journal* journal) : name_(std::move(name)), journal_(journal) {}
  std::string name_;
  // Borrowed, not owned: the journal has to outlive the node.
  Journal* journal_;
};

// A reference-counted object that notes when it goes.
class MortalRef : public engine::Ref {
 public:
  static MortalRef* create(Journal* journal) {
    auto* object = new MortalRef(journal);
    object->autorelease();
    return object;
  }
  // Writes to the journal while being destroyed, so the journal must still exist when the last
  // reference goes.
  ~MortalRef() override { journal_->push_back("released"); }

 private:
  explicit MortalRef(Journal* journal) : journal_(journal) {}
  Journal* journal_;
};

// A layer that takes a sibling away when the back key comes.
class ClosingLayer : public engine::Layer {
 public:
  ENGINE_CREATE_FUNC(ClosingLayer)
  void keyBackClicked() override {
    // With no victim set, the key does nothing.
    if (victim) victim->removeFromParent();
  }
  // A plain pointer that holds no reference, so whoever sets it must see that the node is still
  // alive when the key comes.
  Node* victim = nullptr;
};

class DirectorTest : public EngineTest {
 protected:
  void TearDown() override {
    // The director may hold a pointer to renderer_, a member of this fixture, and has to let go of
    // it before the fixture is destroyed.
    director().setRenderer(nullptr);
    EngineTest::TearDown();
  }

  ProbeLayer* probe(const std::string& name) { return ProbeLayer::create(name, &journal_); }

  // The scene returned is held only by the pool. Hand it to the director or retain it before the
  // next frame ends.
  static Scene* sceneWith(Node* layer) {
    Scene* scene = Scene::create();
    scene->addChild(layer);
    return scene;
  }

  // Returns the entries and leaves the journal empty, so each comparison covers only what happened
  // since the last take(). Calls that ignore the result just throw away the entries of the setup.
  Journal take() {
    Journal out;
    out.swap(journal_);
    return out;
  }

  Journal journal_;
  engine::NullRenderer renderer_;
};

// With no scene running there is nothing to wait for, so the layer enters without a frame() call.
TEST_F(DirectorTest, FirstSceneEntersAtOnce) {
  Scene* scene = runLayer(probe("a"));
  EXPECT_EQ(take(), Journal{"a:enter"});
  EXPECT_EQ(director().getRunningScene(), scene);
  EXPECT_EQ(director().sceneStackDepth(), 1u);
}

TEST_F(DirectorTest, ReplaceTakesEffectAfterTheFramesUpdatesAndCleansUpTheOldScene) {
  ProbeLayer* a = probe("a");
  Scene* first = runLayer(a);
  a->scheduleUpdate();
  bool gone = false;
  struct Watch : Node {
    bool* gone;
    explicit Watch(bool* g) : gone(g) {}
    ~Watch() override { *gone = true; }
  };
  // The watch is owned by the first scene once the pool has let go, so its destructor shows that
  // the scene itself was destroyed and not merely left.
  auto* watch = new Watch(&gone);
  watch->autorelease();
  first->addChild(watch);
  take();

  Scene* second = sceneWith(probe("b"));
  director().replaceScene(second);
  // The call only records the request: nothing is written yet and the first scene is still the
  // running one.
  EXPECT_TRUE(journal_.empty());
  EXPECT_EQ(director().getRunningScene(), first);
  frame();
  // The old layer still gets its update in this frame; the change follows, with the old scene
  // exiting and cleaning up before the new one enters.
  EXPECT_EQ(take(), (Journal{"a:update", "a:exit", "a:cleanup", "b:enter"}));
  EXPECT_EQ(director().getRunningScene(), second);
  EXPECT_EQ(director().sceneStackDepth(), 1u);
  EXPECT_TRUE(gone) << "the old scene is let go";
  frame();
  EXPECT_TRUE(journal_.empty()) << "the old layer's schedule is gone";
}

TEST_F(DirectorTest, OneFrameRunsUpdatesThenTheSceneChangeThenDrawingThenTheHooksThenDrainsThePool) {
  director().setRenderer(&renderer_);
  Scene* first = Scene::create();
  first->addChild(DrawProbe::create("a", &journal_));
  director().runWithScene(first);
  Scene* second = sceneWith(DrawProbe::create("b", &journal_));
  // The action below captures a plain pointer, so this reference keeps the second scene alive
  // until it has been used. It is given back after the frame.
  second->retain();
  director().addEndOfFrameHook([this] { journal_.push_back("hook"); });
  // The action runs in the update phase and sets up the rest of the sequence: it asks for the
  // scene change and creates an object that only the pool owns, whose destruction marks the
  // draining.
  first->runAction(engine::CallFunc::create([this, second] {
    journal_.push_back("update");
    MortalRef::create(&journal_);
    director().replaceScene(second);
  }));
  frame();
  second->release();
  // There is no "a:draw", which shows that the change comes before drawing, and "released" after
  // "hook" shows that the pool is drained last.
  EXPECT_EQ(take(), (Journal{"update", "b:draw", "hook", "released"}));
}

TEST_F(DirectorTest, PushExitsWithoutCleanUpAndPopEntersTheSceneBelowAgain) {
  ProbeLayer* a = probe("a");
  runLayer(a);
  a->scheduleUpdate();
  a->setTouchEnabled(true);
  ProbeLayer* b = probe("b");
  b->setTouchEnabled(true);
  take();

  director().pushScene(sceneWith(b));
  frame();
  // No "a:cleanup" here: a covered scene keeps its schedules and touch settings, which is what
  // lets it carry on after the pop.
  EXPECT_EQ(take(), (Journal{"a:update", "a:exit", "b:enter"}));
  EXPECT_EQ(director().sceneStackDepth(), 2u);
  // Half a second of frames in which "a:update" would turn up if the covered layer were still
  // being updated; the layer on top has no schedule and stays silent.
  step(0.5f);
  touch(engine::TouchPhase::Began, 10, 10);
  touch(engine::TouchPhase::Ended, 10, 10);
  EXPECT_EQ(take(), (Journal{"b:began", "b:ended"})) << "the covered layer neither updates nor takes touches";

  director().popScene();
  frame();
  // The popped scene won't come back, so unlike the covered one it is cleaned up as well.
  EXPECT_EQ(take(), (Journal{"b:exit", "b:cleanup", "a:enter"}));
  EXPECT_EQ(director().sceneStackDepth(), 1u);
  frame();
  touch(engine::TouchPhase::Began, 10, 10);
  EXPECT_EQ(take(), (Journal{"a:update", "a:began"})) << "schedules and touches are back";
}

TEST_F(DirectorTest, ReplacingAllScenesCleansUpAndReleasesTheScenesBeneathToo) {
  ProbeLayer* a = probe("a");
  runLayer(a);
  // If clean-up left this endless action running, its reference would keep the layer alive and the
  // live count at the end would be too high.
  a->runAction(engine::RepeatForever::create(engine::DelayTime::create(1)));  // an action retains its target
  director().pushScene(sceneWith(probe("b")));
  frame();
  size_t live = Node::liveCount();
  take();

  director().replaceAllScenes(sceneWith(probe("c")));
  // The covered scene already exited when it was pushed over, so only its clean-up is left. The
  // running scene has to wait for the frame.
  EXPECT_EQ(take(), (Journal{"a:cleanup"})) << "the covered scene goes at once";
  frame();
  EXPECT_EQ(take(), (Journal{"b:exit", "b:cleanup", "c:enter"}));
  EXPECT_EQ(director().sceneStackDepth(), 1u);
  // Two scenes with a layer each make four nodes gone, and the new scene with its layer adds two:
  // 2 - 4 = -2.
  EXPECT_EQ(Node::liveCount(), live - 2) << "a's and b's scenes and layers are gone, c's came";
}

TEST_F(DirectorTest, PoppingTheLastSceneEnds) {
  runLayer(probe("a"));
  take();
  director().popScene();
  // The end is put off like any other scene change: the popped scene keeps running until the frame
  // has done its updates.
  EXPECT_FALSE(director().hasEnded());
  frame();
  EXPECT_TRUE(director().hasEnded());
  EXPECT_EQ(director().getRunningScene(), nullptr);
  EXPECT_EQ(take(), (Journal{"a:exit", "a:cleanup"}));
}

// A screen that takes itself off and asks for the next one, twice in a frame
// (two fingers on its button): the stack is empty while the popped scene still runs.
TEST_F(DirectorTest, AScenePutOnTheStackAfterTheLastWasPoppedTakesItsPlace) {
  // Pointers to member functions let the same steps run for all three ways of putting a scene on
  // the stack.
  const struct {
    const char* label;
    void (Director::*put)(Scene*);
  } cases[] = {
      {"replace", &Director::replaceScene},
      {"push", &Director::pushScene},
      {"run", &Director::runWithScene},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    // The previous pass finished with an ended director, so each one starts from a fresh state.
    director().reset();
    runLayer(probe("a"));
    take();
    director().popScene();
    (director().*c.put)(sceneWith(probe("b")));
    // The depth counts the requested stack, not what is running: the old scene has yet to exit,
    // but only the new one is on the stack.
    EXPECT_EQ(director().sceneStackDepth(), 1u);
    frame();
    EXPECT_FALSE(director().hasEnded()) << "the new scene cancels the end that the empty stack asked for";
    EXPECT_EQ(take(), (Journal{"a:exit", "a:cleanup", "b:enter"}));
    EXPECT_EQ(director().sceneStackDepth(), 1u);
    ASSERT_NE(director().getRunningScene(), nullptr);
    director().popScene();
    frame();
    EXPECT_TRUE(director().hasEnded()) << "popping the one scene left still ends";
    take();
  }
}

TEST_F(DirectorTest, EndDropsEverythingAtTheEndOfTheFrame) {
  ProbeLayer* a = probe("a");
  runLayer(a);
  a->scheduleUpdate();
  a->runAction(engine::RepeatForever::create(engine::RotateBy::create(1, 90)));
  take();
  director().end();
  frame();
  // The frame in which the end is requested still does its updates before the scene is taken down.
  EXPECT_EQ(take(), (Journal{"a:update", "a:exit", "a:cleanup"}));
  EXPECT_TRUE(director().hasEnded());
  // Neither the layer's schedule nor the endless action may leave an entry behind in the
  // scheduler.
  EXPECT_EQ(director().scheduler().count(), 0u);
  frame();
  EXPECT_TRUE(journal_.empty());
}

TEST_F(DirectorTest, OnlyTheLastOfTwoReplacementsInAFrameEnters) {
  runLayer(probe("a"));
  take();
  director().replaceScene(sceneWith(probe("b")));
  director().replaceScene(sceneWith(probe("c")));
  frame();
  // The scene in the middle leaves no trace, neither an enter nor an exit: the second request
  // takes its place before it has begun.
  EXPECT_EQ(take(), (Journal{"a:exit", "a:cleanup", "c:enter"}));
  EXPECT_EQ(director().sceneStackDepth(), 1u);
}

TEST_F(DirectorTest, PauseStopsSchedulesAndActionsWhileTouchesDrawingAndSceneChangesGoOn) {
  director().setRenderer(&renderer_);
  ProbeLayer* a = probe("a");
  runLayer(a);
  a->setTouchEnabled(true);
  a->addChild(DrawProbe::create("a", &journal_));
  a->scheduleUpdate();
  // 60 points in one second, so the half second that follows brings the layer to x = 30.
  a->runAction(engine::MoveBy::create(1.0f, {60, 0}));
  step(0.5f);
  take();

  director().pause();
  EXPECT_TRUE(director().isPaused());
  step(1.0f);
  // A whole second passed while paused and the layer hasn't moved from 30.
  EXPECT_FLOAT_EQ(a->getPositionX(), 30.0f);
  touch(engine::TouchPhase::Began, 1, 1);
  touch(engine::TouchPhase::Ended, 1, 1);
  Journal paused = take();
  EXPECT_EQ(std::count(paused.begin(), paused.end(), "a:update"), 0);
  // One second of steps makes 60 frames, and drawing took place in each of them.
  EXPECT_EQ(std::count(paused.begin(), paused.end(), "a:draw"), 60);
  EXPECT_EQ(std::count(paused.begin(), paused.end(), "a:began"), 1);
  EXPECT_EQ(std::count(paused.begin(), paused.end(), "a:ended"), 1);

  director().resume();
  step(0.5f);
  // The remaining half second adds the other 30 points; time spent paused isn't made up for.
  EXPECT_FLOAT_EQ(a->getPositionX(), 60.0f) << "the move went on from where it stood";

  director().pause();
  director().replaceScene(sceneWith(probe("b")));
  frame();
  // The journal wasn't emptied after the steps above and still holds their updates and draws, so
  // the entry is searched for instead of comparing the whole sequence.
  EXPECT_NE(std::find(journal_.begin(), journal_.end(), "b:enter"), journal_.end())
      << "a button on the pause screen can still change the scene";
}

TEST_F(DirectorTest, StoppedAnimationRunsNothing) {
  ProbeLayer* a = probe("a");
  runLayer(a);
  a->scheduleUpdate();
  take();
  director().stopAnimation();
  step(0.5f);
  EXPECT_TRUE(journal_.empty());
  // Frames asked for while stopped aren't even counted, unlike those run while paused, which still
  // draw.
  EXPECT_EQ(director().frameCount(), 0u);
  director().startAnimation();
  frame();
  EXPECT_EQ(take(), Journal{"a:update"});
}

TEST_F(DirectorTest, AutoreleasedObjectLivesUntilTheFrameEnds) {
  MortalRef* kept = MortalRef::create(&journal_);
  // A second reference beside the pool's, so draining the pool leaves this object with a count of
  // one.
  kept->retain();
  MortalRef::create(&journal_);
  EXPECT_TRUE(journal_.empty());
  frame();
  // Only the object that nobody retained goes with the frame; the other goes at the release below.
  EXPECT_EQ(take(), Journal{"released"});
  kept->release();
  EXPECT_EQ(take(), Journal{"released"});
}

TEST_F(DirectorTest, CreatedNodesBelongToThePoolUntilAParentTakesThem) {
  // The RefPtr keeps the scene alive through the frame. Held by the pool alone, it would be
  // destroyed and take its child with it.
  engine::RefPtr<Scene> scene = Scene::create();
  Node* node = Node::create();
  EXPECT_TRUE(engine::AutoreleasePool::current().contains(node));
  EXPECT_EQ(node->referenceCount(), 1u);
  scene->addChild(node);
  // One reference is the pool's and one the parent's; the end of the frame takes the first away.
  EXPECT_EQ(node->referenceCount(), 2u);
  frame();
  EXPECT_EQ(node->referenceCount(), 1u) << "the parent is the owner now";
  EXPECT_EQ(scene->getChildrenCount(), 1u);
}

TEST_F(DirectorTest, BackKeyGoesToEveryLayerOfTheRunningSceneThatEnabledIt) {
  ProbeLayer* a = probe("a");
  ProbeLayer* b = probe("b");
  ProbeLayer* c = probe("c");
  a->setKeypadEnabled(true);
  c->setKeypadEnabled(true);
  // Puts one layer inside another, so the key has to reach nested layers too. The parent gets it
  // before its child, and b, which never enabled the keypad, gets nothing.
  a->addChild(c);
  Scene* scene = sceneWith(a);
  scene->addChild(b);
  director().runWithScene(scene);
  take();
  director().dispatchBackKey();
  EXPECT_EQ(take(), (Journal{"a:back", "c:back"}));

  ProbeLayer* d = probe("d");
  d->setKeypadEnabled(true);
  director().pushScene(sceneWith(d));
  frame();
  take();
  director().dispatchBackKey();
  EXPECT_EQ(take(), Journal{"d:back"}) << "layers of the scene below get nothing";

  director().popScene();
  frame();
  take();
  director().dispatchBackKey();
  // The keypad setting survives being covered, so both layers answer again without being enabled
  // anew.
  EXPECT_EQ(take(), (Journal{"a:back", "c:back"}));
}

TEST_F(DirectorTest, LayerTakenAwayByAnEarlierBackKeyHandlerGetsNothing) {
  ClosingLayer* closer = ClosingLayer::create();
  ProbeLayer* victim = probe("victim");
  closer->setKeypadEnabled(true);
  victim->setKeypadEnabled(true);
  closer->victim = victim;
  // The closing layer is added first and so gets the key first. By the time it is the victim's
  // turn, the victim has left the scene.
  Scene* scene = sceneWith(closer);
  scene->addChild(victim);
  director().runWithScene(scene);
  take();
  director().dispatchBackKey();
  // A "victim:back" here would mean that the key was still delivered to a layer already removed.
  EXPECT_EQ(take(), (Journal{"victim:exit", "victim:cleanup"}));
}

TEST_F(DirectorTest, DesignAreaIs320PointsWideAndFollowsTheFramesShape) {
  struct Case {
    float width, height, designHeight;
  };
  // The height is 320 times the frame's height over its width: 720 by 1280 gives 320 * 1280 / 720
  // = 568.89. The width in pixels stays 640 for each frame, which is 320 points times the scale
  // factor of 2.
  const Case cases[] = {{720, 1280, 568.888916f}, {480, 800, 533.333313f}, {640, 960, 480}, {480, 856, 570.666687f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
    director().setFrameSize({c.width, c.height});
    EXPECT_FLOAT_EQ(director().getWinSize().width, 320.0f);
    EXPECT_FLOAT_EQ(director().getWinSize().height, c.designHeight);
    EXPECT_FLOAT_EQ(director().getWinSizeInPixels().width, 640.0f);
  }
  EXPECT_FLOAT_EQ(director().getContentScaleFactor(), 2.0f);
  director().setFrameSize({0, 100});
  EXPECT_EQ(director().getFrameSize(), engine::Size(480, 856)) << "a frame that is not positive is ignored";
  // The refused size is reported once; the four valid ones before it add nothing.
  EXPECT_EQ(problems_.size(), 1u);
}

TEST_F(DirectorTest, ResetGivesAFreshDirector) {
  runLayer(probe("a"));
  // Gives the frame count and the total time something to lose, so the zeros below come from the
  // reset.
  step(0.5f);
  director().pause();
  director().reset();
  EXPECT_EQ(director().getRunningScene(), nullptr);
  EXPECT_EQ(director().sceneStackDepth(), 0u);
  EXPECT_FALSE(director().isPaused());
  EXPECT_EQ(director().frameCount(), 0u);
  EXPECT_EQ(director().totalTime(), 0.0);
}

TEST_F(DirectorTest, TotalTimeSumsTheFrames) {
  // Both times are exact in binary, so the sum is exactly 0.75 with no rounding.
  frame(0.25f);
  frame(0.5f);
  EXPECT_DOUBLE_EQ(director().totalTime(), 0.75);
  EXPECT_EQ(director().frameCount(), 2u);
}

}  // namespace
