#include "engine/base/Log.h"
#include "platform/desktop/SdlAudio.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <dlfcn.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// SDL's millisecond clock as this program sees it, SDL_mixer included: the real
// clock, unless a test sets it to a moment of its own. A set clock moves only
// when the program waits with SDL_Delay.
std::atomic<bool> clockSet{false};
std::atomic<Uint32> setTicks{0};

template <typename Function>
Function realSdl(const char* name) {
  return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, name));
}

/// Sets SDL's clock to `ticks` for as long as it lives.
class SetSdlClock {
 public:
  explicit SetSdlClock(Uint32 ticks) {
    setTicks = ticks;
    clockSet = true;
  }
  ~SetSdlClock() { clockSet = false; }
  SetSdlClock(const SetSdlClock&) = delete;
  SetSdlClock& operator=(const SetSdlClock&) = delete;
};

}  // namespace

extern "C" Uint32 SDL_GetTicks(void) {
  static const auto real = realSdl<Uint32 (*)(void)>("SDL_GetTicks");
  return clockSet ? setTicks.load() : real();
}

extern "C" void SDL_Delay(Uint32 ms) {
  static const auto real = realSdl<void (*)(Uint32)>("SDL_Delay");
  if (clockSet) setTicks += ms;
  real(ms);
}

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr int kSampleRate = 22050;

// Emits the lowest byte first, as WAV requires, whatever the machine's own byte order: 0x0400 in
// two bytes becomes 00 04.
void putLittleEndian(std::vector<char>& out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// Writes a mono 16-bit PCM WAV file of `seconds` of a quiet square wave.
void writeWav(const fs::path& path, double seconds) {
  // Half a second gives 11025 samples and, at two bytes each, 22050 data bytes.
  uint32_t samples = static_cast<uint32_t>(seconds * kSampleRate);
  uint32_t dataBytes = samples * 2;
  std::vector<char> out;
  out.insert(out.end(), {'R', 'I', 'F', 'F'});
  // The RIFF size leaves out its own first 8 bytes: of the 44 header bytes, 36 count, plus the
  // data.
  putLittleEndian(out, 36 + dataBytes, 4);
  out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  putLittleEndian(out, 16, 4);  // format chunk size
  putLittleEndian(out, 1, 2);   // PCM
  putLittleEndian(out, 1, 2);   // mono
  putLittleEndian(out, kSampleRate, 4);
  putLittleEndian(out, kSampleRate * 2, 4);  // bytes per second
  putLittleEndian(out, 2, 2);                // block align
  putLittleEndian(out, 16, 2);               // bits per sample
  out.insert(out.end(), {'d', 'a', 't', 'a'});
  putLittleEndian(out, dataBytes, 4);
  // Read as signed 16-bit numbers, the two values are 1024 and -1024. The sign flips every 50
  // samples, so a full wave takes 100, about 220 Hz.
  for (uint32_t i = 0; i < samples; ++i) putLittleEndian(out, (i / 50) % 2 ? 0x0400 : 0xFC00, 2);
  // Binary mode keeps bytes equal to a line break from being changed. The temporary stream closes
  // at the end of the statement, so the file is complete when the function returns.
  std::ofstream(path, std::ios::binary).write(out.data(), static_cast<std::streamsize>(out.size()));
}

// Waits for `condition`, up to ten seconds, long after the silent driver, which
// plays in about real time, should have got there even on a busy machine.
template <typename Condition>
bool eventually(Condition condition) {
  for (int i = 0; i < 1000; ++i) {
    if (condition()) return true;
    std::this_thread::sleep_for(10ms);
  }
  return condition();
}

class MixerAudioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::setLogToStderr(false);
    sink_ = engine::addLogSink([this](engine::LogLevel level, std::string_view line) {
      if (level == engine::LogLevel::Problem) problems_.emplace_back(line);
    });
    // Process id and test name together keep parallel runs and different tests from sharing files.
    dir_ = fs::temp_directory_path() / ("snoutdash_audio_" + std::to_string(getpid()) + "_" +
                                        std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::create_directories(dir_);
    holder_ = desktop::MixerAudio::open(true);
    // A borrowed view of what holder_ owns, needed for the calls that engine::Audio lacks. It is
    // null when nothing opened or another kind of audio came back.
    audio_ = dynamic_cast<desktop::MixerAudio*>(holder_.get());
    // Skipping here keeps the test body from running with a null audio_. TearDown still runs, so
    // it must cope with a holder that may be empty.
    if (!audio_) GTEST_SKIP() << "no audio driver opens here, not even the silent one";
  }
  void TearDown() override {
    // Audio closes first, while its log messages can still be caught and before the files it may
    // be reading are deleted.
    holder_.reset();
    engine::removeLogSink(sink_);
    engine::setLogToStderr(true);
    // With an error code, a failed removal is ignored instead of throwing out of the cleanup.
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }
  std::string file(const char* name, double seconds) {
    writeWav(dir_ / name, seconds);
    return (dir_ / name).string();
  }

  std::unique_ptr<engine::Audio> holder_;
  desktop::MixerAudio* audio_ = nullptr;
  fs::path dir_;
  std::vector<std::string> problems_;
  int sink_ = 0;
};

