/*
 * Draws small scenes through a headless backend, saves the frame as a PNG and checks the colours
 * read back from it. The fixture writes a test picture to its own folder, opens the backend and
 * collects the logged problems; a test then calls begin(), draws, and calls finish(), which ends
 * the frame and returns it as a Picture. Tests give positions in design points with y upwards, and
 * Picture turns them into pixels with y downwards. The collected problems show that bad input is
 * reported, and how often. The last test opens backends of its own to check which frame sizes are
 * accepted.
 */
#include "engine/base/Log.h"
#include "platform/desktop/DesktopBackend.h"
#include "platform/desktop/SdlRenderer.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using engine::AffineTransform;
using engine::Color4B;
using engine::Rect;

// 640 x 960 pixels show the 320 x 480 design area at two pixels per point.
constexpr engine::Size kFrame{640, 960};
constexpr float kScale = 2;
constexpr float kDesignHeight = 480;

constexpr Color4B kBlack{0, 0, 0, 255};
constexpr Color4B kRed{255, 0, 0, 255};
constexpr Color4B kGreen{0, 255, 0, 255};
constexpr Color4B kBlue{0, 0, 255, 255};
constexpr Color4B kYellow{255, 255, 0, 255};
constexpr Color4B kMagenta{255, 0, 255, 255};
constexpr Color4B kOrange{255, 128, 0, 255};
constexpr Color4B kCyan{0, 255, 255, 255};
constexpr Color4B kPurple{128, 0, 128, 255};
constexpr Color4B kWhite{255, 255, 255, 255};

AffineTransform translate(float x, float y) { return {1, 0, 0, 1, x, y}; }

// Counter-clockwise by `degrees` about the origin, then moved by (x, y).
AffineTransform rotate(float degrees, float x, float y) {
  float r = degrees * static_cast<float>(M_PI) / 180.0f;
  // The first pair is where the x axis goes, the second where the y axis goes. With rotate(90,
  // 200, 20) the point (0, 40) lands on (160, 20).
  return {std::cos(r), std::sin(r), -std::sin(r), std::cos(r), x, y};
}

std::string describe(const Color4B& c) {
  return "(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + "," + std::to_string(c.a) +
         ")";
}

// Alpha is compared as well, so a pixel of the right colour that is left translucent in the
// screenshot still fails.
bool near(const Color4B& got, const Color4B& want, int tolerance) {
  return std::abs(got.r - want.r) <= tolerance && std::abs(got.g - want.g) <= tolerance &&
         std::abs(got.b - want.b) <= tolerance && std::abs(got.a - want.a) <= tolerance;
}

// Pixels of a PNG written by the backend, read back through SDL_image.
class Picture {
 public:
  explicit Picture(const std::string& path) {
    if (SDL_Surface* loaded = IMG_Load(path.c_str())) {
      // RGBA32 fixes the byte order in memory as red, green, blue, alpha on any machine, which
      // pixel() depends on. The file's own format may differ, so the loaded surface is only a
      // source for the conversion. When loading fails surface_ stays null, and only loaded() may
      // be called then.
      surface_ = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
      SDL_FreeSurface(loaded);
    }
  }
  ~Picture() {
    if (surface_) SDL_FreeSurface(surface_);
  }
  bool loaded() const { return surface_ != nullptr; }
  int width() const { return surface_->w; }
  int height() const { return surface_->h; }
  Color4B pixel(int x, int y) const {
    // Rows are stepped by pitch, which counts bytes and may include padding beyond width * 4.
    const Uint8* p = static_cast<const Uint8*>(surface_->pixels) + y * surface_->pitch + x * 4;
    return {p[0], p[1], p[2], p[3]};
  }
  /// The pixel under a design point (origin bottom-left).
  Color4B at(float x, float y) const {
    // The y axis is flipped here: design (30, 50) is pixel (60, 860). The y passed must be above
    // 0, because 0 would give row 960, one past the last.
    return pixel(static_cast<int>(x * kScale), static_cast<int>((kDesignHeight - y) * kScale));
  }
  /// Pixels in a design rectangle that are not black.
  int litPixels(const Rect& r) const {
    int count = 0;
    // The top edge of the rectangle gives the first row, because pixel rows run downwards.
    // Rect(10, 400, 40, 30) covers rows 100 to 159 and columns 20 to 99; the far edges are
    // excluded, so touching rectangles share no pixel.
    for (int py = static_cast<int>((kDesignHeight - r.maxY()) * kScale);
         py < static_cast<int>((kDesignHeight - r.minY()) * kScale); ++py) {
      for (int px = static_cast<int>(r.minX() * kScale); px < static_cast<int>(r.maxX() * kScale); ++px) {
        Color4B c = pixel(px, py);
        // The threshold of 40 ignores the faintest edge pixels of smoothed text, so the counts do
        // not hang on them.
        if (c.r > 40 || c.g > 40 || c.b > 40) ++count;
      }
    }
    return count;
  }

