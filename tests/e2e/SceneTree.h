#pragma once

// Reading the scene tree that the control protocol's "tree" request answers.

#include <nlohmann/json.hpp>

#include <functional>
#include <optional>
#include <string>

namespace e2e {

/// The tree's world positions are window pixels: the default 720-pixel frame over the 320-point design width.
inline constexpr float kPixelsPerPoint = 720.0f / 320.0f;

/// Visits `node` and then every node below it, depth first.
inline void walk(const nlohmann::json& node, const std::function<void(const nlohmann::json&)>& visit) {
  visit(node);
  for (const nlohmann::json& child : node["children"]) walk(child, visit);
}

/// The design point at the centre of the first sprite showing `frame`.
inline std::optional<nlohmann::json> centreOfFrame(const nlohmann::json& root, const std::string& frame) {
  std::optional<nlohmann::json> point;
  walk(root, [&](const nlohmann::json& n) {
    if (point || n.value("frame", "") != frame) return;
    float w = n["size"][0].get<float>() * n["scale"][0].get<float>();
    float h = n["size"][1].get<float>() * n["scale"][1].get<float>();
    float x = n["world"][0].get<float>() / kPixelsPerPoint + w * (0.5f - n["anchor"][0].get<float>());
    float y = n["world"][1].get<float>() / kPixelsPerPoint + h * (0.5f - n["anchor"][1].get<float>());
    point = nlohmann::json::array({x, y});
  });
  return point;
}

}  // namespace e2e
