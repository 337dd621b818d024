#pragma once

#include "engine/base/Geometry.h"

#include <string>
#include <unordered_map>

namespace engine {

/// Knows the pictures the game uses: where each file is and how large it is.
/// Sizes are read from the file's header (PNG), so layout works without a
/// renderer. A missing or unreadable picture has size zero and is logged once
/// per name (until `removeAll`).
class TextureCache {
 public:
  struct Info {
    std::string path;  ///< resolved path, empty when not found
    Size pixels;       ///< width and height in pixels
    bool valid() const { return !path.empty() && pixels.width > 0 && pixels.height > 0; }
  };

  static TextureCache& shared();
  /// Looks a picture up by name (through the file search paths) or path.
  /// The reference stays valid until `removeAll`.
  const Info& textureForName(const std::string& name);
  /// Forgets every picture (and which missing ones were reported).
  void removeAll() { textures_.clear(); }

 private:
  TextureCache() = default;
  std::unordered_map<std::string, Info> textures_;
};

}  // namespace engine
