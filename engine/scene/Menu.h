#pragma once

#include "engine/base/RefPtr.h"
#include "engine/runtime/Touch.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"

#include <functional>
#include <initializer_list>
#include <string>

namespace engine {

class MenuItem;
using MenuCallback = std::function<void(MenuItem* sender)>;

/// A button: a node with a callback that a menu activates.
class MenuItem : public Node {
 public:
  void setCallback(MenuCallback callback) { callback_ = std::move(callback); }
  /// Runs the callback if the item is enabled. The callback may remove the
  /// item or its menu, replace its own callback, or change the scene.
  virtual void activate();
  virtual void selected() { selected_ = true; }
  virtual void unselected() { selected_ = false; }
  bool isSelected() const { return selected_; }
  virtual void setEnabled(bool enabled) { enabled_ = enabled; }
  bool isEnabled() const { return enabled_; }
  /// The item's rectangle in its parent's space (the menu's).
  Rect rect() const { return boundingBox(); }

 protected:
  MenuItem() = default;
  MenuCallback callback_;
  bool selected_ = false;
  bool enabled_ = true;
};

/// A button with a normal picture and a pressed one (and optionally a
/// disabled one), each a child node placed at the item's origin. Content size
/// is the normal picture's; anchor defaults to the centre. The pressed
/// picture shows while the item is selected (the normal one when there is
/// none); the disabled picture shows while it is disabled (the normal one
/// when there is none).
class MenuItemSprite : public MenuItem {
 public:
  static MenuItemSprite* create(Node* normal, Node* selected, MenuCallback callback = nullptr);
  static MenuItemSprite* create(Node* normal, Node* selected, Node* disabled, MenuCallback callback);
  /// From two sheet frames (missing frames make an empty, zero-size button and are logged).
  static MenuItemSprite* createWithFrames(const std::string& normalFrame, const std::string& selectedFrame,
                                          MenuCallback callback = nullptr);
  bool initWithNormal(Node* normal, Node* selected, Node* disabled, MenuCallback callback);

  /// Each image becomes a child (replacing the previous one); null removes it.
  void setNormalImage(Node* image);
  void setSelectedImage(Node* image);
  void setDisabledImage(Node* image);
  Node* getNormalImage() const { return normalImage_; }
  Node* getSelectedImage() const { return selectedImage_; }
  Node* getDisabledImage() const { return disabledImage_; }
  void selected() override;
  void unselected() override;
  void setEnabled(bool enabled) override;

 private:
  void replaceImage(Node*& slot, Node* image);
  void updateImages();
  Node* normalImage_ = nullptr;  // children
  Node* selectedImage_ = nullptr;
  Node* disabledImage_ = nullptr;
};

/// A button from two picture files.
class MenuItemImage : public MenuItemSprite {
 public:
  static MenuItemImage* create(const std::string& normalFile, const std::string& selectedFile,
                               MenuCallback callback = nullptr);
};

/// Holds buttons and turns touches into their callbacks.
///
/// A full-screen layer at (0, 0) whose items are positioned in its space.
/// Registered as a targeted, swallowing touch delegate at priority −128
/// (`TouchDispatcher::kMenuHandlerPriority`) unless `setTouchPriority` says
/// otherwise. It claims a touch that begins on an enabled, visible item while
/// the menu and all its ancestors are visible and the menu is enabled; it
/// follows one touch at a time. The item is selected while the finger is on
/// it and activated when the touch ends on it; a cancelled touch, or one that
/// ends elsewhere, only unselects it. Menus answer touches while the director
/// is paused.
class Menu : public Layer {
 public:
  static Menu* create();
  static Menu* createWithItem(MenuItem* item);
  /// Null items are skipped.
  static Menu* createWithItems(std::initializer_list<MenuItem*> items);
  bool init() override;

  /// Menus hold items; another kind of node is shown but never touched (and logged).
  void addChild(Node* child, int zOrder, int tag) override;
  using Node::addChild;
  void setEnabled(bool enabled) { enabled_ = enabled; }
  bool isEnabled() const { return enabled_; }
  /// Stacks the items top to bottom, centred on the menu's origin, `padding` points apart.
  void alignItemsVertically(float padding = kDefaultPadding);
  /// Lines the items up left to right, centred on the menu's origin, `padding` points apart.
  void alignItemsHorizontally(float padding = kDefaultPadding);

  void registerWithTouchDispatcher() override;
  bool touchBegan(Touch* touch) override;
  void touchMoved(Touch* touch) override;
  void touchEnded(Touch* touch) override;
  void touchCancelled(Touch* touch) override;
  void onExit() override;
  /// Reports the touch priority (as registered, or as set while off stage).
  void inspect(NodeInspection& out) const override;

  static constexpr float kDefaultPadding = 5.0f;

 private:
  /// The topmost enabled, visible item under the touch, or null.
  MenuItem* itemForTouch(Touch* touch);
  bool isShown() const;
  void stopTracking();
  RefPtr<MenuItem> selectedItem_;  // the item the tracked touch began on
  bool tracking_ = false;
  bool enabled_ = true;
};

}  // namespace engine
