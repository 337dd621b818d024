#pragma once

#include <functional>
#include <string>

#include "engine/base/RefPtr.h"
#include "engine/runtime/Touch.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"

namespace engine {

class MenuItem;
using MenuCallback = std::function<void(MenuItem* sender)>;

/// A button: a node with a callback that a menu activates.
class MenuItem : public Node {
 public:
  void setCallback(MenuCallback callback) { callback_ = std::move(callback); }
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
/// disabled one), each a sprite child. Content size is the normal picture's;
/// anchor defaults to the centre.
class MenuItemSprite : public MenuItem {
 public:
  static MenuItemSprite* create(Node* normal, Node* selected, MenuCallback callback = nullptr);
  static MenuItemSprite* create(Node* normal, Node* selected, Node* disabled, MenuCallback callback);
  /// From two sheet frames.
  static MenuItemSprite* createWithFrames(const std::string& normalFrame, const std::string& selectedFrame,
                                          MenuCallback callback = nullptr);
  bool initWithNormal(Node* normal, Node* selected, Node* disabled, MenuCallback callback);

  void setNormalImage(Node* image);
  void setSelectedImage(Node* image);
  void setDisabledImage(Node* image);
  Node* getNormalImage() const { return normal_; }
  Node* getSelectedImage() const { return selected_; }
  void selected() override;
  void unselected() override;
  void setEnabled(bool enabled) override;

 private:
  void updateImages();
  Node* normal_ = nullptr;  // children
  Node* selected_ = nullptr;
  Node* disabled_ = nullptr;
};

/// A button from two picture files.
class MenuItemImage : public MenuItemSprite {
 public:
  static MenuItemImage* create(const std::string& normalFile, const std::string& selectedFile,
                               MenuCallback callback = nullptr);
};

/// Holds buttons and turns touches into their callbacks.
///
/// Registered as a targeted, swallowing touch delegate at priority −128 unless
/// told otherwise; claims a touch that begins on an enabled item, highlights it
/// while the finger stays on it, and activates it when the touch ends on it.
class Menu : public Layer {
 public:
  static Menu* create();
  static Menu* createWithItem(MenuItem* item);
  static Menu* createWithItems(std::initializer_list<MenuItem*> items);
  bool init() override;

  void addChild(Node* child, int zOrder, int tag) override;
  using Node::addChild;
  void setEnabled(bool enabled) { enabled_ = enabled; }
  bool isEnabled() const { return enabled_; }
  void alignItemsVertically(float padding = 5.0f);
  void alignItemsHorizontally(float padding = 5.0f);

  void registerWithTouchDispatcher() override;
  bool ccTouchBegan(Touch* touch) override;
  void ccTouchMoved(Touch* touch) override;
  void ccTouchEnded(Touch* touch) override;
  void ccTouchCancelled(Touch* touch) override;
  void onExit() override;
  void inspect(NodeInspection& out) const override;

 private:
  MenuItem* itemForTouch(Touch* touch);
  RefPtr<MenuItem> selectedItem_;
  bool tracking_ = false;
  bool enabled_ = true;
};

}  // namespace engine