 private:
  SDL_Surface* surface_ = nullptr;
};

// A macro, so that a failure is reported at the line of the check and not inside a helper. The
// tolerance of 3 absorbs rounding in blending. A colour written out with braces must be wrapped in
// parentheses, or the preprocessor splits it at its commas.
#define EXPECT_COLOR(picture, x, y, want)                                                                 \
  do {                                                                                                    \
    Color4B got_ = (picture).at(x, y);                                                                    \
    EXPECT_TRUE(near(got_, want, 3)) << "at design (" << (x) << ", " << (y) << ") got " << describe(got_) \
                                     << ", expected " << describe(want);                                  \
  } while (0)

// Texels per block of the test picture.
constexpr int kBlock = 16;

// Fills blocks (x, y, w, h counted in blocks) of the test picture.
void fill(SDL_Surface* s, int x, int y, int w, int h, const Color4B& c) {
  SDL_Rect r{x * kBlock, y * kBlock, w * kBlock, h * kBlock};
  // SDL_FillRect overwrites and does not blend, so the block holds exactly this colour. On a
  // format without alpha, such as the RGB24 background below, the alpha given here is dropped.
  SDL_FillRect(s, &r, SDL_MapRGBA(s->format, c.r, c.g, c.b, c.a));
}

// Gives each test a fresh backend, picture and list of problems. The log sink is added before the
// backend opens, so problems from opening are collected too, and it must be removed in TearDown
// because it writes to a member of this object.
class HeadlessDrawing : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::setLogToStderr(false);
    sink_ = engine::addLogSink([this](engine::LogLevel level, std::string_view line) {
      if (level == engine::LogLevel::Problem) problems_.emplace_back(line);
    });
    // The process id and test name keep tests apart when several run at once, since they write
    // files of the same names.
    dir_ = fs::temp_directory_path() / ("snoutdash_render_" + std::to_string(getpid()) + "_" +
                                        std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::create_directories(dir_);
    writeAtlas();
    desktop::BackendOptions options;
    options.headless = true;
    options.frameSize = kFrame;
    ASSERT_TRUE(backend_.open(options));
  }
  void TearDown() override {
    engine::removeLogSink(sink_);
    engine::setLogToStderr(true);
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }

  // A picture of 8 x 4 blocks: a 4 x 4 square of red, green (top) / blue, yellow
  // (bottom); a 2 x 4 strip holding a 4 x 2 region stored turned a quarter
  // clockwise; and a white 2 x 4 strip. Blocks are large enough that the
  // software rasteriser's texel rounding does not blur the colours sampled.
  void writeAtlas() {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 8 * kBlock, 4 * kBlock, 32, SDL_PIXELFORMAT_RGBA32);
    fill(s, 0, 0, 2, 2, kRed);
    fill(s, 2, 0, 2, 2, kGreen);
    fill(s, 0, 2, 2, 2, kBlue);
    fill(s, 2, 2, 2, 2, kYellow);
    // In the file this strip reads magenta, orange above cyan, purple. Turned back a quarter
    // counter-clockwise, its right column becomes the top row: orange, purple above magenta, cyan.
    // The tests of turned regions expect that second order.
    fill(s, 4, 0, 1, 2, kMagenta);
    fill(s, 5, 0, 1, 2, kOrange);
    fill(s, 4, 2, 1, 2, kCyan);
    fill(s, 5, 2, 1, 2, kPurple);
    fill(s, 6, 0, 2, 4, kWhite);
    atlas_ = (dir_ / "atlas.png").string();
    ASSERT_EQ(IMG_SavePNG(s, atlas_.c_str()), 0) << SDL_GetError();
    SDL_FreeSurface(s);
  }

  engine::Renderer& renderer() { return backend_.renderer(); }
  void begin() { renderer().beginFrame({320, kDesignHeight}); }
  // Ends the frame and reads back what the screenshot holds.
  std::unique_ptr<Picture> finish() {
    // The frame has to be ended before the screenshot is taken. The picture is saved and loaded
    // again, so the checks cover the PNG a user of screenshot() would get.
    renderer().endFrame();
    std::string path = (dir_ / "frame.png").string();
    EXPECT_TRUE(backend_.screenshot(path));
    auto picture = std::make_unique<Picture>(path);
    EXPECT_TRUE(picture->loaded());
    return picture;
  }
  // A region of the picture, in blocks.
  engine::TextureRegion region(float x, float y, float w, float h, bool rotated = false) const {
    // For a turned region w and h are the upright size, not the size in the file: region(4, 0, 4,
    // 2, true) names the strip that is 2 blocks wide and 4 tall there.
    return {atlas_, Rect(x * kBlock, y * kBlock, w * kBlock, h * kBlock), rotated};
  }
  engine::TextureRegion square() const { return region(0, 0, 4, 4); }
  // A file named like a picture that holds none.
  std::string brokenPicture() const {
    const std::string path = (dir_ / "broken.png").string();
    std::ofstream(path) << "not a picture";
    return path;
  }

  desktop::DesktopBackend backend_;
  fs::path dir_;
  std::string atlas_;
  std::vector<std::string> problems_;
  int sink_ = 0;
};

