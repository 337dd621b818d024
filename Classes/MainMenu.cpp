/*
 * Builds the title screen, keeps it moving with two timers and leads from its buttons to the other
 * screens. `init` lays out the pictures, then registers the menu for the host's sign-in callbacks
 * and starts `pigMove` and `cloudsFly`. The callbacks swap a single button found by its tag, and
 * the clouds are likewise found by consecutive tags that match the indexes of `cloudSpeeds_`. The
 * mode buttons meet in `goMode`, where a stored flag decides between the tutorial and the mode
 * itself. The menu and button sheets are released when the screen exits, while the host
 * registration lasts until destruction.
 */
#include "MainMenu.h"

#include "MusicHandler.h"
#include "ScreenFlow.h"
#include "ScreenKit.h"
#include "StoreKeys.h"
#include "engine/action/Actions.h"
#include "engine/base/Random.h"
#include "engine/data/KeyValueStore.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/services/Services.h"

#include <vector>

namespace {

constexpr const char* kMenuSheet = "MenuNode.plist";
constexpr const char* kTipSheet = "TipNode.plist";
constexpr int kBackgroundZ = -2;
constexpr int kBackdropZ = -1;
constexpr int kButtonZ = 1;

constexpr float kWindmillScale = 0.6f;
constexpr float kWindmillTurnSeconds = 8;
constexpr float kRockDegrees = 30;
constexpr float kRockSeconds = 0.5f;
constexpr float kCloudStep = 50;
constexpr uint32_t kCloudStartRange = 768;
constexpr float kCloudTick = 1.0f / 30.0f;
constexpr float kParadeInterval = 10;
constexpr float kFirstParadeDelay = 1;

// The parade's walk: three legs, 7 seconds in all.
constexpr float kLegSeconds[] = {2.0f, 2.5f, 2.5f};
// The sum of `kLegSeconds`, kept in step by hand: a follower grows for this long, so that its
// growth ends together with its walk.
constexpr float kWalkSeconds = 7;
constexpr float kLeaderGrowSeconds = 3;
constexpr float kGrownScale = 1.5f;
constexpr float kFollowerScale = 0.5f;

// Matches the frame size exactly, 720 by 1184 or 720 by 1280; any other size gets the standard
// layout.
bool isTallPhone() {
  engine::Size frame = engine::Director::shared().getFrameSize();
  return frame.width == 720 && (frame.height == 1184 || frame.height == 1280);
}

// The first half second turns from the starting angle to 30 degrees; after that each half second
// swings through 60. Every call creates a new action, one for each node that rocks.
engine::Action* rocking() {
  return engine::RepeatForever::create(engine::Sequence::create(engine::RotateTo::create(kRockSeconds, kRockDegrees),
                                                                engine::RotateTo::create(kRockSeconds, -kRockDegrees)));
}

// Evaluated again at each call, so `init` and `onExit` name the same sheet only while the language
// stays the same.
std::string buttonSheet() { return kit::byLanguage("ButtonNode_EN.plist", "ButtonNode_CN.plist"); }

}  // namespace

engine::Scene* MainMenu::scene() { return kit::sceneWith<MainMenu>(); }

// Without this the host's callbacks could reach a destroyed menu.
MainMenu::~MainMenu() { JNIUtil::unregisterSignInDisplay(this); }

