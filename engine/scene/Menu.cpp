/*
 * Turns touches into button callbacks and keeps each button's picture in step with its state. A
 * touch enters through `touchBegan`, which finds the topmost usable item under it and holds it in
 * `selectedItem_`; `touchMoved` selects and unselects that item as the finger crosses its edge,
 * and `touchEnded` activates it if the finger is still on it. `tracking_` and `selectedItem_` are
 * set together in `touchBegan` and cleared together in `stopTracking`, which the end, the cancel
 * and leaving the stage share.
 */
#include "engine/scene/Menu.h"

#include "engine/base/Log.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/TouchDispatcher.h"

#include <algorithm>
#include <vector>

namespace engine {

// --- MenuItem ------------------------------------------------------------------

void MenuItem::activate() {
  // Calling an empty `std::function` throws, so an item without a callback must stop here.
  if (!enabled_ || !callback_) return;
  // The callback may drop the last reference to this item or overwrite itself.
  RefPtr<MenuItem> keep(this);
  MenuCallback callback = callback_;
  callback(this);
}

// --- MenuItemSprite --------------------------------------------------------------

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, MenuCallback callback) {
  return create(normal, selected, nullptr, std::move(callback));
}

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, Node* disabled, MenuCallback callback) {
  auto* item = new MenuItemSprite();
  if (!item->initWithNormal(normal, selected, disabled, std::move(callback))) {
    delete item;
    return nullptr;
  }
  item->autorelease();
  return item;
}

MenuItemSprite* MenuItemSprite::createWithFrames(const std::string& normalFrame, const std::string& selectedFrame,
                                                 MenuCallback callback) {
  return create(Sprite::createWithSpriteFrameName(normalFrame), Sprite::createWithSpriteFrameName(selectedFrame),
                nullptr, std::move(callback));
}

// Null pictures are accepted: each setter then just leaves its slot empty.
bool MenuItemSprite::initWithNormal(Node* normal, Node* selected, Node* disabled, MenuCallback callback) {
  setAnchorPoint({0.5f, 0.5f});
  setCallback(std::move(callback));
  setNormalImage(normal);
  setSelectedImage(selected);
  setDisabledImage(disabled);
  return true;
}

void MenuItemSprite::replaceImage(Node*& slot, Node* image) {
  // Setting the same picture again must not remove it, as that would clean it up and could destroy
  // it.
  if (slot == image) return;
  if (slot) removeChild(slot, true);
  slot = image;
  if (image) {
    // `addChild` refuses a node that has a parent. Passing false keeps the picture's own actions
    // and schedules for its new place.
    if (image->getParent()) image->removeFromParentAndCleanup(false);
    // With anchor and position both zero, the picture's corner sits on the item's origin, so it
    // covers the item's content rectangle.
    image->setAnchorPoint({0, 0});
    image->setPosition(0, 0);
    addChild(image);
  }
  updateImages();
}

void MenuItemSprite::setNormalImage(Node* image) {
  replaceImage(normalImage_, image);
  // The size is copied now; a picture resized later does not change the item's touch area until it
  // is set again.
  setContentSize(normalImage_ ? normalImage_->getContentSize() : Size());
}

void MenuItemSprite::setSelectedImage(Node* image) { replaceImage(selectedImage_, image); }

void MenuItemSprite::setDisabledImage(Node* image) { replaceImage(disabledImage_, image); }

void MenuItemSprite::selected() {
  MenuItem::selected();
  updateImages();
}

void MenuItemSprite::unselected() {
  MenuItem::unselected();
  updateImages();
}

void MenuItemSprite::setEnabled(bool enabled) {
  MenuItem::setEnabled(enabled);
  updateImages();
}

// Disabled wins over selected: an item disabled while pressed shows its disabled picture, or the
// normal one, but not the pressed one. The base class flags must be updated before this runs.
void MenuItemSprite::updateImages() {
  Node* shown = normalImage_;
  if (!isEnabled()) {
    if (disabledImage_) shown = disabledImage_;
  } else if (isSelected() && selectedImage_) {
    shown = selectedImage_;
  }
  for (Node* image : {normalImage_, selectedImage_, disabledImage_}) {
    if (image) image->setVisible(image == shown);
  }
}

MenuItemImage* MenuItemImage::create(const std::string& normalFile, const std::string& selectedFile,
                                     MenuCallback callback) {
  // The inherited `create` would build a plain `MenuItemSprite`, so the steps are repeated for
  // this type.
  auto* item = new MenuItemImage();
  if (!item->initWithNormal(Sprite::create(normalFile), Sprite::create(selectedFile), nullptr, std::move(callback))) {
    delete item;
    return nullptr;
  }
  item->autorelease();
  return item;
}

// --- Menu ------------------------------------------------------------------------

Menu* Menu::create() { return createWithItems({}); }

Menu* Menu::createWithItem(MenuItem* item) { return createWithItems({item}); }