TEST_F(HeadlessDrawing, ScreenshotHasTheFrameSizeAndStartsBlack) {
  begin();
  auto picture = finish();
  EXPECT_EQ(picture->width(), 640);
  EXPECT_EQ(picture->height(), 960);
  EXPECT_COLOR(*picture, 160, 240, kBlack);
}

TEST_F(HeadlessDrawing, RegionIsStretchedOverTheQuadUprightWithYUp) {
  begin();
  // The quad covers 20 to 60 both ways, so a quarter is 20 points wide and the samples at 30 and
  // 50 sit in the middle of one. The two black samples at 62 lie just outside the right and top
  // edges.
  renderer().drawTexture(square(), Rect(0, 0, 40, 40), translate(20, 20), kWhite);
  auto picture = finish();
  EXPECT_COLOR(*picture, 30, 50, kRed);     // top left
  EXPECT_COLOR(*picture, 50, 50, kGreen);   // top right
  EXPECT_COLOR(*picture, 30, 30, kBlue);    // bottom left
  EXPECT_COLOR(*picture, 50, 30, kYellow);  // bottom right
  EXPECT_COLOR(*picture, 62, 30, kBlack);
  EXPECT_COLOR(*picture, 30, 62, kBlack);
}

TEST_F(HeadlessDrawing, RotatedRegionIsTurnedBackUpright) {
  begin();
  // The upright region is twice as wide as tall and so is the quad, 100 to 180 by 100 to 140.
  // Swapping width and height would leave the right-hand samples black or light the one at 185.
  renderer().drawTexture(region(4, 0, 4, 2, true), Rect(0, 0, 80, 40), translate(100, 100), kWhite);
  auto picture = finish();
  EXPECT_COLOR(*picture, 120, 130, kOrange);   // top left
  EXPECT_COLOR(*picture, 120, 110, kMagenta);  // bottom left
  EXPECT_COLOR(*picture, 160, 130, kPurple);   // top right
  EXPECT_COLOR(*picture, 160, 110, kCyan);     // bottom right
  EXPECT_COLOR(*picture, 185, 120, kBlack);    // 80 points wide, no more
}

