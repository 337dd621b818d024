// The engine against plain SDL on a scene of many moving sprites.
//
// A scene of N sprites (1,000, 10,000, 50,000) that move, turn, grow and
// shrink under actions, with a label and an every-frame schedule among every
// hundred, is run three ways, alternating in one process:
//   engine       the engine's frame (actions, schedules, the walk of the tree)
//                into the null renderer;
//   engine+sdl   the same frame drawn through our SDL renderer;
//   plain sdl    the quads of that frame drawn by hand with plain SDL calls on
//                the same SDL renderer.
// It prints microseconds (of processor time) per sprite-frame, the ratio of the engine's drawing to
// plain SDL's, the heap allocations of a steady frame (counted by a replaced
// global operator new) and the time a director reset takes to tear the scene
// down. The software renderer is always measured; a window is measured too
// when a display is there (`--no-window` skips it; `--engine-only` measures
// the engine alone; `--sprites N` one count only).

#include "AllocationCounter.h"
#include "engine/action/Actions.h"
#include "engine/base/Log.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/services/Renderer.h"
#include "platform/desktop/SdlRenderer.h"
#include "platform/desktop/SdlText.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

namespace {

// Times are the process's processor time, not the wall clock: on a shared
// machine a benchmark that is put aside for other work would otherwise count
// the wait. The window's renderer may draw on threads of its own; their time
// counts too.
struct Clock {
  using time_point = double;
  static double now() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
  }
};

constexpr float kFrame = 1.0f / 60.0f;
const std::vector<int> kCounts = {1000, 10000, 50000};
// The frame is the design area at one pixel per point, so that 50,000 sprites
// stay a fill the software renderer gets through.
constexpr int kFrameWidth = 320;
constexpr int kFrameHeight = 480;
constexpr float kSpriteScale = 0.4f;
constexpr int kLabelEvery = 100;
constexpr int kTurnEvery = 4;
constexpr int kGrowEvery = 5;
constexpr int kWarmUpFrames = 5;
constexpr int kRounds = 7;
constexpr double kMicrosPerSecond = 1e6;
constexpr double kMillisPerSecond = 1e3;
// Enough frames per round for about 50 ms of work at the smallest count.
int framesPerRound(int sprites) { return std::max(2, 200000 / sprites); }

const char* const kPicture = SNOUTDASH_BENCH_PICTURE;
const char* const kLabelFont = "sans";
const char* const kLabelText = "bunny";
constexpr float kLabelSize = 10.0f;
// Longer than the short-string buffer, as the game's member-function keys are.
const std::string kLabelTickKey = "bunny-label-tick-every-frame";

/// A fixed pseudo-random stream, so that every run builds the same scene.
class Stream {
 public:
  float next(float lo, float hi) {
    state_ = state_ * 1664525u + 1013904223u;
    return lo + (hi - lo) * static_cast<float>(state_ >> 8) / static_cast<float>(1u << 24);
  }

 private:
  uint32_t state_ = 12345;
};

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values.empty() ? 0 : values[values.size() / 2];
}

double secondsSince(Clock::time_point start) { return Clock::now() - start; }

/// Builds the scene and makes it the running one.
void runBunnyScene(int count) {
  engine::Director& director = engine::Director::shared();
  engine::Size win = director.getWinSize();
  engine::Scene* scene = engine::Scene::create();
  engine::Layer* layer = engine::Layer::create();
  scene->addChild(layer);
  Stream random;
  for (int i = 0; i < count; ++i) {
    engine::Node* node = nullptr;
    if (i % kLabelEvery == kLabelEvery - 1) {
      engine::LabelTTF* label = engine::LabelTTF::create(kLabelText, kLabelFont, kLabelSize);
      label->schedule([label](float) { label->setVisible(true); }, kLabelTickKey);
      node = label;
    } else {
      node = engine::Sprite::create(kPicture);
      node->setScale(kSpriteScale);
    }
    node->setPosition(random.next(0, win.width), random.next(0, win.height));
    layer->addChild(node);
    auto* there = engine::MoveBy::create(random.next(0.5f, 2.0f), {random.next(-40, 40), random.next(-40, 40)});
    node->runAction(engine::RepeatForever::create(engine::Sequence::create(there, there->reverse())));
    if (i % kTurnEvery == 0) node->runAction(engine::RepeatForever::create(engine::RotateBy::create(2.0f, 360)));
    if (i % kGrowEvery == 0) {
      node->runAction(engine::RepeatForever::create(engine::Sequence::create(
          engine::ScaleTo::create(0.7f, kSpriteScale * 1.5f), engine::ScaleTo::create(0.7f, kSpriteScale))));
    }
  }
  director.runWithScene(scene);
}

/// The quads of the running scene as plain SDL draws them: a picture copied,
/// turned about its centre. Labels are drawn from one text texture.
struct PlainQuad {
  SDL_FRect target;
  double angle;
  bool label;
};

