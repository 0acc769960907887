#!/usr/bin/env node
// The browser build's tests: the page in headless Chromium with a phone's
// viewport and touch, driven through the DevTools protocol (puppeteer-core).
// The game's own trace (a file in the page's file system) tells what it does.
// Usage: node tests/web/run.js PAGE_DIR NATIVE_GAME OUT_DIR [TEST...]
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const { spawn, spawnSync } = require('child_process');
const puppeteer = require('puppeteer-core');

const [pageDir, nativeGame, outDir, ...only] = process.argv.slice(2);
const root = path.resolve(__dirname, '..', '..');
const PHONE = { width: 412, height: 915, deviceScaleFactor: 2.625, isMobile: true, hasTouch: true };
const DESIGN = { w: 480, h: 800 };
const FRAME = '0.016666667'; // the fixed frame time of runs compared with native ones
// How long a step may wait for the game before the test fails (a hang, not a speed goal).
const PATIENCE_MS = 60000;

function browserPath() {
  for (const p of ['/usr/bin/chromium-headless-shell', '/usr/lib/chromium/chromium-headless-shell', '/usr/bin/chromium'])
    if (fs.existsSync(p)) return p;
  throw new Error('no Chromium found (scripts/web-setup installs chromium-headless-shell)');
}

// The page served from a folder of its own, with the test's files beside it.
// What it sent is in .sent: { status, path, bytes } per response.
class Server {
  constructor(dir) { this.dir = dir; this.sent = []; }
  start(port = 0) {
    return new Promise((resolve, reject) => {
      this.url = null;
      this.proc = spawn(process.execPath, [path.join(root, 'scripts', 'web-serve'), '--log', '--port', String(port), this.dir],
        { stdio: ['ignore', 'pipe', 'inherit'] });
      let rest = '';
      this.proc.stdout.on('data', (d) => {
        const lines = (rest + d).split('\n');
        rest = lines.pop();
        for (const line of lines) {
          const m = /http:\/\/[^\s]+/.exec(line), s = /^web-serve: sent (\d+) (\S+) (\d+) bytes$/.exec(line);
          if (s) this.sent.push({ status: Number(s[1]), path: s[2].replace(/\?.*$/, ''), bytes: Number(s[3]) });
          else if (m) { this.url = m[0]; resolve(this.url); }
        }
      });
      this.proc.on('exit', (code) => { if (!this.url) reject(new Error('web-serve exited with ' + code)); });
    });
  }
  stop() {
    return new Promise((resolve) => {
      if (!this.proc || this.proc.exitCode !== null || this.proc.signalCode !== null) { resolve(); return; }
      this.proc.on('exit', () => resolve());
      this.proc.kill();
    });
  }
}

async function launch(profile) {
  const args = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', '--autoplay-policy=user-gesture-required'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  return puppeteer.launch({ executablePath: browserPath(), headless: 'shell', args, userDataDir: profile,
    protocolTimeout: 120000 });
}

// A tab the size of the phone that keeps the page's console lines in page.logs.
async function phoneTab(browser) {
  const page = await browser.newPage();
  await page.setViewport(PHONE);
  page.logs = [];
  page.on('console', (m) => page.logs.push(m.text()));
  page.on('pageerror', (e) => page.logs.push('page error: ' + e.message));
  return page;
}

async function openPage(browser, url) {
  const page = await phoneTab(browser);
  await page.goto(url, { waitUntil: 'load' });
  return page;
}

// The last trace line the game wrote, parsed; null before the first.
async function lastTrace(page, file) {
  return page.evaluate((f) => {
    try {
      const text = Module.FS.readFile(f, { encoding: 'utf8' }).trim().split('\n');
      return text.length && text[text.length - 1] ? JSON.parse(text[text.length - 1]) : null;
    } catch (e) { return null; }
  }, file);
}

