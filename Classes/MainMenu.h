#pragma once

#include "JNIUtil.h"
#include "engine/scene/Layer.h"

namespace engine {
class Scene;
}

/// The title screen: the windmill, the title with its rocking pig head,
/// drifting clouds, a pig parade every ten seconds, the three mode buttons,
/// the settings button and, once the host reports the player's sign-in state,
/// a sign-in or sign-out button. The back key leaves the game.
///
/// While it lives, the menu is the one that the host's sign-in callbacks
/// reach; it withdraws itself when it is destroyed.
class MainMenu : public engine::Layer, public SignInDisplay {
 public:
  static constexpr int kFirstCloudTag = 51;
  static constexpr int kCloudCount = 3;
  static constexpr int kSignInTag = 2001;
  /// A cloud at or left of this x comes back at `kCloudReturnX`.
  static constexpr float kCloudLeaveX = -80;
  static constexpr float kCloudReturnX = 560;

  ENGINE_CREATE_FUNC(MainMenu)
  static engine::Scene* scene();
  ~MainMenu() override;

  bool init() override;
  void onExit() override;
  void keyBackClicked() override;

  void setttingPressed();
  void goMode1();
  void goMode2();
  void goMode3();
  void showSignIn() override;
  void showSignOut() override;
  void signInPressed();
  void signOutPressed();
  void pigMove(float dt);
  void cloudsFly(float dt);

  float getCloudSpeed(int index) const { return cloudSpeeds_[index]; }

 private:
  MainMenu() = default;
  void addMenus();
  void addClouds(float titleY);
  /// The mode buttons: the mode, or on the first press the tutorial before it.
  void goMode(int mode);
  void replaceSignInButton(const char* picture, void (MainMenu::*pressed)());

  float cloudSpeeds_[kCloudCount] = {};
};
