#pragma once

// The browser's side of the web platform, written in JavaScript
// (library_snoutdash.js) and linked into the module. Every function runs on
// the page's main thread, which is the engine's main thread. Strings are
// UTF-8 and NUL-terminated; sizes are in the canvas's pixels.

#include <cstdint>

extern "C" {

// Drawing (WebGL): textured, vertex-coloured triangles in batches.
void sdWebBeginFrame(int widthPixels, int heightPixels);
/// Draws `quads` quads with the picture `texture` (0: plain white), each four
/// vertices of x, y, u, v, r, g, b, a (colours 0..1), corners in order.
void sdWebDrawQuads(int texture, const float* vertices, int quads);
/// Limits drawing to a rectangle (origin top-left); a negative width clears it.
void sdWebSetClip(int x, int y, int width, int height);
void sdWebEndFrame();
/// The picture decoded from `path` during loading: its texture number and size;
/// 0 when the file is no picture the page could decode.
int sdWebPicture(const char* path, int* width, int* height);

// Text, set by the browser's canvas in the fonts the page loaded.
/// Renders `text` white on transparent into a new texture and returns its number,
/// with its size; 0 when there is nothing to draw.
int sdWebRenderText(const char* text, const char* font, int pixelSize, int wrapWidth, int align, int minWidth,
                    int* width, int* height);
void sdWebMeasureText(const char* text, const char* font, int pixelSize, int wrapWidth, int* width, int* height);
void sdWebDeleteTexture(int texture);
/// Counts up whenever a font finished loading after start-up, so cached text is set again.
int sdWebFontGeneration();

// Sound (Web Audio).
void sdWebPlayMusic(const char* path, int loop);
void sdWebStopMusic();
unsigned sdWebPlayEffect(const char* path, int loop);
void sdWebStopEffects();
void sdWebPauseAudio();
void sdWebResumeAudio();

// The host: clock, sharing, links.
/// Local time: seconds, minutes, hours, weekday (0 = Sunday).
void sdWebLocalTime(int* second, int* minute, int* hour, int* weekday);
void sdWebShare(const char* text);
void sdWebOpenLink(const char* url);

// Saved state: copies the store file from the module's file system into IndexedDB.
void sdWebPersistFile(const char* path);
}