TEST_F(HeadlessDrawing, WorldTransformRotatesTheQuad) {
  begin();
  // A quarter turn counter-clockwise: the picture's top edge now faces left.
  renderer().drawTexture(square(), Rect(0, 0, 40, 40), rotate(90, 200, 20), kWhite);
  // 45 degrees: a diamond whose bounding box corners stay empty.
  renderer().drawTexture(square(), Rect(-20, -20, 40, 40), rotate(45, 100, 300), kWhite);
  // Mirrored left to right, as a node with a negative horizontal scale.
  renderer().drawTexture(square(), Rect(0, 0, 40, 40), AffineTransform{-1, 0, 0, 1, 300, 20}, kWhite);
  // A quarter turn of a region stored turned: upright again, stretched to the quad.
  renderer().drawTexture(region(4, 0, 4, 2, true), Rect(0, 0, 40, 20), rotate(-90, 20, 200), kWhite);
  auto picture = finish();
  // The mirror maps x to 300 - x, so the quad covers 260 to 300 and red, at local (10, 30), shows
  // at (290, 50).
  EXPECT_COLOR(*picture, 270, 50, kGreen);
  EXPECT_COLOR(*picture, 290, 50, kRed);
  EXPECT_COLOR(*picture, 270, 30, kYellow);
  EXPECT_COLOR(*picture, 290, 30, kBlue);
  // This turn maps local (x, y) to (20 + y, 200 - x). The orange quarter, around (10, 15),
  // therefore shows at (35, 190), and the quad is 20 wide and 40 tall on screen.
  EXPECT_COLOR(*picture, 35, 190, kOrange);
  EXPECT_COLOR(*picture, 35, 170, kPurple);
  EXPECT_COLOR(*picture, 25, 190, kMagenta);
  EXPECT_COLOR(*picture, 25, 170, kCyan);
  // Here local (x, y) goes to (200 - y, 20 + x): red, at (10, 30), shows at (170, 30).
  EXPECT_COLOR(*picture, 170, 30, kRed);
  EXPECT_COLOR(*picture, 170, 50, kGreen);
  EXPECT_COLOR(*picture, 190, 30, kBlue);
  EXPECT_COLOR(*picture, 190, 50, kYellow);
  EXPECT_COLOR(*picture, 100, 315, kGreen);  // the top right corner turns to the top
  EXPECT_COLOR(*picture, 100, 285, kBlue);
  // The diamond reaches about 28 points from its centre along the axes. A point 25 away both ways
  // is inside its bounding box but well outside its edges.
  EXPECT_COLOR(*picture, 75, 325, kBlack);
  EXPECT_COLOR(*picture, 125, 275, kBlack);
}

