#pragma once

#include "engine/base/Geometry.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class Node;

/// Which nodes of the running scene a partial look asks for.
struct NodeQuery {
  std::optional<std::string> className;  ///< `Node::className()` equals it
  std::optional<int> tag;
  std::optional<std::string> frame;  ///< the sprite frame or picture shown
  std::vector<size_t> within;        ///< the subtree's root, as child indexes from the scene
  bool children = false;             ///< answer each node with its subtree
  std::vector<std::string> fields;   ///< answer only these fields of each node ("path" always); empty: all
};

/// Turns the scene tree into JSON for the control protocol and for tests.
///
/// A node becomes {"class","tag","z","pos","world","box","size","anchor","scale",
/// "rotation","opacity","visible","children"}, plus "frame", "text" and
/// "priority" when the node reports them through `Node::inspect`. `pos`,
/// `size` and `anchor` are the node's own values (points in the parent's
/// space, points, fractions); `opacity` is 0..255; `rotation` is in degrees.
/// `world` is the node's anchor point in window pixels of the device frame:
/// design points scaled by frame width / 320, origin bottom-left as for
/// touches. `box` is [x, y, w, h], the bounding box of the node's content
/// rectangle on the screen in the same window pixels (what a player would see
/// of a sprite or label; zero-sized for a plain node). Children are listed in
/// the order they were added.
class SceneInspector {
 public:
  /// `value` as the double with the same shortest decimal form, so that JSON
  /// shows 0.1f as 0.1 rather than 0.10000000149011612.
  static double number(float value);
  /// Window pixels per design point (frame width / design width).
  static float pixelsPerPoint();
  /// The bounding box of `node`'s content rectangle in design points, origin
  /// bottom-left (the node's transforms and its ancestors' applied).
  static Rect worldBox(const Node& node);
  /// The node and everything below it.
  static nlohmann::json inspect(const Node& node);
  /// The node's own properties, without "children".
  static nlohmann::json describe(const Node& node);
  /// The nodes of the subtree `query.within` that match every filter given
  /// (no filter: the subtree's root alone), in tree order, each with its
  /// "path" of child indexes from the scene. Null when there is no running
  /// scene or `within` names no node.
  static std::optional<nlohmann::json> find(const NodeQuery& query);
  /// {"scene": class of the running scene's main layer, "depth": scene stack
  /// height, "root": the running scene}; scene and root are null without a
  /// running scene.
  static nlohmann::json inspectRunningScene();
};

}  // namespace engine
