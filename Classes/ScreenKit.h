#pragma once

#include "engine/base/Geometry.h"
#include "engine/data/Value.h"
#include "engine/runtime/Touch.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {
class Action;
class LabelAtlas;
class Menu;
class MenuItem;
class MenuItemSprite;
class Node;
}  // namespace engine

class LevelTarget;

/// The pieces that the game's screens share: each is built here once and used
/// by every screen that shows it. Positions are in points in the parent's
/// space; nothing here keeps state beyond the nodes it makes.
namespace kit {

/// The `scene()` of every screen: a scene holding one `LayerType::create()`,
/// or null when the layer cannot be built.
template <typename LayerType>
engine::Scene* sceneWith() {
  LayerType* layer = LayerType::create();
  if (!layer) return nullptr;
  engine::Scene* scene = engine::Scene::create();
  scene->addChild(layer);
  return scene;
}

// --- Language and screen shape ---------------------------------------------

/// True when the device speaks English: screens then pick the "_en"/"_EN"
/// pictures and sheets, and the other variant for every other language.
bool english();
/// `englishName` on an English device, `otherName` on any other.
std::string byLanguage(const std::string& englishName, const std::string& otherName);

/// The three shapes by which some screens pick a layout file, from the
/// device frame in pixels compared exactly.
enum class FrameShape {
  kDefault,  ///< every size not named below
  kTall856,  ///< 480 × 856
  kShort,    ///< 720 × 1184, 600 × 976 and 480 × 800
};
FrameShape frameShape();
/// The layout file for the device's frame shape.
std::string layoutFileFor(const std::string& defaultFile, const std::string& tall856File, const std::string& shortFile);

// --- Sprites and buttons -----------------------------------------------------

/// The create-from-frame factory: a sprite of the loaded sheet frame `name`,
/// or of the picture file `name` when no loaded sheet has that frame. A name
/// that is neither leaves one log line and an empty sprite, never null.
engine::Sprite* sprite(const std::string& name);

/// A screen's background: `picture` centred on the window and scaled up
/// evenly, when the window is taller or wider than the picture, so that it
/// covers the whole visible area. Added to `parent` at drawing order `z`.
engine::Sprite* addBackground(engine::Node* parent, const std::string& picture, int z = 0);

/// How often a button acts.
enum class Acts {
  /// Pays, counts, sends, saves or changes the screen: a burst of presses
  /// (two fingers, a double tap) acts once. The button does nothing while its
  /// screen is on its way out (a scene change asked for and not yet made), and
  /// after it has acted no touch begins anywhere for `kPressBurstSeconds`, so
  /// the rest of the burst reaches neither this screen nor the next one. A
  /// button that keeps its screen (a share, a link, play refused for want of
  /// coins) answers again once the burst is over.
  kOncePerScreen,
  /// Toggles and page turns: every press counts.
  kOnEveryPress,
};
/// Game seconds after a once-per-screen press in which new touches are not
/// taken: longer than the taps of a double tap are apart, shorter than anyone
/// reads a new screen and aims at it.
inline constexpr double kPressBurstSeconds = 0.3;

/// The two-frame button: `normal` shown at rest, `pressed` while a finger is
/// on it (each found as `sprite` finds it, so a sheet frame or a loose picture
/// file alike); `action` runs when a touch ends on it, as often as `acts` lets it.
engine::MenuItemSprite* twoFrameButton(const std::string& normal, const std::string& pressed,
                                       std::function<void()> action, Acts acts = Acts::kOncePerScreen);

/// How far (points) buttons placed in a corner or along an edge keep from the screen's edge.
inline constexpr float kEdgeClearance = 6;

inline constexpr int kDefaultMenuPriority = -128;
/// Modal screens give their own buttons this priority, ahead of their touch blocker.
inline constexpr int kModalButtonPriority = -130;
inline constexpr int kNoTag = -1;

/// `menuMaker`'s one shape: a two-frame button calling `action`, in a menu of
/// its own at touch priority `priority`, added to `parent` at drawing order
/// `z` (and `tag` when given) with the button centred on `at`, acting as
/// `acts` says (once per screen unless told otherwise). Returns the menu; its
/// only child is the item.
engine::Menu* menuMaker(engine::Node* parent, const std::string& normal, const std::string& pressed,
                        std::function<void()> action, const engine::Vec2& at, int z = 0,
                        int priority = kDefaultMenuPriority, int tag = kNoTag, Acts acts = Acts::kOncePerScreen);
/// The one item of a menu that `menuMaker` made, for the screens that scale
/// it or place the menu by the item's size; null for any other menu.
engine::MenuItem* itemOf(engine::Menu* menu);

/// True when `worldPoint` lies inside `node`'s bounding box, both taken in
/// the space of `node`'s parent (the node's own rectangle when it has none).
bool hitTest(const engine::Node* node, const engine::Vec2& worldPoint);

/// A sprite that takes single touches while it is on the stage: registered
/// as a targeted delegate at `touchPriority()` (swallowing when
/// `swallowsTouches()`), unregistered when it leaves. Subclasses answer the
/// touch callbacks; `containsTouch` is the hit test they share.
class TouchSprite : public engine::Sprite, public engine::TargetedTouchDelegate {
 public:
  void onEnter() override;
  void onExit() override;
  bool touchBegan(engine::Touch* touch) override;
  /// True when the touch lies on the sprite (its box in the parent's space).
  bool containsTouch(const engine::Touch* touch) const;

