#pragma once

#include "engine/base/Geometry.h"
#include "engine/scene/Node.h"

#include <functional>
#include <string>

namespace engine {
class Menu;
class MenuItem;
class MenuItemSprite;
}  // namespace engine

/// The shape of every screen's `menuMaker`: a button of a normal and a pressed
/// picture that calls one of the screen's operations, in a menu of its own,
/// added to the screen (or to a given parent) and placed at a given point.
class ButtonMenu {
 public:
  /// Modal screens put their buttons ahead of the touch blocker (−129) and the ordinary menus (−128).
  static constexpr int kModalPriority = -130;

  /// A button from two frames of the loaded sheets.
  static engine::MenuItemSprite* fromFrames(const std::string& normal, const std::string& pressed,
                                            std::function<void()> pressedCall);
  /// A button from two picture files.
  static engine::MenuItemSprite* fromPictures(const std::string& normal, const std::string& pressed,
                                              std::function<void()> pressedCall);
  /// Wraps `item` in a menu of its own with `priority`, adds it to `parent`
  /// with `tag`, and puts the item's centre at `position` in the parent's space.
  static engine::Menu* add(engine::Node* parent, engine::MenuItem* item, const engine::Vec2& position, int priority,
                           int tag = engine::Node::kInvalidTag);
};