bool MainMenu::init() {
  if (!engine::Layer::init()) return false;
  setKeypadEnabled(true);
  // Music that is already playing goes on undisturbed when the player comes back to this screen.
  if (!MusicHandler::isBackgroundMusicPlaying()) MusicHandler::playBackgroundMusic();
  engine::Size win = engine::Director::shared().getWinSize();

  kit::addBackground(this, "bg.png", kBackgroundZ);
  engine::Sprite* windmill = kit::sprite("windmill.png");
  windmill->setScale(kWindmillScale);
  // The x is a fraction of a 320-wide layout: a window 480 wide puts the windmill at 324.
  windmill->setPosition(216 * win.width / 320, 2 * win.height / 3 + (isTallPhone() ? 0 : 10));
  // A full turn ends at the angle where it began, so the repetition shows no jump.
  windmill->runAction(engine::RepeatForever::create(engine::RotateBy::create(kWindmillTurnSeconds, 360)));
  windmill->setDecorative(true);
  addChild(windmill, kBackdropZ);

  engine::SpriteFrameCache::shared().addSpriteFramesWithFile(kMenuSheet);
  engine::SpriteFrameCache::shared().addSpriteFramesWithFile(buttonSheet());

  engine::Sprite* title = kit::sprite("title.png");
  title->setPosition(win.width / 2, 4 * win.height / 5);
  addChild(title);
  engine::Sprite* head = kit::sprite("pig_head.png");
  // The head is a child of the title, so this position is measured within the title's picture and
  // not on the screen.
  head->setPosition(title->getContentSize().width / 3, 7 * title->getContentSize().height / 8);
  head->runAction(rocking());
  head->setDecorative(true);
  title->addChild(head);
  engine::Sprite* signpost = kit::sprite("wood.png");
  signpost->setPosition(2 * win.width / 7, 2 * win.height / 7);
  addChild(signpost);

  addMenus();
  // The clouds are placed around the title's height, so the title must have its position by now.
  addClouds(title->getPositionY());
  // Gives 0.2, 0.4 or 0.6 units a tick, about 6, 12 or 18 a second. The cast comes before the
  // division, since dividing integers would give 0 for all three.
  for (float& speed : cloudSpeeds_) speed = static_cast<float>(engine::Random::shared().below(3) + 1) / 5;

  engine::SpriteFrameCache::shared().addSpriteFramesWithFile(kTipSheet);
  JNIUtil::registerSignInDisplay(this);
  schedule(&MainMenu::pigMove, kParadeInterval, engine::Scheduler::kRepeatForever, kFirstParadeDelay);
  schedule(&MainMenu::cloudsFly, kCloudTick);
  return true;
}

void MainMenu::addMenus() {
  engine::Size win = engine::Director::shared().getWinSize();
  kit::menuMaker(
      this, "setting.png", "setting_s.png", [this] { setttingPressed(); }, {9 * win.width / 10, win.height / 12},
      kButtonZ);
  kit::menuMaker(
      this, "mode1.png", "mode1_s.png", [this] { goMode1(); }, {2 * win.width / 7, 2 * win.height / 5}, kButtonZ);
  // This is the signpost's own position; `kButtonZ` keeps the buttons in front of it.
  kit::menuMaker(
      this, "mode2.png", "mode2_s.png", [this] { goMode2(); }, {2 * win.width / 7, 2 * win.height / 7}, kButtonZ);
  kit::menuMaker(
      this, "mode3.png", "mode3_s.png", [this] { goMode3(); }, {2 * win.width / 7, win.height / 6}, kButtonZ);
}

void MainMenu::addClouds(float titleY) {
  // The middle cloud lies in front of the other two, which share the windmill's depth.
  static constexpr int kCloudZ[] = {kBackdropZ, 0, kBackdropZ};
  for (int i = 0; i < kCloudCount; ++i) {
    // Start positions run from 0 to 767, past `kCloudReturnX`, so a cloud may begin well to the
    // right and drift in later.
    float x = static_cast<float>(engine::Random::shared().below(kCloudStartRange));
    engine::Sprite* cloud = kit::sprite("cloud" + std::to_string(i + 1) + ".png");
    // The three clouds sit 50 above the title's height, level with it and 50 below.
    cloud->setPosition(x, titleY + kCloudStep * static_cast<float>(1 - i));
    cloud->setDecorative(true);
    addChild(cloud, kCloudZ[i], kFirstCloudTag + i);
  }
}

void MainMenu::onExit() {
  engine::SpriteFrameCache::shared().removeSpriteFramesFromFile(kMenuSheet);
  engine::SpriteFrameCache::shared().removeSpriteFramesFromFile(buttonSheet());
  engine::Layer::onExit();
}

void MainMenu::keyBackClicked() {
  engine::Services::analytics().applicationWillTerminate();
  // The store is flushed before the director ends, so that values set during the run are not lost
  // with it.
  engine::KeyValueStore::shared().flush();
  engine::Director::shared().end();
}

void MainMenu::setttingPressed() { ScreenFlow::replaceWith(Screen::kSettings); }

void MainMenu::goMode(int mode) {
  engine::KeyValueStore& store = engine::KeyValueStore::shared();
  // The flag is cleared before the tutorial opens, so a tutorial left halfway is not forced on the
  // player at the next press.
  if (!store.getBoolForKey(keys::kFirst)) {
    ScreenFlow::enterMode(mode);
    return;
  }
  // The first press after installation shows the tutorial; its last page leads on into the mode chosen.
  store.setBoolForKey(keys::kFirst, false);
  ScreenFlow::pushTutorialLeadingTo(mode);
}

void MainMenu::goMode1() { goMode(1); }
void MainMenu::goMode2() { goMode(2); }
void MainMenu::goMode3() { goMode(3); }

