/*
 * Checks a level's content from the outside in and reports the first problem found, so each later
 * check can rely on the earlier ones.
 */
#include "tools/levels/LevelCheck.h"

#include "LevelFile.h"
#include "tools/levels/LabGame.h"

namespace levellab {

std::string levelFileProblem(const std::string& fileName, const engine::Value& level) {
  if (!level.isDictionary()) return fileName + ": missing, unreadable or not a dictionary";
  std::string missing = LevelFile::missingRequiredKey(level);
  if (!missing.empty()) return fileName + ": no \"" + missing + "\"";
  for (const char* key : {"mode", "alpha", "target"}) {
    if (!level.at(key).isDictionary()) return fileName + ": \"" + key + "\" is not a dictionary";
  }
  const engine::Value& alpha = level.at("alpha");
  int x = alpha.at("x").asInt(), y = alpha.at("y").asInt();
  // Cells count from 0, so with 6 columns and 8 rows (5, 7) is the last one accepted and (6, 0) is
  // off the board.
  if (x < 0 || x >= kColumns || y < 0 || y >= kRows) {
    return fileName + ": \"alpha\" (" + std::to_string(x) + ", " + std::to_string(y) + ") is off the board";
  }
  return "";
}

}  // namespace levellab