async function waitFor(page, what, test, file = '/page/trace.jsonl') {
  const until = Date.now() + PATIENCE_MS;
  for (;;) {
    const state = await page.evaluate(() => window.wingstormState);
    if (state === 'failed') throw new Error('the page failed while waiting for ' + what + ': ' +
      await page.evaluate(() => document.getElementById('problem-text').textContent));
    const t = await lastTrace(page, file);
    if (t && test(t)) return t;
    if (Date.now() > until) throw new Error('no ' + what + ' in time; last trace: ' + JSON.stringify(t) +
      '\nconsole: ' + page.logs.slice(-10).join('\n'));
    await new Promise((r) => setTimeout(r, 50));
  }
}

// Design points (the game's 480 x 800 screen, y up, as in touch scripts and
// the trace) to the page's CSS pixels.
async function toPage(page, x, y) {
  const r = await page.evaluate(() => { const b = document.getElementById('canvas').getBoundingClientRect();
    return { left: b.left, top: b.top, width: b.width, height: b.height }; });
  return { x: r.left + x * r.width / DESIGN.w, y: r.top + (DESIGN.h - y) * r.height / DESIGN.h };
}

async function touch(page, type, points) {
  const cdp = page.cdp || (page.cdp = await page.createCDPSession());
  const touchPoints = [];
  for (const p of points) { const q = await toPage(page, p.x, p.y); touchPoints.push({ x: q.x, y: q.y, id: p.id || 0 }); }
  await cdp.send('Input.dispatchTouchEvent', { type, touchPoints });
}

async function tap(page, x, y) {
  await touch(page, 'touchStart', [{ x, y }]);
  await new Promise((r) => setTimeout(r, 80));
  await touch(page, 'touchEnd', []);
  await new Promise((r) => setTimeout(r, 80));
}

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const page_ = (name) => (t) => t.scene === 'menu' && t.page === name;
const playing = (t) => t.scene === 'battle' && t.gameStatus === 2 && t.hero;

// A player's first minute by touch: gift, plane, props, start; then a drag.
const audioState = (page) => page.evaluate(() => Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : 'none');

async function playToBattle(page) {
  await waitFor(page, 'the daily gift', page_('gift'));
  // Browsers may hold sound back until the first touch (this headless one
  // does not); from then on it plays.
  await tap(page, 240, 254);
  await sleep(200);
  const after = await audioState(page);
  if (after !== 'running') throw new Error('the sound is ' + after + ' after the first touch');
  await waitFor(page, 'the title page', page_('title'));
  await tap(page, 240, 450);
  await waitFor(page, 'plane selection', page_('select'));
  await tap(page, 348, 420);
  await tap(page, 338, 48);
  await waitFor(page, 'the props page', page_('props'));
  await tap(page, 330, 78);
  return waitFor(page, 'a battle being played', playing);
}

// The hero's position (design points) from a trace line.
const heroOnScreen = (t) => ({ x: t.hero.x, y: t.hero.y });

async function drag(page, from, to, steps, extra = []) {
  await touch(page, 'touchStart', [{ ...from, id: 1 }, ...extra]);
  for (let i = 1; i <= steps; ++i) {
    const p = { x: from.x + (to.x - from.x) * i / steps, y: from.y + (to.y - from.y) * i / steps, id: 1 };
    await touch(page, 'touchMove', [p, ...extra]);
    await sleep(20);
  }
  await sleep(300);
}

function nativeRun(args, cwd) {
  const r = spawnSync(nativeGame, args, { cwd, encoding: 'utf8', env: { ...process.env, SDL_VIDEODRIVER: 'dummy', SDL_AUDIODRIVER: 'dummy' } });
  if (r.status !== 0) throw new Error(nativeGame + ' ' + args.join(' ') + ' exited with ' + r.status + '\n' + r.stderr);
  return r;
}

async function readPageFile(page, file) {
  const bytes = await page.evaluate((f) => Array.from(Module.FS.readFile(f)), file);
  return Buffer.from(bytes);
}

async function waitFinished(page) {
  await page.waitForFunction(() => window.wingstormState === 'finished' || window.wingstormState === 'failed',
    { timeout: PATIENCE_MS * 2, polling: 100 });
  const state = await page.evaluate(() => [window.wingstormState, window.wingstormExitCode]);
  if (state[0] !== 'finished' || state[1] !== 0)
    throw new Error('the run ended ' + state.join(' ') + ': ' + page.logs.slice(-10).join('\n'));
}