void MainMenu::replaceSignInButton(const char* picture, void (MainMenu::*pressed)()) {
  // Removing the old button first keeps at most one under `kSignInTag`, however often the host
  // reports.
  removeChildByTag(kSignInTag, true);
  engine::Size win = engine::Director::shared().getWinSize();
  kit::menuMaker(
      this, picture, picture, [this, pressed] { (this->*pressed)(); }, {9 * win.width / 10, 1.15f * win.height / 4},
      kButtonZ, kit::kDefaultMenuPriority, kSignInTag);
}

void MainMenu::showSignIn() { replaceSignInButton("SignIn.png", &MainMenu::signInPressed); }
void MainMenu::showSignOut() { replaceSignInButton("SignOut.png", &MainMenu::signOutPressed); }
// A press only asks the host; the button changes when the host calls `showSignIn` or
// `showSignOut`.
void MainMenu::signInPressed() { JNIUtil::hostActivity("signInGoogle"); }
void MainMenu::signOutPressed() { JNIUtil::hostActivity("signOutGoogle"); }

// Moves a fixed step per call and ignores the elapsed time, so the speed depends on `kCloudTick`.
// One crossing from 560 to -80 takes about 107 seconds at 0.2 a tick and 36 at 0.6.
void MainMenu::cloudsFly(float) {
  for (int i = 0; i < kCloudCount; ++i) {
    engine::Node* cloud = getChildByTag(kFirstCloudTag + i);
    if (!cloud) continue;
    if (cloud->getPositionX() > kCloudLeaveX) {
      cloud->setPositionX(cloud->getPositionX() - cloudSpeeds_[i]);
    } else {
      cloud->setPositionX(kCloudReturnX);
    }
  }
}

void MainMenu::pigMove(float) {
  struct Parade {
    int pigs;
    float startScale;
    engine::Vec2 path[4];
  };
  static constexpr Parade kThree{3, 0.5f, {{135, 250}, {210, 200}, {150, 115}, {190, -30}}};
  static constexpr Parade kTwo{2, 0.0f, {{135, 250}, {210, 210}, {150, 115}, {210, -30}}};
  static constexpr float kFollowerDelay = 0.7f;
  const Parade& parade = engine::Random::shared().below(2) == 0 ? kThree : kTwo;
  // The parades are constants, so the path is copied before a tall phone replaces its first two
  // points.
  engine::Vec2 path[4] = {parade.path[0], parade.path[1], parade.path[2], parade.path[3]};
  if (isTallPhone()) {
    path[0] = {135, 260};
    path[1] = {210, 220};
  }
  for (int i = 0; i < parade.pigs; ++i) {
    std::string frame = "tip" + std::to_string(engine::Random::shared().below(3) + 1) + ".png";
    engine::Sprite* pig = kit::sprite(frame);
    pig->setPosition(path[0]);
    pig->setScale(parade.startScale);
    pig->runAction(rocking());
    pig->setDecorative(true);
    addChild(pig);
    // A finished walk ends below the screen: the pig goes with it.
    std::vector<engine::FiniteTimeAction*> walk{
        engine::MoveTo::create(kLegSeconds[0], path[1]), engine::MoveTo::create(kLegSeconds[1], path[2]),
        engine::MoveTo::create(kLegSeconds[2], path[3]), engine::RemoveSelf::create()};
    // The leader sets off at once and grows while it walks, reaching full size one second into the
    // second leg.
    if (i == 0) {
      pig->runAction(engine::Sequence::create(walk));
      pig->runAction(engine::ScaleTo::create(kLeaderGrowSeconds, kGrownScale));
      continue;
    }
    // Followers wait 0.7 and 1.4 seconds. The last one is thus gone after 8.4 seconds, before the
    // next parade at `kParadeInterval`.
    float delay = kFollowerDelay * static_cast<float>(i);
    // The waiting follower is faded out first; otherwise it would stand visible at the start of
    // the path.
    walk.insert(walk.begin(),
                {engine::FadeOut::create(0), engine::DelayTime::create(delay), engine::FadeIn::create(0)});
    pig->runAction(engine::Sequence::create(walk));
    // Runs beside the walk with the same delay. The scale is set when the wait ends because a pair
    // starts at scale 0, and the growth to 1.5 then fills the whole walk.
    pig->runAction(engine::Sequence::create(engine::DelayTime::create(delay),
                                            engine::CallFunc::create([pig] { pig->setScale(kFollowerScale); }),
                                            engine::ScaleTo::create(kWalkSeconds, kGrownScale)));
  }
}