TEST_F(HeadlessDrawing, LargePictureReachingPastTheFrameIsDrawnWhole) {
  // A full-screen background without alpha, scaled past the frame's edges as a splash screen is.
  constexpr int kWide = 640 / kBlock, kHigh = 960 / kBlock;
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, kWide * kBlock, kHigh * kBlock, 24, SDL_PIXELFORMAT_RGB24);
  fill(s, 0, 0, kWide / 2, kHigh / 2, kRed);
  fill(s, kWide / 2, 0, kWide / 2, kHigh / 2, kGreen);
  fill(s, 0, kHigh / 2, kWide / 2, kHigh / 2, kBlue);
  fill(s, kWide / 2, kHigh / 2, kWide / 2, kHigh / 2, kYellow);
  std::string big = (dir_ / "big.png").string();
  ASSERT_EQ(IMG_SavePNG(s, big.c_str()), 0);
  SDL_FreeSurface(s);
  // The first pass checks the upright picture closely; the second draws the same file turned, in a
  // new frame of the same backend.
  for (float turn : {0.0f, 30.0f}) {
    SCOPED_TRACE(turn);
    begin();
    // Centred on (160, 240), the quad spans x -40 to 360 and y -50 to 530, past the frame on every
    // side. The colours meet at the centre, so drawing only part of the picture or shifting it
    // would show in the samples.
    renderer().drawTexture({big, Rect(0, 0, 640, 960), false}, Rect(-200, -290, 400, 580), rotate(turn, 160, 240),
                           kWhite);
    auto picture = finish();
    if (turn == 0) {
      EXPECT_COLOR(*picture, 40, 400, kRed);
      EXPECT_COLOR(*picture, 280, 400, kGreen);
      EXPECT_COLOR(*picture, 40, 80, kBlue);
      EXPECT_COLOR(*picture, 280, 80, kYellow);
      EXPECT_COLOR(*picture, 150, 250, kRed);  // beside the quad's diagonal
      EXPECT_COLOR(*picture, 170, 230, kYellow);
      EXPECT_COLOR(*picture, 156, 60, kBlue);  // close to the middle, where a shifted half shows
      EXPECT_COLOR(*picture, 164, 60, kYellow);
      EXPECT_COLOR(*picture, 316, 60, kYellow);
    } else {
      // Turned back by 30 degrees, the offset (-60, 60) moves from 135 to 105 degrees, still in
      // the upper left quarter. The opposite sample stays in the lower right one in the same way.
      EXPECT_COLOR(*picture, 160 - 60, 240 + 60, kRed);  // near the turned centre, each quadrant in place
      EXPECT_COLOR(*picture, 160 + 60, 240 - 60, kYellow);
    }
  }
}

TEST_F(HeadlessDrawing, TintAndOpacityModulateThePicture) {
  begin();
  engine::TextureRegion white = region(6, 0, 2, 4);
  renderer().drawTexture(white, Rect(0, 0, 20, 20), translate(10, 400), Color4B{0, 255, 0, 255});
  renderer().drawTexture(white, Rect(0, 0, 20, 20), translate(40, 400), Color4B{255, 255, 255, 128});
  renderer().drawTexture(white, Rect(0, 0, 20, 20), translate(70, 400), Color4B{255, 255, 255, 0});
  auto picture = finish();
  EXPECT_COLOR(*picture, 20, 410, kGreen);
  // White at alpha 128 over black gives 255 * 128 / 255 = 128 in each colour channel, while the
  // frame itself stays opaque.
  EXPECT_COLOR(*picture, 50, 410, (Color4B{128, 128, 128, 255}));
  EXPECT_COLOR(*picture, 80, 410, kBlack);
}

TEST_F(HeadlessDrawing, SolidRectsBlendByTheirAlpha) {
  begin();
  renderer().drawSolidRect(Rect(0, 0, 50, 20), translate(100, 300), Color4B{10, 20, 30, 255});
  renderer().drawSolidRect(Rect(0, 0, 50, 20), translate(200, 300), kWhite);
  // Covers only the left half of the white rectangle. Black at alpha 128 leaves 255 - 128 = 127 of
  // the white there, and the sample at 240 shows the right half untouched.
  renderer().drawSolidRect(Rect(0, 0, 25, 20), translate(200, 300), Color4B{0, 0, 0, 128});
  auto picture = finish();
  EXPECT_COLOR(*picture, 125, 310, (Color4B{10, 20, 30, 255}));
  EXPECT_COLOR(*picture, 99, 310, kBlack);
  EXPECT_COLOR(*picture, 151, 310, kBlack);
  EXPECT_COLOR(*picture, 210, 310, (Color4B{127, 127, 127, 255}));
  EXPECT_COLOR(*picture, 240, 310, kWhite);
}

