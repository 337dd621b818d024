/*
 * Places the sky, the clouds and the board picture on the layer with one shared z order, then
 * registers a repeating step that moves the clouds. That step finds each cloud by its tag, takes
 * its speed from the matching entry of cloudSpeeds_, and puts a cloud that has passed the left
 * edge back beyond the right one.
 */
#include "GameBackdrop.h"

#include "GameText.h"
#include "JNIUtil.h"
#include "engine/base/Random.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Sprite.h"

namespace {

constexpr int kBackdropZ = 0;
constexpr uint32_t kCloudStartRange = 768;
constexpr float kCloudDrops[] = {45.0f, 90.0f, 50.0f};
constexpr uint32_t kCloudSpeedSteps = 3;
constexpr float kCloudSpeedUnit = 5.0f;
constexpr float kCloudLeftEdge = -80.0f;
constexpr float kCloudRestart = 560.0f;

}  // namespace

GameBackdrop::GameBackdrop(engine::Node& layer) : layer_(layer) {
  engine::Random& random = engine::Random::shared();
  engine::Size win = engine::Director::shared().getWinSize();
  engine::Sprite* background = engine::Sprite::create("choose_bg.png");
  background->setPosition(win.width / 2, win.height / 2);
  layer_.addChild(background, kBackdropZ);

  float cloudX[kCloudCount];
  // The start positions are drawn here and the speeds after the clouds are built, so the shared
  // random generator is used in a fixed order.
  for (float& x : cloudX) x = static_cast<float>(random.below(kCloudStartRange));
  JNIUtil::hostActivity("loadAD");
  for (int i = 0; i < kCloudCount; ++i) {
    engine::Sprite* cloud = engine::Sprite::create(formatted("cloud%d.png", i + 1));
    cloud->setPosition(cloudX[i], win.height - kCloudDrops[i]);
    cloud->setDecorative(true);
    layer_.addChild(cloud, kBackdropZ, kFirstCloudTag + i);
  }
  layer_.schedule([this](float) { cloudsFly(); }, "cloudsFly", kDriftInterval);
  // A draw of 2 gives (2 + 1) / 5 = 0.6 points a step, about 18 points a second at 30 steps a
  // second; no cloud stands still.
  for (float& speed : cloudSpeeds_) speed = static_cast<float>(random.below(kCloudSpeedSteps) + 1) / kCloudSpeedUnit;

  engine::Sprite* boardPicture = engine::Sprite::create("bg_game.png");
  boardPicture->setAnchorPoint({0.5f, 0.0f});
  boardPicture->setPosition(win.width / 2, 0);
  layer_.addChild(boardPicture, kBackdropZ);
}

void GameBackdrop::cloudsFly() {
  for (int i = 0; i < kCloudCount; ++i) {
    engine::Node* cloud = layer_.getChildByTag(kFirstCloudTag + i);
    if (!cloud) continue;
    if (cloud->getPositionX() > kCloudLeftEdge) {
      cloud->setPositionX(cloud->getPositionX() - cloudSpeeds_[i]);
    } else {
      cloud->setPositionX(kCloudRestart);
    }
  }
}
