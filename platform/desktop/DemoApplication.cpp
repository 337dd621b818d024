/*
 * Builds a scene with one layer of draggable pictures and, when the game isn't built in, supplies
 * the factory functions that make it the application. Launching creates the layer, whose init
 * fills pieces_ and turns on touches and the back key. A touch then picks a piece through pieceAt
 * into dragged_, moves shift that piece, and the end or cancel of the touch clears it. topZ_ grows
 * with each piece added or picked up, which keeps the z-orders of the pieces distinct.
 */
#include "platform/desktop/DemoApplication.h"

#include "engine/base/Log.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/Touch.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"
#include "platform/desktop/AppFactory.h"

#include <array>
#include <string>

namespace desktop {
namespace {

constexpr engine::Color4B kSky{126, 200, 240, 255};
// Stand-ins for the pig colours when the pictures are not there: red, yellow, blue, green, pink.
constexpr std::array<engine::Color4B, DemoLayer::kPieceCount> kPieceColours = {
    {{220, 60, 60, 255}, {240, 200, 40, 255}, {60, 110, 220, 255}, {70, 180, 80, 255}, {240, 140, 190, 255}}};
constexpr float kStandInSide = 40.0f;  // points, about a board cell
constexpr float kTitleFromTop = 60.0f;
constexpr float kTitleFontSize = 28.0f;
const char* const kPigSheet = "AnimtNode1.plist";
const char* const kTitleFont = "20thbold.ttf";

// Picture numbers start at 1, so piece 0 uses pig_animt1_1.png.
std::string pigFrameName(int colour) { return "pig_animt" + std::to_string(colour) + "_1.png"; }

}  // namespace

bool DemoLayer::init() {
  if (!Layer::init()) return false;
  const engine::Size win = engine::Director::shared().getWinSize();

  addChild(engine::LayerColor::create(kSky), kBackgroundZ);

  // The sheet must be loaded before the loop asks hasFrame. A frame missing from it is looked for
  // as a picture file of the same name.
  engine::SpriteFrameCache::shared().addSpriteFramesWithFile(kPigSheet);
  for (int i = 0; i < kPieceCount; ++i) {
    const int colour = i + 1;
    engine::Sprite* pig = engine::SpriteFrameCache::shared().hasFrame(pigFrameName(colour))
                              ? engine::Sprite::createWithSpriteFrameName(pigFrameName(colour))
                              : engine::Sprite::create(pigFrameName(colour));
    // Positions come from i and not from the number of pieces made, so a skipped piece leaves a
    // gap and the others keep their places.
    if (!pig) continue;
    if (pig->getContentSize().width <= 0 || pig->getContentSize().height <= 0) {
      // The picture is missing: a square of the pig's colour keeps the demo usable.
      pig->setContentSize({kStandInSide, kStandInSide});
      // The sprite above is given the square's size as well, because pieceAt tests the sprite's
      // own box and a child square alone would leave nothing to grab.
      engine::LayerColor* standIn = engine::LayerColor::create(kPieceColours[i], kStandInSide, kStandInSide);
      pig->addChild(standIn);
    }
    // Five pieces split the width into six equal parts: at a width of 720 they stand at 120, 240,
    // 360, 480 and 600.
    pig->setPosition(win.width * static_cast<float>(i + 1) / (kPieceCount + 1), win.height / 2);
    // The pieces get z-orders 1 to 5 and tags 100 to 104 when none is skipped.
    addChild(pig, ++topZ_, kFirstPieceTag + i);
    pieces_.push_back(pig);
  }

  engine::LabelTTF* title = engine::LabelTTF::create("Snoutdash", kTitleFont, kTitleFontSize);
  if (title) {
    title->setPosition(win.width / 2, win.height - kTitleFromTop);
    // Z-order 6 puts the title over the pieces as first laid out. With all five present, the
    // second pick-up reaches 7 and that piece passes above the title.
    addChild(title, kPieceCount + 1, kTitleTag);
  }

  setTouchEnabled(true);
  setSwallowsTouches(true);
  setKeypadEnabled(true);
  return true;
}

// Returns the piece with the highest z-order among those under the point, so of overlapping pieces
// the one drawn on top is taken; null when there is none. The boxes are in the layer's
// coordinates, hence the conversion first.
engine::Node* DemoLayer::pieceAt(engine::Vec2 point) const {
  const engine::Vec2 local = convertToNodeSpace(point);
  engine::Node* best = nullptr;
  for (engine::Node* piece : pieces_) {
    if (piece->boundingBox().containsPoint(local) && (!best || piece->getZOrder() > best->getZOrder())) best = piece;
  }
  return best;
}

bool DemoLayer::touchBegan(engine::Touch* touch) {
  dragged_ = pieceAt(touch->getLocation());
  // Returning false leaves a touch on the bare background unclaimed by this layer.
  if (!dragged_) return false;
  reorderChild(dragged_, ++topZ_);  // the piece in hand is drawn over the others
  return true;
}

void DemoLayer::touchMoved(engine::Touch* touch) {
  // Adding the movement, instead of jumping to the touch position, keeps the piece at the same
  // offset from the finger that grabbed it.
  if (dragged_) dragged_->setPosition(dragged_->getPosition() + touch->getDelta());
}

void DemoLayer::touchEnded(engine::Touch*) { dragged_ = nullptr; }

void DemoLayer::touchCancelled(engine::Touch*) { dragged_ = nullptr; }

void DemoLayer::keyBackClicked() { engine::Director::shared().end(); }

bool DemoApplication::applicationDidFinishLaunching() {
  engine::Scene* scene = engine::Scene::create();
  engine::Node* layer = DemoLayer::create();
  if (!scene || !layer) return false;
  scene->addChild(layer);
  engine::Director::shared().runWithScene(scene);
  return true;
}

}  // namespace desktop

#ifndef SNOUTDASH_HAS_GAME
// Shortcuts are logged and dropped here, so the demo starts whatever level or screen was asked
// for.
std::unique_ptr<engine::Application> makeApplication(const desktop::Options& options) {
  if (options.level || !options.screen.empty())
    engine::log("the engine demo has no levels or screens; ignoring --level/--screen");
  return std::make_unique<desktop::DemoApplication>();
}

// The demo needs no file up front, since init puts coloured squares in place of missing pictures.
std::vector<std::string> essentialContent() { return {}; }

// Refuses nothing; makeApplication reports ignored shortcuts instead.
std::string refusedShortcut(const desktop::Options&) { return ""; }
#endif
