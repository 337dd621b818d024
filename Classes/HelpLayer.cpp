/*
 * Runs the paged tutorial on a single layer. `init` loads the sprite sheets, builds the fixed
 * frame with `addPanel` and starts the first demonstration. From then on `nextPressed` drives the
 * pages: it raises `page_`, swaps the caption, clears the old page and starts the new one. The
 * methods find the parts they change by child tag, so the tags set in `addPanel` tie them
 * together. The demonstrations share one `player_` and one area layer, while pictures and links
 * are added under `kPageTag`. Leaving pops the scene or enters the mode chosen beforehand.
 */
#include "HelpLayer.h"

#include "GameConfig.h"
#include "GameText.h"
#include "JNIUtil.h"
#include "ScreenFlow.h"
#include "ScreenKit.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"

namespace {

// Layout, in points.
constexpr float kNextHeightShare = 1.0f / 8;
constexpr float kBackInsetX = 25;
constexpr float kBackInsetY = 50;
constexpr float kBackScale = 0.9f;
// The caption stands level with the back button, beside it: lower, at four
// fifths of the panel, the fence that frames the demonstration covers its second line.
constexpr float kCaptionBelowTop = 50;
constexpr float kAreaWidthShare = 0.8f;
constexpr float kAreaHeightShare = 1.0f / 3;
// Alpha 0: the area is an invisible holder for the demonstration.
constexpr engine::Color4B kAreaColour{100, 100, 100, 0};
constexpr float kLinkSpacing = 50;

// Pages by index.
constexpr int kMoving = 0, kPushing = 1, kStones = 2, kRefill = 3, kBoosters = 4, kTargets = 5, kLinks = 6;

// Picture names count from 1 and pages from 0: page 0 shows "bangzhu1.png", page 6 "bangzhu7.png".
std::string captionOf(int page) { return formatted("bangzhu%d.png", page + 1); }

}  // namespace

engine::Scene* HelpLayer::scene() { return kit::sceneWith<HelpLayer>(); }

bool HelpLayer::init() {
  if (!engine::Layer::init()) return false;
  setKeypadEnabled(true);
  engine::SpriteFrameCache& cache = engine::SpriteFrameCache::shared();
  cache.addSpriteFramesWithFile(kit::byLanguage("HelpNode_EN.plist", "HelpNode_CN.plist"));
  cache.addSpriteFramesWithFile("HelpButton.plist");
  cache.addSpriteFramesWithFile("AboutNode.plist");
  cache.addSpriteFramesWithFile("AnimtNode.plist");
  cache.addSpriteFramesWithFile("AnimtNode1.plist");
  // Has to come before the next two calls: `showNextOrFinish` looks up the buttons and `load` the
  // demonstration area, and both are created here.
  addPanel();
  showNextOrFinish();
  load();
  return true;
}

void HelpLayer::onEnter() {
  engine::Layer::onEnter();
  // Opened from the pause screen the director stands paused; the
  // demonstrations need it running. Resuming on entering the stage, not when
  // built, keeps the game still in the frame before the scenes swap; the pause
  // screen pauses the director again when the tutorial hands the stage back.
  engine::Director::shared().resume();
}

void HelpLayer::addPanel() {
  engine::Size win = engine::Director::shared().getWinSize();
  kit::addBackground(this, "choose_bg.png");
  engine::Sprite* panel = kit::sprite("bg_frame.png");
  panel->setPosition(win.width / 2, win.height / 2);
  addChild(panel, 0, kPanelTag);
  engine::Size size = panel->getContentSize();

  // Next and finish share this spot; `showNextOrFinish` keeps exactly one of them visible.
  const engine::Vec2 nextAt{size.width / 2, size.height * kNextHeightShare};
  // Next is needed again on each page, so it acts on every press, whereas finish and back leave
  // the tutorial.
  kit::menuMaker(
      panel, "next1.png", "next2.png", [this] { nextPressed(); }, nextAt, 0, kit::kModalButtonPriority, kNextMenuTag,
      kit::Acts::kOnEveryPress);
  kit::menuMaker(
      panel, "finish1.png", "finish2.png", [this] { finishPressed(); }, nextAt, 0, kit::kModalButtonPriority,
      kFinishMenuTag);
  engine::Menu* backMenu = kit::menuMaker(panel, "back1.png", "back2.png", [this] { back(); },
                                          {size.width - kBackInsetX, size.height - kBackInsetY});
  kit::itemOf(backMenu)->setScale(kBackScale);

  // `page_` is still 0 here, so this is the first caption; `nextPressed` later changes the frame
  // of this same sprite.
  engine::Sprite* caption = kit::sprite(captionOf(page_));
  caption->setPosition(size.width / 2, size.height - kCaptionBelowTop);
  panel->addChild(caption, 0, kCaptionTag);
  engine::Sprite* fence = kit::sprite("fence1.png");
  fence->setPosition(size.width / 2, size.height / 2);
  panel->addChild(fence);

  // The demonstration area sits over the lower part of the fence.
  float fenceHeight = fence->getContentSize().height;
  auto* area = engine::LayerColor::create(kAreaColour, size.width * kAreaWidthShare, size.height * kAreaHeightShare);
  // The fence is centred on the panel, so the height works out as the fence's lower edge plus an
  // eighth of its height. With a fence 400 high that is 200 down and 50 up, 150 below the panel's
  // centre.
  area->setPosition(size.width / 2 - area->getContentSize().width / 2,
                    panel->getPositionY() - fenceHeight / 2 + fenceHeight / 8);
  addChild(area, 0, kAreaTag);
}

