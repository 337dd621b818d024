/*
 * Checks an audio player that stands in for a device until open() creates it through the factory
 * it was given. The fake device writes each request it overrides into a list owned by the test, so
 * the tests can compare what was asked before opening with what arrives afterwards, and in which
 * order. They also cover a factory that yields no device, and a handle that must not outlive its
 * player.
 */
#include "platform/desktop/DeferredAudio.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

/// A device that writes down what it is asked, in order.
class ListeningDevice : public engine::NullAudio {
 public:
  explicit ListeningDevice(std::vector<std::string>& heard) : heard_(heard) {}
  void preloadBackgroundMusic(const std::string& path) override { heard_.push_back("preload music " + path); }
  void preloadEffect(const std::string& path) override { heard_.push_back("preload " + path); }
  void playBackgroundMusic(const std::string& path, bool loop) override {
    heard_.push_back("music " + path + (loop ? " looped" : ""));
    engine::NullAudio::playBackgroundMusic(path, loop);
  }
  unsigned playEffect(const std::string& path, bool) override {
    heard_.push_back("effect " + path);
    // Differs from the 0 of an unopened player, so a test can tell that the answer came from the
    // device.
    return 7;
  }
  void pauseAll() override {
    heard_.push_back("pause");
    engine::NullAudio::pauseAll();
  }

 private:
  // Belongs to the test, which declares it before the player so that it outlives the device.
  std::vector<std::string>& heard_;
};

TEST(DeferredAudioTest, WhatIsAskedBeforeTheDeviceOpensReachesItInOrderWhenItOpens) {
  std::vector<std::string> heard;
  int opened = 0;
  desktop::DeferredAudio audio([&] {
    ++opened;
    return std::make_unique<ListeningDevice>(heard);
  });
  audio.preloadEffect("touch.wav");
  audio.preloadBackgroundMusic("bg.mp3");
  audio.playBackgroundMusic("bg.mp3", true);
  EXPECT_EQ(audio.playEffect("move.wav"), 0u) << "nothing sounds yet";
  EXPECT_TRUE(audio.isBackgroundMusicPlaying()) << "the game sees the music it asked for";
  EXPECT_EQ(opened, 0);
  EXPECT_TRUE(heard.empty());

  audio.open();
  // A second open must neither call the factory again nor replay the requests.
  audio.open();
  EXPECT_EQ(opened, 1);
  EXPECT_EQ(heard, (std::vector<std::string>{"preload touch.wav", "preload music bg.mp3", "music bg.mp3 looped",
                                             "effect move.wav"}));

  // Once open, calls go straight through.
  EXPECT_EQ(audio.playEffect("clear.wav"), 7u);
  audio.pauseAll();
  EXPECT_FALSE(audio.isBackgroundMusicPlaying());
  EXPECT_EQ(heard.back(), "pause");
  // Four replayed requests, then the effect and the pause.
  EXPECT_EQ(heard.size(), 6u);
}

TEST(DeferredAudioTest, ADeviceThatCannotOpenLeavesASilentPlayerAndTheWindowsHandleGoesStaleWithThePlayer) {
  std::weak_ptr<desktop::DeferredAudio::Handle> handle;
  {
    desktop::DeferredAudio audio([] { return std::unique_ptr<engine::Audio>(); });
    handle = audio.handle();
    audio.playBackgroundMusic("bg.mp3", true);
    ASSERT_FALSE(handle.expired());
    // Opens through the handle, as a holder that does not own the player would.
    handle.lock()->audio->open();
    EXPECT_TRUE(audio.isOpen());
    // The player counts as open even without a device, and effects still answer 0.
    EXPECT_EQ(audio.playEffect("move.wav"), 0u);
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
  }
  EXPECT_TRUE(handle.expired());
}

}  // namespace