TEST_F(HeadlessDrawing, NestedClipsIntersectAndPopBack) {
  begin();
  renderer().pushClip(Rect(100, 100, 100, 100));
  renderer().pushClip(Rect(150, 150, 100, 100));  // overlaps the outer clip in 150..200
  // Fills the whole design area, so whatever shows red is exactly what the two clips let through:
  // 150 to 200 both ways.
  renderer().drawSolidRect(Rect(0, 0, 320, 480), AffineTransform::identity(), kRed);
  renderer().popClip();
  renderer().drawSolidRect(Rect(0, 0, 320, 40), translate(0, 100), kGreen);  // outer clip only
  renderer().pushClip(Rect(10, 10, 20, 20));                                 // outside the outer clip: nothing at all
  renderer().drawSolidRect(Rect(0, 0, 320, 480), AffineTransform::identity(), kBlue);
  renderer().popClip();
  renderer().popClip();
  // Drawn after the last pop and outside the earlier clips, so it shows only if clipping is really
  // off again.
  renderer().drawSolidRect(Rect(0, 0, 20, 20), translate(290, 450), kYellow);
  auto picture = finish();
  EXPECT_COLOR(*picture, 175, 175, kRed);
  EXPECT_COLOR(*picture, 125, 175, kBlack);  // inside the outer clip only
  EXPECT_COLOR(*picture, 225, 225, kBlack);  // inside the inner clip only
  EXPECT_COLOR(*picture, 150, 120, kGreen);
  EXPECT_COLOR(*picture, 50, 120, kBlack);
  EXPECT_COLOR(*picture, 20, 20, kBlack);
  EXPECT_COLOR(*picture, 300, 460, kYellow);
  EXPECT_TRUE(problems_.empty());
}

TEST_F(HeadlessDrawing, UnreadablePictureDrawsNothingAndIsReportedOnce) {
  const std::string broken = brokenPicture();
  // The bad pictures are drawn in two frames, yet two problems are expected in total, one per
  // file. The good picture comes last to show that the failures before it do not stop later
  // drawing.
  for (int frame = 0; frame < 2; ++frame) {
    begin();
    renderer().drawTexture({broken, Rect(0, 0, 4, 4), false}, Rect(0, 0, 40, 40), translate(20, 20), kWhite);
    renderer().drawTexture({(dir_ / "absent.png").string(), Rect(0, 0, 4, 4), false}, Rect(0, 0, 40, 40),
                           translate(80, 20), kWhite);
    renderer().drawTexture(square(), Rect(0, 0, 40, 40), translate(140, 20), kWhite);
  }
  auto picture = finish();
  EXPECT_COLOR(*picture, 40, 40, kBlack);
  EXPECT_COLOR(*picture, 100, 40, kBlack);
  EXPECT_COLOR(*picture, 150, 50, kRed);
  ASSERT_EQ(problems_.size(), 2u);
  EXPECT_NE(problems_[0].find("broken.png"), std::string::npos) << problems_[0];
  EXPECT_NE(problems_[1].find("absent.png"), std::string::npos) << problems_[1];
}

TEST_F(HeadlessDrawing, PicturesDecodedAheadOnOtherThreadsDrawAsThoseDecodedWhenDrawn) {
  const std::string broken = brokenPicture();
  const engine::TextureRegion unreadable{broken, Rect(0, 0, 4, 4), false};
  renderer().prefetch(square());
  renderer().prefetch(unreadable);
  // Asking again for a picture already requested must be harmless.
  renderer().prefetch(square());
  begin();
  renderer().drawTexture(square(), Rect(0, 0, 40, 40), translate(20, 20), kWhite);
  renderer().drawTexture(unreadable, Rect(0, 0, 40, 40), translate(80, 20), kWhite);
  auto picture = finish();
  EXPECT_COLOR(*picture, 30, 50, kRed);
  EXPECT_COLOR(*picture, 50, 30, kYellow);
  EXPECT_COLOR(*picture, 100, 40, kBlack);
  // The unreadable file is both prefetched and drawn, and still gives one line.
  ASSERT_EQ(problems_.size(), 1u);
  // The reason stands in parentheses after the name. SDL keeps its error text per thread, so a
  // reason read on the drawing thread after a failure on another one could come out empty, as
  // "()".
  EXPECT_NE(problems_[0].find("broken.png ("), std::string::npos) << problems_[0];
  EXPECT_EQ(problems_[0].find("()"), std::string::npos) << "the decoding thread's reason is kept: " << problems_[0];
}