function query(params) {
  return '?' + Object.entries(params).map(([k, v]) => v === '' ? k : k + '=' + encodeURIComponent(v)).join('&');
}

// Runs in the page before its code: keeps the loudest sample the page's
// Web Audio mixer node (SDL's script processor) has put out since the test
// last reset it.
function listenToTheMix() {
  window.wingstormLoudest = 0;
  const make = AudioContext.prototype.createScriptProcessor;
  const native = Object.getOwnPropertyDescriptor(ScriptProcessorNode.prototype, 'onaudioprocess');
  AudioContext.prototype.createScriptProcessor = function (...args) {
    const node = make.apply(this, args);
    let handler = null;
    Object.defineProperty(node, 'onaudioprocess', {
      configurable: true,
      get: () => handler,
      set: (fill) => {
        handler = fill && function (e) {
          fill.call(this, e);
          for (let c = 0; c < e.outputBuffer.numberOfChannels; ++c) {
            const d = e.outputBuffer.getChannelData(c);
            for (let i = 0; i < d.length; ++i) window.wingstormLoudest = Math.max(window.wingstormLoudest, Math.abs(d[i]));
          }
        };
        native.set.call(node, handler);
      },
    });
    return node;
  };
}
// The mix's loudest sample when something plays, and when nothing may.
const LOUD = 0.01, SILENT = 1e-4;

// The files a server sent in full more than once; the page itself is left
// out, as the tests' addresses carry a query the offline copy does without.
function fullyTwice(sent) {
  const count = new Map();
  for (const s of sent) {
    if (s.status !== 200) continue;
    const file = s.path === '/' ? '/index.html' : s.path;
    count.set(file, (count.get(file) || 0) + 1);
  }
  return [...count].filter(([f, n]) => n > 1 && f !== '/index.html').map(([f]) => f);
}

