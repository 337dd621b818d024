#pragma once

#include "DemoPlayer.h"
#include "engine/scene/Layer.h"

namespace engine {
class Scene;
}

/// The tutorial: seven pages, always pushed over the screen that opens it (the
/// main menu, the settings, the pause screen) and popped again by its back
/// button or the back key. Pages 1 to 4 run a demonstration on a 4 × 4
/// miniature board without end, pages 5 and 6 show the boosters and the
/// targets, page 7 opens the maker's video channels through the host. On page
/// 7 the next button gives way to a finish button: it enters the game mode
/// the tutorial was opened for, or else returns to the screen beneath.
class HelpLayer : public engine::Layer {
 public:
  // Children by tag.
  static constexpr int kPanelTag = 150;
  static constexpr int kCaptionTag = 200;
  static constexpr int kPageTag = 300;
  static constexpr int kAreaTag = 801;
  static constexpr int kNextMenuTag = 151;
  static constexpr int kFinishMenuTag = 152;
  static constexpr int kPages = 7;

  /// A scene holding a new tutorial; null when it cannot be built.
  static engine::Scene* scene();
  ENGINE_CREATE_FUNC(HelpLayer)
  /// Builds the tutorial on page 1.
  bool init() override;
  /// Lets the director run for the demonstrations.
  void onEnter() override;
  void keyBackClicked() override;

  /// Pops the tutorial.
  void back();
  /// The next page; on page 7 the tutorial finishes instead.
  void nextPressed();
  /// The end of the last page: into the mode the tutorial leads to, else back.
  void finishPressed();
  int getPage() const { return page_; }
  /// The first press of a mode button opened the tutorial: it finishes into that
  /// game mode (1 levels, 2 timed, 3 moves). 0, as built, returns to the screen beneath.
  void setModeAfterwards(int mode) { modeAfterwards_ = mode; }

  /// The demonstrations of pages 1 to 4.
  void load();
  void load2();
  void load3();
  void load4();

  /// Ask the host to open the maker's video channels.
  void youtubo();
  void youku();

 private:
  void addPanel();
  void showPicture(const char* stem);
  void showLinks();
  /// The next button on pages 1 to 6, the finish button in its place on page 7.
  void showNextOrFinish();

  int page_ = 0;
  int modeAfterwards_ = 0;
  DemoPlayer player_;
};