TEST_F(HeadlessDrawing, TheSoftwareRendererAlwaysPaintsWholeFrames) {
  begin();
  renderer().endFrame();
  // A refusal tells the caller to paint the whole frame with beginFrame() instead. A complete
  // frame has been ended first, so the refusal is not for want of an earlier one.
  EXPECT_FALSE(renderer().beginFrameWithin({320, kDesignHeight}, Rect(0, 0, 10, 10)));
}

TEST_F(HeadlessDrawing, TextIsDrawnInItsColourAlignedInTheBox) {
  auto metrics = backend_.makeTextMetrics();
  engine::TextStyle style;
  style.size = 20;
  style.font = "Arial";  // a system font name: the default font, without complaint
  begin();
  style.align = engine::TextAlignment::Left;
  renderer().drawText("Hi", style, {200, 30}, translate(10, 400), kWhite);
  style.align = engine::TextAlignment::Right;
  // Boxes are 200 wide from x = 10, so right-aligned text ends at 210 and centred text lies around
  // 110. The lit and empty rectangles below follow from that.
  renderer().drawText("Hi", style, {200, 30}, translate(10, 350), Color4B{0, 255, 0, 255});
  style.align = engine::TextAlignment::Center;
  style.verticalAlign = engine::VerticalTextAlignment::Bottom;
  renderer().drawText("Hi", style, {200, 100}, translate(10, 200), kWhite);
  auto picture = finish();

  EXPECT_GT(picture->litPixels(Rect(10, 400, 40, 30)), 20);
  EXPECT_EQ(picture->litPixels(Rect(60, 400, 150, 30)), 0);
  EXPECT_EQ(picture->litPixels(Rect(10, 350, 150, 30)), 0);
  EXPECT_GT(picture->litPixels(Rect(170, 350, 40, 30)), 20);
  EXPECT_GT(picture->litPixels(Rect(90, 200, 40, 30)), 20);  // centred, at the bottom of its box
  // The box reaches from y = 200 to 300; nothing in its upper part may be lit when the text sits
  // at the bottom.
  EXPECT_EQ(picture->litPixels(Rect(10, 240, 200, 60)), 0);
  EXPECT_EQ(picture->litPixels(Rect(10, 200, 60, 30)), 0);

  // The right-aligned text is green: no lit pixel of it has red in it.
  bool sawGreen = false;
  // Half a point is one pixel at this scale, so the loops visit every pixel of the area. Red must
  // be exactly 0 even on smoothed edges, because the tint has none.
  for (float x = 170; x < 210; x += 0.5f) {
    for (float y = 350; y < 380; y += 0.5f) {
      Color4B c = picture->at(x, y);
      EXPECT_EQ(c.r, 0);
      sawGreen = sawGreen || c.g > 200;
    }
  }
  EXPECT_TRUE(sawGreen);

  engine::Size size = metrics->measure("Hi", style);
  // The limits are in design points and loose, since the default font may differ between machines.
  // A height of 23 points given in pixels would be 46 and fail.
  EXPECT_GT(size.width, 10);
  EXPECT_LT(size.width, 40);
  EXPECT_GT(size.height, 15);
  EXPECT_LT(size.height, 35);
  EXPECT_TRUE(problems_.empty()) << problems_.front();
}