Menu* Menu::createWithItems(std::initializer_list<MenuItem*> items) {
  auto* menu = new Menu();
  if (!menu->init()) {
    delete menu;
    return nullptr;
  }
  for (MenuItem* item : items) {
    if (item) menu->addChild(item);
  }
  menu->autorelease();
  return menu;
}

bool Menu::init() {
  if (!Layer::init()) return false;
  setPosition(0, 0);
  setTouchPriority(TouchDispatcher::kMenuHandlerPriority);
  setSwallowsTouches(true);
  setTouchEnabled(true);
  return true;
}

// The shorter `addChild` forms end here too, because they call this virtual one. Null skips the
// check and is reported by `Node`.
void Menu::addChild(Node* child, int zOrder, int tag) {
  if (child && !dynamic_cast<MenuItem*>(child)) {
    logProblem("a menu was given a " + child->className() + " that is not a menu item; it will not react to touches");
  }
  Layer::addChild(child, zOrder, tag);
}

void Menu::alignItemsVertically(float padding) {
  std::vector<Node*> items = getChildren();
  // Starting at minus one padding cancels the extra one added after the last item. Two items 40
  // high with padding 5 give 85: the centres land at 22.5 and -22.5. This relies on centred
  // anchors.
  float height = -padding;
  for (Node* item : items) height += item->getContentSize().height * item->getScaleY() + padding;
  float y = height / 2;
  for (Node* item : items) {
    float itemHeight = item->getContentSize().height * item->getScaleY();
    item->setPosition(0, y - itemHeight / 2);
    y -= itemHeight + padding;
  }
}

void Menu::alignItemsHorizontally(float padding) {
  std::vector<Node*> items = getChildren();
  float width = -padding;
  for (Node* item : items) width += item->getContentSize().width * item->getScaleX() + padding;
  // Widths 100 and 60 with padding 5 make 165, so x starts at -82.5 and the centres land at -32.5
  // and 52.5.
  float x = -width / 2;
  for (Node* item : items) {
    float itemWidth = item->getContentSize().width * item->getScaleX();
    item->setPosition(x + itemWidth / 2, 0);
    x += itemWidth + padding;
  }
}

void Menu::registerWithTouchDispatcher() {
  Director::shared().touchDispatcher().addTargetedDelegate(this, getTouchPriority(), true);
}

// Hiding an ancestor does not change the flags below it, so the whole chain must be checked.
bool Menu::isShown() const {
  for (const Node* node = this; node; node = node->getParent()) {
    if (!node->isVisible()) return false;
  }
  return true;
}

MenuItem* Menu::itemForTouch(Touch* touch) {
  const Vec2 local = convertTouchToNodeSpace(touch);
  // Topmost first: the reverse of the draw order.
  const std::vector<Node*>& children = sortedChildren();
  for (auto it = children.rbegin(); it != children.rend(); ++it) {
    auto* item = dynamic_cast<MenuItem*>(*it);
    // `rect()` is in the menu's space, as is `local`. A disabled or hidden item is passed over, so
    // an item beneath it can take the touch.
    if (item && item->isVisible() && item->isEnabled() && item->rect().containsPoint(local)) return item;
  }
  return nullptr;
}

bool Menu::touchBegan(Touch* touch) {
  // A second finger is refused while one is tracked.
  if (tracking_ || !enabled_ || !isRunning() || !isShown()) return false;
  MenuItem* item = itemForTouch(touch);
  if (!item) return false;
  tracking_ = true;
  selectedItem_ = item;
  item->selected();
  return true;
}

void Menu::touchMoved(Touch* touch) {
  if (!tracking_ || !selectedItem_) return;
  // An item that gets covered, hidden or disabled during the touch counts as left.
  bool over = itemForTouch(touch) == selectedItem_.get();
  if (over && !selectedItem_->isSelected()) {
    selectedItem_->selected();
  } else if (!over && selectedItem_->isSelected()) {
    selectedItem_->unselected();
  }
}

void Menu::touchEnded(Touch* touch) {
  if (!tracking_ || !selectedItem_) return;
  // The item's callback may remove this menu or replace the scene.
  RefPtr<Menu> keep(this);
  RefPtr<MenuItem> item = selectedItem_;
  bool over = item->getParent() == this && itemForTouch(touch) == item.get();
  // Tracking ends before the callback, so if that takes the menu off the stage, `onExit` finds
  // nothing left to unselect.
  stopTracking();
  if (over && enabled_) item->activate();
}

void Menu::touchCancelled(Touch* touch) {
  (void)touch;
  stopTracking();
}

void Menu::stopTracking() {
  // The local reference keeps the item alive until `unselected` has returned.
  RefPtr<MenuItem> item = std::move(selectedItem_);
  tracking_ = false;
  if (item && item->isSelected()) item->unselected();
}

void Menu::onExit() {
  // The dispatcher forgets us on exit, so the tracked touch will never end here.
  stopTracking();
  Layer::onExit();
}

void Menu::inspect(NodeInspection& out) const {
  Layer::inspect(out);
  // A priority already reported by the base class is kept.
  if (out.hasPriority) return;
  out.hasPriority = true;
  out.priority = getTouchPriority();
}

}  // namespace engine
