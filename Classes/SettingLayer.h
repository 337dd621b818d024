#pragma once

#include "engine/scene/Layer.h"

#include <functional>
#include <string>

namespace engine {
class Scene;
struct Vec2;
}  // namespace engine

/// The settings and about screen, reached from the main menu: the sound and
/// music switches, the tutorial, the maker's pages on outside services and
/// its further games (opened by the host), the credits, and the way back to
/// the main menu (back button or back key).
class SettingLayer : public engine::Layer {
 public:
  /// The menus of the link buttons and the back button.
  static constexpr int kLinkMenuTag = 806;

  /// A scene holding a new settings screen; null when it cannot be built.
  static engine::Scene* scene();
  ENGINE_CREATE_FUNC(SettingLayer)
  bool init() override;
  void keyBackClicked() override;

  void soundPressed();
  void musicPressed();
  /// Pushes the tutorial over this screen.
  void helpPressed();
  void youkuPressed();
  void youtubePressed();
  void facebookPressed();
  void twitterPressed();
  void weiboPressed();
  void morePressed();
  /// Back to the main menu.
  void backPressed();

 private:
  void addCredits();
  void addLinks();
  void addCornerButtons();
  /// A button of the top right corner, scaled 0.7, its top on the screen's top edge.
  void addCornerButton(const std::string& normal, const std::string& pressed, std::function<void()> call, float x,
                       int priority);
  /// A button of two frames in a menu of its own (priority −130, tag 806) on the layer.
  void menuMaker(const std::string& normal, const std::string& pressed, std::function<void()> call,
                 const engine::Vec2& at);
  /// The same on `parent`, the button scaled 0.7.
  void menuMaker(const std::string& normal, const std::string& pressed, std::function<void()> call,
                 const engine::Vec2& at, engine::Node* parent);
  static void openLink(const std::string& link);
};
