// The browser build's tests in Debian's Chromium, headless, emulating a phone
// (390 x 844 points at 3x, touch on). Prints one line per case and
// "N passed, N failed"; exits non-zero when a case failed.
//   node tests/web/run.mjs [case ...]
// SNOUTDASH_WEB_MONKEY_SECONDS: how long the monkey plays (default 600).
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {PNG} from 'pngjs';
import {DesktopGame, findByClass, launchBrowser, openGame, phoneFrame, root, startServer} from './lib.mjs';

const recording = JSON.parse(fs.readFileSync(path.join(root, 'tests/web/data/level1_win.json'), 'utf8'));
const monkeySeconds = Number(process.env.SNOUTDASH_WEB_MONKEY_SECONDS ?? 600);
const shotsDir = process.env.SNOUTDASH_WEB_SHOTS || fs.mkdtempSync(path.join(os.tmpdir(), 'snoutdash-shots-'));
fs.mkdirSync(shotsDir, {recursive: true});
// A pixel matches when every channel is within this of the desktop's; a screen
// matches when at least kScreenShare of its pixels do.
const kChannelTolerance = 48;
const kScreenShare = 0.95;

const kBoardLeft = 48, kBoardBottom = 60, kPitch = 45, kAlphaTag = 38, kBatchTag = 30;

function check(condition, message) {
  if (!condition) throw new Error(message);
}

async function replay(game, requests) {
  for (const request of requests) {
    const answer = await game.control(request);
    check(answer.ok, `${JSON.stringify(request)} answered ${JSON.stringify(answer)}`);
  }
}

async function storeInt(game, key) {
  return (await game.control({op: 'store', get: key, type: 'int'})).value;
}

async function webShot(page, name) {
  const answer = await page.control({op: 'screenshot', path: name});
  check(answer.ok, `screenshot answered ${JSON.stringify(answer)}`);
  const url = await page.evaluate((key) => snoutdash.screenshots.get(key), name);
  return PNG.sync.read(Buffer.from(url.slice(url.indexOf(',') + 1), 'base64'));
}

async function desktopShot(game, name) {
  const file = path.join(shotsDir, `${name}-desktop.png`);
  const answer = await game.control({op: 'screenshot', path: file});
  check(answer.ok, `desktop screenshot answered ${JSON.stringify(answer)}`);
  return PNG.sync.read(fs.readFileSync(file));
}

function compare(web, desktop, name) {
  check(web.width === desktop.width && web.height === desktop.height,
        `${name}: ${web.width}x${web.height} in the browser, ${desktop.width}x${desktop.height} on the desktop`);
  const diff = new PNG({width: web.width, height: web.height});
  let matching = 0;
  let worst = 0;
  for (let i = 0; i < web.data.length; i += 4) {
    const d = Math.max(Math.abs(web.data[i] - desktop.data[i]), Math.abs(web.data[i + 1] - desktop.data[i + 1]),
                       Math.abs(web.data[i + 2] - desktop.data[i + 2]));
    worst = Math.max(worst, d);
    const ok = d <= kChannelTolerance;
    if (ok) ++matching;
    diff.data[i] = ok ? desktop.data[i] / 3 : 255;
    diff.data[i + 1] = ok ? desktop.data[i + 1] / 3 : 0;
    diff.data[i + 2] = ok ? desktop.data[i + 2] / 3 : 0;
    diff.data[i + 3] = 255;
  }
  const share = matching / (web.width * web.height);
  fs.writeFileSync(path.join(shotsDir, `${name}-web.png`), PNG.sync.write(web));
  fs.writeFileSync(path.join(shotsDir, `${name}-diff.png`), PNG.sync.write(diff));
  console.log(`  ${name}: ${(100 * share).toFixed(2)}% of pixels within ${kChannelTolerance} ` +
              `(largest difference ${worst}); pictures in ${shotsDir}`);
  check(share >= kScreenShare, `${name}: only ${(100 * share).toFixed(2)}% of pixels match the desktop's`);
}

// Design points of a board cell, and the page's CSS pixels of a design point.
const cellOf = (node) => [Math.round((node.pos[0] - kBoardLeft) / kPitch),
                          Math.round((node.pos[1] - kBoardBottom) / kPitch)];
const pointOf = ([x, y]) => [kBoardLeft + kPitch * x, kBoardBottom + kPitch * y];
async function cssPoint(page, [x, y]) {
  return page.evaluate(([dx, dy]) => {
    const canvas = document.getElementById('game');
    const box = canvas.getBoundingClientRect();
    const designHeight = 320 * canvas.height / canvas.width;
    return [box.left + dx / 320 * box.width, box.top + (designHeight - dy) / designHeight * box.height];
  }, [x, y]);
}

