/*
 * Opens a frame to draw on, in a window or in memory, shows it and saves it as a PNG. Impl holds
 * the window, the renderer and the frame and frees them in order of dependence; the public methods
 * check the state and work through it. Drawing goes through renderer() into a frame of fixed pixel
 * size, which present() scales into the window, while pollEvents() passes input to the translator.
 * Headless, both of these return at once. open() has to succeed first, and the first present()
 * also opens the audio that makeAudio() put off.
 */
#include "engine/base/Log.h"
#include "platform/desktop/DeferredAudio.h"
#include "platform/desktop/DesktopBackend.h"
#include "platform/desktop/SdlAudio.h"
#include "platform/desktop/SdlInput.h"
#include "platform/desktop/SdlRenderer.h"
#include "platform/desktop/SdlText.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace desktop {
namespace {

// Leaves room for the desktop's panels and the window's frame.
constexpr float kScreenShare = 0.9f;
constexpr float kLargestFrameSide = 16384;

// Only ever shrinks, with one factor for both sides to keep the shape. A 720 x 1280 frame on a
// usable area of 1920 x 1000 is scaled by 900 / 1280, giving a window of 506 x 900.
engine::Size fitWindow(const engine::Size& frame) {
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0) return frame;
  float scale = std::min({1.0f, usable.w * kScreenShare / frame.width, usable.h * kScreenShare / frame.height});
  return {std::max(1.0f, std::round(frame.width * scale)), std::max(1.0f, std::round(frame.height * scale))};
}

constexpr double kUnknownRefreshSeconds = 1.0 / 60.0;

// An SDL stream that appends what is written to a string: the PNG is encoded in
// memory first, so that writing the file is ours to check (SDL_image does not
// report a write that fails when its buffers are flushed, on a full disk).
size_t appendToString(SDL_RWops* stream, const void* data, size_t size, size_t count) {
  auto* out = static_cast<std::string*>(stream->hidden.unknown.data1);
  out->append(static_cast<const char*>(data), size * count);
  // SDL counts objects here, not bytes; returning less than `count` would be read as a failed
  // write.
  return count;
}
Sint64 stringStreamSize(SDL_RWops* stream) {
  return static_cast<Sint64>(static_cast<std::string*>(stream->hidden.unknown.data1)->size());
}
Sint64 stringStreamSeek(SDL_RWops* stream, Sint64 offset, int whence) {
  // The PNG writer only asks where it is; it never moves back.
  if (offset == 0 && whence != RW_SEEK_SET) return stringStreamSize(stream);
  return -1;
}
int closeStringStream(SDL_RWops* stream) {
  // Frees the stream alone; the string belongs to the caller of encodePng.
  SDL_FreeRW(stream);
  return 0;
}

bool encodePng(SDL_Surface* surface, std::string& png, std::string& error) {
  SDL_RWops* stream = SDL_AllocRW();
  if (!stream) {
    error = SDL_GetError();
    return false;
  }
  stream->size = stringStreamSize;
  stream->seek = stringStreamSeek;
  stream->write = appendToString;
  stream->read = nullptr;
  stream->close = closeStringStream;
  stream->hidden.unknown.data1 = &png;
  // The 1 has SDL_image close the stream, which frees it through closeStringStream, so it must not
  // be used or freed after this call.
  if (IMG_SavePNG_RW(surface, stream, 1) != 0) {
    error = SDL_GetError();
    return false;
  }
  return true;
}

// Writes `bytes` to `path`, checking every write and the close. A file this
// left half-written is removed, so a failed screenshot leaves no picture.
bool writeWholeFile(const std::string& path, const std::string& bytes, std::string& error) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    error = std::strerror(errno);
    return false;
  }
  size_t written = 0;
  while (written < bytes.size()) {
    // A write may take only part of the bytes, so the loop goes on from `written`; one interrupted
    // by a signal is simply repeated.
    ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      error = n < 0 ? std::strerror(errno) : "nothing could be written";
      break;
    }
    written += static_cast<size_t>(n);
  }
  bool ok = written == bytes.size();
  // Some file systems report a failed write only at the close. An earlier error keeps its own
  // message.
  if (::close(fd) != 0 && ok) {
    error = std::strerror(errno);
    ok = false;
  }
  struct stat info {};
  // Checked to be a regular file, so that a path naming a device or a pipe is not deleted.
  if (!ok && ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode)) ::unlink(path.c_str());
  return ok;
}

