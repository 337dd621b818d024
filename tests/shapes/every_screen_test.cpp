// Every screen of the game on every phone shape, and on desktop windows of any
// shape: built as the game builds it, checked from its world boxes, and drawn
// into a contact sheet (build/screens_contact_sheet.png) to look at.

#include "GameText.h"
#include "HelpLayer.h"
#include "Loading.h"
#include "ScreenFlow.h"
#include "engine/base/Random.h"
#include "engine/data/FileUtils.h"
#include "engine/data/PlistReader.h"
#include "engine/runtime/Device.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Scene.h"
#include "engine/scene/ScrollView.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"
#include "game/game_fixture.h"
#include "platform/desktop/GameFrame.h"
#include "platform/desktop/SdlRenderer.h"
#include "platform/desktop/SdlText.h"
#include "support/ScreenLayoutCheck.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using engine::Value;
using engine::ValueMap;

/// Device frames in pixels: the phones the game must fit, then desktop windows
/// (landscape, square, taller than any phone), which show the portrait game letterboxed.
const std::vector<engine::Size> kFrames = {
    {480, 800},   {480, 854},   {480, 856},   {600, 976},   {640, 960},  {720, 1184},  {720, 1280},
    {1080, 1920}, {1080, 2340}, {1080, 2400}, {1440, 3200}, {1280, 720}, {1000, 1000}, {400, 1600},
};

/// The languages every screen is checked in; the contact sheet shows the
/// second one on `kSecondLanguageFrames` only.
const std::vector<engine::LanguageType> kLanguages = {engine::LanguageType::English, engine::LanguageType::Chinese};
const std::vector<engine::Size> kSecondLanguageFrames = {{640, 960}, {720, 1280}};

constexpr int kManyTargetsLevel = 900;
// Screens are looked at once their opening moves have played: the clouds have
// parted and the stars have come (the splash before it leaves).
constexpr float kSettleSeconds = 1.6f;
constexpr float kSplashSettleSeconds = 1.0f;
constexpr int kOverlayZ = 1000;
constexpr int kThumbnailHeight = 400;
constexpr int kSheetGap = 8;

std::string frameName(const engine::Size& frame) {
  return std::to_string(static_cast<int>(frame.width)) + "x" + std::to_string(static_cast<int>(frame.height));
}

std::string languageName(engine::LanguageType language) {
  return language == engine::LanguageType::English ? "en" : "zh";
}

/// Where the generated pictures hold fields for labels.
testing_support::ScreenLayoutCheck::PictureFields readPictureFields() {
  testing_support::ScreenLayoutCheck::PictureFields fields;
  for (const auto& [name, rects] : engine::readDictionaryFile(SNOUTDASH_PICTURE_FIELDS)) {
    for (const Value& rect : rects.asValueVector()) {
      fields[name].push_back(
          {rect.at("x").asFloat(), rect.at("y").asFloat(), rect.at("width").asFloat(), rect.at("height").asFloat()});
    }
  }
  return fields;
}

/// The largest content each field of the screens can hold, written afresh
/// before each screen is built (screens clear some of it as they show it):
/// the last level unlocked with every level passed on three stars, a 7-digit
/// total and level score, 3-digit counts, a 5-digit weekly best.
void fillLargestContent(engine::KeyValueStore& store) {
  constexpr int kLastLevel = 120;
  constexpr int kLevelBest = 84000;  // 119 levels of it make a 7-digit total
  store.setIntegerForKey("level", kLastLevel);
  store.setBoolForKey("unlock_map", true);
  for (int level = 1; level < kLastLevel; ++level) {
    store.setIntegerForKey("best_score_" + std::to_string(level), kLevelBest);
    store.setIntegerForKey("star_" + std::to_string(level), 3);
    store.setIntegerForKey("star_num" + std::to_string(level), 3);
  }
  store.setIntegerForKey("star_" + std::to_string(kLastLevel), 3);
  store.setIntegerForKey("best_score_" + std::to_string(kManyTargetsLevel), 9999999);  // the start dialog's best
  store.setIntegerForKey("current_score", 9999999);
  store.setBoolForKey("new_best", true);
  for (const char* mode : {"2", "3"}) {
    store.setIntegerForKey(std::string("score_mode") + mode, 9999999);
    store.setIntegerForKey(std::string("mode") + mode + "_best", 99999);
    store.setBoolForKey(std::string("newbest") + mode, true);
    store.setIntegerForKey(std::string("mode") + mode + "_combo", 999);
  }
  for (const char* colour : {"red", "yellow", "blue", "green", "pink"})
    store.setIntegerForKey(std::string(colour) + "_count", 999);
  store.setIntegerForKey("coin", 9999);
}

