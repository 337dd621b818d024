#pragma once

#include "engine/data/Value.h"

#include <string>

namespace levellab {

/// Why the game would refuse the level file `fileName` with content `level`
/// ("level7.plist: no \"alpha\""), or empty when it can be played. A missing
/// or unreadable file reads as a null value.
std::string levelFileProblem(const std::string& fileName, const engine::Value& level);

}  // namespace levellab