void collectQuads(std::vector<PlainQuad>& out, float pixelsPerPoint, float designHeight) {
  out.clear();
  engine::Scene* scene = engine::Director::shared().getRunningScene();
  engine::Node* layer = scene->getChildren().front();
  for (engine::Node* node : layer->getChildren()) {
    engine::AffineTransform world = node->nodeToWorldTransform();
    engine::Size size = node->getContentSize();
    engine::Vec2 centre = world.apply({size.width / 2, size.height / 2});
    float w = size.width * std::abs(node->getScaleX()) * pixelsPerPoint;
    float h = size.height * std::abs(node->getScaleY()) * pixelsPerPoint;
    float cx = centre.x * pixelsPerPoint, cy = (designHeight - centre.y) * pixelsPerPoint;
    bool label = dynamic_cast<engine::LabelTTF*>(node) != nullptr;
    out.push_back({{cx - w / 2, cy - h / 2, w, h}, node->getRotation(), label});
  }
}

/// Waits until the renderer has drawn everything it was given.
void finish(SDL_Renderer* renderer) {
  Uint32 pixel = 0;
  SDL_Rect one{0, 0, 1, 1};
  SDL_RenderReadPixels(renderer, &one, SDL_PIXELFORMAT_ARGB8888, &pixel, sizeof pixel);
}

/// One SDL renderer with what both drawing paths need.
struct Target {
  const char* name = "";
  SDL_Renderer* renderer = nullptr;
  SDL_Window* window = nullptr;
  SDL_Surface* surface = nullptr;
  SDL_Texture* picture = nullptr;
  SDL_Texture* labelText = nullptr;
  std::unique_ptr<desktop::SdlRenderer> engineRenderer;
};

bool prepare(Target& target, const std::shared_ptr<desktop::FontLibrary>& fonts) {
  if (!target.renderer) return false;
  SDL_SetRenderDrawBlendMode(target.renderer, SDL_BLENDMODE_BLEND);
  target.engineRenderer =
      std::make_unique<desktop::SdlRenderer>(target.renderer, nullptr, engine::Size{kFrameWidth, kFrameHeight}, fonts);
  // The plain path loads the same picture and renders the label once.
  desktop::TextLayout layout = fonts->layout(kLabelText, kLabelFont, static_cast<int>(kLabelSize), 0);
  if (SDL_Surface* text = fonts->render(layout, engine::TextAlignment::Center, 0)) {
    target.labelText = SDL_CreateTextureFromSurface(target.renderer, text);
    SDL_FreeSurface(text);
  }
  return true;
}

void release(Target& target) {
  target.engineRenderer.reset();
  if (target.picture) SDL_DestroyTexture(target.picture);
  if (target.labelText) SDL_DestroyTexture(target.labelText);
  if (target.renderer) SDL_DestroyRenderer(target.renderer);
  if (target.surface) SDL_FreeSurface(target.surface);
  if (target.window) SDL_DestroyWindow(target.window);
  target = Target{};
}

void drawPlain(Target& target, const std::vector<PlainQuad>& quads) {
  SDL_Renderer* r = target.renderer;
  SDL_SetRenderDrawColor(r, 0, 0, 0, SDL_ALPHA_OPAQUE);
  SDL_RenderClear(r);
  for (const PlainQuad& q : quads) {
    SDL_Texture* texture = q.label ? target.labelText : target.picture;
    if (!texture) continue;
    if (q.angle == 0) {
      SDL_RenderCopyF(r, texture, nullptr, &q.target);
    } else {
      SDL_RenderCopyExF(r, texture, nullptr, &q.target, q.angle, nullptr, SDL_FLIP_NONE);
    }
  }
  SDL_RenderFlush(r);
}

struct Figures {
  double engineUs = 0;       // per sprite-frame, null renderer
  double engineSdlUs = 0;    // per sprite-frame, through our SDL renderer
  double plainUs = 0;        // per sprite-frame, plain SDL
  double ratio = 0;          // engine+sdl / plain, median of the rounds
  unsigned long allocs = 0;  // heap allocations in one steady frame (null renderer)
  unsigned long allocsSdl = 0;
};

/// Per sprite-frame seconds of `frames` engine frames.
double timeEngineFrames(int frames, int count, SDL_Renderer* finishOn) {
  engine::Director& director = engine::Director::shared();
  Clock::time_point start = Clock::now();
  for (int f = 0; f < frames; ++f) director.mainLoop(kFrame);
  if (finishOn) finish(finishOn);
  return secondsSince(start) / frames / count;
}

unsigned long allocationsOfOneFrame() {
  unsigned long before = bench::allocationCount();
  engine::Director::shared().mainLoop(kFrame);
  return bench::allocationCount() - before;
}

void measureEngineOnly(int count, Figures& figures) {
  engine::Director& director = engine::Director::shared();
  engine::NullRenderer null;
  director.setRenderer(&null);
  for (int f = 0; f < kWarmUpFrames; ++f) director.mainLoop(kFrame);
  figures.allocs = allocationsOfOneFrame();
  std::vector<double> rounds;
  for (int r = 0; r < kRounds; ++r) rounds.push_back(timeEngineFrames(framesPerRound(count), count, nullptr));
  figures.engineUs = median(rounds) * kMicrosPerSecond;
  director.setRenderer(nullptr);
}