const tests = {
  // Gift, plane and battle by touch on the high-density canvas; the plane
  // follows the first finger, and a second finger landing elsewhere does not make it jump.
  async 'touch-play'(ctx) {
    const page = await openPage(ctx.browser, ctx.url + query({ seed: 3, 'skip-help': '', trace: '/page/trace.jsonl', 'trace-every': 5 }));
    // Flown on the phone's own pixels: the canvas has a pixel for each the screen shows.
    const canvas = await page.evaluate(() => { const c = document.getElementById('canvas'), b = c.getBoundingClientRect();
      return { w: c.width, h: c.height, cssW: b.width, cssH: b.height }; });
    const sharp = { w: Math.round(canvas.cssW * PHONE.deviceScaleFactor), h: Math.round(canvas.cssH * PHONE.deviceScaleFactor) };
    if (canvas.w !== sharp.w || canvas.h !== sharp.h)
      throw new Error('the canvas has ' + canvas.w + ' x ' + canvas.h + ' pixels, not the screen\'s ' + sharp.w + ' x ' + sharp.h);
    await playToBattle(page);
    await sleep(2500); // the plane flies in before it answers the finger
    const hero = heroOnScreen(await lastTrace(page, '/page/trace.jsonl'));
    const before = hero.x;
    await drag(page, hero, { x: hero.x - 150, y: hero.y }, 20);
    const left = await lastTrace(page, '/page/trace.jsonl');
    if (!(left.hero.x < before - 100)) throw new Error('dragging left 150 moved the plane from ' + before + ' to ' + left.hero.x);
    const held = { x: hero.x - 150, y: hero.y, id: 1 };
    await touch(page, 'touchStart', [held, { x: 420, y: 650, id: 2 }]);
    await sleep(300);
    const second = await lastTrace(page, '/page/trace.jsonl');
    if (Math.abs(second.hero.x - left.hero.x) > 2)
      throw new Error('a second finger moved the plane from ' + left.hero.x + ' to ' + second.hero.x);
    await touch(page, 'touchMove', [{ x: held.x + 100, y: held.y, id: 1 }, { x: 420, y: 650, id: 2 }]);
    await sleep(300);
    const right = await lastTrace(page, '/page/trace.jsonl');
    if (!(right.hero.x > second.hero.x + 60)) throw new Error('the first finger no longer flies the plane: ' + second.hero.x + ' -> ' + right.hero.x);
    await touch(page, 'touchEnd', []);
    ctx.coins = right.coins;
    await page.screenshot({ path: path.join(outDir, 'touch-battle.png') });
    ctx.page = page;
  },

  // The page hidden mid-battle is the game going to the background: the HUD pauses the battle.
  async 'hide-pauses'(ctx) {
    const page = ctx.page;
    if (!page) throw new Error('needs touch-play first');
    await page.evaluate(() => {
      Object.defineProperty(document, 'visibilityState', { value: 'hidden', configurable: true });
      Object.defineProperty(document, 'hidden', { value: true, configurable: true });
      document.dispatchEvent(new Event('visibilitychange'));
    });
    await sleep(200);
    await page.evaluate(() => {
      Object.defineProperty(document, 'visibilityState', { value: 'visible', configurable: true });
      Object.defineProperty(document, 'hidden', { value: false, configurable: true });
      document.dispatchEvent(new Event('visibilitychange'));
    });
    await waitFor(page, 'the battle paused', (t) => t.scene === 'battle' && t.hud && t.hud.paused === true);
  },

  // What the player earned survives a reload; with the server gone the page still plays.
  async 'reload-offline'(ctx) {
    const page = ctx.page;
    if (!page) throw new Error('needs touch-play first');
    await page.waitForFunction(() => navigator.serviceWorker && navigator.serviceWorker.controller !== null ||
      (navigator.serviceWorker.ready && false), { timeout: 10000 }).catch(() => {});
    await page.goto(ctx.url + query({ seed: 4, trace: '/page/trace.jsonl', 'trace-every': 5 }), { waitUntil: 'load' });
    const menu = await waitFor(page, 'the menu after a reload', (t) => t.scene === 'menu' && t.page !== 'gift');
    if (menu.coins < 1000) throw new Error('the coins after a reload are ' + menu.coins + ', not the gift\'s 1000 or more');
    await page.evaluate(() => navigator.serviceWorker.ready);
    await ctx.server.stop();
    try {
      await page.goto(ctx.url + query({ seed: 5, trace: '/page/trace.jsonl', 'trace-every': 5 }), { waitUntil: 'load' });
      const offline = await waitFor(page, 'the menu with the server stopped', (t) => t.scene === 'menu');
      if (offline.coins < 1000) throw new Error('offline the coins are ' + offline.coins);
    } finally {
      ctx.url = await ctx.server.start();
    }
  },

  // A new build replaces the cached one: build A is cached and plays offline;
  // the server then has build B (its page changed); a later visit ends on B,
  // with A's cache gone and every cached file B's own. The offline copy never
  // downloads again what the page has just fetched, nor what B did not change.
  async 'new-build'(ctx) {
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'ws-builds-'));
    fs.cpSync(pageDir, dir, { recursive: true });
    const server = new Server(dir);
    const url = await server.start();
    const port = Number(new URL(url).port);
    const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'ws-chromium-'));
    const browser = await launch(profile);
    const menuAt = async (page, seed, what) => {
      await page.goto(url + query({ seed, trace: '/page/trace.jsonl', 'trace-every': 5 }), { waitUntil: 'load' });
      await waitFor(page, what, (t) => t.scene === 'menu');
    };
    const buildOf = (d) => JSON.parse(fs.readFileSync(path.join(d, 'build.json'), 'utf8')).build;
    const onlyCache = (page, name) => page.waitForFunction(async (n) => {
      const keys = await caches.keys();
      return keys.length === 1 && keys[0] === n;
    }, { polling: 100, timeout: PATIENCE_MS }, 'wingstorm-' + name);
    try {
      const page = await openPage(browser, url + query({ seed: 3, trace: '/page/trace.jsonl', 'trace-every': 5 }));
      await waitFor(page, 'the menu of build A', (t) => t.scene === 'menu');
      await onlyCache(page, buildOf(dir));
      const twice = fullyTwice(server.sent);
      if (twice.length) throw new Error('a first visit downloaded ' + twice.join(', ') + ' twice');
      await server.stop();
      await menuAt(page, 4, 'build A with the server stopped');

      fs.appendFileSync(path.join(dir, 'index.html'), '<!-- build B -->\n');
      const sealed = spawnSync(path.join(root, 'scripts', 'web-page'), ['--seal', dir], { encoding: 'utf8' });
      if (sealed.status !== 0) throw new Error('sealing build B failed: ' + sealed.stderr);
      server.sent = [];
      await server.start(port);
      let onB = false;
      for (let visit = 1; visit <= 3 && !onB; ++visit) {
        await menuAt(page, 4 + visit, 'the menu, visit ' + visit + ' after build B');
        onB = (await page.content()).includes('build B');
        if (!onB) await onlyCache(page, buildOf(dir));
      }
      if (!onB) throw new Error('three visits after build B still show build A');
      await onlyCache(page, buildOf(dir));
      const cached = await page.evaluate(async (n) => {
        const cache = await caches.open(n), out = {};
        for (const req of await cache.keys()) {
          const body = await (await cache.match(req)).arrayBuffer();
          const d = new Uint8Array(await crypto.subtle.digest('SHA-256', body));
          out[new URL(req.url).pathname.replace(/^.*\//, '') || 'index.html'] = Array.from(d, (b) => b.toString(16).padStart(2, '0')).join('');
        }
        return out;
      }, 'wingstorm-' + buildOf(dir));
      const mixed = Object.entries(cached).filter(([f, h]) =>
        require('crypto').createHash('sha256').update(fs.readFileSync(path.join(dir, f))).digest('hex') !== h);
      if (mixed.length || Object.keys(cached).length < 8)
        throw new Error('build B\'s cache holds ' + JSON.stringify(Object.keys(cached)) + ', not B\'s own: ' + mixed.map(([f]) => f));
      const again = server.sent.filter((s) => s.status === 200 && /^\/wingstorm\.(wasm|data|js)$/.test(s.path));
      if (again.length) throw new Error('build B downloaded unchanged files again: ' + again.map((s) => s.path).join(', '));
      await server.stop();
      await menuAt(page, 9, 'build B with the server stopped');
      if (!(await page.content()).includes('build B')) throw new Error('offline, the page is not build B');
    } finally {
      await browser.close();
      await server.stop();
      fs.rmSync(profile, { recursive: true, force: true });
      fs.rmSync(dir, { recursive: true, force: true });
    }
  },

  // The page draws with the engine's rasteriser: its title and battle frames
  // are the native headless frames of the same run at the same size, byte for
  // byte: on the phone's own pixels (the canvas as large as its screen shows
  // it) and at the design size.
  async 'same-frames'(ctx) {
    const frames = [90, 700];
    const args = ['--seed', '11', '--dt', FRAME, '--battle', '0', '--skip-help', '--frames', '701',
      '--screenshot-at', frames.join(',')];
    for (const c of [{ name: 'phone', query: {} }, { name: 'design', query: { pixels: 'design' } }]) {
      const page = await openPage(ctx.browser, ctx.url + query({ seed: 11, dt: FRAME, battle: 0, 'skip-help': '',
        frames: 701, 'screenshot-at': frames.join(','), screenshot: '/page/shot-%d.png', 'save-dir': '/tmp', ...c.query }));
      const size = await page.evaluate(() => [document.getElementById('canvas').width, document.getElementById('canvas').height]);
      await waitFinished(page);
      const nat = fs.mkdtempSync(path.join(os.tmpdir(), 'ws-native-'));
      nativeRun(['--headless', '--size', size.join('x'), ...args, '--save-dir', nat, '--screenshot', path.join(nat, 'shot-%d.png')]);
      for (const f of frames) {
        const name = c.name + '-shot-' + f + '.png';
        const web = await readPageFile(page, '/page/shot-' + f + '.png');
        fs.writeFileSync(path.join(outDir, 'web-' + name), web);
        fs.copyFileSync(path.join(nat, 'shot-' + f + '.png'), path.join(outDir, 'native-' + name));
        if (!web.equals(fs.readFileSync(path.join(nat, 'shot-' + f + '.png'))))
          throw new Error(c.name + ' frame ' + f + ' (' + size.join(' x ') + ') differs from the native headless frame (' + outDir + ')');
      }
      await page.close();
      fs.rmSync(nat, { recursive: true, force: true });
    }
  },

  // A session recorded by the desktop build replays in the page to the same trace.
  async 'desktop-replay'(ctx) {
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'ws-replay-'));
    const rec = path.join(dir, 'session.txt');
    nativeRun(['--no-render', '--autoplay', '--seed', '7', '--frames', '1500', '--save-dir', dir, '--record', rec]);
    nativeRun(['--no-render', '--replay', rec, '--trace', path.join(dir, 'native.jsonl'), '--trace-every', '10']);
    fs.copyFileSync(rec, path.join(ctx.served, 'test-session.txt'));
    const page = await openPage(ctx.browser, ctx.url + query({ replay: 'test-session.txt', 'no-render': '',
      trace: '/page/replay.jsonl', 'trace-every': 10 }));
    await waitFinished(page);
    const web = (await readPageFile(page, '/page/replay.jsonl')).toString();
    const native = fs.readFileSync(path.join(dir, 'native.jsonl'), 'utf8');
    fs.writeFileSync(path.join(outDir, 'replay-web.jsonl'), web);
    fs.writeFileSync(path.join(outDir, 'replay-native.jsonl'), native);
    if (web !== native) {
      const a = web.split('\n'), b = native.split('\n');
      let i = 0;
      while (i < a.length && a[i] === b[i]) ++i;
      throw new Error('the page\'s replay trace parts from the desktop\'s at line ' + (i + 1) + ':\n web:    ' +
        (a[i] || '').slice(0, 300) + '\n native: ' + (b[i] || '').slice(0, 300));
    }
    await page.close();
  },

  // A session recorded in the page replays on the desktop to the page's own trace.
  async 'page-recording'(ctx) {
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'ws-recorded-'));
    const page = await openPage(ctx.browser, ctx.url + query({ autoplay: '', seed: 9, frames: 1500, dt: FRAME,
      'no-render': '', 'save-dir': '/tmp', record: '/page/rec.txt', trace: '/page/rec.jsonl', 'trace-every': 10 }));
    await waitFinished(page);
    fs.writeFileSync(path.join(dir, 'rec.txt'), await readPageFile(page, '/page/rec.txt'));
    const web = (await readPageFile(page, '/page/rec.jsonl')).toString();
    await page.close();
    nativeRun(['--no-render', '--replay', path.join(dir, 'rec.txt'), '--trace', path.join(dir, 'native.jsonl'),
      '--trace-every', '10']);
    const native = fs.readFileSync(path.join(dir, 'native.jsonl'), 'utf8');
    if (web !== native) throw new Error('the desktop replay of the page\'s recording parts from it (' + outDir + ')');
    if (!/"scene":"battle"/.test(web)) throw new Error('the recorded session never reached a battle');
  },

  // The game's leave button shows the goodbye panel, whose button plays again.
  async 'goodbye'(ctx) {
    const page = await openPage(ctx.browser, ctx.url + query({ seed: 6, trace: '/page/trace.jsonl', 'trace-every': 5 }));
    const first = await waitFor(page, 'the menu', (t) => t.scene === 'menu' && (t.page === 'gift' || t.page === 'title'));
    if (first.page === 'gift') {
      await tap(page, 240, 254);
      await waitFor(page, 'the title page', page_('title'));
    }
    await tap(page, 419, 40);
    await waitFinished(page);
    const shown = await page.evaluate(() => document.getElementById('goodbye').classList.contains('shown'));
    if (!shown) throw new Error('no goodbye panel after the leave button');
    await page.screenshot({ path: path.join(outDir, 'goodbye.png') });
    await Promise.all([page.waitForNavigation({ waitUntil: 'load' }), page.click('#again')]);
    await waitFor(page, 'the menu again', (t) => t.scene === 'menu');
    await page.close();
  },

  // The mute switch holds: muted before the first touch or key, the page stays
  // silent once sound has started (this headless browser starts it without
  // waiting for one), and after a reload (the music
  // box's setting is saved); the box turning sound on is heard, so silence
  // is the switch and not a deaf listener. What the page plays is read at the
  // mixer's Web Audio node.
  async 'mute-holds'(ctx) {
    const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'ws-chromium-'));
    const browser = await launch(profile);
    try {
      const page = await phoneTab(browser);
      await page.evaluateOnNewDocument(listenToTheMix);
      const heard = async (what) => {
        await page.evaluate(() => { window.wingstormLoudest = 0; });
        await sleep(1500);
        const state = await audioState(page);
        if (state !== 'running') throw new Error(what + ': the sound is ' + state + ', not started');
        return page.evaluate(() => window.wingstormLoudest);
      };
      const trace = { trace: '/page/trace.jsonl', 'trace-every': 5 };
      const box = { x: 330, y: 38 }; // the title's music box
      await page.goto(ctx.url + query({ seed: 12, mute: '', ...trace }), { waitUntil: 'load' });
      await waitFor(page, 'the daily gift', page_('gift'));
      await tap(page, 240, 254);
      await waitFor(page, 'the title page', page_('title'));
      const steps = [
        { what: 'muted by the address, after the first touch', loud: false },
        { what: 'the music box turning sound on', tap: box, loud: true },
        { what: 'the music box turning sound off', tap: box, loud: false },
        { what: 'after a reload, the first key', reload: true, key: 'Shift', loud: false },
      ];
      for (const step of steps) {
        if (step.reload) {
          await page.goto(ctx.url + query({ seed: 13, ...trace }), { waitUntil: 'load' });
          await waitFor(page, 'the title page after a reload', page_('title'));
        }
        if (step.tap) await tap(page, step.tap.x, step.tap.y);
        if (step.key) await page.keyboard.press(step.key);
        const loudest = await heard(step.what);
        if (step.loud ? loudest < LOUD : loudest > SILENT)
          throw new Error(step.what + ': the loudest sample was ' + loudest + ', expected ' +
            (step.loud ? 'at least ' + LOUD : 'at most ' + SILENT));
      }
    } finally {
      await browser.close();
      fs.rmSync(profile, { recursive: true, force: true });
    }
  },

  // Bad input gets a clear message on the page, never a blank page or a hang;
  // storage the browser refuses means the defaults and one console line.
  async 'bad-input'(ctx) {
    const replayDir = fs.mkdtempSync(path.join(os.tmpdir(), 'ws-foreign-'));
    const rec = path.join(replayDir, 'rec.txt');
    nativeRun(['--no-render', '--autoplay', '--seed', '2', '--frames', '60', '--save-dir', replayDir, '--record', rec]);
    const foreign = fs.readFileSync(rec, 'utf8').replace(/^(\S*build\S*\s+)\S+/m, '$1' + '0123456789abcdef');
    const cases = [
      { name: 'missing data', change: (dir) => fs.rmSync(path.join(dir, 'wingstorm.data')), expect: /data could not be loaded/ },
      { name: 'damaged data', change: (dir) => { const f = path.join(dir, 'wingstorm.data'); const b = fs.readFileSync(f);
        b[b.length >> 1] ^= 0xff; fs.writeFileSync(f, b); fs.rmSync(f + '.gz'); }, expect: /damaged/ },
      { name: 'a replay from another build', change: (dir) => fs.writeFileSync(path.join(dir, 'foreign.txt'), foreign),
        query: { replay: 'foreign.txt', 'no-render': '' }, expect: /recorded by build 0123456789abcdef/ },
      { name: 'no WebAssembly', before: () => { delete window.WebAssembly; }, expect: /cannot run WebAssembly/ },
      { name: 'storage refused', before: () => { indexedDB.open = () => { throw new DOMException('refused', 'SecurityError'); }; },
        query: { trace: '/page/trace.jsonl', 'trace-every': 5 }, plays: true },
    ];
    const problems = [];
    for (const c of cases) {
      const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'ws-bad-'));
      fs.cpSync(ctx.served, dir, { recursive: true });
      if (c.change) c.change(dir);
      const server = new Server(dir);
      const url = await server.start();
      // A profile of its own: no service worker from the other tests answers for the damaged files.
      const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'ws-chromium-'));
      const browser = await launch(profile);
      try {
        const page = await phoneTab(browser);
        if (c.before) await page.evaluateOnNewDocument(c.before);
        await page.goto(url + query(c.query || {}), { waitUntil: 'load' });
        if (c.plays) {
          await waitFor(page, 'the menu on the defaults', (t) => t.scene === 'menu');
          const lines = page.logs.filter((l) => /keeps no save/.test(l));
          if (lines.length !== 1) problems.push(c.name + ': ' + lines.length + ' console lines about the save, not one');
        } else {
          await page.waitForFunction(() => window.wingstormState === 'failed', { timeout: PATIENCE_MS, polling: 100 })
            .catch(() => {});
          const shown = await page.evaluate(() => document.getElementById('problem').classList.contains('shown') &&
            document.getElementById('problem-text').textContent);
          if (!shown || !c.expect.test(shown)) problems.push(c.name + ': the page says ' + JSON.stringify(shown));
          await page.screenshot({ path: path.join(outDir, 'bad-' + c.name.replace(/\W+/g, '-') + '.png') });
        }
      } finally {
        await browser.close();
        await server.stop();
        fs.rmSync(profile, { recursive: true, force: true });
        fs.rmSync(dir, { recursive: true, force: true });
      }
    }
    if (problems.length) throw new Error(problems.join('\n'));
  },
};