TEST_F(MixerAudioTest, SilentModeUsesTheDummyDriver) { EXPECT_EQ(audio_->driverName(), "dummy"); }

TEST_F(MixerAudioTest, WavDataUnderCompressedNamesPlaysAsEffectsAndMusic) {
  // Two of these names promise compressed formats while the content is WAV, so the format has to
  // be recognised from the data, not the extension.
  for (const char* name : {"pig_touch.m4a", "pig_move.ogg", "timeup.wav"}) {
    SCOPED_TRACE(name);
    std::string path = file(name, 0.5);
    audio_->preloadEffect(path);
    EXPECT_NE(audio_->playEffect(path), 0u);
  }
  // All three last half a second and start nearly together, so none should have finished yet.
  EXPECT_EQ(audio_->playingEffectCount(), 3);
  audio_->stopAllEffects();
  EXPECT_EQ(audio_->playingEffectCount(), 0);

  std::string music = file("music.mp3", 0.5);
  audio_->preloadBackgroundMusic(music);
  audio_->playBackgroundMusic(music, true);
  EXPECT_TRUE(audio_->isBackgroundMusicPlaying());
  EXPECT_TRUE(problems_.empty()) << problems_.front();
}

TEST_F(MixerAudioTest, EffectsPlayOnceAndLoopedMusicKeepsPlaying) {
  std::string effect = file("pig_clear.m4a", 0.05);
  std::string music = file("music.mp3", 0.05);
  audio_->playBackgroundMusic(music, true);
  EXPECT_NE(audio_->playEffect(effect), 0u);
  // The effect lasts 0.05 seconds, so its end arrives well within the two-second limit.
  EXPECT_TRUE(eventually([&] { return audio_->playingEffectCount() == 0; }));
  EXPECT_TRUE(audio_->isBackgroundMusicPlaying());  // many times its length later

  // The same file again without looping replaces the looped playback, so this time the music has
  // to stop by itself.
  audio_->playBackgroundMusic(music, false);
  EXPECT_TRUE(eventually([&] { return !audio_->isBackgroundMusicPlaying(); }));
}

// A pause must hold whatever the device does meanwhile, so the checks read the
// mixer's state, decided before each call returns, rather than wait for the
// device to play anything out. SDL's clock reads 0 during the pause, as it does
// in the first millisecond after SDL starts (and when its 32-bit count wraps).
TEST_F(MixerAudioTest, PauseAndResumeCoverMusicAndEffects) {
  std::string music = file("music.mp3", 2.0);
  std::string effect = file("pig_down.m4a", 10.0);  // far longer than the test takes
  audio_->preloadBackgroundMusic(music);
  audio_->preloadEffect(effect);
  audio_->playBackgroundMusic(music, true);
  audio_->playEffect(effect);
  {
    SetSdlClock startOfSdl(0);
    audio_->pauseAll();
  }
  EXPECT_FALSE(audio_->isBackgroundMusicPlaying());
  EXPECT_EQ(audio_->pausedEffectCount(), 1) << "the sounding effect is held";
  EXPECT_TRUE(audio_->isMusicPaused()) << "the music stands still";
  {
    SetSdlClock startOfSdl(0);
    audio_->playEffect(effect);
  }
  EXPECT_EQ(audio_->pausedEffectCount(), 2) << "an effect started during the pause waits for the resume";

  audio_->resumeAll();
  EXPECT_TRUE(audio_->isBackgroundMusicPlaying());
  EXPECT_EQ(audio_->pausedEffectCount(), 0);
  EXPECT_FALSE(audio_->isMusicPaused());
  EXPECT_EQ(audio_->playingEffectCount(), 2);
  audio_->stopBackgroundMusic();
  EXPECT_FALSE(audio_->isBackgroundMusicPlaying());
  EXPECT_TRUE(problems_.empty()) << problems_.front();
}

TEST_F(MixerAudioTest, MissingAndUnreadableFilesAreSilentAndReportedOnce) {
  std::string missing = (dir_ / "absent.m4a").string();
  std::string garbage = (dir_ / "garbage.ogg").string();
  std::ofstream(garbage) << "this is no sound";
  // Two rounds ask for each file again, and music asks for the missing one twice more, yet only
  // one problem per file may be logged.
  for (int i = 0; i < 2; ++i) {
    audio_->preloadEffect(missing);
    // Zero is the id for an effect that did not start; callers get no other sign of failure.
    EXPECT_EQ(audio_->playEffect(missing), 0u);
    EXPECT_EQ(audio_->playEffect(garbage), 0u);
  }
  audio_->playBackgroundMusic(missing, true);
  audio_->playBackgroundMusic(missing, true);
  // The game asked for music; with the file missing it "plays" silently, like a muted player.
  EXPECT_TRUE(audio_->isBackgroundMusicPlaying());
  audio_->stopBackgroundMusic();
  EXPECT_FALSE(audio_->isBackgroundMusicPlaying());
  // Asserting the exact size first keeps the two index accesses below within bounds.
  ASSERT_EQ(problems_.size(), 2u);
  EXPECT_NE(problems_[0].find("absent.m4a"), std::string::npos) << problems_[0];
  EXPECT_NE(problems_[1].find("garbage.ogg"), std::string::npos) << problems_[1];
}

}  // namespace