void measureDrawing(Target& target, int count, Figures& figures) {
  engine::Director& director = engine::Director::shared();
  director.setRenderer(target.engineRenderer.get());
  for (int f = 0; f < kWarmUpFrames; ++f) director.mainLoop(kFrame);
  figures.allocsSdl = allocationsOfOneFrame();
  std::vector<PlainQuad> quads;
  std::vector<double> engineRounds, plainRounds, ratios;
  const int frames = std::max(2, framesPerRound(count) / 4);
  for (int r = 0; r < kRounds; ++r) {
    double engineSeconds = timeEngineFrames(frames, count, target.renderer);
    collectQuads(quads, static_cast<float>(kFrameWidth) / director.getWinSize().width, director.getWinSize().height);
    Clock::time_point start = Clock::now();
    for (int f = 0; f < frames; ++f) drawPlain(target, quads);
    finish(target.renderer);
    double plainSeconds = secondsSince(start) / frames / count;
    engineRounds.push_back(engineSeconds);
    plainRounds.push_back(plainSeconds);
    ratios.push_back(engineSeconds / plainSeconds);
  }
  figures.engineSdlUs = median(engineRounds) * kMicrosPerSecond;
  figures.plainUs = median(plainRounds) * kMicrosPerSecond;
  figures.ratio = median(ratios);
  director.setRenderer(nullptr);
}

double measureReset() {
  Clock::time_point start = Clock::now();
  engine::Director::shared().reset();
  return secondsSince(start) * kMillisPerSecond;
}

void runTarget(Target& target, bool engineOnly, const std::vector<int>& counts) {
  std::printf("\n%s\n", engineOnly ? "engine alone (null renderer)" : target.name);
  if (engineOnly) {
    std::printf("%8s %12s %10s %12s\n", "sprites", "us/sprite", "allocs", "reset ms");
  } else {
    std::printf("%8s %12s %12s %8s %10s\n", "sprites", "engine+sdl", "plain sdl", "ratio", "allocs");
  }
  for (int count : counts) {
    Figures figures;
    runBunnyScene(count);
    if (engineOnly) {
      measureEngineOnly(count, figures);
      double resetMs = measureReset();
      std::printf("%8d %12.3f %10lu %12.2f\n", count, figures.engineUs, figures.allocs, resetMs);
    } else {
      measureDrawing(target, count, figures);
      measureReset();
      std::printf("%8d %12.3f %12.3f %8.2f %10lu\n", count, figures.engineSdlUs, figures.plainUs, figures.ratio,
                  figures.allocsSdl);
    }
    std::fflush(stdout);
  }
}

/// The plain path's copy of the picture, loaded as the engine's renderer loads it.
SDL_Texture* pictureFor(SDL_Renderer* renderer) {
  SDL_Texture* texture = nullptr;
  if (SDL_Surface* surface = IMG_Load(kPicture)) {
    texture = SDL_CreateTextureFromSurface(renderer, surface);
    SDL_FreeSurface(surface);
  }
  if (texture) {
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
  }
  return texture;
}

}  // namespace

int main(int argc, char** argv) {
  bool window = true, drawing = true;
  std::vector<int> counts = kCounts;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--no-window") == 0) window = false;
    if (std::strcmp(argv[i], "--engine-only") == 0) drawing = window = false;
    if (std::strcmp(argv[i], "--sprites") == 0 && i + 1 < argc) counts = {std::max(1, std::atoi(argv[++i]))};
  }
  engine::setLogToStderr(false);
  engine::Director& director = engine::Director::shared();
  director.reset();
  director.setFrameSize({kFrameWidth, kFrameHeight});
  director.setContentScaleFactor(2.0f);
  SDL_Init(0);
  auto fonts = std::make_shared<desktop::FontLibrary>();

  Target none;
  runTarget(none, true, counts);
  if (!drawing) return 0;

  Target software;
  software.name = "software renderer (SDL_CreateSoftwareRenderer on a surface)";
  software.surface = SDL_CreateRGBSurfaceWithFormat(0, kFrameWidth, kFrameHeight, 32, SDL_PIXELFORMAT_ARGB8888);
  software.renderer = software.surface ? SDL_CreateSoftwareRenderer(software.surface) : nullptr;
  if (prepare(software, fonts)) {
    software.picture = pictureFor(software.renderer);
    runTarget(software, false, counts);
  }
  release(software);

  if (window && SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
    Target shown;
    shown.window =
        SDL_CreateWindow("bunny bench", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, kFrameWidth, kFrameHeight, 0);
    shown.renderer = shown.window ? SDL_CreateRenderer(shown.window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
    SDL_RendererInfo info{};
    if (shown.renderer) SDL_GetRendererInfo(shown.renderer, &info);
    std::string name = std::string("window (SDL renderer \"") + (info.name ? info.name : "?") + "\")";
    shown.name = name.c_str();
    if (prepare(shown, fonts)) {
      shown.picture = pictureFor(shown.renderer);
      runTarget(shown, false, counts);
    }
    release(shown);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  } else if (window) {
    std::printf("\nwindow: no display (%s)\n", SDL_GetError());
  }
  fonts.reset();
  SDL_Quit();
  return 0;
}