async function board(page) {
  const layer = findByClass((await page.control({op: 'tree'})).root, 'GameMode1');
  const alpha = layer.children.find((c) => c.tag === kAlphaTag);
  const batch = layer.children.find((c) => c.tag === kBatchTag);
  return {gap: cellOf(alpha), pieces: batch.children.map((p) => `${cellOf(p).join(',')}:${p.tag}`).sort().join(' ')};
}

const cases = {
  async loadsWithoutErrors({browser, url}) {
    const context = await browser.createBrowserContext();
    const downloads = [];
    const watcher = await context.newPage();
    watcher.on('response', async (response) => {
      const length = Number(response.headers()['content-length'] || 0);
      downloads.push({url: new URL(response.url()).pathname, length});
    });
    const page = await openGame(browser, url, '', {page: null, context, watch: watcher});
    await page.waitForFunction('snoutdash.marks.mainMenu', {timeout: 60000});
    const marks = await page.evaluate('snoutdash.marks');
    console.log(`  first frame ${(marks.firstFrame - marks.start).toFixed(0)} ms, main menu ` +
                `${(marks.mainMenu - marks.start).toFixed(0)} ms after the page's script started ` +
                `(content downloaded at ${(marks.downloaded - marks.start).toFixed(0)} ms)`);
    await new Promise((resolve) => setTimeout(resolve, 1000));
    check(page.problems.length === 0, `console errors: ${page.problems.join(' | ')}`);
    // The first visit: at most 10 MB in all, the full Chinese font not among it.
    const kinds = {wasm: /\.wasm$/, code: /\.(js|html)$|\/$/, content: /content\./, fonts: /fonts\//};
    const sizes = Object.fromEntries(Object.entries(kinds).map(([kind, pattern]) =>
      [kind, downloads.filter((d) => pattern.test(d.url)).reduce((sum, d) => sum + d.length, 0)]));
    const total = downloads.reduce((sum, d) => sum + d.length, 0);
    console.log(`  first visit: ${(total / 1e6).toFixed(2)} MB in all (wasm ${(sizes.wasm / 1e6).toFixed(2)}, ` +
                `code ${(sizes.code / 1e6).toFixed(2)}, content ${(sizes.content / 1e6).toFixed(2)}, ` +
                `fonts ${(sizes.fonts / 1e6).toFixed(2)} MB)`);
    check(total <= 10e6, `the first visit downloads ${total} bytes`);
    check(!downloads.some((d) => d.url.includes('sd-full')), 'the first visit loaded the full Chinese font');
    await page.finish();
    await context.close();
  },

  async aTextOutsideTheSubsetsLoadsTheFullFont({browser, url}) {
    // Every text of the game is inside the subsets; a name from elsewhere (the host's
    // leaderboard) may not be. The page's text setter is asked for one directly.
    const page = await openGame(browser, url, '?control&lang=zh');
    const fonts = [];
    page.on('request', (request) => { if (request.url().includes('/fonts/')) fonts.push(request.url()); });
    await page.control({op: 'step', seconds: 1});
    check(fonts.length === 0, `fonts were loaded before a text needed one: ${fonts}`);
    const before = await page.evaluate(() => Module.sdGfx.fontGeneration());
    await page.evaluate(() => Module.sdGfx.measureText('龘靐齉', 'Verdana', 30, 0));
    await page.waitForFunction((generation) => Module.sdGfx.fontGeneration() !== generation,
                               {timeout: 30000, polling: 100}, before);
    check(fonts.some((f) => f.includes('sd-full')), 'the full font was not the one loaded');
    const family = await page.evaluate(() => Module.sdGfx.layout('龘', 'Verdana', 30, 0).family);
    check(family === 'sd-full', `the text is set in ${family}`);
    check((await page.control({op: 'step', seconds: 0.5})).ok, 'the game stopped after the font arrived');
    check(page.problems.length === 0, `console errors: ${page.problems.join(' | ')}`);
    await page.finish();
  },

  async badRequestsAnswerAnError({browser, url}) {
    const page = await openGame(browser, url, '?control');
    for (const line of ['not json', '{"op":"fly"}', '{"op":"step","seconds":"x"}', '[1,2]']) {
      const answer = await page.control(line).catch((error) => ({thrown: error.message}));
      check(answer.ok === false && answer.error, `${line} answered ${JSON.stringify(answer)}`);
    }
    check((await page.control({op: 'step', seconds: 0.1})).ok, 'the game stopped answering after bad requests');
    check(page.problems.length === 0, `console errors: ${page.problems.join(' | ')}`);
    await page.finish();
  },

  async secondTabSaysTheGameIsOpenElsewhere({browser, url}) {
    const first = await openGame(browser, url, '?control');
    const context = first.browserContext();
    const second = await openGame(browser, url, '?control', {context});
    const text = await second.evaluate(() => document.getElementById('status').textContent);
    check(await second.evaluate('!!snoutdash.elsewhere && !snoutdash.ready'), 'the second tab started the game too');
    check(/open in another tab/.test(text), `the second tab says "${text}"`);
    check((await first.control({op: 'step', seconds: 0.1})).ok, 'the first tab stopped answering');
    await second.close();
    await first.finish();
  },

  async touchesPlayMoves({browser, url}) {
    const page = await openGame(browser, url, `?control&seed=${recording.seed}&level=1`);
    await page.control({op: 'step', seconds: 0.5});
    const frame = () => page.control({op: 'step', seconds: 1 / 60});
    const before = await board(page);
    const {gap} = before;
    const from = [gap[0] > 0 ? gap[0] - 1 : gap[0] + 1, gap[1]];

    // A tap on the pig next to the gap moves nothing.
    const [tx, ty] = await cssPoint(page, pointOf(from));
    await page.touchscreen.touchStart(tx, ty);
    await frame();
    await page.touchscreen.touchEnd();
    await page.control({op: 'step', seconds: 2});
    const afterTap = await board(page);
    check(afterTap.gap.join() === gap.join() && afterTap.pieces === before.pieces, 'a tap moved the board');

    // A swipe of that pig toward the gap slides it there.
    const [fx, fy] = await cssPoint(page, pointOf(from));
    const [gx, gy] = await cssPoint(page, pointOf(gap));
    await page.touchscreen.touchStart(fx, fy);
    await frame();
    for (let step = 1; step <= 8; ++step) {
      await page.touchscreen.touchMove(fx + (gx - fx) * step / 16, fy + (gy - fy) * step / 16);
      await frame();
    }
    await page.touchscreen.touchEnd();
    await page.control({op: 'step', seconds: 4});
    const afterSwipe = await board(page);
    check(afterSwipe.gap.join() !== gap.join(), `the swipe toward the alpha piece was refused (gap still at ${gap})`);
    await page.finish();
  },

  async screensMatchTheDesktop({browser, url}) {
    const screens = [
      {name: 'main-menu', args: ['--screen', 'MainMenu'], query: '&screen=MainMenu', seconds: 1.5},
      {name: 'map', args: ['--screen', 'MapScene'], query: '&screen=MapScene', seconds: 1.5},
      {name: 'level-1', args: ['--level', '1'], query: '&level=1', seconds: 1.5},
      {name: 'won', args: ['--level', '1'], query: '&level=1', requests: recording.requests},
    ];
    const failures = [];
    for (const lang of ['en', 'zh']) {
      for (const screen of screens) {
        const name = `${screen.name}-${lang}`;
        // A context of its own, as the desktop gets an empty data folder: a fresh store each time.
        const page = await openGame(browser, url, `?control&seed=${recording.seed}&lang=${lang}${screen.query}`);
        const desktop = new DesktopGame(['--seed', String(recording.seed), '--lang', lang, '--frame', phoneFrame,
                                         ...screen.args]);
        const requests = screen.requests || [{op: 'step', seconds: screen.seconds}];
        await replay(page, requests);
        await replay(desktop, requests);
        try {
          compare(await webShot(page, name), await desktopShot(desktop, name), name);
        } catch (error) {
          failures.push(error.message);
        }
        await desktop.quit();
        await page.finish();
      }
    }
    check(failures.length === 0, failures.join('; '));
  },

  async frameTimes({browser, url}) {
    // The update: one request of 240 frames with drawing off, over 240 (the request's own
    // cost spread thin). Drawing, in the browser: a request of no frames that draws once,
    // waited for by reading a pixel back (WebGL, software rendered in headless Chromium).
    const kFrames = 240;
    const kDraws = 15;
    const median = (values) => values.sort((x, y) => x - y)[Math.floor(values.length / 2)];
    const browserFigures = (page) => page.evaluate((frames, draws) => {
      const gl = document.getElementById('game').getContext('webgl');
      const pixel = new Uint8Array(4);
      Module.ccall('sdDrawAfterControl', null, ['number'], [0]);
      let start = performance.now();
      snoutdash.control(JSON.stringify({op: 'step', seconds: frames / 60}));
      const update = (performance.now() - start) / frames;
      Module.ccall('sdDrawAfterControl', null, ['number'], [1]);
      const drawing = [];
      for (let i = 0; i < draws; ++i) {
        start = performance.now();
        snoutdash.control('{"op":"step","seconds":0}');
        gl.readPixels(0, 0, 1, 1, gl.RGBA, gl.UNSIGNED_BYTE, pixel);
        drawing.push(performance.now() - start);
      }
      return {update, drawing};
    }, kFrames, kDraws);
    const desktopUpdate = async (game) => {
      const start = process.hrtime.bigint();
      await game.control({op: 'step', seconds: kFrames / 60});
      return Number(process.hrtime.bigint() - start) / 1e6 / kFrames;
    };
    const cascade = recording.requests.slice(0, 2);  // the first move: its clears cascade in the frames after
    const drag = [{op: 'step', seconds: 1.5}, {op: 'touch', phase: 'began', x: 160, y: 200},
                  {op: 'touch', phase: 'moved', x: 160, y: 260}];
    for (const [name, query, args, requests] of [
      ['mid-cascade board', '&level=1', ['--level', '1'], cascade],
      ['map drag', '&screen=MapScene', ['--screen', 'MapScene'], drag]]) {
      const page = await openGame(browser, url, `?control&seed=${recording.seed}${query}`);
      await replay(page, requests);
      const web = await browserFigures(page);
      await page.finish();
      const desktop = new DesktopGame(['--seed', String(recording.seed), '--frame', phoneFrame, ...args]);
      await replay(desktop, requests);
      const native = await desktopUpdate(desktop);
      await desktop.quit();
      console.log(`  ${name}: update ${(1000 * web.update).toFixed(1)} us a frame in the browser, ` +
                  `${(1000 * native).toFixed(1)} us on the desktop (headless); drawing a frame in the browser ` +
                  `${median(web.drawing).toFixed(1)} ms (software WebGL at ${phoneFrame}; the desktop draws ` +
                  `only on request when headless)`);
    }
  },

  async monkeyPlaysWithoutACrash({browser, url}) {
    const seed = Number(process.env.SNOUTDASH_WEB_MONKEY_SEED ?? Date.now() % 100000);
    console.log(`  ${monkeySeconds} s of the monkey, seed ${seed}`);
    let state = seed >>> 0;
    const random = () => {
      state = (state * 1664525 + 1013904223) >>> 0;
      return state / 4294967296;
    };
    let page = await openGame(browser, url, `?control&seed=${seed}`);
    if (process.env.SNOUTDASH_WEB_DEBUG) page.on('console', (m) => console.log(`    console: ${m.text()}`));
    const deadline = Date.now() + monkeySeconds * 1000;
    let requests = 0;
    let restarts = 0;
    while (Date.now() < deadline) {
      const point = () => [random() * 320, random() * 560];
      const roll = random();
      let request;
      if (roll < 0.45) request = {op: 'tap', x: point()[0], y: point()[1]};
      else if (roll < 0.75) request = {op: 'swipe', from: point(), to: point()};
      else if (roll < 0.8) request = {op: 'app', event: random() < 0.5 ? 'background' : 'foreground'};
      else if (roll < 0.83) request = {op: 'key', key: 'back'};
      else request = {op: 'step', seconds: random() * 2};
      const answer = await page.control(request);
      ++requests;
      check(answer.ok, `${JSON.stringify(request)} answered ${JSON.stringify(answer)}`);
      // The back key on the main menu ends the game, as on a phone: open it again.
      if (await page.evaluate('Module.ccall("sdHasEnded", "number", [], [])')) {
        ++restarts;
        if (process.env.SNOUTDASH_WEB_DEBUG) console.log(`  reopening after ${requests} requests`);
        try {
          await openGame(browser, url, `?control&seed=${seed + restarts}`, {page});
        } catch (error) {
          if (process.env.SNOUTDASH_WEB_DEBUG) {
            const saved = await page.evaluate(() => new Promise((resolve) => {
              const open = indexedDB.open('snoutdash', 1);
              open.onsuccess = () => {
                const get = open.result.transaction('files').objectStore('files').get('snoutdash_store.plist');
                get.onsuccess = () => resolve(new TextDecoder().decode(get.result));
              };
            }));
            fs.writeFileSync('/tmp/hang_store.plist', saved);
          }
          throw error;
        }
      }
      check(page.problems.length === 0, `console errors: ${page.problems.join(' | ')}`);
    }
    console.log(`  ${requests} requests, the game ended and was opened again ${restarts} times`);
    await page.finish();
  },
};

const only = process.argv.slice(2);
const server = await startServer();
const browser = await launchBrowser();
let passed = 0;
let failed = 0;
for (const [name, run] of Object.entries(cases)) {
  if (only.length && !only.includes(name)) continue;
  const started = Date.now();
  try {
    await run({browser, url: server.url});
    ++passed;
    console.log(`PASS ${name} (${((Date.now() - started) / 1000).toFixed(1)} s)`);
  } catch (error) {
    ++failed;
    console.log(`FAIL ${name}: ${error.message}`);
  }
}
await browser.close();
server.stop();
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
