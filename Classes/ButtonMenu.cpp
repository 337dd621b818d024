/*
 * Builds a two-picture button in two steps: fromFrames or fromPictures makes the item and wraps
 * its call, then add puts that item into a menu of its own under the parent.
 */
#include "ButtonMenu.h"

#include "engine/scene/Menu.h"

namespace {

engine::MenuCallback callbackOf(std::function<void()> pressedCall) {
  // The pressed item is ignored, and an empty function gives a button whose press does nothing.
  return [call = std::move(pressedCall)](engine::MenuItem*) {
    if (call) call();
  };
}

}  // namespace

engine::MenuItemSprite* ButtonMenu::fromFrames(const std::string& normal, const std::string& pressed,
                                               std::function<void()> pressedCall) {
  return engine::MenuItemSprite::createWithFrames(normal, pressed, callbackOf(std::move(pressedCall)));
}

engine::MenuItemSprite* ButtonMenu::fromPictures(const std::string& normal, const std::string& pressed,
                                                 std::function<void()> pressedCall) {
  return engine::MenuItemImage::create(normal, pressed, callbackOf(std::move(pressedCall)));
}

engine::Menu* ButtonMenu::add(engine::Node* parent, engine::MenuItem* item, const engine::Vec2& position, int priority,
                              int tag) {
  item->setPosition(position);
  engine::Menu* menu = engine::Menu::createWithItem(item);
  menu->setTouchPriority(priority);
  parent->addChild(menu, 0, tag);
  return menu;
}
