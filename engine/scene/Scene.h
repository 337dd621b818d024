#pragma once

#include "engine/scene/Node.h"

namespace engine {

/// The root of what the director shows: as large as the design area.
class Scene : public Node {
 public:
  ENGINE_CREATE_FUNC(Scene)
  bool init() override;

  /// The layer the scene was built for: its first child (inspection names the scene after it).
  Node* mainLayer() const;
  /// True for transitions, which run two scenes at once.
  virtual bool isTransition() const { return false; }
};

}  // namespace engine
