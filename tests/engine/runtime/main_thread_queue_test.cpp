/*
 * Posts work to the main thread queue, runs frames and checks a journal of strings for what ran
 * and in which order. Posted work waits for the next frame, ahead of the scene's schedules. Work
 * handed to runOnMainThread waits too when it comes from another thread, but runs inside the call
 * on the main thread.
 */
#include "engine/runtime/MainThreadQueue.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace {

using engine::MainThreadQueue;
using Journal = std::vector<std::string>;

class MainThreadQueueTest : public testing_support::EngineTest {
 protected:
  Journal journal_;
};

TEST_F(MainThreadQueueTest, WorkPostedFromAnotherThreadRunsInOrderAtTheStartOfTheNextFrame) {
  engine::Scene* scene = engine::Scene::create();
  director().runWithScene(scene);
  scene->schedule([this](float) { journal_.push_back("schedule"); }, "tick");
  bool onMain = true;
  std::thread worker([&] {
    onMain = MainThreadQueue::isMainThread();
    for (int i = 0; i < 3; ++i) MainThreadQueue::post([this, i] { journal_.push_back("work " + std::to_string(i)); });
    MainThreadQueue::runOnMainThread([this] { journal_.push_back("handed over"); });
  });
  // Joining first makes onMain and the queue's count settled before they are read.
  worker.join();
  EXPECT_FALSE(onMain);
  EXPECT_EQ(MainThreadQueue::pending(), 4u);
  EXPECT_TRUE(journal_.empty());
  frame();
  EXPECT_EQ(journal_, (Journal{"work 0", "work 1", "work 2", "handed over", "schedule"}));
  EXPECT_EQ(MainThreadQueue::pending(), 0u);
}

TEST_F(MainThreadQueueTest, OnTheMainThreadWorkRunsAtOnce) {
  EXPECT_TRUE(MainThreadQueue::isMainThread());
  MainThreadQueue::runOnMainThread([this] { journal_.push_back("now"); });
  EXPECT_EQ(journal_, Journal{"now"});
}

TEST_F(MainThreadQueueTest, WorkPostedByWorkWaitsForTheNextFrame) {
  std::function<void()> again = [this, &again] {
    journal_.push_back("round");
    MainThreadQueue::post(again);
  };
  MainThreadQueue::post(again);
  frame();
  EXPECT_EQ(journal_.size(), 1u);
  frame();
  EXPECT_EQ(journal_.size(), 2u);
  // The round still waiting refers to the local `again`, so it must be gone before the test
  // returns.
  MainThreadQueue::clear();
  frame();
  EXPECT_EQ(journal_.size(), 2u);
}

}  // namespace
