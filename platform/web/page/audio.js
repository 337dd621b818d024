'use strict';
// The game's sound on Web Audio. Browsers let a page sound only after a touch
// or key press, so the context starts then; music asked for earlier starts at
// that moment. Sounds are decoded once, on first use, from the loaded content.
(function (global) {
  class Audio {
    constructor(readFile) {
      this.readFile = readFile;  // path -> bytes of the content file, or null
      this.context = null;
      this.buffers = new Map();  // path -> Promise of AudioBuffer (null when it cannot be decoded)
      this.music = null;         // {path, loop, source}
      this.effects = new Map();  // id -> source
      this.nextEffect = 1;
      this.paused = false;
      const Context = global.AudioContext || global.webkitAudioContext;
      if (!Context) console.warn('snoutdash: this browser has no Web Audio; the game plays without sound');
      this.Context = Context;
    }

    // Called from the page's first touch or key press.
    unlock() {
      if (!this.Context) return;
      if (!this.context) {
        this.context = new this.Context();
        if (this.music && !this.music.source) this.startMusic();
      }
      if (!this.paused && this.context.state === 'suspended') this.context.resume();
    }

    buffer(path) {
      if (!this.buffers.has(path)) {
        const bytes = this.readFile(path);
        const decoded = bytes
          ? this.context.decodeAudioData(bytes.slice().buffer).catch(() => {
              console.warn(`snoutdash: the sound ${path} could not be decoded`);
              return null;
            })
          : Promise.resolve(null);
        this.buffers.set(path, decoded);
      }
      return this.buffers.get(path);
    }

    play(path, loop, onStart) {
      if (!this.context) return;
      this.buffer(path).then((buffer) => {
        if (!buffer) return;
        const source = this.context.createBufferSource();
        source.buffer = buffer;
        source.loop = loop;
        source.connect(this.context.destination);
        if (onStart(source) === false) return;
        source.start();
      });
    }

    startMusic() {
      const music = this.music;
      this.play(music.path, music.loop, (source) => {
        if (this.music !== music) return false;  // stopped or replaced while decoding
        music.source = source;
        return true;
      });
    }

    playMusic(path, loop) {
      this.stopMusic();
      this.music = {path, loop, source: null};
      if (this.context) this.startMusic();
    }

    stopMusic() {
      if (this.music && this.music.source) {
        try { this.music.source.stop(); } catch (e) { /* never started */ }
      }
      this.music = null;
    }

    playEffect(path, loop) {
      if (!this.context || this.paused) return 0;
      const id = this.nextEffect++;
      this.play(path, loop, (source) => {
        this.effects.set(id, source);
        source.onended = () => this.effects.delete(id);
        return true;
      });
      return id;
    }

    stopEffects() {
      for (const source of this.effects.values()) {
        try { source.stop(); } catch (e) { /* never started */ }
      }
      this.effects.clear();
    }

    pause() {
      this.paused = true;
      if (this.context) this.context.suspend();
    }

    resume() {
      this.paused = false;
      if (this.context) this.context.resume();
    }
  }

  global.SnoutdashAudio = {Audio};
})(window);
