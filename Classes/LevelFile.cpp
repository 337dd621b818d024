#include "LevelFile.h"

#include "PigContainer.h"
#include "StoreKeys.h"
#include "engine/base/Log.h"
#include "engine/data/KeyValueStore.h"
#include "engine/data/PlistReader.h"

std::string LevelFile::nameFor(int level) { return "level" + std::to_string(level) + ".plist"; }

engine::Value LevelFile::load(int level) { return engine::readPlistFile(nameFor(level)); }

int LevelFile::currentLevel() { return engine::KeyValueStore::shared().getIntegerForKey(keys::kCurrentLevel); }

engine::Value LevelFile::current() { return load(currentLevel()); }

std::string LevelFile::missingRequiredKey(const engine::Value& level) {
  for (const char* key : {"mode", "alpha", "target"}) {
    if (level.at(key).isNull()) return key;
  }
  return "";
}

std::string LevelFile::unplayableBecause(const engine::Value& level) {
  if (!level.isDictionary()) return "the file is missing or not a dictionary";
  std::string missing = missingRequiredKey(level);
  if (!missing.empty()) return "it lacks the key \"" + missing + "\"";
  // A level ends when its moves or its seconds run out: without either it would never end.
  const engine::Value& mode = level.at("mode");
  if (!mode.isDictionary()) return "\"mode\" is a " + std::string(engine::typeName(mode.type())) + ", not a dictionary";
  int time = mode.at("time").asInt();
  int move = mode.at("move").asInt();
  if (time <= 0 && move <= 0) {
    return "\"mode\" sets no limit: \"time\" is " + std::to_string(time) + " and \"move\" is " + std::to_string(move);
  }
  const engine::Value& alpha = level.at("alpha");
  if (!PigContainer::isOnBoard(alpha.at("x").asInt(), alpha.at("y").asInt())) {
    return "\"alpha\" is not a cell of the board";
  }
  return "";
}

std::string LevelFile::unplayableBecause(int level) {
  std::string reason = unplayableBecause(load(level));
  return reason.empty() ? reason : nameFor(level) + ": " + reason;
}

bool LevelFile::isPlayable(const engine::Value& level, const std::string& fileName) {
  std::string why = unplayableBecause(level);
  if (why.empty()) return true;
  engine::logProblem(fileName + ": the level cannot be played: " + why);
  return false;
}
