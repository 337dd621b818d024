/*
 * Drives menus with simulated touches and checks which button fires, which touches are claimed,
 * and how items choose pictures, sizes and positions. Presses are counted by callbacks that the
 * tests hand to their buttons. A touch-enabled layer behind the menus writes to a journal, so a
 * "behind:began" line there proves that a touch went unclaimed. Both records pile up until a test
 * resets them, which matters wherever several cases share one scene.
 */
#include "engine/scene/Menu.h"

#include "engine/runtime/Director.h"
#include "engine/runtime/TouchDispatcher.h"
#include "engine/scene/picture_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::Menu;
using engine::MenuItem;
using engine::MenuItemSprite;
using engine::Sprite;
using engine::TouchPhase;
using engine::Vec2;
using testing_support::ProbeLayer;

// pig.png is 30 x 40 points: a button at (100, 100) covers x 85..115, y 80..120.
constexpr Vec2 kButtonAt{100, 100};
constexpr const char* kPicture = "pig.png";
// Lower numbers are asked first: modal menus at -130, then the blocker at -129, then ordinary
// menus. Swapping these two would let the blocker swallow the modal screen's own touches.
constexpr int kModalPriority = -130;
constexpr int kBlockerPriority = -129;

/// Claims and swallows every touch, like a modal screen's blocker.
class Blocker : public engine::TargetedTouchDelegate {
 public:
  // Returning true claims the touch. Swallowing is requested separately, by the last argument of
  // addTargetedDelegate.
  bool touchBegan(engine::Touch*) override {
    ++began;
    return true;
  }
  int began = 0;
};

class MenuTest : public testing_support::PictureTest {
 protected:
  void SetUp() override {
    PictureTest::SetUp();
    // Behind everything: sees only the touches that no menu claimed.
    behind_ = ProbeLayer::create("behind", &journal_);
    behind_->setTouchEnabled(true);
    root_ = engine::Layer::create();
    root_->addChild(behind_);
    runLayer(root_);
  }

  // The callback keeps the raw `presses` pointer, so the counter must live as long as the button
  // can be tapped. A null `pressed` makes an item without a pressed picture.
  MenuItemSprite* button(Vec2 at, int* presses, const char* pressed = kPicture) {
    auto* item = MenuItemSprite::create(Sprite::create(kPicture), pressed ? Sprite::create(pressed) : nullptr,
                                        [presses](MenuItem*) { ++*presses; });
    item->setPosition(at);
    return item;
  }

  // Without a parent the menu goes straight under root_, which is already running, so it can take
  // touches at once.
  Menu* menuWith(MenuItem* item, engine::Node* parent = nullptr) {
    Menu* menu = Menu::createWithItem(item);
    (parent ? parent : root_)->addChild(menu);
    return menu;
  }

  bool behindSawTouch() const {
    for (const auto& line : journal_) {
      if (line == "behind:began") return true;
    }
    return false;
  }

  // behind_ writes here through a plain pointer. As a fixture member the journal is still there
  // when the scene is torn down.
  std::vector<std::string> journal_;
  ProbeLayer* behind_ = nullptr;
  engine::Layer* root_ = nullptr;
};

TEST_F(MenuTest, ATapOnAnItemActivatesItAndOneBesideItIsNotClaimed) {
  struct Case {
    Vec2 at;
    bool activates;
  };
  // The edges count as inside: (85, 80) and (115, 120) are opposite corners of the button and both
  // activate it. One point further, at x 116 or y 121, the touch misses.
  const Case cases[] = {{{100, 100}, true},  {{85, 80}, true},    {{115, 120}, true},
                        {{116, 100}, false}, {{100, 121}, false}, {{10, 10}, false}};
  int presses = 0;
  menuWith(button(kButtonAt, &presses));
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "tap at " << c.at.x << ", " << c.at.y);
    presses = 0;
    // A tap that missed leaves "behind:began" in the journal, which would make the next case look
    // unclaimed too.
    journal_.clear();
    tap(c.at.x, c.at.y);
    EXPECT_EQ(presses, c.activates ? 1 : 0);
    EXPECT_EQ(behindSawTouch(), !c.activates);
  }
}

