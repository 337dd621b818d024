#include "engine/testing/SceneInspector.h"

#include "engine/base/RealText.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

#include <charconv>
#include <cmath>

namespace engine {
namespace {

nlohmann::json pair(float first, float second) {
  return nlohmann::json::array({SceneInspector::number(first), SceneInspector::number(second)});
}

}  // namespace

double SceneInspector::number(float value) {
  if (!std::isfinite(value)) return value;
  char text[32];
  auto written = engine::formatShortest(text, text + sizeof(text), value);
  double result = value;
  engine::parseReal(text, written.ptr, result);
  return result;
}

// A frame 960 pixels wide over a design width of 320 gives 3 pixels per point. The width alone
// sets the scale, and vertical values use it too.
float SceneInspector::pixelsPerPoint() { return Director::shared().getFrameSize().width / Director::kDesignWidth; }

Rect SceneInspector::worldBox(const Node& node) {
  const Size size = node.getContentSize();
  return node.nodeToWorldTransform().applyToRect({0, 0, size.width, size.height});
}

nlohmann::json SceneInspector::inspect(const Node& node) {
  nlohmann::json out = describe(node);
  // Starting from an explicit array makes a leaf answer an empty list rather than null.
  nlohmann::json children = nlohmann::json::array();
  for (const Node* child : node.getChildren()) children.push_back(inspect(*child));
  out["children"] = std::move(children);
  return out;
}

nlohmann::json SceneInspector::describe(const Node& node) {
  // Only "world" and "box" are multiplied by this; "pos" and "size" stay in points. At scale 2, a
  // world point of (100, 50) is answered as [200, 100].
  const float scale = pixelsPerPoint();
  const Vec2 world = node.convertToWorldSpace(node.getAnchorPointInPoints());
  const Rect box = worldBox(node);
  nlohmann::json out = {
      {"class", node.className()},
      {"tag", node.getTag()},
      {"z", node.getZOrder()},
      {"pos", pair(node.getPositionX(), node.getPositionY())},
      {"world", pair(world.x * scale, world.y * scale)},
      {"box", nlohmann::json::array({number(box.minX() * scale), number(box.minY() * scale),
                                     number(box.size.width * scale), number(box.size.height * scale)})},
      {"size", pair(node.getContentSize().width, node.getContentSize().height)},
      {"anchor", pair(node.getAnchorPoint().x, node.getAnchorPoint().y)},
      {"scale", pair(node.getScaleX(), node.getScaleY())},
      {"rotation", number(node.getRotation())},
      {"opacity", node.getOpacity()},
      {"visible", node.isVisible()},
  };
  NodeInspection extra;
  node.inspect(extra);
  if (!extra.frame.empty()) out["frame"] = extra.frame;
  // The flag, not the text itself, decides, so a node that reports an empty text still gets the
  // field.
  if (extra.hasText) out["text"] = extra.text;
  if (extra.hasPriority) out["priority"] = extra.priority;
  return out;
}

namespace {

bool matches(const Node& node, const NodeQuery& query) {
  if (query.tag && node.getTag() != *query.tag) return false;
  // The node is asked for its extras only when the frame filter needs them, after the cheaper tag
  // test.
  if (query.frame) {
    NodeInspection extra;
    node.inspect(extra);
    if (extra.frame != *query.frame) return false;
  }
  return !query.className || node.className() == *query.className;
}

nlohmann::json answerFor(const Node& node, const NodeQuery& query, const std::vector<size_t>& path) {
  nlohmann::json found = query.children ? SceneInspector::inspect(node) : SceneInspector::describe(node);
  // The selection applies to the matched node alone: nodes nested under "children" keep all their
  // fields, and "children" itself survives only if it is listed. Names the node does not have are
  // left out.
  if (!query.fields.empty()) {
    nlohmann::json kept = nlohmann::json::object();
    for (const std::string& name : query.fields) {
      if (auto it = found.find(name); it != found.end()) kept[name] = std::move(*it);
    }
    found = std::move(kept);
  }
  // Added after the selection so that it is present whatever fields were asked for.
  found["path"] = path;
  return found;
}

// Visits parents before children. The search goes on below a match, so with subtrees requested a
// matching descendant appears both inside its ancestor's answer and as an entry of its own.
void collect(const Node& node, const NodeQuery& query, std::vector<size_t>& path, nlohmann::json& out) {
  if (matches(node, query)) out.push_back(answerFor(node, query, path));
  const std::vector<Node*>& children = node.getChildren();
  for (size_t i = 0; i < children.size(); ++i) {
    // One path vector is shared by the whole walk; each push needs its pop, or later siblings
    // would report wrong paths.
    path.push_back(i);
    collect(*children[i], query, path, out);
    path.pop_back();
  }
}

}  // namespace

std::optional<nlohmann::json> SceneInspector::find(const NodeQuery& query) {
  const Node* root = Director::shared().getRunningScene();
  if (!root) return std::nullopt;
  // A `within` of [2, 0] leads to the scene's third child, then to that node's first child.
  for (size_t index : query.within) {
    if (index >= root->getChildrenCount()) return std::nullopt;
    root = root->getChildren()[index];
  }
  nlohmann::json nodes = nlohmann::json::array();
  // Seeding the path with the prefix keeps answered paths relative to the scene, not to the
  // subtree.
  std::vector<size_t> path = query.within;
  if (!query.className && !query.tag && !query.frame) {
    nodes.push_back(answerFor(*root, query, path));
    return nodes;
  }
  // With filters that nothing matches, the answer is an empty array, distinct from the null for a
  // bad `within`.
  collect(*root, query, path, nodes);
  return nodes;
}

nlohmann::json SceneInspector::inspectRunningScene() {
  Director& director = Director::shared();
  nlohmann::json out = {{"scene", nullptr}, {"depth", director.sceneStackDepth()}, {"root", nullptr}};
  const Scene* scene = director.getRunningScene();
  if (!scene) return out;
  // A scene without layers is named after itself rather than left blank.
  const Node* main = scene->mainLayer();
  out["scene"] = main ? main->className() : scene->className();
  out["root"] = inspect(*scene);
  return out;
}

}  // namespace engine