/// A screen to look at: its scene, and the part of it the rules apply to
/// (an overlay over the game it is shown on; null for the whole scene).
struct Opened {
  engine::Scene* scene = nullptr;
  engine::Node* scope = nullptr;
  /// Runs once the scene is on the stage (turning a page, say).
  std::function<void(engine::Scene*)> started;
  float settle = kSettleSeconds;
};

class EveryScreenTest : public testing_support::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    SDL_Init(0);
    fonts_ = std::make_shared<desktop::FontLibrary>();
    // Every kind of target at once, with two-digit counts: the fullest HUD a level can have.
    ValueMap target{{"score", 12000}, {"score1", 24000}, {"score2", 36000}, {"red", 25},          {"blue", 25},
                    {"yellow", 25},   {"green", 25},     {"pink", 25},      {"white", 2},         {"props1", 3},
                    {"props2", 3},    {"props3", 3},     {"combo", 12},     {"amount_number", 5}, {"amount_color", 3}};
    ValueMap level{{"mode", ValueMap{{"move", 25}, {"time", 0}}},
                   {"alpha", ValueMap{{"x", 5}, {"y", 0}}},
                   {"white_pig", 1},
                   {"target", target}};
    useLevel(kManyTargetsLevel, Value(level));
    // The overlays open over a level, so the pause screen shows that level's full target checklist.
    store().setIntegerForKey("mode", 1);
  }
  void TearDown() override {
    director().reset();
    engine::Device::setLanguage(engine::LanguageType::English);
    GameTest::TearDown();
  }

  /// Puts the director on the game frame of a device frame, with real text metrics.
  engine::Size useFrame(const engine::Size& device, engine::LanguageType language = engine::LanguageType::English) {
    director().reset();
    // A frame that two loaded sheets hold belongs to the first: a change of
    // language drops the other language's sheets, as a new process would.
    if (language != engine::Device::currentLanguage()) engine::SpriteFrameCache::shared().removeSpriteFrames();
    engine::Device::setLanguage(language);
    const engine::Size frame = desktop::gameFrameWithin(device);
    director().setFrameSize(frame);
    engine::Services::setTextMetrics(
        std::make_unique<desktop::SdlTextMetrics>(fonts_, frame.width / engine::Director::kDesignWidth));
    engine::Random::shared().seed(1);
    return frame;
  }

  /// The screens to look at, by name: the splash, then every row of the screen
  /// table. Rows that cannot be built yet are left out, with a note.
  std::vector<std::pair<std::string, std::function<Opened()>>> screens() {
    std::vector<std::pair<std::string, std::function<Opened()>>> all;
    all.emplace_back("Loading", [] { return Opened{Loading::scene(), nullptr, nullptr, kSplashSettleSeconds}; });
    for (const std::string& name : ScreenFlow::names()) {
      if (auto screen = ScreenFlow::screenNamed(name)) {
        all.emplace_back(name, [screen] { return Opened{ScreenFlow::build(*screen), nullptr, nullptr}; });
      } else if (auto overlay = ScreenFlow::overlayNamed(name)) {
        all.emplace_back(name, [overlay]() -> Opened {
          engine::Scene* game = ScreenFlow::build(Screen::kLevel);
          engine::Layer* layer = ScreenFlow::makeOverlay(*overlay);
          if (!game || !layer) return {};
          game->mainLayer()->addChild(layer, kOverlayZ);
          return {game, layer, nullptr};
        });
      }
    }
    // The tutorial's later pages, each caption with what the page shows under it.
    for (int page = 2; page <= HelpLayer::kPages; ++page) {
      all.emplace_back("HelpLayer page " + std::to_string(page), [page]() -> Opened {
        engine::Scene* help = ScreenFlow::build(Screen::kHelp);
        if (!help) return {};
        return {help, nullptr, [page](engine::Scene* scene) {
                  auto* tutorial = dynamic_cast<HelpLayer*>(scene->mainLayer());
                  for (int turn = 1; tutorial && turn < page; ++turn) tutorial->nextPressed();
                }};
      });
    }
    return all;
  }

  /// Opens `open` on the running director and lets it settle; null scene when it cannot be built.
  Opened show(const std::function<Opened()>& open) {
    fillLargestContent(store());
    Opened opened = open();
    if (!opened.scene) return opened;
    director().runWithScene(opened.scene);
    if (opened.started) {
      frame();
      opened.started(opened.scene);
    }
    step(opened.settle);
    return opened;
  }

  std::shared_ptr<desktop::FontLibrary> fonts_;
  const testing_support::ScreenLayoutCheck::PictureFields fields_ = readPictureFields();
};