// SDL's stand-ins when no display answers: their windows are never seen.
bool invisibleVideoDriver(const char* driver) {
  if (!driver) return true;
  std::string_view name = driver;
  return name == "offscreen" || name == "dummy" || name == "evdev";
}

// Asked for by name (SDL_VIDEODRIVER=offscreen, or the hint) is not the same as fallen back to.
bool videoDriverChosen() {
  const char* chosen = SDL_GetHint(SDL_HINT_VIDEODRIVER);
  return chosen && *chosen;
}

// Written as conditions that must hold, so a NaN side is refused too. The lower bound of 1 keeps a
// side from rounding to 0 later.
bool validFrame(const engine::Size& frame) {
  return frame.width >= 1 && frame.height >= 1 && frame.width <= kLargestFrameSide && frame.height <= kLargestFrameSide;
}

}  // namespace

// Once open, either `frameSurface` (headless) or `frameTarget` with `window` is set, not both;
// other methods tell the modes apart by these pointers.
struct DesktopBackend::Impl {
  BackendOptions options;
  bool open = false;
  bool videoStarted = false;
  // Starts true so that the first frame is asked for; present() clears it and window events set it
  // again.
  bool exposed = true;
  bool shownAny = false;
  std::chrono::steady_clock::time_point asked;  // when the window was asked for
  std::weak_ptr<DeferredAudio::Handle> audio;   // opened once the first frame is shown
  SDL_Window* window = nullptr;
  SDL_Renderer* sdlRenderer = nullptr;
  SDL_Texture* frameTarget = nullptr;   // windowed: frames are drawn here, then scaled into the window
  SDL_Surface* frameSurface = nullptr;  // headless: frames are drawn here
  std::shared_ptr<FontLibrary> fonts;
  std::unique_ptr<SdlRenderer> renderer;
  std::unique_ptr<InputTranslator> input;
  engine::NullRenderer nullRenderer;

  ~Impl() { close(); }

  // Each object goes before the one it was made from, and the video subsystem last. The pointers
  // are cleared because this runs again in the destructor after a failed open.
  void close() {
    renderer.reset();  // its textures belong to the SDL renderer below
    input.reset();
    if (frameTarget) SDL_DestroyTexture(frameTarget);
    if (sdlRenderer) SDL_DestroyRenderer(sdlRenderer);
    if (window) SDL_DestroyWindow(window);
    if (frameSurface) SDL_FreeSurface(frameSurface);
    if (videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    frameTarget = nullptr;
    sdlRenderer = nullptr;
    window = nullptr;
    frameSurface = nullptr;
    videoStarted = false;
    open = false;
  }

  // Made on first use and shared by the renderer and the text metrics, so close() leaves it alone.
  std::shared_ptr<FontLibrary> fontLibrary() {
    if (!fonts) fonts = std::make_shared<FontLibrary>();
    return fonts;
  }

  bool fail(const std::string& what) {
    // SDL's error is read before close(), whose own SDL calls could replace it.
    engine::logProblem("display: " + what + " (" + SDL_GetError() + ")");
    close();
    return false;
  }

  bool openHeadless() {
    // Starts no subsystem, so no display is needed; `videoStarted` stays false and close() leaves
    // video alone.
    SDL_Init(0);
    int w = static_cast<int>(options.frameSize.width), h = static_cast<int>(options.frameSize.height);
    frameSurface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!frameSurface) return fail("no off-screen surface");
    sdlRenderer = SDL_CreateSoftwareRenderer(frameSurface);
    if (!sdlRenderer) return fail("no software renderer");
    renderer = std::make_unique<SdlRenderer>(sdlRenderer, nullptr, options.frameSize, fontLibrary());
    return true;
  }

