// The engine's own cost of one busy frame: scheduler, actions, touch dispatch
// and the walk of the tree through a renderer that only counts. The scene is
// busier than any screen of the game: 300 animated sprites, 20 menus and a
// scroll view of 120 pictures that a finger keeps dragging.

#include "DraggedFrames.h"
#include "engine/action/Actions.h"
#include "engine/base/Log.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Scene.h"
#include "engine/scene/ScrollView.h"
#include "engine/scene/Sprite.h"
#include "engine/services/Renderer.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

using engine::Vec2;


constexpr int kSprites = 300;
constexpr int kSpriteColumns = 20;
constexpr float kSpritePitch = 16.0f;
constexpr int kMenus = 20;
constexpr int kItemsPerMenu = 3;
constexpr int kScrollChildren = 120;
constexpr engine::Size kScrollViewSize{320, 400};
constexpr engine::Size kScrollContent{320, 3600};
constexpr float kScrollPitch = 30.0f;

// The finger rests inside the scroll view, away from the menus, and sways.
constexpr Vec2 kFingerStart{160, 250};
constexpr float kFingerStep = 2.0f;
constexpr int kFingerSwing = 30;  // moves before it turns round

/// Keeps the offset within the content, from inside the report, as the level map does.
class ClampingDelegate : public engine::ScrollViewDelegate {
 public:
  void scrollViewDidScroll(engine::ScrollView* view) override {
    Vec2 offset = view->getContentOffset();
    Vec2 lowest = view->minContainerOffset();
    if (offset.y > 0) view->setContentOffset({0, 0});
    if (view->getContentOffset().y < lowest.y) view->setContentOffset({0, lowest.y});
  }
};

engine::FiniteTimeAction* swayAction(int i) {
  auto* there = engine::MoveBy::create(0.5f + 0.01f * static_cast<float>(i % 7), {12, 6});
  return engine::Sequence::create(there, there->reverse());
}

void addSprites(engine::Layer* layer, const std::string& picture) {
  for (int i = 0; i < kSprites; ++i) {
    engine::Sprite* sprite = engine::Sprite::create(picture);
    sprite->setPosition(static_cast<float>(i % kSpriteColumns) * kSpritePitch,
                        static_cast<float>(i / kSpriteColumns) * kSpritePitch);
    layer->addChild(sprite);
    sprite->runAction(engine::RepeatForever::create(swayAction(i)));
    if (i % 3 == 0) {
      sprite->runAction(engine::RepeatForever::create(
          engine::Sequence::create(engine::ScaleTo::create(0.4f, 1.2f), engine::ScaleTo::create(0.4f, 1.0f))));
    }
    if (i % 5 == 0) {
      sprite->runAction(engine::RepeatForever::create(
          engine::Sequence::create(engine::FadeTo::create(0.3f, 128), engine::FadeTo::create(0.3f, 255))));
    }
  }
}

void addMenus(engine::Layer* layer, const std::string& picture) {
  for (int m = 0; m < kMenus; ++m) {
    engine::Menu* menu = engine::Menu::create();
    for (int k = 0; k < kItemsPerMenu; ++k) {
      auto* item = engine::MenuItemImage::create(picture, picture, [](engine::MenuItem*) {});
      item->setPosition(static_cast<float>(k) * kSpritePitch, 0);
      menu->addChild(item);
    }
    // Along the left and right edges, clear of the finger.
    menu->setPosition(m % 2 == 0 ? 8.0f : 280.0f, 20.0f + static_cast<float>(m / 2) * 40.0f);
    layer->addChild(menu);
  }
}

engine::ScrollView* addScrollView(engine::Layer* layer, const std::string& picture, ClampingDelegate* delegate) {
  engine::ScrollView* view = engine::ScrollView::create(kScrollViewSize);
  view->setContentSize(kScrollContent);
  view->setDirection(engine::ScrollViewDirection::Vertical);
  view->setDelegate(delegate);
  view->setPosition(0, 40);
  for (int i = 0; i < kScrollChildren; ++i) {
    engine::Sprite* sprite = engine::Sprite::create(picture);
    sprite->setPosition(static_cast<float>(i % 4) * 80.0f + 40.0f, static_cast<float>(i) * kScrollPitch);
    view->getContainer()->addChild(sprite);
  }
  view->setContentOffset({0, -kScrollContent.height / 2});
  layer->addChild(view);
  return view;
}

void busyFrame(benchmark::State& state) {
  engine::setLogToStderr(false);
  engine::Director& director = engine::Director::shared();
  director.reset();
  engine::CountingRenderer renderer;
  director.setRenderer(&renderer);
  const std::string picture = SNOUTDASH_BENCH_PICTURE;

  ClampingDelegate delegate;
  engine::Scene* scene = engine::Scene::create();
  engine::Layer* layer = engine::Layer::create();
  scene->addChild(layer);
  addSprites(layer, picture);
  addMenus(layer, picture);
  addScrollView(layer, picture, &delegate);
  director.runWithScene(scene);

  bench::measureDraggedFrames(state, director, {kFingerStart, kFingerStep, kFingerSwing});
  state.counters["quads_per_frame"] = renderer.quads;
  director.setRenderer(nullptr);
  director.reset();
}

}  // namespace

BENCHMARK(busyFrame)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