TEST_F(EveryScreenTest, EveryScreenFitsEveryShape) {
  ASSERT_FALSE(fields_.empty()) << SNOUTDASH_PICTURE_FIELDS;
  std::vector<std::string> skipped;
  for (engine::LanguageType language : kLanguages) {
    for (const engine::Size& device : kFrames) {
      const engine::Size frame = useFrame(device, language);
      for (const auto& [name, open] : screens()) {
        SCOPED_TRACE(name + " on " + frameName(device) + " (game frame " + frameName(frame) + ") in " +
                     languageName(language));
        useFrame(device, language);
        Opened opened = show(open);
        if (!opened.scene) {
          if (device == kFrames.front() && language == kLanguages.front()) skipped.push_back(name);
          continue;
        }
        const engine::Node* running = director().getRunningScene();
        ASSERT_NE(running, nullptr);
        for (const std::string& problem :
             testing_support::ScreenLayoutCheck::check(*running, director().getWinSize(), opened.scope, fields_)) {
          ADD_FAILURE() << problem;
        }
      }
    }
  }
  for (const std::string& name : skipped)
    std::printf("[ note     ] %s cannot be built yet: not checked\n", name.c_str());
}

TEST_F(EveryScreenTest, TheChecksSeeWhatIsWrong) {
  useFrame({640, 960});
  engine::Layer* layer = engine::Layer::create();
  auto* backdrop = engine::Sprite::create("choose_bg.png");
  backdrop->setPosition(160, 240);
  layer->addChild(backdrop);
  auto* cut = numberLabel("42");
  cut->setPosition(-10, 100);  // half off the left edge
  layer->addChild(cut);
  auto* small = numberLabel("7");
  small->setScale(0.3f);  // 9.6 points high
  small->setPosition(100, 100);
  layer->addChild(small);
  auto* under = numberLabel("8");
  under->setPosition(105, 105);  // on top of the small one
  layer->addChild(under);
  runLayer(layer);

  std::vector<std::string> problems = testing_support::ScreenLayoutCheck::check(*layer, director().getWinSize());
  ASSERT_EQ(problems.size(), 3u) << testing::PrintToString(problems);
  EXPECT_NE(problems[0].find("cut by the screen's edge"), std::string::npos) << problems[0];
  EXPECT_NE(problems[1].find("points high"), std::string::npos) << problems[1];
  EXPECT_NE(problems[2].find("overlaps"), std::string::npos) << problems[2];

  backdrop->setScale(0.5f);
  problems = testing_support::ScreenLayoutCheck::check(*layer, director().getWinSize());
  EXPECT_EQ(problems.front(), "the background does not cover the screen");
}

