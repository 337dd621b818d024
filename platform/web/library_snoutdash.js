// The module's imports (see WebBridge.h): each hands its work to the page's
// own objects (gfx.js, audio.js, page.js), which the page sets up on Module
// before the game starts.
mergeInto(LibraryManager.library, {
  sdWebBeginFrame: function (width, height) { Module.sdGfx.beginFrame(width, height); },
  sdWebDrawQuads: function (texture, vertices, quads) {
    Module.sdGfx.drawQuads(texture, HEAPF32.subarray(vertices >> 2, (vertices >> 2) + quads * 32), quads);
  },
  sdWebSetClip: function (x, y, width, height) { Module.sdGfx.setClip(x, y, width, height); },
  sdWebEndFrame: function () { Module.sdGfx.endFrame(); },
  sdWebPicture: function (path, width, height) {
    var found = Module.sdGfx.picture(UTF8ToString(path));
    if (!found) return 0;
    HEAP32[width >> 2] = found.width;
    HEAP32[height >> 2] = found.height;
    return found.texture;
  },
  sdWebRenderText: function (text, font, pixelSize, wrapWidth, align, minWidth, width, height) {
    var made = Module.sdGfx.renderText(UTF8ToString(text), UTF8ToString(font), pixelSize, wrapWidth, align, minWidth);
    if (!made) return 0;
    HEAP32[width >> 2] = made.width;
    HEAP32[height >> 2] = made.height;
    return made.texture;
  },
  sdWebMeasureText: function (text, font, pixelSize, wrapWidth, width, height) {
    var size = Module.sdGfx.measureText(UTF8ToString(text), UTF8ToString(font), pixelSize, wrapWidth);
    HEAP32[width >> 2] = size.width;
    HEAP32[height >> 2] = size.height;
  },
  sdWebDeleteTexture: function (texture) { Module.sdGfx.deleteTexture(texture); },
  sdWebFontGeneration: function () { return Module.sdGfx.fontGeneration(); },

  sdWebPlayMusic: function (path, loop) { Module.sdAudio.playMusic(UTF8ToString(path), loop !== 0); },
  sdWebStopMusic: function () { Module.sdAudio.stopMusic(); },
  sdWebPlayEffect: function (path, loop) { return Module.sdAudio.playEffect(UTF8ToString(path), loop !== 0); },
  sdWebStopEffects: function () { Module.sdAudio.stopEffects(); },
  sdWebPauseAudio: function () { Module.sdAudio.pause(); },
  sdWebResumeAudio: function () { Module.sdAudio.resume(); },

  sdWebLocalTime: function (second, minute, hour, weekday) {
    var now = new Date();
    HEAP32[second >> 2] = now.getSeconds();
    HEAP32[minute >> 2] = now.getMinutes();
    HEAP32[hour >> 2] = now.getHours();
    HEAP32[weekday >> 2] = now.getDay();
  },
  sdWebShare: function (text) { Module.sdPage.share(UTF8ToString(text)); },
  sdWebOpenLink: function (url) { Module.sdPage.openLink(UTF8ToString(url)); },
  sdWebPersistFile__deps: ['$FS'],
  sdWebPersistFile: function (path) {
    var name = UTF8ToString(path);
    Module.sdPage.persistFile(name, FS.readFile(name));
  },
});