TEST_F(MenuTest, TheItemFiresOnlyWhenTheTouchEndsOnIt) {
  struct Move {
    TouchPhase phase;
    Vec2 at;
    // Expected selection of the first button once this move has been handled. A release clears it
    // even when the item fires.
    bool selectedAfter;
  };
  struct Case {
    const char* what;
    std::vector<Move> moves;
    int presses;
  };
  const Vec2 off{200, 300};
  const Vec2 other{200, 100};
  const Case cases[] = {
      {"press and release", {{TouchPhase::Began, kButtonAt, true}, {TouchPhase::Ended, kButtonAt, false}}, 1},
      {"slide off and release",
       {{TouchPhase::Began, kButtonAt, true}, {TouchPhase::Moved, off, false}, {TouchPhase::Ended, off, false}},
       0},
      {"slide off and back",
       {{TouchPhase::Began, kButtonAt, true},
        {TouchPhase::Moved, off, false},
        {TouchPhase::Moved, {101, 101}, true},
        {TouchPhase::Ended, {101, 101}, false}},
       1},
      {"cancelled", {{TouchPhase::Began, kButtonAt, true}, {TouchPhase::Cancelled, kButtonAt, false}}, 0},
      {"slide onto another button",
       {{TouchPhase::Began, kButtonAt, true}, {TouchPhase::Moved, other, false}, {TouchPhase::Ended, other, false}},
       0},
  };
  int presses = 0, otherPresses = 0;
  MenuItemSprite* item = button(kButtonAt, &presses);
  Menu* menu = menuWith(item);
  MenuItemSprite* second = button(other, &otherPresses);
  menu->addChild(second);
  // All cases share one menu and its two buttons, so each sequence has to finish with Ended or
  // Cancelled. A touch left open would carry its selection into the next case.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    presses = otherPresses = 0;
    for (const Move& m : c.moves) {
      touch(m.phase, m.at.x, m.at.y);
      EXPECT_EQ(item->isSelected(), m.selectedAfter);
      // The touch belongs to the button it began on: sliding onto the second one neither
      // highlights nor fires it.
      EXPECT_FALSE(second->isSelected());
    }
    EXPECT_EQ(presses, c.presses);
    EXPECT_EQ(otherPresses, 0);
  }
}

