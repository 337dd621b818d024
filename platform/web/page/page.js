'use strict';
// The page around the game: loads the content with a progress bar, restores
// the saved state from IndexedDB, takes the store so that a second tab cannot
// overwrite it, turns touches, keys, the browser's back button and the tab's
// visibility into the game's events, and exposes the control protocol as
// `window.snoutdash.control(line)`.
(function (global) {
  const kDataDir = '/data';
  const kContentDir = '/content';
  const kStoreDatabase = 'snoutdash';
  const kStoreTable = 'files';
  const kStoreLock = 'snoutdash-store';
  const kPortraitShortest = 3 / 2;  // the flattest and tallest portrait shapes the game lays out for
  const kPortraitTallest = 20 / 9;

  const query = new URLSearchParams(global.location.search);
  const status = document.getElementById('status');
  const bar = document.getElementById('bar');
  const canvas = document.getElementById('game');
  const marks = {start: performance.now()};
  const saving = {pending: 0, waiters: [], failed: 0};

  const api = {
    marks,
    ready: false,
    failed: null,
    screenshots: new Map(),
    control: () => '{"ok":false,"error":"the game has not started yet"}',
    // Resolves once every save the game made so far is in IndexedDB.
    whenSaved: () => (saving.pending === 0 ? Promise.resolve() : new Promise((resolve) => saving.waiters.push(resolve))),
  };
  global.snoutdash = api;

  function say(text) {
    status.textContent = text;
    status.hidden = !text;
  }

  function fail(text) {
    console.error(`snoutdash: ${text}`);
    api.failed = text;
    document.getElementById('loading').hidden = true;
    say(text);
  }

  function toast(text) {
    const note = document.getElementById('toast');
    note.textContent = text;
    note.hidden = false;
    clearTimeout(toast.timer);
    toast.timer = setTimeout(() => { note.hidden = true; }, 2500);
  }

  // --- the store in IndexedDB -------------------------------------------------
  function openDatabase() {
    if (!global.indexedDB) {
      console.warn('snoutdash: this browser has no IndexedDB; progress lasts only while the tab is open');
      return Promise.resolve(null);
    }
    return new Promise((resolve) => {
      const request = indexedDB.open(kStoreDatabase, 1);
      request.onupgradeneeded = () => request.result.createObjectStore(kStoreTable);
      request.onsuccess = () => resolve(request.result);
      request.onerror = () => {
        console.warn(`snoutdash: IndexedDB cannot be opened (${request.error}); progress lasts only while the tab is open`);
        resolve(null);
      };
    });
  }

  function readSavedFiles(db) {
    if (!db) return Promise.resolve([]);
    return new Promise((resolve) => {
      const files = [];
      const cursor = db.transaction(kStoreTable, 'readonly').objectStore(kStoreTable).openCursor();
      cursor.onsuccess = () => {
        const at = cursor.result;
        if (!at) { resolve(files); return; }
        files.push({name: at.key, bytes: at.value});
        at.continue();
      };
      cursor.onerror = () => {
        console.warn(`snoutdash: the saved game cannot be read (${cursor.error}); starting afresh`);
        resolve(files);
      };
    });
  }

  function persistFile(db, path, bytes) {
    if (!db) return;
    const name = path.slice(path.lastIndexOf('/') + 1);
    ++saving.pending;
    const done = (ok, error) => {
      if (!ok) {
        ++saving.failed;
        console.error(`snoutdash: the game could not be saved to IndexedDB (${error})`);
      }
      if (--saving.pending === 0) saving.waiters.splice(0).forEach((resolve) => resolve());
    };
    try {
      // Transactions on one table complete in the order they were made: the last save wins.
      const transaction = db.transaction(kStoreTable, 'readwrite');
      transaction.objectStore(kStoreTable).put(bytes.slice(), name);
      transaction.oncomplete = () => done(true);
      transaction.onerror = () => done(false, transaction.error);
      transaction.onabort = () => done(false, transaction.error);
    } catch (error) {
      done(false, error);
    }
  }

  // --- loading ----------------------------------------------------------------
  async function fetchWithProgress(url, onBytes) {
    const response = await fetch(url);
    if (!response.ok) throw new Error(`${url}: ${response.status} ${response.statusText}`);
    if (!response.body || !response.body.getReader) {
      const bytes = new Uint8Array(await response.arrayBuffer());
      onBytes(bytes.length);
      return bytes;
    }
    const reader = response.body.getReader();
    const chunks = [];
    let length = 0;
    for (;;) {
      const {done, value} = await reader.read();
      if (done) break;
      chunks.push(value);
      length += value.length;
      onBytes(value.length);
    }
    const bytes = new Uint8Array(length);
    let at = 0;
    for (const chunk of chunks) { bytes.set(chunk, at); at += chunk.length; }
    return bytes;
  }

  function gameFrame() {
    // The drawing buffer at the device's pixel ratio, portrait, letterboxed as on the desktop.
    const ratio = global.devicePixelRatio || 1;
    const width = Math.round(global.innerWidth * ratio);
    const height = Math.round(global.innerHeight * ratio);
    const shape = height / width;
    if (shape > kPortraitTallest) return {width, height: Math.floor(width * kPortraitTallest)};
    if (shape < kPortraitShortest) return {width: Math.floor(height / kPortraitShortest), height};
    return {width, height};
  }

  function placeCanvas() {
    // CSS pixels: the frame scaled to fit the window, centred.
    const frameShape = canvas.height / canvas.width;
    let width = global.innerWidth;
    let height = width * frameShape;
    if (height > global.innerHeight) { height = global.innerHeight; width = height / frameShape; }
    canvas.style.width = `${width}px`;
    canvas.style.height = `${height}px`;
  }

  function gameArguments(frame) {
    const lang = query.get('lang') || ((navigator.language || 'en').toLowerCase().startsWith('zh') ? 'zh' : 'en');
    const args = ['--resources', kContentDir, '--data-dir', kDataDir, '--frame', `${frame.width}x${frame.height}`,
                  '--lang', lang];
    if (query.has('control')) args.push('--control');
    for (const option of ['seed', 'level', 'screen']) {
      if (query.has(option)) args.push(`--${option}`, query.get(option));
    }
    for (const answer of query.getAll('host')) args.push('--host', answer);
    return args;
  }

  // --- input ------------------------------------------------------------------
  function wireInput(Module, audio) {
    const toFrame = (clientX, clientY) => {
      const box = canvas.getBoundingClientRect();
      return [(clientX - box.left) * canvas.width / box.width, (clientY - box.top) * canvas.height / box.height];
    };
    const touch = Module.cwrap('sdTouch', null, ['number', 'number', 'number', 'number']);
    const phases = {pointerdown: 0, pointermove: 1, pointerup: 2, pointercancel: 3};
    const down = new Set();
    for (const type of Object.keys(phases)) {
      canvas.addEventListener(type, (event) => {
        event.preventDefault();
        if (type === 'pointerdown') {
          audio.unlock();
          down.add(event.pointerId);
          canvas.setPointerCapture?.(event.pointerId);
        } else if (!down.has(event.pointerId)) {
          return;  // a mouse moving with no button held is no touch
        }
        if (type === 'pointerup' || type === 'pointercancel') {
          down.delete(event.pointerId);
          audio.unlock();  // some phones let sound start only when a touch ends
        }
        const [x, y] = toFrame(event.clientX, event.clientY);
        touch(phases[type], event.pointerId, x, y);
      }, {passive: false});
    }
    // No scrolling, zooming or selection under the fingers.
    for (const type of ['touchstart', 'touchmove', 'gesturestart', 'contextmenu', 'selectstart']) {
      document.addEventListener(type, (event) => event.preventDefault(), {passive: false});
    }

    const back = Module.cwrap('sdBackKey', null, []);
    global.addEventListener('keydown', (event) => {
      audio.unlock();
      if (event.key === 'Escape' || event.key === 'Backspace') {
        event.preventDefault();
        back();
      }
    });
    // The browser's back button is the back key: one history entry of our own catches it.
    history.pushState({snoutdash: true}, '');
    global.addEventListener('popstate', () => {
      back();
      history.pushState({snoutdash: true}, '');
    });
  }

  function wireLifecycle(Module) {
    const lifecycle = Module.cwrap('sdLifecycle', null, ['number']);
    const flush = Module.cwrap('sdFlushStore', null, []);
    document.addEventListener('visibilitychange', () => lifecycle(document.hidden ? 0 : 1));
    global.addEventListener('pagehide', () => flush());
    global.addEventListener('resize', placeCanvas);
  }

  function watchForTheEnd(Module) {
    const ended = Module.cwrap('sdHasEnded', 'number', []);
    const scene = Module.cwrap('sdSceneName', 'string', []);
    const check = () => {
      if (!marks.mainMenu && scene() === 'MainMenu') marks.mainMenu = performance.now();
      if (ended()) { say('The game has ended. Reload the page to play again.'); return; }
      requestAnimationFrame(check);
    };
    requestAnimationFrame(check);
  }

  // --- start-up ---------------------------------------------------------------
  async function start() {
    say('');
    api.stage = 'index';
    const [index, db] = await Promise.all([fetch('content.json').then((r) => r.json()), openDatabase()]);
    const wasmSize = Number(document.querySelector('meta[name="snoutdash-wasm-size"]')?.content) || 0;
    const fontBytes = index.fonts.reduce((sum, font) => sum + font.size, 0);
    const total = index.packSize + fontBytes + wasmSize;
    api.stage = 'download';
    let loaded = 0;
    const progress = (bytes) => {
      loaded += bytes;
      bar.style.width = `${Math.min(100, (100 * loaded) / Math.max(total, 1)).toFixed(1)}%`;
    };

    const fonts = new SnoutdashGfx.Fonts(index);
    const fontLoads = index.fonts.map(async (font) => {
      const bytes = await fetchWithProgress(font.file, progress);
      const face = new FontFace(font.family, bytes);
      document.fonts.add(await face.load());
    });
    const [wasm, pack, saved] = await Promise.all([
      fetchWithProgress('snoutdash.wasm', progress), fetchWithProgress(index.pack, progress), readSavedFiles(db),
      ...fontLoads]);
    marks.downloaded = performance.now();
    api.stage = 'decode';

    const files = new Map();
    for (const file of index.files) files.set(file.name, pack.subarray(file.offset, file.offset + file.size));
    const pictures = await Promise.all(index.files.filter((f) => f.name.endsWith('.png')).map(async (file) => {
      const blob = new Blob([files.get(file.name)], {type: 'image/png'});
      const bitmap = await createImageBitmap(blob, {premultiplyAlpha: 'none', colorSpaceConversion: 'none'})
          .catch(() => null);
      if (!bitmap) console.warn(`snoutdash: the picture ${file.name} could not be decoded`);
      return [file.name, bitmap];
    }));
    marks.decoded = performance.now();
    api.stage = 'module';

    const frame = gameFrame();
    canvas.width = frame.width;
    canvas.height = frame.height;
    placeCanvas();
    let gfx;
    try {
      gfx = new SnoutdashGfx.Gfx(canvas, fonts);
    } catch (error) {
      fail(`The game cannot run in this browser: ${error.message}.`);
      return;
    }
    for (const [name, bitmap] of pictures) if (bitmap) gfx.addPicture(`${kContentDir}/${name}`, bitmap);
    fonts.loadFull = () => {
      fonts.loadFull = null;
      const full = new FontFace(index.fullFont.family, `url(${index.fullFont.file})`);
      full.load().then((face) => {
        document.fonts.add(face);
        fonts.fullLoaded = true;
        gfx.fontsChanged();
      }, (error) => console.warn(`snoutdash: the full font could not be loaded (${error})`));
    };
    const audio = new SnoutdashAudio.Audio((path) => files.get(path.slice(path.lastIndexOf('/') + 1)) || null);

    const Module = {
      wasmBinary: wasm,
      noInitialRun: true,
      print: (line) => console.log(line),
      printErr: (line) => console.log(line),
      sdGfx: gfx,
      sdAudio: audio,
      sdPage: {
        persistFile: (path, bytes) => persistFile(db, path, bytes),
        share: (text) => share(text),
        openLink: (url) => global.open(url, '_blank', 'noopener,noreferrer'),
      },
      snoutdashKeepScreenshot: (path) => {
        api.screenshots.set(path, canvas.toDataURL('image/png'));
        return true;
      },
      onAbort: (what) => fail(`The game stopped: ${what}`),
    };
    Module.onRuntimeInitialized = () => {
      try {
        startGame();
      } catch (error) {
        fail(`The game could not start: ${error.message || error}`);
      }
    };
    const startGame = () => {
      api.stage = 'start';
      const FS = Module.FS;
      FS.mkdir(kContentDir);
      for (const [name, bytes] of files) FS.writeFile(`${kContentDir}/${name}`, bytes);
      FS.mkdir(kDataDir);
      for (const file of saved) FS.writeFile(`${kDataDir}/${file.name}`, new Uint8Array(file.bytes));
      wireInput(Module, audio);
      wireLifecycle(Module);
      api.stage = 'main';
      const status = Module.callMain(gameArguments(frame));
      api.stage = 'running';
      if (status !== 0) { fail('The game could not start; the console says why.'); return; }
      marks.firstFrame = performance.now();
      const control = Module.cwrap('sdControl', 'string', ['string']);
      api.control = (line) => control(String(line));
      api.ready = true;
      document.getElementById('loading').hidden = true;
      watchForTheEnd(Module);
    };
    global.Module = Module;
    const script = document.createElement('script');
    script.src = 'snoutdash.js';
    script.onerror = () => fail('The game\'s code could not be loaded.');
    document.body.appendChild(script);
  }

  function share(text) {
    if (navigator.share) {
      navigator.share({text}).catch((error) => {
        if (error && error.name !== 'AbortError') copyText(text);
      });
      return;
    }
    copyText(text);
  }

  function copyText(text) {
    if (!navigator.clipboard || !navigator.clipboard.writeText) {
      console.warn('snoutdash: this browser can neither share nor copy to the clipboard');
      toast('Sharing is not available in this browser');
      return;
    }
    navigator.clipboard.writeText(text).then(() => toast('Copied to the clipboard'),
                                             () => toast('The text could not be copied'));
  }

  // One tab at a time keeps the store: a second one would overwrite the first one's progress.
  function startWithTheStore() {
    api.stage = 'lock';
    if (!navigator.locks) {
      console.warn('snoutdash: this browser cannot tell whether another tab has the game open');
      return start();
    }
    return navigator.locks.request(kStoreLock, {ifAvailable: true}, (lock) => {
      if (!lock) {
        document.getElementById('loading').hidden = true;
        say('The game is open in another tab. Close it there to play here.');
        api.elsewhere = true;
        return undefined;
      }
      return start().then(() => new Promise(() => {}));  // held while this tab lives
    });
  }

  startWithTheStore().catch((error) => fail(`The game could not be loaded: ${error.message || error}`));
})(window);