 protected:
  virtual int touchPriority() const { return 0; }
  virtual bool swallowsTouches() const { return false; }
};

// --- Decoration ----------------------------------------------------------------

/// Starts the endless pulse of the booster slots and the play button on
/// `node`: 1.1 wide and 0.9 high over a second, then 0.9 wide and 1.05 high
/// over a second. The pulse says nothing the still button does not: `node` is
/// marked decorative, so a window may draw its motion at the decoration rate.
void pulse(engine::Node* node);

/// A level title: `picture` centred on `at` on `parent`, with the number of
/// "current_level" in the digit font `gap` points right of it (left-aligned,
/// scaled by `numberScale`, vertically centred). Returns the title.
engine::Sprite* addLevelTitle(engine::Node* parent, const std::string& picture, const engine::Vec2& at,
                              float numberScale, float gap = 10);

/// The three booster slots of the screens that sell boosters: "props_bg.png"
/// at a quarter, half and three quarters of the width at height `y`, each
/// holding the toggle of booster 1, 2 or 3 (which writes "props%d"). The
/// slots carry tags `firstTag` … `firstTag` + 2 and pulse when `pulsing`.
void addBoosterSlots(engine::Node* parent, float y, int firstTag, bool pulsing);

/// The grass-and-pigs decoration along the bottom of a result screen: the back
/// grass, three pigs standing in it and the front grass, on `parent` at
/// drawing order `z`. Needs "TipNode.plist" loaded (the pigs' frames).
void addGrassAndPigs(engine::Node* parent, int z = 0);

/// The coin display: the coin picture centred on `coinCentre` and, to its
/// left, the label (tag `kCoinLabelTag`, digit font at scale 0.5) that shows
/// "coin". Both on `parent`; the label is returned.
engine::LabelAtlas* addCoinDisplay(engine::Node* parent, const engine::Vec2& coinCentre);
inline constexpr int kCoinLabelTag = 500;
/// Shows the stored "coin" on `parent`'s coin label (tag 500), when it has one.
void showCoins(engine::Node* parent);

/// The "not enough coins" notice: the game's notice board with the words in
/// the device's language, centred on `at` on `parent` (the screens put it over
/// the booster slots, whose price it is about), gone after `kCoinTipSeconds`.
/// A notice still showing is replaced rather than stacked. Returns the
/// notice's node (tag `kCoinTipTag`).
engine::Node* showNotEnoughCoins(engine::Node* parent, const engine::Vec2& at);
inline constexpr int kCoinTipTag = 4242;
inline constexpr float kCoinTipSeconds = 1.5f;

/// The booster prices of the screens before play and of the continue offer:
/// 1, 2 and 2 coins for boosters 1, 2 and 3.
int boosterPrice(int booster);
/// The coins that the chosen boosters ("props1" … "props3") cost, sending each
/// chosen booster's analytics event ("Square_Challenge", "Magic_Challenge",
/// "Cross_Challenge") on the way.
int priceOfChosenBoosters();
/// Clears the three booster choices.
void clearBoosterChoices();

/// The advertisement spacing shared by the result screens: the host shows an
/// advertisement when "AD" is a multiple of 4; `advance` then adds 1 to it.
void showAdvertisementEveryFourth(bool advance);

/// The share text in the device's language, with the configured mention and link.
std::string shareText();

// --- Target checklist ------------------------------------------------------------

/// One row of a level's target checklist.
struct ChecklistRow {
  std::string key;   ///< the level file's target key ("score", "red", …, "amount_number")
  std::string icon;  ///< the row's picture ("score_tip.png", "tip1.png", …)
  int value = 0;     ///< the level's full target
  bool met = false;  ///< filled radio
};

/// The checklist that the start dialog, the continue offer, the failed screen
/// and the pause screen draw: the score row first and always, then each
/// target that the level file's `target` dictionary holds as not 0, in the
/// game's fixed order. `met`, when given, fills the radios of the targets it
/// reports met; without it no radio is filled.
std::vector<ChecklistRow> checklistRows(const engine::Value& target, const LevelTarget* met);

/// Draws `rows` on `parent`, the row i at the layout file's element i. Layout
/// positions are points in a 320 × 480 frame centred on the screen, so one
/// file serves every screen height. Rows beyond the file's elements are left
/// out with one log line. Returns the number of rows drawn.
int addTargetChecklist(engine::Node* parent, const std::vector<ChecklistRow>& rows, const std::string& layoutFile,
                       int z = 0);
/// The layout file's positions, already moved into the screen's space.
std::vector<engine::Vec2> checklistPlaces(const std::string& layoutFile);
/// The checklist rows' children carry this tag plus their row index.
inline constexpr int kChecklistRowTag = 1200;

// --- Progress banner ---------------------------------------------------------------

/// What the progress banner shows.
struct BannerFigures {
  int passed = 0;
  int totalScore = 0;
  int totalStars = 0;
  std::string rank;
  std::string percent;
};

/// How the banner counts: the level map sums the levels passed; the map
/// chooser sums the first part's levels and reads its percentage differently
/// once the total reaches the ranking table.
enum class BannerCounting { kMap, kChooser };

/// The ranking table "BoardList0.plist": scores, highest first. A table that
/// is not 50 decimal numbers, or whose top entry is 0, is logged once and its
/// usable numbers are kept.
std::vector<int> readRankingTable(const std::string& file = "BoardList0.plist");

/// The rank and percentage labels' texts for `totalScore` against `table`.
/// Within the table the rank is 1 + the index of the first entry the total
/// reaches; below its last entry it is the table's size + (last − total) / 20
/// + 1, one further place for every 20 points below, as the percentage counts
/// them; a total of 0 reads "0" and "0". Never divides by zero.
void rankAndPercent(int totalScore, const std::vector<int>& table, BannerCounting counting, std::string& rank,
                    std::string& percent);

/// The banner's figures from the store: passed = "level" − 1; totals summed
/// over levels 1 … `sumUpTo` ("best_score_%d" and "star_%d").
BannerFigures bannerFigures(int sumUpTo, BannerCounting counting, const std::vector<int>& table);

/// Adds the progress banner to `parent` at the top centre, drawing order `z`;
/// its five labels carry the tags below.
engine::Sprite* addProgressBanner(engine::Node* parent, const BannerFigures& figures, int z = 2);
inline constexpr int kBannerPassedTag = 1;
inline constexpr int kBannerScoreTag = 2;
inline constexpr int kBannerStarsTag = 3;
inline constexpr int kBannerRankTag = 4;
inline constexpr int kBannerPercentTag = 5;

}  // namespace kit
