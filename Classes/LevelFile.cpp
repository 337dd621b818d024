/*
 * Reads a level's plist by number and judges whether it can be played, giving the reason as text,
 * or an empty string when nothing stands in the way.
 */
#include "LevelFile.h"

#include "PigContainer.h"
#include "StoreKeys.h"
#include "engine/data/KeyValueStore.h"
#include "engine/data/PlistReader.h"

std::string LevelFile::nameFor(int level) { return "level" + std::to_string(level) + ".plist"; }

engine::Value LevelFile::load(int level) { return engine::readPlistFile(nameFor(level)); }

int LevelFile::currentLevel() { return engine::KeyValueStore::shared().getIntegerForKey(keys::kCurrentLevel); }

engine::Value LevelFile::current() { return load(currentLevel()); }

// Returns the first absent key in list order: without "alpha" and "target" it reports "alpha".
std::string LevelFile::missingRequiredKey(const engine::Value& level) {
  for (const char* key : {"mode", "alpha", "target"}) {
    if (level.at(key).isNull()) return key;
  }
  return "";
}

std::string LevelFile::unplayableBecause(const engine::Value& level) {
  // The type is checked first because the later steps look values up by key.
  if (!level.isDictionary()) return "the file is missing or not a dictionary";
  std::string missing = missingRequiredKey(level);
  if (!missing.empty()) return "it lacks the key \"" + missing + "\"";
  const engine::Value& alpha = level.at("alpha");
  if (!PigContainer::isOnBoard(alpha.at("x").asInt(), alpha.at("y").asInt())) {
    return "\"alpha\" is not a cell of the board";
  }
  return "";
}