TEST_F(EveryScreenTest, AButtonMayLieWhollyOnAPanelWithWordsButNotHalfOnIt) {
  useFrame({640, 960});
  engine::Layer* layer = engine::Layer::create();
  auto* backdrop = engine::Sprite::create("choose_bg.png");
  backdrop->setPosition(160, 240);
  layer->addChild(backdrop);
  auto* panel = engine::Sprite::create("paihangbangdiban_en.png");
  panel->setPosition(150, 240);  // its right edge well inside the screen's
  layer->addChild(panel);
  auto* back = engine::MenuItemImage::create("back1.png", "back2.png", nullptr);
  auto* menu = engine::Menu::createWithItem(back);
  menu->setPosition(panel->getPositionX() + panel->getContentSize().width / 2 - 30, 300);
  layer->addChild(menu);
  runLayer(layer);
  EXPECT_TRUE(testing_support::ScreenLayoutCheck::check(*layer, director().getWinSize()).empty());

  menu->setPositionX(panel->getPositionX() + panel->getContentSize().width / 2);  // half off the panel
  std::vector<std::string> problems = testing_support::ScreenLayoutCheck::check(*layer, director().getWinSize());
  ASSERT_EQ(problems.size(), 1u) << testing::PrintToString(problems);
  EXPECT_NE(problems[0].find("overlaps"), std::string::npos) << problems[0];
}

// Each rule against a fault planted on a plain screen: the fault is reported,
// and the same screen without it is clean.
TEST_F(EveryScreenTest, TheNewRulesSeeLabelsCoveredSpilledOrAtTheEdge) {
  using Check = testing_support::ScreenLayoutCheck;
  // A pill 60 x 20 points at the left of a 100 x 30 plate picture.
  const Check::PictureFields fields{{"score_frame.png", {{5, 5, 60, 20}}}};
  struct Case {
    const char* fault;
    std::function<void(engine::Layer*, bool planted)> build;
    const char* reported;
  };
  auto plateWith = [](engine::Layer* layer, const std::string& text) {
    auto* plate = engine::Sprite::create("score_frame.png");
    plate->setPosition(160, 240);
    layer->addChild(plate);
    auto* label = numberLabel(text);
    label->setScale(0.5f);
    label->setAnchorPoint({0, 0.5f});
    label->setPosition(8, 15);  // in the pill, 8 points from the plate's left
    plate->addChild(label);
  };
  const Case cases[] = {
      {"a 7-digit score runs out of its pill",
       [&](engine::Layer* layer, bool planted) { plateWith(layer, planted ? "9999999" : "999"); },
       "runs out of its field"},
      {"a badge drawn over the score's last digit",
       [](engine::Layer* layer, bool planted) {
         auto* score = numberLabel("12345");
         score->setAnchorPoint({0.5f, 0.5f});
         score->setPosition(160, 240);
         layer->addChild(score);
         auto* badge = engine::Sprite::create("newbest0.png");
         badge->setPosition(planted ? 200 : 260, 240);
         layer->addChild(badge);
       },
       "covers LabelAtlas"},
      {"a frame drawn over a caption's second line",
       [](engine::Layer* layer, bool planted) {
         auto* caption = engine::Sprite::create("shibai_en.png");
         caption->setPosition(160, 300);
         layer->addChild(caption);
         auto* fence = engine::Sprite::create("fence1.png");
         fence->setPosition(160, planted ? 180 : 100);
         layer->addChild(fence);
       },
       "covers Sprite (tag -1, shibai_en.png)"},
      {"a number 2 points from the left edge",
       [](engine::Layer* layer, bool planted) {
         auto* count = numberLabel("25");
         count->setAnchorPoint({0, 0.5f});
         count->setPosition(planted ? 2 : 10, 240);
         layer->addChild(count);
       },
       "touches the screen's edge"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fault);
    for (bool planted : {false, true}) {
      useFrame({640, 960});
      engine::Layer* layer = engine::Layer::create();
      auto* backdrop = engine::Sprite::create("choose_bg.png");
      backdrop->setPosition(160, 240);
      layer->addChild(backdrop);
      c.build(layer, planted);
      runLayer(layer);
      const std::vector<std::string> problems = Check::check(*layer, director().getWinSize(), nullptr, fields);
      if (!planted) {
        EXPECT_TRUE(problems.empty()) << testing::PrintToString(problems);
        continue;
      }
      ASSERT_EQ(problems.size(), 1u) << testing::PrintToString(problems);
      EXPECT_NE(problems[0].find(c.reported), std::string::npos) << problems[0];
    }
  }
}

