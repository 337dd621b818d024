#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Layer;
class Scene;
}  // namespace engine

/// The game's screens that are scenes of their own.
enum class Screen {
  kMainMenu,       ///< `MainMenu`
  kMapChooser,     ///< `MapChooseScene`
  kMap,            ///< `MapScene`
  kLevel,          ///< `GameMode1`, the level of "current_level"
  kLevelWon,       ///< `GameWinLayer`
  kContinueOffer,  ///< `GameLoseLayer`, pushed over the level
  kLobby,          ///< `TopTenLayer`, the lobby of the score mode in "mode"
  kTimedGame,      ///< `GameMode2`
  kMovesGame,      ///< `GameMode3`
  kScoreResult,    ///< `Mode2OverLayer`, pushed over a score game
  kSettings,       ///< `SettingLayer`
  kHelp,           ///< `HelpLayer`, the tutorial, always pushed
};

/// Screens that are layers added over another screen.
enum class Overlay {
  kStartDialog,  ///< `BeginLayer`, over the map
  kPause,        ///< `PauseLayer`, over a game layer
  kLevelFailed,  ///< `RetryLayer`, over the level game layer
};

/// Which screen follows which.
///
/// A screen asks the flow for the next screen by name instead of building it,
/// so no screen includes another; ScreenFlow.cpp is the one file that knows
/// every screen. `--screen NAME` and the control protocol open screens through
/// the same table, by the class name of the screen's layer.
class ScreenFlow {
 public:
  /// The scene of `screen`; null (with a log line) when it cannot be built now,
  /// for example a level whose file cannot be played.
  static engine::Scene* build(Screen screen);
  /// The layer of `overlay`, for the caller to add; null when it cannot be built.
  static engine::Layer* makeOverlay(Overlay overlay);

  // A screen leaves once: the changes below are refused (false, nothing built,
  // nothing logged) while a change asked for earlier has not happened yet, which
  // is the rest of the frame. So a second finger or a double tap on a button that
  // leaves its screen does nothing.

  /// Replaces the running scene with `screen`, through a fade of `fadeSeconds`
  /// through black when above 0. False when the screen cannot be built or a change is pending.
  static bool replaceWith(Screen screen, float fadeSeconds = 0);
  /// Puts `screen` on top of the running scene, which stays alive underneath.
  static bool push(Screen screen);
  /// Takes the top scene off and enters the one below again.
  static bool pop();
  /// Takes the top scene off and replaces the one below with `screen`, as one
  /// change (a screen pushed over a game that leads to a fresh game).
  static bool popAndReplaceWith(Screen screen);
  /// True while a scene change asked for this frame has not happened yet.
  static bool isLeaving();
  /// Leaves a screen pushed over others for `screen`: the whole scene stack,
  /// the finished screens beneath included, is replaced by it and released.
  /// False (and nothing changes) when the screen cannot be built.
  static bool leaveAllFor(Screen screen);

  /// Enters game mode `mode` (1 levels, 2 timed, 3 moves) as the main menu's
  /// mode buttons do: stores "mode" and leaves every screen for the mode's
  /// first one, the map chooser or the lobby. False for any other number, or
  /// when the screen cannot be opened now.
  static bool enterMode(int mode);
  /// Pushes the tutorial, whose last page then enters game mode `mode`
  /// (`enterMode`) instead of returning to the screen beneath.
  static bool pushTutorialLeadingTo(int mode);

  /// Opens `screen` in place of the running scene the way the QA shortcuts
  /// (`--screen`, `--level`) do: first the hand-over keys that the screens on
  /// the normal way to it store (the mode the menu stores, the map part the
  /// chooser picks, no booster chosen before a game), so that the screen does
  /// what it does after the normal path. False when it cannot be opened.
  static bool openDirectly(Screen screen);

  /// The screen or overlay whose class is `name` ("MapScene", "PauseLayer").
  static std::optional<Screen> screenNamed(std::string_view name);
  static std::optional<Overlay> overlayNamed(std::string_view name);
  /// Every class name in the table, screens first, in table order.
  static std::vector<std::string> names();
  static std::string nameOf(Screen screen);
  static std::string nameOf(Overlay overlay);
};
