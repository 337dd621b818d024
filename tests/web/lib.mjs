// What the browser tests share: finding Debian's Chromium, serving the built
// folder, opening the game in a phone-sized page, and the desktop game under
// the same control protocol for comparison.
import {spawn, execFileSync} from 'node:child_process';
import {createInterface} from 'node:readline';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {fileURLToPath} from 'node:url';
import puppeteer from 'puppeteer-core';

export const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
export const site = process.env.SNOUTDASH_WEB_SITE || path.join(root, 'build-web/site');
export const desktopExe = process.env.SNOUTDASH_EXE || path.join(root, 'build/snoutdash');
// The phone the tests emulate: 390 x 844 points at 3 pixels a point, with touch.
export const phone = {width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true};
export const phoneFrame = '1170x2532';

export function findChromium() {
  const named = process.env.CHROMIUM;
  if (named) return named;
  for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`], {encoding: 'utf8'}).trim();
    } catch (e) { /* not on PATH */ }
  }
  throw new Error('no Chromium on PATH; install Debian\'s chromium or set CHROMIUM');
}

export async function launchBrowser() {
  const args = ['--disable-quic', '--no-first-run', '--disable-background-networking', '--disable-component-update',
                '--disable-sync', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--mute-audio',
                '--autoplay-policy=no-user-gesture-required'];
  // Chromium refuses to start as root with its sandbox on; nobody else needs this.
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  return puppeteer.launch({executablePath: findChromium(), headless: true, args,
                           userDataDir: fs.mkdtempSync(path.join(os.tmpdir(), 'snoutdash-chromium-'))});
}

export function startServer() {
  return new Promise((resolve, reject) => {
    const server = spawn(process.env.SNOUTDASH_PYTHON || '/usr/bin/python3',
                         [path.join(root, 'scripts/web_serve.py'), '--root', site, '--port', '0'],
                         {env: {...process.env, SNOUTDASH_WEB_QUIET: '1'}, stdio: ['ignore', 'pipe', 'inherit']});
    const lines = createInterface({input: server.stdout});
    lines.on('line', (line) => {
      const found = /http:\/\/localhost:(\d+)\//.exec(line);
      if (found) resolve({url: `http://127.0.0.1:${found[1]}/`, stop: () => server.kill()});
    });
    server.on('exit', (code) => reject(new Error(`the server ended (${code})`)));
  });
}

/// Opens the game in a new phone-sized page; `query` is the page's address query.
/// Each new page gets a browser context of its own (storage, locks), as a new
/// phone would; `page` opens the address again in that page and its storage.
export async function openGame(browser, url, query = '', {page: reuse, context: shared, watch} = {}) {
  const context = reuse ? null : shared || await browser.createBrowserContext();
  if (context) context.opening = (context.opening || 0) + 1;
  const page = reuse || watch || await context.newPage();
  if (context) --context.opening;
  if (!reuse) {
    // Links the game opens land in new tabs: noted, then closed, so the game's tab stays in front.
    page.openedLinks = [];
    context.on('targetcreated', async (target) => {
      if (target.type() !== 'page' || context.opening > 0) return;
      page.openedLinks.push(target.url());
      const opened = await target.page().catch(() => null);
      if (opened && opened !== page) await opened.close().catch(() => {});
      await page.bringToFront().catch(() => {});
    });
    page.finish = async () => {
      await page.close();
      if (!shared) await context.close();
    };
    page.problems = [];
    page.on('console', (message) => {
      if (message.type() === 'error') page.problems.push(`${message.text()} (${message.location()?.url || 'page'})`);
    });
    page.on('pageerror', (error) => page.problems.push(`uncaught: ${error.stack || error.message || error}`));
    await page.emulate({viewport: phone, userAgent: 'Mozilla/5.0 (Linux; Android 14; Pixel) Mobile Safari/537.36'});
  }
  await page.goto(`${url}${query}`);
  try {
    await page.waitForFunction('window.snoutdash && (snoutdash.ready || snoutdash.failed || snoutdash.elsewhere)',
                               {timeout: 120000, polling: 100});
  } catch (error) {
    const status = await page.evaluate(() => document.getElementById('status')?.textContent).catch(() => '?');
    const stage = await page.evaluate(() => window.snoutdash?.stage).catch(() => '?');
    throw new Error(`the page did not start (${error.message}) at the stage "${stage}"; it says "${status}"; ` +
                    `console errors: ${page.problems.join(' | ')}`);
  }
  if (await page.evaluate('!!snoutdash.elsewhere')) return page;
  const failed = await page.evaluate('snoutdash.failed');
  if (failed) throw new Error(`the page failed: ${failed}`);
  // A request is an object, or a line as it stands (for bad requests).
  page.control = async (request) => {
    const line = typeof request === 'string' ? request : JSON.stringify(request);
    return JSON.parse(await page.evaluate((text) => snoutdash.control(text), line));
  };
  return page;
}

/// The desktop game in control mode, asked one request at a time.
export class DesktopGame {
  constructor(args) {
    this.dataDir = fs.mkdtempSync(path.join(os.tmpdir(), 'snoutdash-desktop-'));
    this.process = spawn(desktopExe, ['--headless', '--control', '--data-dir', this.dataDir, ...args],
                         {stdio: ['pipe', 'pipe', 'ignore']});
    this.waiting = [];
    createInterface({input: this.process.stdout}).on('line', (line) => this.waiting.shift()?.(JSON.parse(line)));
  }

  control(request) {
    return new Promise((resolve) => {
      this.waiting.push(resolve);
      this.process.stdin.write(`${JSON.stringify(request)}\n`);
    });
  }

  async quit() {
    await this.control({op: 'quit'});
    fs.rmSync(this.dataDir, {recursive: true, force: true});
  }
}

export function findByClass(node, className) {
  if (node.class === className) return node;
  for (const child of node.children || []) {
    const found = findByClass(child, className);
    if (found) return found;
  }
  return null;
}
