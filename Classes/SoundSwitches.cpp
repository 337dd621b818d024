#include "SoundSwitches.h"

#include "ButtonMenu.h"
#include "MusicHandler.h"
#include "StoreKeys.h"
#include "engine/data/KeyValueStore.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"

namespace {

/// A switch's picture is the same when pressed; it is chosen when the switch is built.
engine::MenuItemSprite* switchItem(const char* picture, std::function<void()> pressedCall) {
  return ButtonMenu::fromPictures(picture, picture, std::move(pressedCall));
}

void showNormalPicture(engine::Node* screen, int menuTag, int itemTag, const char* picture) {
  engine::Node* menu = screen->getChildByTag(menuTag);
  auto* item = menu ? dynamic_cast<engine::MenuItemSprite*>(menu->getChildByTag(itemTag)) : nullptr;
  if (item) item->setNormalImage(engine::Sprite::create(picture));
}

}  // namespace

const char* SoundSwitches::soundPicture(bool on) { return on ? "sound1.png" : "sound2.png"; }
const char* SoundSwitches::musicPicture(bool on) { return on ? "music1.png" : "music2.png"; }

void SoundSwitches::addTo(engine::Node* screen, const engine::Vec2& soundAt, std::function<void()> soundPressed,
                          std::function<void()> musicPressed) {
  engine::KeyValueStore& store = engine::KeyValueStore::shared();
  engine::MenuItemSprite* sound = switchItem(soundPicture(store.getBoolForKey(keys::kSound)), std::move(soundPressed));
  sound->setTag(kSoundItemTag);
  ButtonMenu::add(screen, sound, soundAt, ButtonMenu::kModalPriority, kSoundMenuTag);
  engine::MenuItemSprite* music = switchItem(musicPicture(store.getBoolForKey(keys::kMusic)), std::move(musicPressed));
  music->setTag(kMusicItemTag);
  ButtonMenu::add(screen, music, {soundAt.x + kSpacing, soundAt.y}, ButtonMenu::kModalPriority, kMusicMenuTag);
}

void SoundSwitches::toggleSound(engine::Node* screen) {
  engine::KeyValueStore& store = engine::KeyValueStore::shared();
  bool on = !store.getBoolForKey(keys::kSound);
  store.setBoolForKey(keys::kSound, on);
  showNormalPicture(screen, kSoundMenuTag, kSoundItemTag, soundPicture(on));
}

void SoundSwitches::toggleMusic(engine::Node* screen) {
  engine::KeyValueStore& store = engine::KeyValueStore::shared();
  bool on = !store.getBoolForKey(keys::kMusic);
  store.setBoolForKey(keys::kMusic, on);
  if (on) {
    MusicHandler::playBackgroundMusic();
  } else {
    MusicHandler::stopBackgroundMusic();
  }
  showNormalPicture(screen, kMusicMenuTag, kMusicItemTag, musicPicture(on));
}