TEST_F(MenuTest, HiddenOrDisabledButtonsDoNotClaimTouches) {
  struct Case {
    const char* what;
    void (*hide)(engine::Node* holder, Menu* menu, MenuItemSprite* item);
  };
  const Case cases[] = {
      {"disabled item", [](engine::Node*, Menu*, MenuItemSprite* item) { item->setEnabled(false); }},
      {"invisible item", [](engine::Node*, Menu*, MenuItemSprite* item) { item->setVisible(false); }},
      {"disabled menu", [](engine::Node*, Menu* menu, MenuItemSprite*) { menu->setEnabled(false); }},
      {"invisible menu", [](engine::Node*, Menu* menu, MenuItemSprite*) { menu->setVisible(false); }},
      {"invisible ancestor", [](engine::Node* holder, Menu*, MenuItemSprite*) { holder->setVisible(false); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case gets its own holder, menu and button, because the disabling or hiding is not
    // undone afterwards.
    auto* holder = engine::Node::create();
    root_->addChild(holder);
    int presses = 0;
    MenuItemSprite* item = button(kButtonAt, &presses);
    Menu* menu = menuWith(item, holder);
    c.hide(holder, menu, item);
    journal_.clear();
    tap(kButtonAt.x, kButtonAt.y);
    EXPECT_EQ(presses, 0);
    EXPECT_TRUE(behindSawTouch());
    // Takes the menu out of the scene before `presses`, which its button points to, goes out of
    // scope.
    holder->removeFromParent();
  }
}

// A modal screen: a swallowing blocker at -129 shuts out the ordinary menus
// at -128, while its own buttons at -130 still work.
TEST_F(MenuTest, ModalButtonsAnswerInFrontOfABlocker) {
  int gamePresses = 0, modalPresses = 0;
  Menu* gameMenu = menuWith(button(kButtonAt, &gamePresses));
  Menu* modalMenu = menuWith(button({200, 200}, &modalPresses));
  modalMenu->setTouchPriority(kModalPriority);
  Blocker blocker;
  director().touchDispatcher().addTargetedDelegate(&blocker, kBlockerPriority, true);

  // No modal button lies at (100, 100), so the touch passes the modal menu and stops at the
  // blocker. The second tap is taken at -130, before the blocker is asked, which is why `began`
  // ends at 1 and not 2.
  tap(kButtonAt.x, kButtonAt.y);
  tap(200, 200);
  EXPECT_EQ(gamePresses, 0);
  EXPECT_EQ(modalPresses, 1);
  EXPECT_EQ(blocker.began, 1);
  EXPECT_FALSE(behindSawTouch());

  engine::NodeInspection game, modal;
  gameMenu->inspect(game);
  modalMenu->inspect(modal);
  EXPECT_TRUE(game.hasPriority);
  EXPECT_EQ(game.priority, engine::TouchDispatcher::kMenuHandlerPriority);
  EXPECT_EQ(modal.priority, kModalPriority);

  // The dispatcher was given the address of a local object, so it must be unregistered before the
  // test returns. With it gone, the same tap reaches the game menu.
  director().touchDispatcher().removeDelegate(&blocker);
  tap(kButtonAt.x, kButtonAt.y);
  EXPECT_EQ(gamePresses, 1);
}

TEST_F(MenuTest, ButtonsWorkWhileTheDirectorIsPaused) {
  int presses = 0;
  menuWith(button(kButtonAt, &presses));
  // Pausing must not hold back touch delivery, or a pause screen's own buttons would be dead.
  director().pause();
  tap(kButtonAt.x, kButtonAt.y);
  EXPECT_EQ(presses, 1);
}

TEST_F(MenuTest, ACallbackMayRemoveItsMenuOrReplaceTheScene) {
  int presses = 0;
  auto* item = button(kButtonAt, &presses);
  menuWith(item);
  // The hardest case for the menu's touch handling: while the callback runs, its menu leaves the
  // tree, its own function is cleared and the scene is replaced. `sender` is used after the
  // removal, so the item has to survive until the callback returns.
  item->setCallback([&presses](MenuItem* sender) {
    ++presses;
    sender->getParent()->removeFromParent();
    sender->setCallback(nullptr);
    engine::Director::shared().replaceScene(engine::Scene::create());
  });
  tap(kButtonAt.x, kButtonAt.y);
  // After two frames the empty scene must be the running one, with the tap counted once and still
  // kept from the layer behind.
  frame();
  frame();
  EXPECT_EQ(presses, 1);
  EXPECT_FALSE(behindSawTouch());
  EXPECT_EQ(director().getRunningScene()->getChildrenCount(), 0u);
}

TEST_F(MenuTest, TheItemShowsThePictureForItsState) {
  auto* normal = Sprite::create(kPicture);
  auto* pressed = Sprite::create(kPicture);
  auto* disabled = Sprite::create(kPicture);
  auto* item = MenuItemSprite::create(normal, pressed, disabled, nullptr);
  // Spells out every visible picture, so a result of "N" also proves that the other two are
  // hidden.
  auto shown = [&] {
    std::string s;
    s += normal->isVisible() ? "N" : "";
    s += pressed->isVisible() ? "P" : "";
    s += disabled->isVisible() ? "D" : "";
    return s;
  };
  EXPECT_EQ(shown(), "N");
  item->selected();
  EXPECT_EQ(shown(), "P");
  item->unselected();
  item->setEnabled(false);
  EXPECT_EQ(shown(), "D");

  // Without a pressed picture the normal one stays while pressed.
  auto* plain = MenuItemSprite::create(Sprite::create(kPicture), nullptr);
  plain->selected();
  EXPECT_TRUE(plain->getNormalImage()->isVisible());
}

TEST_F(MenuTest, ItemsFromFramesTakeTheNormalPicturesSize) {
  engine::SpriteFrameCache::shared().addSpriteFramesWithFile("sheet.plist");
  auto* item = MenuItemSprite::createWithFrames("plain.png", "turned.png");
  EXPECT_EQ(item->getContentSize(), engine::Size(20, 30));
  EXPECT_EQ(item->getAnchorPoint(), Vec2(0.5f, 0.5f));
  item->setNormalImage(Sprite::createWithSpriteFrameName("trimmed.png"));
  EXPECT_EQ(item->getContentSize(), engine::Size(20, 20));
  // Still two children: the new normal picture replaced the old one instead of joining it.
  EXPECT_EQ(item->getChildrenCount(), 2u);

  auto* image = engine::MenuItemImage::create(kPicture, kPicture);
  EXPECT_EQ(image->getContentSize(), engine::Size(30, 40));

  // Unknown frame names still give a usable item, only with no size, and the missing normal frame
  // is reported once.
  auto* missing = MenuItemSprite::createWithFrames("gone1.png", "gone2.png");
  ASSERT_NE(missing, nullptr);
  EXPECT_EQ(missing->getContentSize(), engine::Size());
  EXPECT_EQ(problemsNaming("gone1.png"), 1);
}

TEST_F(MenuTest, AlignedItemsAreCentredOnTheMenuOrigin) {
  int presses = 0;
  // Items of 30 x 40 points, 5 apart: 130 points tall, 100 wide.
  Menu* menu = Menu::createWithItems({button({}, &presses), button({}, &presses), button({}, &presses)});
  // Neighbouring centres are one height plus the gap apart, 40 + 5 = 45. The first item goes on
  // top, giving y 45, 0 and -45.
  menu->alignItemsVertically();
  std::vector<Vec2> positions;
  for (engine::Node* item : menu->getChildren()) positions.push_back(item->getPosition());
  EXPECT_EQ(positions, (std::vector<Vec2>{{0, 45}, {0, 0}, {0, -45}}));
  // Now the step is 30 + 5 = 35 from left to right, and the y values of the vertical layout must
  // return to 0.
  menu->alignItemsHorizontally();
  positions.clear();
  for (engine::Node* item : menu->getChildren()) positions.push_back(item->getPosition());
  EXPECT_EQ(positions, (std::vector<Vec2>{{-35, 0}, {0, 0}, {35, 0}}));
}

}  // namespace
