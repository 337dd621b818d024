'use strict';
// Drawing for the game in the browser: WebGL quads tinted by vertex colour,
// with the pictures decoded during loading, and text set by a 2D canvas in
// the page's fonts (the same line breaking as the desktop's text).
(function (global) {
  const kFloatsPerVertex = 8;
  const kWhite = 0;

  const vertexShader = `
    attribute vec2 position; attribute vec2 uv; attribute vec4 color;
    uniform vec2 frame; varying vec2 vUv; varying vec4 vColor;
    void main() {
      gl_Position = vec4(position.x / frame.x * 2.0 - 1.0, 1.0 - position.y / frame.y * 2.0, 0.0, 1.0);
      vUv = uv; vColor = color;
    }`;
  const fragmentShader = `
    precision mediump float; uniform sampler2D picture; varying vec2 vUv; varying vec4 vColor;
    void main() { gl_FragColor = texture2D(picture, vUv) * vColor; }`;

  // Chinese, Japanese and Korean text has no spaces: a line may break between any two characters.
  function breaksAnywhere(cp) {
    return (cp >= 0x2e80 && cp <= 0x9fff) || (cp >= 0xac00 && cp <= 0xd7af) || (cp >= 0xf900 && cp <= 0xfaff) ||
           (cp >= 0xff00 && cp <= 0xffef) || cp >= 0x20000;
  }

  // Pieces a line may break after: a word with its trailing spaces, or one CJK character.
  function breakPieces(paragraph) {
    const pieces = [];
    let piece = '';
    let closed = false;
    for (const ch of paragraph) {
      const cp = ch.codePointAt(0);
      if (ch === ' ' || ch === '\t') {
        piece += ch;
        closed = true;
      } else if (breaksAnywhere(cp)) {
        if (piece) pieces.push(piece);
        piece = ch;
        closed = true;
      } else {
        if (closed && piece) { pieces.push(piece); piece = ''; }
        piece += ch;
        closed = false;
      }
    }
    if (piece) pieces.push(piece);
    return pieces;
  }

  const trimEnd = (text) => text.replace(/[ \t]+$/, '');

  function wrapParagraph(width, paragraph, wrapWidth, out) {
    let line = '';
    const fits = (text) => width(trimEnd(text)) <= wrapWidth;
    for (const piece of breakPieces(paragraph)) {
      if (fits(line + piece)) { line += piece; continue; }
      if (line) { out.push(trimEnd(line)); line = ''; }
      if (fits(piece)) { line = piece; continue; }
      for (const ch of piece) {
        if (line && !fits(line + ch)) { out.push(trimEnd(line)); line = ''; }
        line += ch;
      }
    }
    out.push(trimEnd(line));
  }

  class Fonts {
    // `faces`: [{family, file, covers: Set of code points or null for "everything"}], in the
    // content's index; `named` maps a label's font name to a family; `cjk` and `full` are the
    // families for text the named font lacks.
    constructor(index) {
      this.families = new Map();
      for (const face of index.fonts) {
        this.families.set(face.family, face.covers ? new Set(face.covers) : null);
      }
      this.named = index.fontNames;
      this.defaultFamily = index.defaultFont;
      this.cjkFamily = index.cjkFont;
      this.fullFamily = index.fullFont ? index.fullFont.family : null;
      this.fullLoaded = false;
      this.loadFull = null;  // set by the page: loads the full font on first need
    }

    familyFor(name) {
      if (Object.prototype.hasOwnProperty.call(this.named, name)) return this.named[name];
      const bare = name.replace(/\.(ttf|otf|ttc)$/i, '');
      if (Object.prototype.hasOwnProperty.call(this.named, bare)) return this.named[bare];
      return this.defaultFamily;
    }

    covers(family, text) {
      const set = this.families.get(family);
      if (set === undefined) return false;
      if (set === null) return true;
      for (const ch of text) {
        const cp = ch.codePointAt(0);
        if (cp >= 0x20 && !set.has(cp)) return false;
      }
      return true;
    }

    // One font for the whole text keeps its lines even, as on the desktop.
    pick(name, text) {
      const family = this.familyFor(name);
      if (this.covers(family, text)) return family;
      if (this.covers(this.cjkFamily, text)) return this.cjkFamily;
      if (this.fullFamily) {
        if (this.fullLoaded) return this.fullFamily;
        if (this.loadFull) this.loadFull();
      }
      return this.cjkFamily;
    }
  }

  class Gfx {
    constructor(canvas, fonts) {
      this.canvas = canvas;
      this.fonts = fonts;
      this.generation = 0;
      const options = {alpha: false, antialias: false, preserveDrawingBuffer: true, premultipliedAlpha: false};
      const gl = canvas.getContext('webgl', options) || canvas.getContext('experimental-webgl', options);
      if (!gl) throw new Error('this browser has no WebGL, which the game draws with');
      this.gl = gl;
      this.textures = new Map();
      this.nextTexture = 1;
      this.pictures = new Map();  // path -> {bitmap}, decoded during loading
      this.uploaded = new Map();  // path -> {texture, width, height}
      this.textCanvas = document.createElement('canvas');
      this.text = this.textCanvas.getContext('2d', {willReadFrequently: false});
      this.setUpProgram();
      this.frameWidth = canvas.width;
      this.frameHeight = canvas.height;
      this.drawCalls = 0;
    }

    setUpProgram() {
      const gl = this.gl;
      const compile = (type, source) => {
        const shader = gl.createShader(type);
        gl.shaderSource(shader, source);
        gl.compileShader(shader);
        if (!gl.getShaderParameter(shader, gl.COMPILE_STATUS)) throw new Error(gl.getShaderInfoLog(shader));
        return shader;
      };
      const program = gl.createProgram();
      gl.attachShader(program, compile(gl.VERTEX_SHADER, vertexShader));
      gl.attachShader(program, compile(gl.FRAGMENT_SHADER, fragmentShader));
      gl.linkProgram(program);
      if (!gl.getProgramParameter(program, gl.LINK_STATUS)) throw new Error(gl.getProgramInfoLog(program));
      gl.useProgram(program);
      this.frameUniform = gl.getUniformLocation(program, 'frame');
      this.vertexBuffer = gl.createBuffer();
      gl.bindBuffer(gl.ARRAY_BUFFER, this.vertexBuffer);
      const stride = kFloatsPerVertex * 4;
      const attribute = (name, size, offset) => {
        const at = gl.getAttribLocation(program, name);
        gl.enableVertexAttribArray(at);
        gl.vertexAttribPointer(at, size, gl.FLOAT, false, stride, offset);
      };
      attribute('position', 2, 0);
      attribute('uv', 2, 8);
      attribute('color', 4, 16);
      this.indexBuffer = gl.createBuffer();
      this.indexQuads = 0;
      this.ensureIndices(1024);
      // Pictures are not premultiplied: plain "over" blending, as SDL's blend mode.
      gl.enable(gl.BLEND);
      gl.blendFuncSeparate(gl.SRC_ALPHA, gl.ONE_MINUS_SRC_ALPHA, gl.ONE, gl.ONE_MINUS_SRC_ALPHA);
      gl.pixelStorei(gl.UNPACK_PREMULTIPLY_ALPHA_WEBGL, false);
      gl.pixelStorei(gl.UNPACK_COLORSPACE_CONVERSION_WEBGL, gl.NONE);
      const white = this.makeTexture();
      gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, 1, 1, 0, gl.RGBA, gl.UNSIGNED_BYTE, new Uint8Array([255, 255, 255, 255]));
      this.textures.set(kWhite, white);
    }

    ensureIndices(quads) {
      if (quads <= this.indexQuads) return;
      const gl = this.gl;
      const count = Math.min(16384, Math.max(quads, this.indexQuads * 2));
      const indices = new Uint16Array(count * 6);
      for (let q = 0; q < count; ++q) {
        const v = q * 4;
        indices.set([v, v + 1, v + 2, v, v + 2, v + 3], q * 6);
      }
      gl.bindBuffer(gl.ELEMENT_ARRAY_BUFFER, this.indexBuffer);
      gl.bufferData(gl.ELEMENT_ARRAY_BUFFER, indices, gl.STATIC_DRAW);
      this.indexQuads = count;
    }

    makeTexture() {
      const gl = this.gl;
      const texture = gl.createTexture();
      gl.bindTexture(gl.TEXTURE_2D, texture);
      gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MIN_FILTER, gl.LINEAR);
      gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MAG_FILTER, gl.LINEAR);
      gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_WRAP_S, gl.CLAMP_TO_EDGE);
      gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_WRAP_T, gl.CLAMP_TO_EDGE);
      return texture;
    }

    addPicture(path, bitmap) { this.pictures.set(path.replace(/\/+/g, '/'), bitmap); }

    picture(path) {
      const key = path.replace(/\/+/g, '/');
      const known = this.uploaded.get(key);
      if (known) return known;
      const bitmap = this.pictures.get(key);
      if (!bitmap) return null;
      const gl = this.gl;
      const texture = this.makeTexture();
      gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, gl.RGBA, gl.UNSIGNED_BYTE, bitmap);
      const id = this.nextTexture++;
      this.textures.set(id, texture);
      const made = {texture: id, width: bitmap.width, height: bitmap.height};
      // The texture holds the picture now; the decoded copy would only take memory.
      bitmap.close?.();
      this.pictures.delete(key);
      this.uploaded.set(key, made);
      return made;
    }

    beginFrame(width, height) {
      const gl = this.gl;
      if (this.canvas.width !== width || this.canvas.height !== height) {
        this.canvas.width = width;
        this.canvas.height = height;
      }
      this.frameWidth = width;
      this.frameHeight = height;
      gl.viewport(0, 0, width, height);
      gl.disable(gl.SCISSOR_TEST);
      gl.clearColor(0, 0, 0, 1);
      gl.clear(gl.COLOR_BUFFER_BIT);
      gl.uniform2f(this.frameUniform, width, height);
      this.drawCalls = 0;
    }

    drawQuads(texture, vertices, quads) {
      const gl = this.gl;
      this.ensureIndices(quads);
      gl.bindTexture(gl.TEXTURE_2D, this.textures.get(texture) || this.textures.get(kWhite));
      gl.bufferData(gl.ARRAY_BUFFER, vertices, gl.STREAM_DRAW);
      gl.drawElements(gl.TRIANGLES, quads * 6, gl.UNSIGNED_SHORT, 0);
      ++this.drawCalls;
    }

    setClip(x, y, width, height) {
      const gl = this.gl;
      if (width < 0) { gl.disable(gl.SCISSOR_TEST); return; }
      gl.enable(gl.SCISSOR_TEST);
      // WebGL's scissor counts from the bottom.
      gl.scissor(x, this.frameHeight - y - height, width, height);
    }

    endFrame() {}

    deleteTexture(id) {
      const texture = this.textures.get(id);
      if (!texture || id === kWhite) return;
      this.gl.deleteTexture(texture);
      this.textures.delete(id);
    }

    fontGeneration() { return this.generation; }
    fontsChanged() { ++this.generation; }

    // Lines of `text` in `family` at `pixelSize`, as the desktop lays them out.
    layout(text, name, pixelSize, wrapWidth) {
      const family = this.fonts.pick(name, text);
      const ctx = this.text;
      ctx.font = `${pixelSize}px "${family}"`;
      const width = (line) => (line ? Math.ceil(ctx.measureText(line).width) : 0);
      const lines = [];
      for (const raw of text.split('\n')) {
        const paragraph = raw.endsWith('\r') ? raw.slice(0, -1) : raw;
        if (wrapWidth > 0) wrapParagraph(width, paragraph, wrapWidth, lines);
        else lines.push(paragraph);
      }
      const probe = ctx.measureText('Hg');
      const ascent = Math.ceil(probe.fontBoundingBoxAscent ?? pixelSize * 0.93);
      const descent = Math.ceil(probe.fontBoundingBoxDescent ?? pixelSize * 0.24);
      const lineSkip = ascent + descent;
      const measured = lines.map((line) => ({text: line, width: width(line)}));
      const widest = measured.reduce((most, line) => Math.max(most, line.width), 0);
      return {family, lines: measured, width: widest, ascent, lineSkip,
              height: ascent + descent + (measured.length - 1) * lineSkip};
    }

    measureText(text, name, pixelSize, wrapWidth) {
      const layout = this.layout(text, name, pixelSize, wrapWidth);
      return {width: layout.width, height: layout.height};
    }

    renderText(text, name, pixelSize, wrapWidth, align, minWidth) {
      const layout = this.layout(text, name, pixelSize, wrapWidth);
      if (layout.width <= 0 || layout.height <= 0) return null;
      const width = Math.max(minWidth, layout.width);
      const canvas = this.textCanvas;
      canvas.width = width;
      canvas.height = layout.height;
      const ctx = this.text;
      ctx.clearRect(0, 0, width, layout.height);
      ctx.font = `${pixelSize}px "${layout.family}"`;
      ctx.fillStyle = '#fff';
      ctx.textBaseline = 'alphabetic';
      layout.lines.forEach((line, i) => {
        if (!line.text) return;
        const x = align === 0 ? 0 : align === 1 ? Math.floor((width - line.width) / 2) : width - line.width;
        ctx.fillText(line.text, x, i * layout.lineSkip + layout.ascent);
      });
      const gl = this.gl;
      const texture = this.makeTexture();
      gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, gl.RGBA, gl.UNSIGNED_BYTE, canvas);
      const id = this.nextTexture++;
      this.textures.set(id, texture);
      return {texture: id, width, height: layout.height};
    }
  }

  global.SnoutdashGfx = {Gfx, Fonts, breakPieces};
})(window);