// A picture drawn under a label is its plate, not a cover; a table's rows
// may scroll under a still banner but not under a button.
TEST_F(EveryScreenTest, APlateUnderALabelIsFineAButtonOverATableRowIsNot) {
  useFrame({640, 960});
  engine::Layer* layer = engine::Layer::create();
  auto* backdrop = engine::Sprite::create("choose_bg.png");
  backdrop->setPosition(160, 240);
  layer->addChild(backdrop);
  auto* plate = engine::Sprite::create("newbest0.png");
  plate->setPosition(160, 400);
  layer->addChild(plate);
  auto* onPlate = numberLabel("7");
  onPlate->setPosition(160, 400);
  layer->addChild(onPlate);
  auto* table = engine::ScrollView::create({200, 100});
  table->setPosition(60, 100);
  layer->addChild(table);
  auto* row = numberLabel("99999");
  row->setScale(0.5f);
  row->setPosition(150, 80);
  table->getContainer()->addChild(row);
  runLayer(layer);
  EXPECT_TRUE(testing_support::ScreenLayoutCheck::check(*layer, director().getWinSize()).empty());

  auto* back = engine::MenuItemImage::create("back1.png", "back2.png", nullptr);
  auto* menu = engine::Menu::createWithItem(back);
  menu->setPosition(60 + 150 + 20, 100 + 80);  // over the row's last digits
  layer->addChild(menu);
  frame();
  std::vector<std::string> problems = testing_support::ScreenLayoutCheck::check(*layer, director().getWinSize());
  ASSERT_EQ(problems.size(), 1u) << testing::PrintToString(problems);
  EXPECT_NE(problems[0].find("overlaps"), std::string::npos) << problems[0];
}

// Clouds float in the sky and the pause button sits in the screen's corner: a
// picture drawn up to its edge shows a cut (a cloud flat on top, a rim cut by the corner).
TEST_F(EveryScreenTest, PicturesThatStandAloneKeepClearOfTheirEdges) {
  struct Case {
    const char* picture;
    bool top, left, bottom, right;
  };
  const Case cases[] = {
      {"cloud1.png", true, true, true, true},   {"cloud2.png", true, true, true, true},
      {"cloud3.png", true, true, true, true},   {"pause1.png", false, false, true, true},
      {"pause2.png", false, false, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.picture);
    const std::string path = engine::FileUtils::shared().fullPathForFilename(c.picture);
    SDL_Surface* loaded = IMG_Load(path.c_str());
    ASSERT_NE(loaded, nullptr) << path;
    SDL_Surface* picture = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    ASSERT_NE(picture, nullptr);
    auto alpha = [picture](int x, int y) {
      const auto* row = static_cast<const Uint8*>(picture->pixels) + y * picture->pitch;
      return reinterpret_cast<const Uint32*>(row)[x] >> 24;
    };
    const int w = picture->w, h = picture->h;
    Uint32 top = 0, bottom = 0, left = 0, right = 0;
    for (int x = 0; x < w; ++x) {
      top = std::max(top, alpha(x, 0));
      bottom = std::max(bottom, alpha(x, h - 1));
    }
    for (int y = 0; y < h; ++y) {
      left = std::max(left, alpha(0, y));
      right = std::max(right, alpha(w - 1, y));
    }
    EXPECT_TRUE(!c.top || top == 0) << "top edge, alpha up to " << top;
    EXPECT_TRUE(!c.bottom || bottom == 0) << "bottom edge, alpha up to " << bottom;
    EXPECT_TRUE(!c.left || left == 0) << "left edge, alpha up to " << left;
    EXPECT_TRUE(!c.right || right == 0) << "right edge, alpha up to " << right;
    SDL_FreeSurface(picture);
  }
}

