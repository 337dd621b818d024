/*
 * Provides the pieces that screens are put together from: pictures and layouts chosen by language
 * or frame size, buttons, decorations, prices, the target checklist and the progress banner. The
 * adding functions read what they need at the time of the call and attach nodes to the parent they
 * are given; a later change in the store shows only when it is asked for again, as `showCoins`
 * does. The checklist goes from `checklistRows` to `addTargetChecklist`, the banner from
 * `readRankingTable` through `bannerFigures` to `addProgressBanner`. Tags are the way back to
 * nodes added earlier.
 */
#include "ScreenKit.h"

#include "GameConfig.h"
#include "GameText.h"
#include "JNIUtil.h"
#include "LevelTarget.h"
#include "PropsButton.h"
#include "StoreKeys.h"
#include "engine/action/Actions.h"
#include "engine/base/Log.h"
#include "engine/data/KeyValueStore.h"
#include "engine/data/PlistReader.h"
#include "engine/runtime/Device.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Menu.h"
#include "engine/services/Services.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

namespace kit {

namespace {

// The heights in the layout files refer to a screen this tall; `checklistPlaces` shifts them for
// other heights.
constexpr float kLayoutFrameHeight = 480;

// The checklist's rows are drawn small enough that a dozen fit between a
// dialog's title and its booster slots.
constexpr float kRadioToIcon = 15;
// An upper limit: taller icons are shrunk to it, smaller ones keep their size.
constexpr float kChecklistIconHeight = 20;
constexpr float kChecklistValueScale = 0.45f;
constexpr float kChecklistGap = 1;

constexpr float kCoinLabelScale = 0.5f;
constexpr float kCoinLabelGap = 3;

constexpr int kTipZ = 1000;

constexpr const char* kBannerFont = "20thbold.ttf";
constexpr float kBannerFontSize = 18;
constexpr engine::Color3B kBannerBlue{0, 121, 223};
constexpr engine::Color3B kBannerGold{255, 220, 76};
constexpr int kRankStep = 20;
constexpr int kTableSize = 50;

// Both arrays are indexed by booster number minus 1 and must keep the same order and length.
constexpr const char* kBoosterEvents[] = {"Square_Challenge", "Magic_Challenge", "Cross_Challenge"};
constexpr int kBoosterPrices[] = {1, 2, 2};

// The size as drawn on the parent. The content size leaves out the node's own scale, so using it
// alone would space scaled icons wrongly.
engine::Vec2 sizeOf(const engine::Node* node) {
  return {node->getContentSize().width * node->getScaleX(), node->getContentSize().height * node->getScaleY()};
}

// Accepts a decimal number only when it fills the whole text: "120" passes, while "12a", "+5", an
// empty text and a number too large for `int` fail. For "12a" `out` has already become 12, so use
// it only after a true result.
bool parseInteger(const std::string& text, int& out) {
  const char* first = text.data();
  const char* last = text.data() + text.size();
  auto [end, error] = std::from_chars(first, last, out);
  return error == std::errc() && end == last && !text.empty();
}

std::string percentText(double percent) {
  // Totals above the top score would otherwise give more than 100; after clamping, the longest
  // text is "100.00%", which fits the buffer.
  percent = std::clamp(percent, 0.0, 100.0);
  char text[32];
  std::snprintf(text, sizeof text, "%.2f%s", percent, "%");
  return text;
}

/// `action` as a button of kind `acts` runs it (see `Acts`).
std::function<void()> actingAs(Acts acts, std::function<void()> action) {
  // An empty `std::function` throws when called, so a button without an action gets one that does
  // nothing.
  if (!action) return [] {};
  if (acts == Acts::kOnEveryPress) return action;
  return [action] {
    // Every touch of a frame reaches the screen before its change is made:
    // a press after the one that left would pay, count or send again for a
    // screen that is already going.
    engine::Director& director = engine::Director::shared();
    // Tested at the press, not when the button is built, since the pending change comes from
    // another press in the same frame.
    if (director.hasPendingSceneChange()) return;
    action();
    // Set after the action has run, so that the rest of a quick burst of taps is held back even
    // when the action did not leave the screen.
    director.touchDispatcher().holdNewTouchesUntil(director.totalTime() + kPressBurstSeconds);
  };
}

}  // namespace

// --- Language and screen shape ---------------------------------------------

bool english() { return engine::Device::isEnglish(); }

std::string byLanguage(const std::string& englishName, const std::string& otherName) {
  return english() ? englishName : otherName;
}

FrameShape frameShape() {
  engine::Size frame = engine::Director::shared().getFrameSize();
  // Exact comparison, width first: 720 by 1184 is short, while 1184 by 720 or 720 by 1280 falls
  // through to the default.
  auto is = [&frame](float w, float h) { return frame.width == w && frame.height == h; };
  if (is(480, 856)) return FrameShape::kTall856;
  if (is(720, 1184) || is(600, 976) || is(480, 800)) return FrameShape::kShort;
  return FrameShape::kDefault;
}

std::string layoutFileFor(const std::string& defaultFile, const std::string& tall856File,
                          const std::string& shortFile) {
  switch (frameShape()) {
    case FrameShape::kTall856:
      return tall856File;
    case FrameShape::kShort:
      return shortFile;
    case FrameShape::kDefault:
      break;
  }
  return defaultFile;
}

// --- Sprites and buttons -----------------------------------------------------

engine::Sprite* sprite(const std::string& name) {
  // A loaded atlas frame wins over a picture file of the same name. A sheet must therefore be in
  // the cache before its frames are asked for; otherwise the name is taken as a file.
  if (engine::SpriteFrameCache::shared().hasFrame(name)) return engine::Sprite::createWithSpriteFrameName(name);
  return engine::Sprite::create(name);
}

engine::Sprite* addBackground(engine::Node* parent, const std::string& picture, int z) {
  engine::Size win = engine::Director::shared().getWinSize();
  engine::Sprite* background = sprite(picture);
  background->setPosition(win.width / 2, win.height / 2);
  engine::Size size = background->getContentSize();
  // An empty picture would lead to a division by zero below.
  if (size.width > 0 && size.height > 0) {
    // The larger ratio fills both directions and lets the other one overhang. A 320 by 480 picture
    // in a 480 by 856 window gets max(1, 1.5, 1.78) = 1.78. The 1 keeps large pictures from being
    // shrunk.
    float cover = std::max({1.0f, win.width / size.width, win.height / size.height});
    background->setScale(cover);
  }
  parent->addChild(background, z);
  return background;
}

engine::MenuItemSprite* twoFrameButton(const std::string& normal, const std::string& pressed,
                                       std::function<void()> action, Acts acts) {
  return engine::MenuItemSprite::create(sprite(normal), sprite(pressed),
                                        [act = actingAs(acts, std::move(action))](engine::MenuItem*) { act(); });
}

engine::Menu* menuMaker(engine::Node* parent, const std::string& normal, const std::string& pressed,
                        std::function<void()> action, const engine::Vec2& at, int z, int priority, int tag, Acts acts) {
  engine::MenuItemSprite* item = twoFrameButton(normal, pressed, std::move(action), acts);
  // The item sits at the menu's origin, so the menu's position alone places the button.
  item->setPosition(0, 0);
  engine::Menu* menu = engine::Menu::createWithItem(item);
  menu->setPosition(at);
  menu->setTouchPriority(priority);
  parent->addChild(menu, z, tag);
  return menu;
}

// Meant for menus from `menuMaker`, which hold one item. A null menu, or one with no or several
// children, gives null rather than a guess.
engine::MenuItem* itemOf(engine::Menu* menu) {
  if (!menu || menu->getChildren().size() != 1) return nullptr;
  return dynamic_cast<engine::MenuItem*>(menu->getChildren().front());
}

bool hitTest(const engine::Node* node, const engine::Vec2& worldPoint) {
  const engine::Node* parent = node->getParent();
  // `boundingBox` is in the parent's coordinates, so the world point is brought there first; a
  // node without a parent is compared in world coordinates.
  engine::Vec2 local = parent ? parent->convertToNodeSpace(worldPoint) : worldPoint;
  return node->boundingBox().containsPoint(local);
}

void TouchSprite::onEnter() {
  engine::Sprite::onEnter();
  // Registration lasts from `onEnter` to `onExit`. An override of either has to call this version,
  // or the dispatcher is left without the sprite or with one that is off the stage.
  engine::Director::shared().touchDispatcher().addTargetedDelegate(this, touchPriority(), swallowsTouches());
}

void TouchSprite::onExit() {
  engine::Director::shared().touchDispatcher().removeDelegate(static_cast<engine::TargetedTouchDelegate*>(this));
  engine::Sprite::onExit();
}

// False leaves the touch to other receivers; a subclass that narrows the area can still use
// `containsTouch`.
bool TouchSprite::touchBegan(engine::Touch* touch) { return containsTouch(touch); }

bool TouchSprite::containsTouch(const engine::Touch* touch) const { return hitTest(this, touch->getLocation()); }

// --- Decoration ----------------------------------------------------------------

void pulse(engine::Node* node) {
  // One round takes two seconds: wide and low, then narrow and high. The scales are absolute, so a
  // scale set on the node earlier is replaced.
  node->runAction(engine::RepeatForever::create(
      engine::Sequence::create(engine::ScaleTo::create(1, 1.1f, 0.9f), engine::ScaleTo::create(1, 0.9f, 1.05f))));
  node->setDecorative(true);
}

engine::Sprite* addLevelTitle(engine::Node* parent, const std::string& picture, const engine::Vec2& at,
                              float numberScale, float gap) {
  engine::Sprite* title = sprite(picture);
  title->setPosition(at);
  parent->addChild(title);
  engine::LabelAtlas* number = numberLabel(engine::KeyValueStore::shared().getIntegerForKey(keys::kCurrentLevel));
  // Anchored at its left edge, the number grows to the right, and level 100 starts at the same
  // spot as level 1.
  number->setAnchorPoint({0, 0.5f});
  number->setScale(numberScale);
  number->setPosition(title->getContentSize().width + gap, title->getContentSize().height / 2);
  title->addChild(number);
  return title;
}

void addBoosterSlots(engine::Node* parent, float y, int firstTag, bool pulsing) {
  engine::Size win = engine::Director::shared().getWinSize();
  for (int booster = 1; booster <= 3; ++booster) {
    engine::Sprite* slot = sprite("props_bg.png");
    // The slots stand at a quarter, half and three quarters of the width: 80, 160 and 240 for a
    // width of 320.
    slot->setPosition(win.width * static_cast<float>(booster) / 4, y);
    // The tags run from `firstTag` to `firstTag` + 2, so the parent must keep all three free.
    parent->addChild(slot, 0, firstTag + booster - 1);
    PropsButton* toggle = PropsButton::createWithSpriteFrameName("props" + std::to_string(booster) + ".png");
    if (toggle) {
      toggle->setType(booster);
      toggle->setPosition(slot->getContentSize().width / 2, slot->getContentSize().height / 2);
      // The toggle hangs on the slot and therefore pulses with it.
      slot->addChild(toggle);
    }
    if (pulsing) pulse(slot);
  }
}

void addGrassAndPigs(engine::Node* parent, int z) {
  struct StandingPig {
    const char* frame;
    float x;  // as a fraction of the width, plus `shift`
    float shift;
    float y;
    float rotation;
  };
  static constexpr StandingPig kPigs[] = {
      {"pig_animt1_1.png", 0.5f, 15, 45, 0},
      {"pig_animt2_1.png", 0.25f, 0, 50, 25},
      {"pig_animt5_1.png", 1.0f, -15, 50, -45},
  };
  engine::Size win = engine::Director::shared().getWinSize();
  engine::Sprite* back = sprite("grass2.png");
  back->setAnchorPoint({0.5f, 0});
  back->setPosition(win.width / 2, 0);
  // Everything here shares one z, so the order of adding decides the picture: back grass, pigs,
  // then the front grass over their feet.
  parent->addChild(back, z);
  for (const StandingPig& pig : kPigs) {
    engine::Sprite* body = sprite(pig.frame);
    // For a width of 320 the pigs stand at 175, 80 and 305.
    body->setPosition(win.width * pig.x + pig.shift, pig.y);
    body->setRotation(pig.rotation);
    parent->addChild(body, z);
  }
  engine::Sprite* front = sprite("grass1.png");
  front->setAnchorPoint({0.5f, 0});
  front->setPosition(win.width / 2, 0);
  parent->addChild(front, z);
}

engine::LabelAtlas* addCoinDisplay(engine::Node* parent, const engine::Vec2& coinCentre) {
  engine::Sprite* coin = sprite("coin.png");
  coin->setPosition(coinCentre);
  parent->addChild(coin);
  engine::LabelAtlas* label = numberLabel(engine::KeyValueStore::shared().getIntegerForKey(keys::kCoin));
  label->setScale(kCoinLabelScale);
  // Anchored at its right edge, the number grows away from the coin when it gains digits.
  label->setAnchorPoint({1, 0.5f});
  label->setPosition(coinCentre.x - coin->getContentSize().width / 2 - kCoinLabelGap, coinCentre.y);
  parent->addChild(label, 0, kCoinLabelTag);
  return label;
}

void showCoins(engine::Node* parent) {
  // A parent without a coin display is left alone, so this may be called on any screen.
  if (auto* label = dynamic_cast<engine::LabelAtlas*>(parent->getChildByTag(kCoinLabelTag))) {
    label->setString(std::to_string(engine::KeyValueStore::shared().getIntegerForKey(keys::kCoin)));
  }
}

engine::Node* showNotEnoughCoins(engine::Node* parent, const engine::Vec2& at) {
  // Without this, repeated presses would pile up tips under one tag; replacing the old one also
  // starts its time again.
  if (engine::Node* old = parent->getChildByTag(kCoinTipTag)) old->removeFromParentAndCleanup(true);
  engine::Sprite* tip = sprite(byLanguage("nocoins_en.png", "nocoins_cn.png"));
  tip->setPosition(at);
  parent->addChild(tip, kTipZ, kCoinTipTag);
  tip->runAction(engine::Sequence::create(engine::DelayTime::create(kCoinTipSeconds), engine::RemoveSelf::create()));
  return tip;
}

int boosterPrice(int booster) { return booster >= 1 && booster <= 3 ? kBoosterPrices[booster - 1] : 0; }

// Adds up the prices of the boosters marked in the store, 1 + 2 + 2 = 5 for all three. It also
// sends one analytics event per chosen booster, so calling it just to display the price would
// count the choice again. It takes no coins.
int priceOfChosenBoosters() {
  engine::KeyValueStore& store = engine::KeyValueStore::shared();
  int total = 0;
  for (int booster = 1; booster <= 3; ++booster) {
    if (!store.getBoolForKey(keys::props(booster))) continue;
    engine::Services::analytics().event(kBoosterEvents[booster - 1]);
    total += boosterPrice(booster);
  }
  return total;
}

void clearBoosterChoices() {
  for (int booster = 1; booster <= 3; ++booster)
    engine::KeyValueStore::shared().setBoolForKey(keys::props(booster), false);
}

void showAdvertisementEveryFourth(bool advance) {
  constexpr int kSpacing = 4;
  engine::KeyValueStore& store = engine::KeyValueStore::shared();
  const int counter = store.getIntegerForKey(keys::kAd);
  // The counter is tested before it is raised, so values 0, 4 and 8 show an advertisement. A call
  // with `advance` false leaves it as it is, and the next call gets the same answer.
  if (counter % kSpacing == 0) JNIUtil::hostActivity("showAD");
  if (advance) store.setIntegerForKey(keys::kAd, counter + 1);
}

std::string shareText() {
  const GameConfig& config = GameConfig::shared();
  if (english()) return "I am playing #Snoutdash! " + config.shareMention + " " + config.shareLink;
  return "我正在玩#Snoutdash#.请关注" + config.shareMention + " " + config.shareLink;
}

// --- Target checklist ------------------------------------------------------------

std::vector<ChecklistRow> checklistRows(const engine::Value& target, const LevelTarget* met) {
  struct RowKind {
    const char* key;
    const char* icon;
    // A pointer to the matching flag in `LevelTarget`, which lets one loop test every kind.
    bool LevelTarget::*done;
  };
  static constexpr RowKind kKinds[] = {
      {"red", "tip1.png", &LevelTarget::redDone},
      {"yellow", "tip2.png", &LevelTarget::yellowDone},
      {"blue", "tip3.png", &LevelTarget::blueDone},
      {"green", "tip4.png", &LevelTarget::greenDone},
      {"pink", "tip5.png", &LevelTarget::pinkDone},
      {"white", "tip6.png", &LevelTarget::whiteDone},
      {"combo", "targetcombo.png", &LevelTarget::comboDone},
      {"props1", "prop1.png", &LevelTarget::props1Done},
      {"props2", "prop2.png", &LevelTarget::props2Done},
      {"props3", "prop3.png", &LevelTarget::props3Done},
  };
  std::vector<ChecklistRow> rows;
  // The score row comes first and is added even for 0, while the other rows need a value other
  // than 0. A null `met` marks every row as not met. The order matters, because row i is drawn at
  // place i of the layout file.
  rows.push_back({"score", "score_tip.png", target.at("score").asInt(), met && met->scoreDone});
  for (const RowKind& kind : kKinds) {
    int value = target.at(kind.key).asInt();
    if (value != 0) rows.push_back({kind.key, kind.icon, value, met && met->*kind.done});
  }
  int amount = target.at("amount_number").asInt();
  if (amount != 0) {
    // The colour picks the icon: colour 3 shows "tip3.png".
    rows.push_back(
        {"amount_number", formatted("tip%d.png", target.at("amount_color").asInt()), amount, met && met->amountDone});
  }
  return rows;
}

std::vector<engine::Vec2> checklistPlaces(const std::string& layoutFile) {
  engine::Size win = engine::Director::shared().getWinSize();
  // Half of the extra height, which keeps the layout centred: a window 570 high lifts each place
  // by 45, so y 100 becomes 145.
  float lift = (win.height - kLayoutFrameHeight) / 2;
  std::vector<engine::Vec2> places;
  for (const engine::Value& element : engine::readArrayFile(layoutFile)) {
    if (!element.isDictionary() || !element.at("x").isNumber() || !element.at("y").isNumber()) {
      engine::logProblem(layoutFile + ": a place without numbers \"x\" and \"y\" is left out");
      // Later places move up by one, so the rows still fill the list without a gap.
      continue;
    }
    places.emplace_back(element.at("x").asFloat(), element.at("y").asFloat() + lift);
  }
  return places;
}

int addTargetChecklist(engine::Node* parent, const std::vector<ChecklistRow>& rows, const std::string& layoutFile,
                       int z) {
  std::vector<engine::Vec2> places = checklistPlaces(layoutFile);
  if (places.size() < rows.size()) {
    engine::logProblem(layoutFile + ": " + std::to_string(places.size()) + " places for " +
                       std::to_string(rows.size()) + " checklist rows; the rest are left out");
  }
  int drawn = 0;
  // Stops at the shorter of the two lists; spare places stay empty.
  for (size_t i = 0; i < rows.size() && i < places.size(); ++i) {
    const ChecklistRow& row = rows[i];
    // The row's own node has its origin at the centre of the radio mark, so the parts below are
    // placed relative to that and the row can be moved as a whole.
    engine::Node* line = engine::Node::create();
    line->setPosition(places[i]);
    parent->addChild(line, z, kChecklistRowTag + static_cast<int>(i));

    line->addChild(sprite("target_radio.png"));
    // The mark goes on top of the empty radio picture, not in its place.
    if (row.met) line->addChild(sprite("target_radio_f.png"));

    engine::Sprite* icon = sprite(row.icon);
    float iconHeight = icon->getContentSize().height;
    // An icon 40 high gets scale 0.5; one 16 high stays as it is.
    if (iconHeight > kChecklistIconHeight) icon->setScale(kChecklistIconHeight / iconHeight);
    icon->setAnchorPoint({0, 0.5f});
    icon->setPosition(kRadioToIcon, 0);
    line->addChild(icon);

    engine::Sprite* dash = sprite(row.key == "amount_number" ? "x.png" : "-.png");
    dash->setAnchorPoint({0, 0.5f});
    // The dash starts where the drawn icon ends, and the value where the dash ends. This works
    // because all three are anchored at their left edge; a centred anchor would make them overlap.
    dash->setPosition(icon->getPositionX() + sizeOf(icon).x + kChecklistGap, 0);
    line->addChild(dash);

    engine::LabelAtlas* value = numberLabel(row.value);
    value->setScale(kChecklistValueScale);
    value->setAnchorPoint({0, 0.5f});
    value->setPosition(dash->getPositionX() + sizeOf(dash).x + kChecklistGap, 0);
    line->addChild(value);
    ++drawn;
  }
  return drawn;
}

// --- Progress banner ---------------------------------------------------------------

std::vector<int> readRankingTable(const std::string& file) {
  // Takes integers as well as decimal strings and skips other entries. A table that breaks the
  // expected form is logged but still returned with what could be read.
  std::vector<int> table;
  bool strange = false;
  for (const engine::Value& entry : engine::readArrayFile(file)) {
    int score = 0;
    if (entry.type() == engine::Value::Type::Integer) {
      score = entry.asInt();
    } else if (!entry.isString() || !parseInteger(entry.asString(), score)) {
      strange = true;
      continue;
    }
    table.push_back(score);
  }
  if (strange || table.size() != kTableSize || (!table.empty() && table.front() <= 0)) {
    engine::logProblem(file + ": the ranking table should be " + std::to_string(kTableSize) +
                       " decimal scores, highest first and above 0; it has " + std::to_string(table.size()) +
                       " usable scores" + (strange ? " and entries that are not numbers" : ""));
  }
  return table;
}

void rankAndPercent(int totalScore, const std::vector<int>& table, BannerCounting counting, std::string& rank,
                    std::string& percent) {
  // No score or no table gives a plain "0" without a percent sign; past this point `front` and
  // `back` have an entry to return.
  if (totalScore == 0 || table.empty()) {
    rank = "0";
    percent = "0";
    return;
  }
  const int size = static_cast<int>(table.size());
  // Scores are compared in whole steps of 20, with the remainder dropped. A top of 10000 gives 500
  // steps; a total of 2500 gives 125, which is 25.00%.
  const int top = table.front() / kRankStep;
  const int last = table.back();
  // The share of the top score that the total reaches; 0 when the top is too small to divide by.
  auto shareOfTop = [&] { return top > 0 ? static_cast<double>(totalScore / kRankStep) / top * 100 : 0.0; };
  if (totalScore < last) {
    // Below the table the rank is estimated at one place per 20 points missing. With 50 entries, a
    // last score of 1000 and a total of 900, it is 50 + 5 + 1 = 56.
    rank = std::to_string(size + (last - totalScore) / kRankStep + 1);
    percent = percentText(shareOfTop());
    return;
  }
  int place = 0;
  for (int i = 0; i < size; ++i) {
    // The first entry that the total reaches decides, so a tie takes the better place: 200 in a
    // table of 300, 200, 100 is place 2. The total is at least the last entry here, so a match is
    // found.
    if (totalScore >= table[static_cast<size_t>(i)]) {
      place = i + 1;
      break;
    }
  }
  rank = std::to_string(place);
  // The chooser shows the share of the top score; a total above the top is cut to 100.00% by
  // `percentText`.
  if (counting == BannerCounting::kChooser) {
    percent = percentText(top > 0 ? shareOfTop() : 100.0);
  } else {
    // The field is taken as the table plus one player per 20 points of the last score, to match
    // the estimate below the table. A last score of 1000 and 50 entries make 100 players, so place
    // 10 is ahead of 90.00%.
    double players = last / kRankStep + size;
    percent = percentText((players - place) / players * 100);
  }
}

BannerFigures bannerFigures(int sumUpTo, BannerCounting counting, const std::vector<int>& table) {
  engine::KeyValueStore& store = engine::KeyValueStore::shared();
  BannerFigures figures;
  // The stored level is the highest one unlocked, so the levels passed are one fewer: 13 unlocked
  // means 12 passed.
  figures.passed = store.getIntegerForKey(keys::kLevel) - 1;
  for (int level = 1; level <= sumUpTo; ++level) {
    figures.totalScore += store.getIntegerForKey(keys::bestScore(level));
    figures.totalStars += store.getIntegerForKey(keys::star(level));
  }
  // Needs the finished sum, so it follows the loop. A `sumUpTo` of 0 leaves the total at 0 and the
  // rank at "0".
  rankAndPercent(figures.totalScore, table, counting, figures.rank, figures.percent);
  return figures;
}

engine::Sprite* addProgressBanner(engine::Node* parent, const BannerFigures& figures, int z) {
  engine::Size win = engine::Director::shared().getWinSize();
  engine::Sprite* banner = sprite(byLanguage("cloud_en.png", "cloud_cn.png"));
  // Anchored at the middle of its top edge, the banner hangs from the top of the window whatever
  // its height.
  banner->setAnchorPoint({0.5f, 1});
  banner->setPosition(win.width / 2, win.height);
  parent->addChild(banner, z);
  const float w = banner->getContentSize().width;
  const float h = banner->getContentSize().height;
  auto add = [banner](int tag, const std::string& text, engine::Vec2 at, engine::Color3B colour, bool left) {
    auto* label = engine::LabelTTF::create(text, kBannerFont, kBannerFontSize);
    // Left-anchored figures grow to the right, away from the words before them; the star count
    // stays centred on its spot.
    if (left) label->setAnchorPoint({0, 0.5f});
    label->setPosition(at);
    label->setColor(colour);
    banner->addChild(label, 0, tag);
  };
  // Positions are fractions of the banner's own size, since the labels are its children. For a
  // banner 300 by 60 this label starts at 70, 50.
  add(kBannerPassedTag, std::to_string(figures.passed), {w / 5 + 10, 5 * h / 6}, kBannerBlue, true);
  add(kBannerScoreTag, std::to_string(figures.totalScore), {12 * w / 25, 5 * h / 6}, kBannerBlue, true);
  add(kBannerStarsTag, std::to_string(figures.totalStars), {21 * w / 25, 5 * h / 6}, kBannerGold, false);
  add(kBannerRankTag, figures.rank, {w / 5 + 10, h / 2}, kBannerBlue, true);
  add(kBannerPercentTag, figures.percent, {12 * w / 25 - 2, h / 2}, kBannerBlue, true);
  return banner;
}

}  // namespace kit