  bool openWindow() {
    asked = std::chrono::steady_clock::now();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return fail("no display found; run with --headless");
    videoStarted = true;
    // Starting video can succeed without a display, so the driver's name is checked as well. SDL
    // reports no error in this case, hence the log line without fail().
    if (invisibleVideoDriver(SDL_GetCurrentVideoDriver()) && !videoDriverChosen()) {
      engine::logProblem(std::string("display: no display found (SDL would draw into an unseen \"") +
                         (SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "?") +
                         "\" window); set DISPLAY or WAYLAND_DISPLAY, or run with --headless");
      close();
      return false;
    }
    // SDL reads this hint when a texture is created, so it has to be set before the first one.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    bool shaped = options.windowShape.width > 0 && options.windowShape.height > 0;
    engine::Size size = fitWindow(shaped ? options.windowShape : options.frameSize);
    window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                              static_cast<int>(size.width), static_cast<int>(size.height),
                              SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window) return fail("no window");
    // Target textures are required because frames are drawn into `frameTarget`, not straight into
    // the window.
    Uint32 flags = SDL_RENDERER_TARGETTEXTURE | (options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
    sdlRenderer = SDL_CreateRenderer(window, -1, flags | SDL_RENDERER_ACCELERATED);
    if (!sdlRenderer) sdlRenderer = SDL_CreateRenderer(window, -1, flags | SDL_RENDERER_SOFTWARE);
    if (!sdlRenderer) return fail("no renderer for the window");
    int w = static_cast<int>(options.frameSize.width), h = static_cast<int>(options.frameSize.height);
    frameTarget = SDL_CreateTexture(sdlRenderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!frameTarget) return fail("no frame texture");
    // Without blending, the frame replaces what is behind it, whatever alpha drawing left in its
    // pixels.
    SDL_SetTextureBlendMode(frameTarget, SDL_BLENDMODE_NONE);
    SDL_SetTextureScaleMode(frameTarget, SDL_ScaleModeLinear);
    renderer = std::make_unique<SdlRenderer>(sdlRenderer, frameTarget, options.frameSize, fontLibrary());
    return true;
  }

  bool saveFrame(const std::string& path, std::string& error) {
    std::string png;
    if (frameSurface) {
      // SDL queues draw calls; unflushed ones would be absent from the surface when it is encoded.
      SDL_RenderFlush(sdlRenderer);
      if (!encodePng(frameSurface, png, error)) return false;
      return writeWholeFile(path, png, error);
    }
    int w = static_cast<int>(options.frameSize.width), h = static_cast<int>(options.frameSize.height);
    SDL_Surface* pixels = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!pixels) {
      error = SDL_GetError();
      return false;
    }
    // SDL reads pixels from the current target, so the frame is selected for the read and the
    // previous target put back. The picture has the frame's size, not the window's.
    SDL_Texture* previous = SDL_GetRenderTarget(sdlRenderer);
    SDL_SetRenderTarget(sdlRenderer, frameTarget);
    bool ok = SDL_RenderReadPixels(sdlRenderer, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels->pixels, pixels->pitch) == 0;
    if (!ok) error = SDL_GetError();
    SDL_SetRenderTarget(sdlRenderer, previous);
    ok = ok && encodePng(pixels, png, error);
    SDL_FreeSurface(pixels);
    return ok && writeWholeFile(path, png, error);
  }
};

DesktopBackend::DesktopBackend() : impl_(std::make_unique<Impl>()) {}

DesktopBackend::~DesktopBackend() = default;

bool DesktopBackend::open(const BackendOptions& options) {
  if (impl_->open) {
    engine::logProblem("display: the backend is open already");
    return false;
  }
  if (!validFrame(options.frameSize)) {
    engine::logProblem("display: unusable frame size " + std::to_string(options.frameSize.width) + "x" +
                       std::to_string(options.frameSize.height));
    return false;
  }
  impl_->options = options;
  // Whole sizes keep the surface or texture, the input mapping and the letterbox in agreement:
  // 720.4 becomes 720 for all of them.
  impl_->options.frameSize = {std::round(options.frameSize.width), std::round(options.frameSize.height)};
  bool opened = options.headless ? impl_->openHeadless() : impl_->openWindow();
  // A failed attempt has already closed what it opened, so open() can be called again.
  if (!opened) return false;
  impl_->input = std::make_unique<InputTranslator>(impl_->options.frameSize);
  impl_->open = true;
  return true;
}