void HelpLayer::keyBackClicked() { back(); }

void HelpLayer::back() { ScreenFlow::pop(); }

// Reached from the finish button, and from `nextPressed` when it is called on the last page. A
// mode of 0 means that no mode was set.
void HelpLayer::finishPressed() {
  if (modeAfterwards_ != 0) {
    ScreenFlow::enterMode(modeAfterwards_);
  } else {
    back();
  }
}

// Derives both buttons from `page_` alone, so it must run after each change of the page. Missing
// children are skipped.
void HelpLayer::showNextOrFinish() {
  engine::Node* panel = getChildByTag(kPanelTag);
  if (!panel) return;
  const bool lastPage = page_ == kPages - 1;
  if (engine::Node* next = panel->getChildByTag(kNextMenuTag)) next->setVisible(!lastPage);
  if (engine::Node* finish = panel->getChildByTag(kFinishMenuTag)) finish->setVisible(lastPage);
}

void HelpLayer::nextPressed() {
  // Keeps `page_` within 0 to 6, so no caption beyond the seventh is asked for.
  if (page_ == kPages - 1) {
    finishPressed();
    return;
  }
  ++page_;
  showNextOrFinish();
  engine::Node* panel = getChildByTag(kPanelTag);
  // A missing panel or caption turns into a null pointer here, and the page still changes without
  // a new caption.
  if (auto* caption = dynamic_cast<engine::Sprite*>(panel ? panel->getChildByTag(kCaptionTag) : nullptr)) {
    caption->setDisplayFrameWithName(captionOf(page_));
  }
  // Only one demonstration runs at a time: its loop is the layer's actions.
  if (engine::Node* page = getChildByTag(kPageTag)) {
    // Finds something only once a picture page has been shown; the demonstrations do not put a
    // `kPageTag` child on this layer here.
    page->stopAllActions();
    removeChild(page, true);
  }
  stopAllActions();
  switch (page_) {
    case kMoving:
      load();
      break;
    case kPushing:
      load2();
      break;
    case kStones:
      load3();
      break;
    case kRefill:
      load4();
      break;
    case kBoosters:
      // The first page without a demonstration: the pieces of the refill board would otherwise
      // stay in the area next to the picture. Later pages find it already empty.
      if (engine::Node* area = getChildByTag(kAreaTag)) area->removeAllChildrenWithCleanup(true);
      showPicture("daoju");
      break;
    case kTargets:
      showPicture("mubiao");
      break;
    case kLinks:
      showLinks();
      break;
    default:
      break;
  }
}

// The four loaders differ only in their script. Each hands the player this layer, whose actions
// `nextPressed` stops, and the area that holds the board.
void HelpLayer::load() { player_.load(DemoScript::movingIntoTheGap(), this, getChildByTag(kAreaTag)); }
void HelpLayer::load2() { player_.load(DemoScript::pushingALine(), this, getChildByTag(kAreaTag)); }
void HelpLayer::load3() { player_.load(DemoScript::stonesAndBindings(), this, getChildByTag(kAreaTag)); }
void HelpLayer::load4() { player_.load(DemoScript::refillAndWhitePig(), this, getChildByTag(kAreaTag)); }

// Builds both language names from the stem and lets `kit::byLanguage` choose: "daoju" gives
// "daoju_en.png" or "daoju_cn.png". The `kPageTag` lets `nextPressed` remove the picture again.
void HelpLayer::showPicture(const char* stem) {
  engine::Size win = engine::Director::shared().getWinSize();
  engine::Sprite* picture = kit::sprite(kit::byLanguage(formatted("%s_en.png", stem), formatted("%s_cn.png", stem)));
  picture->setPosition(win.width / 2, win.height / 2);
  addChild(picture, 0, kPageTag);
}

void HelpLayer::showLinks() {
  engine::Size win = engine::Director::shared().getWinSize();
  // One layer carries both menus, so the two buttons form a single page under `kPageTag`.
  engine::Layer* links = engine::Layer::create();
  addChild(links, 0, kPageTag);
  kit::menuMaker(
      links, "youtube1.png", "youtube2.png", [this] { youtubo(); }, {win.width / 2 - kLinkSpacing, win.height / 2}, 0,
      kit::kModalButtonPriority);
  kit::menuMaker(
      links, "youku1.png", "youku2.png", [this] { youku(); }, {win.width / 2 + kLinkSpacing, win.height / 2}, 0,
      kit::kModalButtonPriority);
}

// The address comes from the shared configuration, and the host is asked to open it; the tutorial
// stays on the stage.
void HelpLayer::youtubo() { JNIUtil::hostShare("openUrl", GameConfig::shared().youtubeLink); }

void HelpLayer::youku() { JNIUtil::hostShare("openUrl", GameConfig::shared().youkuLink); }
