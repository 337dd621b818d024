/*
 * Opens the backend with a real SDL window on an off-screen driver and checks both directions: a
 * drawn and presented frame going out to a screenshot, and SDL events coming in as touches and
 * keys. SDL hints choose the driver, so they are set before the backend opens and reset after each
 * test. Where the driver is unavailable the tests are skipped.
 */
#include "engine/base/Log.h"
#include "platform/desktop/DesktopBackend.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr engine::Size kFrame{720, 1280};
constexpr float kDesignHeight = 320.0f * 1280 / 720;

// The windowed path on SDL's off-screen video driver, which needs no display.
// SDL's own software renderer and window surface keep the machine's GL drivers
// out of the test (they are loaded and unloaded at run time, and leak inside).
class WindowedBackend : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::setLogToStderr(false);
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    desktop::BackendOptions options;
    options.frameSize = kFrame;
    if (!backend_.open(options)) GTEST_SKIP() << "no off-screen video driver here";
  }
  void TearDown() override {
    // Hints belong to the process, so leaving them set would steer later tests that open a
    // backend.
    SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    SDL_ResetHint(SDL_HINT_RENDER_DRIVER);
    SDL_ResetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION);
    engine::setLogToStderr(true);
  }
  desktop::DesktopBackend backend_;
};

TEST_F(WindowedBackend, ScreenshotHoldsTheWholeFrameAfterPresent) {
  engine::Renderer& renderer = backend_.renderer();
  renderer.beginFrame({320, kDesignHeight});
  // 160 x 100 points are 360 x 225 pixels, in the bottom left corner of the frame.
  renderer.drawSolidRect(engine::Rect(0, 0, 160, 100), engine::AffineTransform::identity(), {255, 0, 0, 255});
  renderer.endFrame();
  // The screenshot is taken after presenting, so the frame's content has to outlast present().
  backend_.present();

  fs::path path = fs::temp_directory_path() / ("snoutdash_window_" + std::to_string(getpid()) + ".png");
  ASSERT_TRUE(backend_.screenshot(path.string()));
  SDL_Surface* loaded = IMG_Load(path.string().c_str());
  ASSERT_NE(loaded, nullptr);
  SDL_Surface* picture = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  ASSERT_NE(picture, nullptr);
  // The picture must have the full frame size, even where the window on screen is smaller.
  EXPECT_EQ(picture->w, 720);
  EXPECT_EQ(picture->h, 1280);
  // Counts rows from the top, so 1270 is near the bottom edge, inside the red rectangle.
  auto pixel = [&](int x, int y) { return static_cast<const Uint8*>(picture->pixels) + y * picture->pitch + x * 4; };
  const Uint8* bottomLeft = pixel(10, 1270);
  const Uint8* topRight = pixel(710, 10);
  EXPECT_EQ(bottomLeft[0], 255);
  EXPECT_EQ(bottomLeft[1], 0);
  EXPECT_EQ(topRight[0], 0);
  SDL_FreeSurface(picture);
  fs::remove(path);
}

TEST_F(WindowedBackend, WindowEventsArriveInDesignPoints) {
  std::vector<std::string> keys;
  std::vector<engine::Vec2> touches;
  desktop::BackendEvents events;
  events.backKey = [&] { keys.push_back("back"); };
  events.touch = [&](engine::TouchPhase, int, engine::Vec2 at) { touches.push_back(at); };
  backend_.pollEvents(events);  // whatever opening the window queued
  touches.clear();

  // The backend's one window (the off-screen driver gives no focus to ask through).
  SDL_Window* window = nullptr;
  // SDL numbers windows from 1 upwards, so trying the first few ids finds it.
  for (Uint32 id = 1; id < 16 && !window; ++id) window = SDL_GetWindowFromID(id);
  ASSERT_NE(window, nullptr);
  int w = 0, h = 0;
  SDL_GetWindowSize(window, &w, &h);
  // The window may be smaller than the frame but must keep its proportions.
  EXPECT_LE(w, 720);
  EXPECT_NEAR(static_cast<float>(w) / h, 720.0f / 1280, 0.01);

  SDL_Event press{};
  press.type = SDL_MOUSEBUTTONDOWN;
  press.button.button = SDL_BUTTON_LEFT;
  // The middle of the window must map to the middle of the design area, whatever size the window
  // got.
  press.button.x = w / 2;
  press.button.y = h / 2;
  // Only queues the event; it is handled by the next pollEvents() call.
  SDL_PushEvent(&press);
  SDL_Event escape{};
  escape.type = SDL_KEYDOWN;
  escape.key.keysym.sym = SDLK_ESCAPE;
  SDL_PushEvent(&escape);
  backend_.pollEvents(events);

  ASSERT_EQ(touches.size(), 1u);
  // One point of tolerance covers the halving of odd window sizes. The expected point is (160,
  // 284.4).
  EXPECT_NEAR(touches[0].x, 160, 1);
  EXPECT_NEAR(touches[0].y, kDesignHeight / 2, 1);
  // The Escape key arrives as the back key, once.
  EXPECT_EQ(keys, std::vector<std::string>{"back"});
}

}  // namespace