bool DesktopBackend::isOpen() const { return impl_->open; }

double DesktopBackend::refreshInterval() const {
  if (!impl_->window) return kUnknownRefreshSeconds;
  SDL_DisplayMode mode;
  if (SDL_GetWindowDisplayMode(impl_->window, &mode) != 0 || mode.refresh_rate <= 0) return kUnknownRefreshSeconds;
  return 1.0 / mode.refresh_rate;
}

bool DesktopBackend::needsPresent() const { return impl_->exposed; }

engine::Size DesktopBackend::frameSize() const { return impl_->options.frameSize; }

// Gives a usable reference even before open() or after it failed; drawing then goes to the null
// renderer.
engine::Renderer& DesktopBackend::renderer() {
  if (impl_->renderer) return *impl_->renderer;
  return impl_->nullRenderer;
}

std::unique_ptr<engine::TextMetrics> DesktopBackend::makeTextMetrics() {
  engine::Size design = designSizeForFrame(impl_->options.frameSize);
  return std::make_unique<SdlTextMetrics>(impl_->fontLibrary(), impl_->options.frameSize.width / design.width);
}

std::unique_ptr<engine::Audio> DesktopBackend::makeAudio() {
  // Without a window present() returns early and would never open deferred audio, so it is opened
  // here, silently when headless.
  if (impl_->options.headless || !impl_->window) return MixerAudio::open(impl_->options.headless);
  auto audio = std::make_unique<DeferredAudio>([] { return MixerAudio::open(false); });
  impl_->audio = audio->handle();
  return audio;
}

void DesktopBackend::pollEvents(const BackendEvents& events) {
  if (!impl_->open || !impl_->window) return;
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    if (event.type == SDL_WINDOWEVENT || event.type == SDL_RENDER_TARGETS_RESET ||
        event.type == SDL_RENDER_DEVICE_RESET) {
      impl_->exposed = true;
    }
    // Asked again for each event, since a resize may be among those just polled. This is the size
    // in window units, which on a high-density display differs from the pixels present() works
    // with.
    int w = 0, h = 0;
    SDL_GetWindowSize(impl_->window, &w, &h);
    impl_->input->handle(event, {static_cast<float>(w), static_cast<float>(h)}, events);
  }
}

void DesktopBackend::present() {
  if (!impl_->open || !impl_->window) return;
  SDL_Renderer* r = impl_->sdlRenderer;
  SDL_SetRenderTarget(r, nullptr);
  SDL_RenderSetClipRect(r, nullptr);
  // Black shows as bars wherever the frame's shape differs from the window's.
  SDL_SetRenderDrawColor(r, 0, 0, 0, SDL_ALPHA_OPAQUE);
  SDL_RenderClear(r);
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(r, &w, &h);
  Letterbox box = letterboxFor({static_cast<float>(w), static_cast<float>(h)}, impl_->options.frameSize);
  SDL_FRect destination{box.x, box.y, box.width, box.height};
  SDL_RenderCopyF(r, impl_->frameTarget, nullptr, &destination);
  SDL_RenderPresent(r);
  impl_->exposed = false;
  if (!impl_->shownAny) {
    // Start-up is measured up to this line.
    impl_->shownAny = true;
    const auto waited = std::chrono::steady_clock::now() - impl_->asked;
    engine::log("display: first frame shown, " +
                std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(waited).count()) +
                " ms after the window was asked for");
    // Comes after the picture is shown, so a slow audio device doesn't delay it. The lock yields
    // null if makeAudio() was not called or its audio is gone, and nothing is opened.
    if (auto audio = impl_->audio.lock()) audio->audio->open();
  }
}

// Works in both modes, without a present() first. The reason for a failure is logged in any case
// and copied to `why` unless that is null.
bool DesktopBackend::screenshot(const std::string& path, std::string* why) {
  std::string error;
  if (!impl_->open) {
    error = "the display is not open";
  } else if (impl_->saveFrame(path, error)) {
    return true;
  }
  engine::logProblem("screenshot not written: " + path + " (" + error + ")");
  if (why) *why = error;
  return false;
}

}  // namespace desktop
