/*
 * Starts the application against a faked host and checks what the store, the running screen and
 * the shared music and leaderboard objects hold afterwards. The launch helper installs a host that
 * answers the calendar question, resets the director and runs the application. It does not clear
 * the store, so a test can prepare keys beforehand and launch twice to play a later start. The
 * remaining tests call the native callbacks directly, in the place of the host.
 */
#include "GameApplication.h"
#include "JNIUtil.h"
#include "Loading.h"
#include "MusicHandler.h"
#include "engine/base/Array.h"
#include "engine/base/String.h"
#include "engine/services/HostOverrides.h"
#include "game_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

namespace {

using testing_support::GameTest;

class AppShellTest : public GameTest {
 protected:
  /// Runs the start-up sequence with the host answering `getCurrentWeek` with `day`.
  void launch(int day) {
    auto host = std::make_unique<engine::OverridingHost>(nullptr);
    host->setAnswer("getCurrentWeek", day);
    engine::Services::setHost(std::move(host));
    // Drops the scene of an earlier launch, so that a second launch in the same test begins anew.
    director().reset();
    GameApplication app;
    // A failed ASSERT leaves this helper but not the calling test, whose own checks still run.
    ASSERT_TRUE(app.run());
  }
};

TEST_F(AppShellTest, FirstLaunchWritesTheDefaults) {
  launch(3);
  EXPECT_TRUE(store().getBoolForKey("rl_data_file"));
  EXPECT_EQ(store().getIntegerForKey("level"), 1);
  EXPECT_EQ(store().getIntegerForKey("current_level"), 1);
  EXPECT_EQ(store().getIntegerForKey("coin"), 10);
  EXPECT_TRUE(store().getBoolForKey("sound"));
  EXPECT_TRUE(store().getBoolForKey("music"));
  EXPECT_TRUE(store().getBoolForKey("first"));
  // Day 3 is not the first day of the week, which is 0, so the weekly flag stays down.
  EXPECT_FALSE(store().getBoolForKey("week_0"));
  EXPECT_EQ(store().getIntegerForKey("AD"), 4);
  EXPECT_EQ(director().getRunningScene()->mainLayer()->className(), "Loading");
}

TEST_F(AppShellTest, LaterLaunchesKeepProgressAndResetTheAdSpacing) {
  launch(3);
  store().setIntegerForKey("coin", 37);
  // Differs from the 4 that a launch writes, so the last check shows a real reset and not a value
  // left alone.
  store().setIntegerForKey("AD", 9);
  store().setBoolForKey("sound", false);
  launch(3);
  EXPECT_EQ(store().getIntegerForKey("coin"), 37);
  EXPECT_FALSE(store().getBoolForKey("sound"));
  EXPECT_EQ(store().getIntegerForKey("AD"), 4);
}

// The week flags work as a latch: day 0 raises the update flags only when the latch was down, and
// another day lowers both pairs so that the next day 0 can raise them again. Each column of the
// table stands for both flags of a pair.
TEST_F(AppShellTest, WeeklyFlagsFollowTheFirstDayOfTheWeek) {
  struct Case {
    int day;
    bool weekBefore;
    bool flagAfter;
    bool updateAfter;
    bool updateBefore;
  };
  const Case cases[] = {
      {0, false, true, true, false},  // first launch on the first day raises both
      {0, true, true, false, false},  // a second launch that day changes nothing
      {0, true, true, true, true},    // ... not even a raised update flag
      {3, true, false, false, true},  // any other day lowers both
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("day " + std::to_string(c.day) + (c.weekBefore ? " flag set" : " flag clear"));
    // Marks the store as one that has been launched before, so the start-up does not treat it as
    // new and write the first-launch defaults.
    store().setBoolForKey("rl_data_file", true);
    store().setBoolForKey("week_0", c.weekBefore);
    store().setBoolForKey("week_01", c.weekBefore);
    store().setBoolForKey("shoud_update", c.updateBefore);
    store().setBoolForKey("shoud_update1", c.updateBefore);
    launch(c.day);
    EXPECT_EQ(store().getBoolForKey("week_0"), c.flagAfter);
    EXPECT_EQ(store().getBoolForKey("week_01"), c.flagAfter);
    EXPECT_EQ(store().getBoolForKey("shoud_update"), c.updateAfter);
    EXPECT_EQ(store().getBoolForKey("shoud_update1"), c.updateAfter);
  }
}

TEST_F(AppShellTest, AHostWithoutTheCalendarCountsAsTheFirstDay) {
  // Bypasses launch(), which would install a host that has an answer. Without one the flags come
  // out as on day 0.
  engine::Services::setHost(nullptr);
  GameApplication app;
  app.run();
  EXPECT_TRUE(store().getBoolForKey("week_0"));
  EXPECT_TRUE(store().getBoolForKey("shoud_update"));
  // The fallback is reported as well: the fixture's list of problems must hold exactly this
  // message.
  EXPECT_NE(std::find(problems_.begin(), problems_.end(), "jni:此函数不存在"), problems_.end());
}

TEST_F(AppShellTest, TheSecondMapUnlocksPastLevelSixty) {
  for (int level : {60, 61}) {
    // Without this mark the launch would be a first one, which sets the level to 1 and would undo
    // the level under test.
    store().setBoolForKey("rl_data_file", true);
    store().setBoolForKey("unlock_map", false);
    store().setIntegerForKey("level", level);
    launch(2);
    EXPECT_EQ(store().getBoolForKey("unlock_map"), level > 60) << "level " << level;
  }
}

TEST_F(AppShellTest, TheSplashLeadsToTheMainMenuAfterOneAndAHalfSeconds) {
  launch(2);
  step(1.4f);
  EXPECT_EQ(director().getRunningScene()->mainLayer()->className(), "Loading");
  // 2.6 seconds in total, which leaves 1.1 after the splash ends for the fade to finish.
  step(1.2f);  // the fade has swapped the scenes by now
  EXPECT_EQ(director().getRunningScene()->mainLayer()->className(), "MainMenu");
}

TEST_F(AppShellTest, SoundsFollowTheirSwitches) {
  store().setBoolForKey("sound", false);
  store().setBoolForKey("music", true);
  MusicHandler::playEffectClear();
  MusicHandler::playBackgroundMusic();
  // The two switches are independent: the effect is muted while the background music plays.
  EXPECT_TRUE(soundsPlayed().empty());
  EXPECT_TRUE(MusicHandler::isBackgroundMusicPlaying());

  store().setBoolForKey("sound", true);
  store().setBoolForKey("music", false);
  // Stops the track started above, so the check below can tell that playing with the switch off
  // starts nothing.
  MusicHandler::stopBackgroundMusic();
  MusicHandler::playBackgroundMusic();
  MusicHandler::playEffectTouch();
  EXPECT_FALSE(MusicHandler::isBackgroundMusicPlaying());
  EXPECT_EQ(soundsPlayed(), std::vector<std::string>{"pig_touch.m4a"});
}

TEST_F(AppShellTest, LeaderboardCallbacksFillTheirOwnSet) {
  HostLeaderboard& board = HostLeaderboard::shared();
  board.createLists();
  nativeClearInfo();
  nativeClearInfo1();
  // Goes to the second set, which the next nativeClearInfo() must leave alone.
  nativeSendPlayerName1("kept");
  for (const char* name : {"a", "b", "我"}) nativeSendPlayerName(name);
  for (const char* score : {"30", "20", "10"}) nativeSendPlayerScore(score);
  // Empties the first set again. Without this the three new names would follow the three old ones,
  // giving a count of 6 and "a" at index 0.
  nativeClearInfo();
  for (const char* name : {"x", "y", "z"}) nativeSendPlayerName(name);
  for (const char* score : {"3", "2", "1"}) nativeSendPlayerScore(score);
  ASSERT_EQ(board.names->count(), 3u);
  ASSERT_EQ(board.scores->count(), 3u);
  EXPECT_EQ(static_cast<engine::String*>(board.names->objectAtIndex(0))->getString(), "x");
  EXPECT_EQ(board.names1->count(), 1u);
}

TEST_F(AppShellTest, CallbacksFromAnotherThreadArriveOnTheMainThread) {
  HostLeaderboard::shared().rank = "";
  // Joining first means the callback has returned before the check, so the rank that is still
  // empty shows the value waiting for a frame and not a slow thread. On the main thread, as in the
  // leaderboard test, the effect is there without a frame.
  std::thread([] { nativeSendRank("7"); }).join();
  EXPECT_EQ(HostLeaderboard::shared().rank, "");
  frame();
  EXPECT_EQ(HostLeaderboard::shared().rank, "7");
}

TEST_F(AppShellTest, SignInCallbacksReachOnlyARegisteredMenu) {
  struct Display : SignInDisplay {
    void showSignIn() override { ++signIn; }
    void showSignOut() override { ++signOut; }
    int signIn = 0, signOut = 0;
  } display;
  nativeShowSignIn();  // nobody registered: nothing happens
  JNIUtil::registerSignInDisplay(&display);
  nativeShowSignOut();
  // Taken back while the local display still exists, because it was registered by its address.
  JNIUtil::unregisterSignInDisplay(&display);
  nativeShowSignIn();
  // Both sign-in calls fall outside the registered span, one before it and one after, so neither
  // is counted.
  EXPECT_EQ(display.signIn, 0);
  EXPECT_EQ(display.signOut, 1);
}

}  // namespace
