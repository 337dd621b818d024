#pragma once

#include "DemoPlayer.h"
#include "engine/scene/Layer.h"

namespace engine {
class Scene;
}

/// The tutorial: seven pages in a cycle, always pushed over the screen that
/// opens it (the main menu, the settings, the pause screen) and popped again by
/// its back button or the back key. Pages 1 to 4 run a demonstration on a 4 × 4
/// miniature board without end, pages 5 and 6 show the boosters and the
/// targets, page 7 opens the maker's video channels through the host.
class HelpLayer : public engine::Layer {
 public:
  // Children by tag.
  static constexpr int kPanelTag = 150;
  static constexpr int kCaptionTag = 200;
  static constexpr int kPageTag = 300;
  static constexpr int kAreaTag = 801;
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
  /// The next page, after page 7 page 1 again.
  void nextPressed();
  int getPage() const { return page_; }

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

  int page_ = 0;
  DemoPlayer player_;
};
