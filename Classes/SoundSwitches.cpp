/*
 * Keeps the two saved switches and their pictures in step. The build step reads the store to
 * choose the pictures and hangs a menu for each switch on the given screen; the toggles flip the
 * stored value and find the switch again by its menu and item tags. The class holds no state of
 * its own, so a toggle must be given the same screen that the switches were added to.
 */
#include "SoundSwitches.h"

#include "MusicHandler.h"
#include "ScreenKit.h"
#include "StoreKeys.h"
#include "engine/data/KeyValueStore.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"

namespace {

// Looks in two steps, menu then item. If either is not there, or the item is no sprite item, the
// picture stays as it is, though the toggles have saved the new value by then.
void showNormalPicture(engine::Node* screen, int menuTag, int itemTag, const char* picture) {
  engine::Node* menu = screen->getChildByTag(menuTag);
  auto* item = menu ? dynamic_cast<engine::MenuItemSprite*>(menu->getChildByTag(itemTag)) : nullptr;
  if (item) item->setNormalImage(kit::sprite(picture));
}

}  // namespace

const char* SoundSwitches::soundPicture(bool on) { return on ? "sound1.png" : "sound2.png"; }
const char* SoundSwitches::musicPicture(bool on) { return on ? "music1.png" : "music2.png"; }

void SoundSwitches::addTo(engine::Node* screen, const engine::Vec2& soundAt, std::function<void()> soundPressed,
                          std::function<void()> musicPressed) {
  // A switch's picture is the same when pressed; it is chosen when the switch is built.
  engine::KeyValueStore& store = engine::KeyValueStore::shared();
  const char* sound = soundPicture(store.getBoolForKey(keys::kSound));
  engine::Menu* soundMenu = kit::menuMaker(screen, sound, sound, std::move(soundPressed), soundAt, 0,
                                           kit::kModalButtonPriority, kSoundMenuTag, kit::Acts::kOnEveryPress);
  // The tag passed above names the menu, not the button. Without this second tag showNormalPicture
  // would not find the item.
  kit::itemOf(soundMenu)->setTag(kSoundItemTag);
  const char* music = musicPicture(store.getBoolForKey(keys::kMusic));
  engine::Menu* musicMenu =
      kit::menuMaker(screen, music, music, std::move(musicPressed), {soundAt.x + kSpacing, soundAt.y}, 0,
                     kit::kModalButtonPriority, kMusicMenuTag, kit::Acts::kOnEveryPress);
  kit::itemOf(musicMenu)->setTag(kMusicItemTag);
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
  // The sound switch is only saved and shown here, but music runs on by itself, so it is started
  // or stopped at once.
  if (on) {
    MusicHandler::playBackgroundMusic();
  } else {
    MusicHandler::stopBackgroundMusic();
  }
  showNormalPicture(screen, kMusicMenuTag, kMusicItemTag, musicPicture(on));
}