TEST_F(EveryScreenTest, ContactSheetOfEveryScreenAtEveryShape) {
  // The rows: every frame in the first language, then a few in the second.
  struct Row {
    engine::Size device;
    engine::LanguageType language;
  };
  std::vector<Row> rows;
  for (const engine::Size& device : kFrames) rows.push_back({device, kLanguages.front()});
  for (const engine::Size& device : kSecondLanguageFrames) rows.push_back({device, kLanguages.back()});
  // With SNOUTDASH_SHOTS_DIR set, each screen of those few frames is also written full size, in both languages.
  const char* shotsDir = std::getenv("SNOUTDASH_SHOTS_DIR");
  // The columns: the screens that can be built now.
  std::vector<std::pair<std::string, std::function<Opened()>>> names;
  for (const auto& entry : screens()) {
    useFrame(kFrames.front());
    if (entry.second().scene) names.push_back(entry);
  }
  director().reset();
  // Screens built but never shown keep their sheets loaded, and a frame that two
  // sheets hold belongs to the first: start the drawing from an empty cache.
  engine::SpriteFrameCache::shared().removeSpriteFrames();
  int sheetWidth = 0;
  std::vector<int> widths;
  for (const Row& row : rows) {
    const engine::Size frame = desktop::gameFrameWithin(row.device);
    widths.push_back(static_cast<int>(kThumbnailHeight * frame.width / frame.height + 0.5f));
    sheetWidth = std::max(sheetWidth, static_cast<int>(names.size()) * (widths.back() + kSheetGap) + kSheetGap);
  }
  const int sheetHeight = static_cast<int>(rows.size()) * (kThumbnailHeight + kSheetGap) + kSheetGap;
  SDL_Surface* sheet = SDL_CreateRGBSurfaceWithFormat(0, sheetWidth, sheetHeight, 32, SDL_PIXELFORMAT_ARGB8888);
  ASSERT_NE(sheet, nullptr);
  SDL_FillRect(sheet, nullptr, SDL_MapRGB(sheet->format, 60, 60, 60));

  // Draws the running scene into a fresh surface of `size` pixels; null when it cannot.
  auto draw = [this](int w, int h) -> SDL_Surface* {
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* software = shot ? SDL_CreateSoftwareRenderer(shot) : nullptr;
    if (!software) {
      SDL_FreeSurface(shot);
      return nullptr;
    }
    {
      desktop::SdlRenderer renderer(software, nullptr, {static_cast<float>(w), static_cast<float>(h)}, fonts_);
      director().setRenderer(&renderer);
      director().drawScene();
      director().setRenderer(nullptr);
      SDL_RenderFlush(software);
    }
    SDL_DestroyRenderer(software);
    return shot;
  };

  int shots = 0;
  for (size_t row = 0; row < rows.size(); ++row) {
    const int w = widths[row];
    const bool fullSize = shotsDir && std::find_if(kSecondLanguageFrames.begin(), kSecondLanguageFrames.end(),
                                                   [&](const engine::Size& f) { return f == rows[row].device; }) !=
                                          kSecondLanguageFrames.end();
    for (size_t column = 0; column < names.size(); ++column) {
      useFrame(rows[row].device, rows[row].language);
      if (!show(names[column].second).scene) continue;
      SDL_Surface* shot = draw(w, kThumbnailHeight);
      ASSERT_NE(shot, nullptr) << SDL_GetError();
      SDL_Rect place{kSheetGap + static_cast<int>(column) * (w + kSheetGap),
                     kSheetGap + static_cast<int>(row) * (kThumbnailHeight + kSheetGap), w, kThumbnailHeight};
      SDL_BlitSurface(shot, nullptr, sheet, &place);
      SDL_FreeSurface(shot);
      ++shots;
      if (fullSize) {
        const engine::Size frame = desktop::gameFrameWithin(rows[row].device);
        SDL_Surface* big = draw(static_cast<int>(frame.width), static_cast<int>(frame.height));
        ASSERT_NE(big, nullptr) << SDL_GetError();
        std::string file =
            names[column].first + "-" + frameName(rows[row].device) + "-" + languageName(rows[row].language) + ".png";
        std::replace(file.begin(), file.end(), ' ', '_');
        EXPECT_EQ(IMG_SavePNG(big, (std::string(shotsDir) + "/" + file).c_str()), 0) << SDL_GetError();
        SDL_FreeSurface(big);
      }
    }
  }
  EXPECT_GT(shots, 0);
  EXPECT_EQ(IMG_SavePNG(sheet, SNOUTDASH_SCREENS_CONTACT_SHEET), 0) << SDL_GetError();
  SDL_FreeSurface(sheet);
  std::printf("[ sheet    ] %d screens drawn into %s\n", shots, SNOUTDASH_SCREENS_CONTACT_SHEET);
}

}  // namespace