TEST_F(HeadlessDrawing, ChineseTextFallsBackToACjkFont) {
  auto fonts = std::make_shared<desktop::FontLibrary>();
  // Without a fallback font there is nothing to draw the character with, so the test is skipped
  // rather than failed.
  if (fonts->fallbackPath().empty()) GTEST_SKIP() << "no CJK font installed";
  engine::TextStyle style;
  style.size = 24;
  style.font = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";  // has no Chinese
  begin();
  renderer().drawText("我", style, {}, translate(100, 100), kWhite);
  auto picture = finish();
  // With an empty box the text is expected to the right of and above the transform's origin. The
  // count asks for more ink than the Latin samples do.
  EXPECT_GT(picture->litPixels(Rect(100, 100, 30, 35)), 60);
  // Measuring must use the fallback as drawing does, or labels would be laid out with a wrong
  // size. The same library and the frame's scale are passed in directly.
  desktop::SdlTextMetrics metrics(fonts, kScale);
  engine::Size size = metrics.measure("我", style);
  EXPECT_GT(size.width, 15);
  EXPECT_GT(size.height, 15);
}

TEST_F(HeadlessDrawing, MissingFontFileIsReportedAndTheDefaultFontDraws) {
  engine::TextStyle style;
  style.size = 20;
  style.font = "no_such_font.ttf";
  begin();
  renderer().drawText("Hi", style, {}, translate(10, 400), kWhite);
  auto picture = finish();
  EXPECT_GT(picture->litPixels(Rect(10, 400, 40, 30)), 20);
  // A name that looks like a font file is reported when it is absent, whereas the plain "Arial" in
  // the alignment test passes without a problem. The text is drawn either way.
  ASSERT_EQ(problems_.size(), 1u);
  EXPECT_NE(problems_[0].find("no_such_font.ttf"), std::string::npos);
}

TEST_F(HeadlessDrawing, RendererBeforeOpenDrawsNothingSafely) {
  // A second backend that is never opened; the fixture's own is open but unused here. The region
  // names a real picture, so the file is not the reason for drawing nothing.
  desktop::DesktopBackend closed;
  EXPECT_FALSE(closed.isOpen());
  closed.renderer().drawTexture(square(), Rect(0, 0, 4, 4), AffineTransform::identity(), kWhite);
  EXPECT_FALSE(closed.screenshot((dir_ / "never.png").string()));
  EXPECT_FALSE(fs::exists(dir_ / "never.png"));
  // The draw and the refused screenshot together leave one problem line.
  EXPECT_EQ(problems_.size(), 1u);
}

TEST(DesktopBackendOpen, RefusesUnusableFrameSizes) {
  engine::setLogToStderr(false);
  std::vector<std::string> problems;
  // This test has no fixture, so it collects problems itself. The sink refers to a local list and
  // must be removed before the function returns.
  int sink = engine::addLogSink([&](engine::LogLevel level, std::string_view line) {
    if (level == engine::LogLevel::Problem) problems.emplace_back(line);
  });
  // A zero width, a negative height and a width far too large: each must be refused with one
  // problem line, which makes the three counted below.
  for (engine::Size frame : {engine::Size{0, 1280}, engine::Size{720, -5}, engine::Size{100000, 100}}) {
    desktop::DesktopBackend backend;
    desktop::BackendOptions options;
    options.headless = true;
    options.frameSize = frame;
    EXPECT_FALSE(backend.open(options)) << frame.width << "x" << frame.height;
  }
  EXPECT_EQ(problems.size(), 3u);
  desktop::DesktopBackend backend;
  desktop::BackendOptions options;
  options.headless = true;
  EXPECT_TRUE(backend.open(options));
  EXPECT_FALSE(backend.open(options));  // once per instance
  // No frame size was set in these options, so this is the default. It also shows that the refused
  // second open left the first one's size in place.
  EXPECT_EQ(backend.frameSize(), (engine::Size{720, 1280}));
  engine::removeLogSink(sink);
  engine::setLogToStderr(true);
}

}  // namespace
