// The title screen: the first press, the mode buttons, sign-in, the clouds, leaving.

#include "JNIUtil.h"
#include "MainMenu.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/scene/Menu.h"
#include "screen_fixture.h"

#include <gtest/gtest.h>

namespace {

using testing_support::ScreenTest;

// Drives the title screen by what it shows: a button is found by its picture, tapped, and the
// result is read from the running screen, the store or the log of outside calls.
class MainMenuTest : public ScreenTest {
 protected:
  MainMenu* openMenu() {
    show(MainMenu::scene());
    return runningLayer<MainMenu>();
  }
  /// The menu item of the button showing `frame`.
  engine::Node* button(MainMenu* menu, const std::string& frame) {
    // A picture that is not on screen gives null. Otherwise the first match is taken, and its
    // parent is the item that receives the tap.
    std::vector<engine::Node*> found = showing(menu, frame);
    return found.empty() ? nullptr : found.front()->getParent();
  }
  void press(MainMenu* menu, const std::string& frame) {
    tapOn(button(menu, frame));
    frame_();
  }
  // In press() the parameter `frame` hides the inherited frame(), so the step that follows the tap
  // has to go through another name.
  void frame_() { frame(); }
};

// The first press uses up the "first" flag and puts the help on top of the menu, leaving the mode
// at 0. The menu stays below on the stack, so `menu` can be pressed again after the back key.
TEST_F(MainMenuTest, TheFirstPressOfAModeButtonShowsTheTutorialInstead) {
  store().setBoolForKey("first", true);
  store().setIntegerForKey("mode", 0);
  MainMenu* menu = openMenu();
  press(menu, "mode2.png");
  EXPECT_EQ(director().sceneStackDepth(), 2u);
  EXPECT_EQ(runningScreen(), "HelpLayer");
  EXPECT_FALSE(store().getBoolForKey("first"));
  EXPECT_EQ(store().getIntegerForKey("mode"), 0);
  director().dispatchBackKey();
  frame();
  EXPECT_EQ(runningScreen(), "MainMenu");
  step(0.5f);
  press(menu, "mode2.png");
  EXPECT_EQ(runningScreen(), "TopTenLayer");
  EXPECT_EQ(store().getIntegerForKey("mode"), 2);
}

TEST_F(MainMenuTest, EachModeButtonStoresItsModeAndOpensItsScreen) {
  struct Case {
    const char* frame;
    int mode;
    const char* screen;
  };
  const Case cases[] = {{"mode1.png", 1, "MapChooseScene"},
                        {"mode2.png", 2, "TopTenLayer"},
                        {"mode3.png", 3, "TopTenLayer"},
                        {"setting.png", 0, "SettingLayer"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.frame);
    // Each row starts afresh: "first" is false so the tutorial does not take the press, and mode
    // is 0 so the value of the row before cannot pass for this one.
    director().reset();
    store().setBoolForKey("first", false);
    store().setIntegerForKey("mode", 0);
    press(openMenu(), c.frame);
    EXPECT_EQ(runningScreen(), c.screen);
    EXPECT_EQ(store().getIntegerForKey("mode"), c.mode);
  }
}

TEST_F(MainMenuTest, TheHostsSignInStateSwapsOneButton) {
  MainMenu* menu = openMenu();
  EXPECT_EQ(menu->getChildByTag(MainMenu::kSignInTag), nullptr) << "nothing until the host tells";
  nativeShowSignIn();
  frame();
  EXPECT_EQ(showing(menu, "SignIn.png").size(), 2u);  // normal and pressed
  nativeShowSignOut();
  frame();
  EXPECT_TRUE(showing(menu, "SignIn.png").empty());
  EXPECT_EQ(showing(menu, "SignOut.png").size(), 2u);
  // Finding a child by tag would not reveal a second one, so the children are counted; each match
  // adds 1.
  int withTag = 0;
  for (engine::Node* child : menu->getChildren()) withTag += child->getTag() == MainMenu::kSignInTag;
  EXPECT_EQ(withTag, 1);
  // The result is dropped so that only calls made from the press onward are looked at.
  outsideCalls();
  press(menu, "SignOut.png");
  EXPECT_TRUE(contains(outsideCalls(), "host:signOutGoogle"));
}

TEST_F(MainMenuTest, ACallbackAfterTheMenuIsGoneReachesNoMenu) {
  openMenu();
  EXPECT_NE(JNIUtil::signInDisplay(), nullptr);
  director().reset();  // the menu is destroyed
  engine::AutoreleasePool::current().drain();
  EXPECT_EQ(JNIUtil::signInDisplay(), nullptr);
  nativeShowSignIn();
  frame();  // nothing to reach, nothing breaks
}

TEST_F(MainMenuTest, CloudsDriftLeftAndComeBackFromTheRight) {
  MainMenu* menu = openMenu();
  for (int i = 0; i < MainMenu::kCloudCount; ++i) {
    float speed = menu->getCloudSpeed(i);
    EXPECT_TRUE(speed == 0.2f || speed == 0.4f || speed == 0.6f) << speed;
  }
  engine::Node* cloud = menu->getChildByTag(MainMenu::kFirstCloudTag);
  // The edge itself wraps: -80 jumps to 560, while -79.9 still moves left by one speed, for
  // example to -80.3 at 0.4. The argument 0 shows that the step does not depend on elapsed time.
  cloud->setPositionX(-80);
  menu->cloudsFly(0);
  EXPECT_FLOAT_EQ(cloud->getPositionX(), 560);
  cloud->setPositionX(-79.9f);
  menu->cloudsFly(0);
  EXPECT_FLOAT_EQ(cloud->getPositionX(), -79.9f - menu->getCloudSpeed(0));
}

TEST_F(MainMenuTest, TheWindmillSitsLowerOnTheTallPhones) {
  for (engine::Size frame : {engine::Size{720, 1280}, engine::Size{720, 1184}, engine::Size{1080, 1920}}) {
    director().reset();
    director().setFrameSize(frame);
    MainMenu* menu = openMenu();
    // With a window height of 900 this gives 600 for the frames 720 wide and 610 for the one 1080
    // wide.
    float expected = 2 * director().getWinSize().height / 3 + (frame.width == 720 ? 0 : 10);
    ASSERT_EQ(showing(menu, "windmill.png").size(), 1u);
    EXPECT_FLOAT_EQ(showing(menu, "windmill.png").front()->getPositionY(), expected) << frame.height;
  }
}

TEST_F(MainMenuTest, TheParadeWalksDownAndLeaves) {
  MainMenu* menu = openMenu();
  size_t before = menu->getChildrenCount();
  step(1.1f);
  EXPECT_GE(menu->getChildrenCount(), before + 2);
  // The two steps make 9.7 seconds. A leader out by 1.1 has its last follower done by 1.1 + 1.4 +
  // 7 = 9.5.
  step(8.6f);  // the last follower set out 1.4 seconds after the leader, for 7 seconds
  EXPECT_EQ(menu->getChildrenCount(), before) << "finished pigs are taken away";
}

TEST_F(MainMenuTest, TheBackKeyEndsTheGameWithTheStoreSaved) {
  openMenu();
  // This leaves an unsaved change, without which the check after the back key would prove nothing.
  store().setIntegerForKey("coin", 33);
  outsideCalls();
  director().dispatchBackKey();
  EXPECT_FALSE(store().hasUnsavedChanges());
  EXPECT_TRUE(contains(outsideCalls(), "end"));
  frame();
  EXPECT_TRUE(director().hasEnded());
}

}  // namespace