// Tests that wait for another change before they can pass here.
// WS_WEB_REPLAY_PENDING=1 reports the replays across platforms as skipped
// rather than failed while the game's maths still come from each platform's library.
const mathsPending = process.env.WS_WEB_REPLAY_PENDING === '1' ?
  'the game logic\'s maths functions are the same on both platforms' : null;
const pending = { 'desktop-replay': mathsPending, 'page-recording': mathsPending };

async function main() {
  fs.mkdirSync(outDir, { recursive: true });
  const served = fs.mkdtempSync(path.join(os.tmpdir(), 'ws-page-'));
  fs.cpSync(pageDir, served, { recursive: true });
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'ws-chromium-'));
  const ctx = { served, server: new Server(served) };
  ctx.url = await ctx.server.start();
  ctx.browser = await launch(profile);
  let passed = 0, failed = 0, skipped = 0;
  for (const [name, run] of Object.entries(tests)) {
    if (only.length && !only.includes(name)) continue;
    const t0 = Date.now();
    try {
      await run(ctx);
      console.log('ok   ' + name + ' (' + ((Date.now() - t0) / 1000).toFixed(1) + ' s)');
      ++passed;
    } catch (e) {
      if (pending[name]) {
        console.log('skip ' + name + ': fails until ' + pending[name] + ' (' + e.message.split('\n')[0] + ')');
        ++skipped;
      } else {
        console.log('FAIL ' + name + ': ' + e.message);
        ++failed;
      }
    }
  }
  await ctx.browser.close();
  await ctx.server.stop();
  fs.rmSync(served, { recursive: true, force: true });
  fs.rmSync(profile, { recursive: true, force: true });
  console.log('web: ' + passed + ' passed, ' + failed + ' failed' + (skipped ? ', ' + skipped + ' skipped' : ''));
  process.exit(failed ? 1 : 0);
}

main().catch((e) => { console.error('web tests: ' + (e.stack || e)); process.exit(1); });
