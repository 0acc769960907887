#!/usr/bin/env node
// The browser build's budgets, measured in headless Chromium on one core
// beside the native headless game on the same core: transfer size, time to
// the first title frame (cold and warm), a battle's update + draw median,
// the page's frame log and WebAssembly memory, for the engine's rasteriser
// (through WebGL or a 2D canvas, at the phone's pixels and the design's) and
// SDL's WebGL renderer, each beside the native headless run at the same pixel
// size. Prints a Markdown section.
// Usage: node bench/web/bench.js PAGE_DIR NATIVE_GAME
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const { spawn, spawnSync } = require('child_process');
const root = path.resolve(__dirname, '..', '..');
const puppeteer = require(path.join(root, 'tests', 'web', 'node_modules', 'puppeteer-core'));

const [pageDir, nativeGame] = process.argv.slice(2);
const CORE = process.env.WS_BENCH_CORE || '1';
const PHONE = { width: 412, height: 915, deviceScaleFactor: 2.625, isMobile: true, hasTouch: true };
const BATTLE_FRAMES = 1800; // half a minute of battle after the menu and the loading screen
const FRAME = '0.016666667';
const BUDGET = { transferMB: 8, warmS: 2, coldS: 4, battleRatio: 3, memoryMB: 96, fps: 60 };

function browserPath() {
  for (const p of ['/usr/bin/chromium-headless-shell', '/usr/lib/chromium/chromium-headless-shell', '/usr/bin/chromium'])
    if (fs.existsSync(p)) return p;
  throw new Error('no Chromium');
}

// Chromium on one core: a wrapper that pins it (and every process it starts).
function pinnedBrowser(dir) {
  const wrapper = path.join(dir, 'chromium-one-core');
  fs.writeFileSync(wrapper, '#!/bin/sh\nexec taskset -c ' + CORE + ' ' + browserPath() + ' "$@"\n', { mode: 0o755 });
  return wrapper;
}

async function launch(dir, profile) {
  const args = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  return puppeteer.launch({ executablePath: pinnedBrowser(dir), headless: 'shell', args, userDataDir: profile,
    protocolTimeout: 300000 });
}

// The server, logging what it sends: { status, url, bytes } per response.
function serve(dir) {
  return new Promise((resolve, reject) => {
    const proc = spawn(process.execPath, [path.join(root, 'scripts', 'web-serve'), '--log', '--port', '0', dir],
      { stdio: ['ignore', 'pipe', 'inherit'] });
    const server = { proc, sent: [] };
    let rest = '';
    proc.stdout.on('data', (d) => {
      const lines = (rest + d).split('\n');
      rest = lines.pop();
      for (const line of lines) {
        const m = /http:\/\/[^\s]+/.exec(line), s = /^web-serve: sent (\d+) (\S+) (\d+) bytes$/.exec(line);
        if (s) server.sent.push({ status: Number(s[1]), url: s[2], bytes: Number(s[3]) });
        else if (m) { server.url = m[0]; resolve(server); }
      }
    });
    proc.on('exit', (c) => reject(new Error('web-serve exited with ' + c)));
  });
}

// What the server sent for a first visit: the page up to its title frame and
// its service worker's install of the offline copy. Files sent in full more
// than once would be a download counted twice.
async function coldVisit(browser, server) {
  server.sent.length = 0;
  const page = await newPage(browser);
  const title = await firstTitleFrame(page, server.url);
  await page.evaluate(() => navigator.serviceWorker.ready);
  await page.waitForFunction(() => caches.keys().then((k) => k.some((n) => n.startsWith('wingstorm-'))), { polling: 100, timeout: 60000 });
  await new Promise((r) => setTimeout(r, 1000)); // nothing more is asked for
  const bytes = server.sent.reduce((sum, s) => sum + s.bytes, 0);
  const full = new Map();
  for (const s of server.sent) if (s.status === 200) full.set(s.url.replace(/\?.*$/, ''), (full.get(s.url.replace(/\?.*$/, '')) || 0) + 1);
  const twice = [...full].filter(([, n]) => n > 1).map(([u]) => u);
  await page.close();
  return { ms: title.ms, bytes, responses: server.sent.length, twice };
}

async function newPage(browser) {
  const page = await browser.newPage();
  await page.setViewport(PHONE);
  page.logs = [];
  page.on('console', (m) => page.logs.push(m.text()));
  return page;
}

// Milliseconds from the start of navigation to the first frame of the menu.
async function firstTitleFrame(page, url) {
  await page.goto(url + '?trace=/page/t.jsonl&trace-every=1', { waitUntil: 'domcontentloaded' });
  const ms = await page.waitForFunction(() => {
    try {
      const text = Module.FS.readFile('/page/t.jsonl', { encoding: 'utf8' });
      if (text.includes('"scene":"menu"')) return performance.now();
    } catch (e) { /* not yet */ }
    return 0;
  }, { polling: 20, timeout: 60000 }).catch(async (e) => {
    await page.screenshot({ path: path.join(os.tmpdir(), 'ws-webbench-failed.png') });
    throw new Error('no title frame: ' + e.message + '\n' + page.logs.join('\n'));
  });
  return { ms: await ms.jsonValue() };
}

function parseStats(lines) {
  const text = lines.join('\n');
  const num = (re) => { const m = re.exec(text); return m ? Number(m[1]) : NaN; };
  return { update: num(/update ms\/frame: median ([0-9.]+)/), draw: num(/draw ms\/frame: median ([0-9.]+)/),
    renderer: (/renderer: (.*)/.exec(text) || [])[1] };
}

// CPU seconds the browser and every process under it have used so far.
function browserCpu(browser) {
  const rootPid = browser.process().pid;
  const parent = new Map(), cpu = new Map();
  for (const d of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(d)) continue;
    try {
      const stat = fs.readFileSync('/proc/' + d + '/stat', 'utf8');
      const f = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      parent.set(Number(d), Number(f[1]));
      cpu.set(Number(d), (Number(f[11]) + Number(f[12])) / 100);
    } catch (e) { /* gone */ }
  }
  let total = 0;
  for (const [pid, t] of cpu) {
    let p = pid;
    while (p > 1 && p !== rootPid) p = parent.get(p) || 0;
    if (p === rootPid) total += t;
  }
  return total;
}

// One battle in the page; `extra` is more of the address's query (another
// renderer, the 2D canvas, the design's pixels).
async function battle(browser, url, extra) {
  const cpuBefore = browserCpu(browser);
  const page = await newPage(browser);
  const q = '?battle=0&skip-help&undying&seed=1&stats&dt=' + FRAME + '&frames=' + BATTLE_FRAMES + extra;
  await page.goto(url + q, { waitUntil: 'load' });
  const size = await page.evaluate(() => [document.getElementById('canvas').width, document.getElementById('canvas').height]);
  await page.waitForFunction(() => window.wingstormState === 'finished' || window.wingstormState === 'failed',
    { timeout: 600000, polling: 500 });
  const log = await page.evaluate(() => {
    const l = window.wingstormFrameLog, n = Math.min(l.count, l.times.length);
    const t = [];
    for (let i = l.count - n; i < l.count; ++i) t.push(l.times[i % l.times.length]);
    return { times: t, memory: Module.HEAPU8.length };
  });
  const cpuMsPerFrame = (browserCpu(browser) - cpuBefore) * 1000 / BATTLE_FRAMES;
  await page.close();
  // The steady battle: the last frames, past the loading screen.
  const iv = [];
  for (let i = 1; i < log.times.length; ++i) iv.push(log.times[i] - log.times[i - 1]);
  iv.sort((a, b) => a - b);
  const medianInterval = iv[iv.length >> 1];
  const late = iv.filter((x) => x > 1000 / 60 * 1.5).length;
  return { ...parseStats(page.logs), size, cpuMsPerFrame, fps: 1000 / medianInterval, late, frames: iv.length,
    memoryMB: log.memory / 1048576 };
}

// The same battle drawn by the native headless game at the page's canvas size.
function nativeBattle(size) {
  const r = spawnSync('taskset', ['-c', CORE, nativeGame, '--headless', '--size', size.join('x'), '--battle', '0', '--skip-help', '--undying', '--seed', '1',
    '--stats', '--dt', FRAME, '--frames', String(BATTLE_FRAMES), '--save-dir', fs.mkdtempSync(path.join(os.tmpdir(), 'ws-bench-'))],
    { encoding: 'utf8', env: { ...process.env, SDL_VIDEODRIVER: 'dummy', SDL_AUDIODRIVER: 'dummy' } });
  return { ...parseStats(r.stdout.split('\n')), size };
}

const f2 = (x) => Number(x).toFixed(2), f3 = (x) => Number(x).toFixed(3);
const mark = (ok) => ok ? 'met' : '**missed**';

async function main() {
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'ws-webbench-'));
  const server = await serve(pageDir);
  const profile = path.join(work, 'profile');
  let browser = await launch(work, profile);
  console.error('web bench: first title frame, cold');
  const cold = await coldVisit(browser, server);
  await browser.close();
  browser = await launch(work, profile); // the same profile: everything cached
  const warm = await firstTitleFrame(await newPage(browser), server.url);
  // The page's frames at the phone's own pixels (the default) and at the
  // design's, the rasteriser's as the page chooses (WebGL where a GPU draws
  // it, else a 2D canvas), through WebGL even in software, and SDL's WebGL renderer.
  const runs = [
    { name: 'rasteriser, the page\'s choice', extra: '' },
    { name: 'rasteriser, WebGL present', extra: '&present=webgl' },
    { name: 'rasteriser, 2D canvas present', extra: '&present=2d' },
    { name: 'rasteriser, WebGL present, design pixels', extra: '&pixels=design&present=webgl' },
    { name: 'rasteriser, 2D canvas present, design pixels', extra: '&pixels=design&present=2d' },
    { name: 'SDL opengles2', extra: '&renderer=opengles2' },
  ];
  for (const run of runs) {
    console.error('web bench: battle, ' + run.name);
    run.result = await battle(browser, server.url, run.extra);
  }
  await browser.close();
  server.proc.kill();
  // Each page run against the native headless run of the same frames: the same pixel size.
  const natives = new Map();
  for (const run of runs) {
    const key = run.result.size.join('x');
    if (!natives.has(key)) natives.set(key, nativeBattle(run.result.size));
    run.native = natives.get(key);
  }
  const raster = runs[0].result, native = runs[0].native;
  const nativeMs = native.update + native.draw, rasterMs = raster.update + raster.draw;
  const transferMB = cold.bytes / 1e6;
  const out = [];
  out.push('## The browser build');
  out.push('');
  out.push('Measured by `scripts/web-bench` (run by `scripts/bench`): headless Chromium (' +
    path.basename(browserPath()) + ', `--disable-gpu`) pinned to one core, a 412 x 915 phone viewport at device ' +
    'scale 2.625, the page served from localhost by `scripts/web-serve`; the battle is ' + BATTLE_FRAMES +
    ' frames of plane 0 (seed 1, fixed frame time, hero undying) from the command line, the native figure the ' +
    'same run of `wingstorm --headless --size` on the same core at the page\'s canvas size (' +
    raster.size.join(' x ') + ' pixels on this phone: its CSS size times the device scale, so like is compared with like).');
  out.push('');
  out.push('| budget | goal | measured | |');
  out.push('|---|---|---|---|');
  out.push('| transfer size (a first visit with the offline copy, as the server sent it) | <= ' + BUDGET.transferMB + ' MB | ' + f2(transferMB) + ' MB in ' +
    cold.responses + ' responses, ' + (cold.twice.length ? '**sent twice: ' + cold.twice.join(', ') + '**' : 'no file sent twice') + ' | ' +
    mark(transferMB <= BUDGET.transferMB && !cold.twice.length) + ' |');
  out.push('| first title frame, cold | <= ' + BUDGET.coldS + ' s | ' + f2(cold.ms / 1000) + ' s | ' + mark(cold.ms <= BUDGET.coldS * 1000) + ' |');
  out.push('| first title frame, warm | <= ' + BUDGET.warmS + ' s | ' + f2(warm.ms / 1000) + ' s | ' + mark(warm.ms <= BUDGET.warmS * 1000) + ' |');
  out.push('| battle update + draw median, rasteriser at ' + raster.size.join(' x ') + ' | <= ' + BUDGET.battleRatio +
    'x native at that size (' + f3(nativeMs) + ' ms) | ' +
    f3(rasterMs) + ' ms (' + f2(rasterMs / nativeMs) + 'x) | ' + mark(rasterMs <= BUDGET.battleRatio * nativeMs) + ' |');
  out.push('| frame log in the battle, rasteriser | ' + BUDGET.fps + ' fps | ' + f2(raster.fps) + ' fps median, ' + raster.late +
    ' of ' + raster.frames + ' intervals over 25 ms | ' + mark(raster.fps >= BUDGET.fps - 1) + ' |');
  out.push('| WebAssembly memory | <= ' + BUDGET.memoryMB + ' MB | ' + f2(raster.memoryMB) + ' MB | ' + mark(raster.memoryMB <= BUDGET.memoryMB) + ' |');
  out.push('');
  out.push('Drawing in the page, every way: update and draw medians per frame on the game\'s thread beside the ' +
    'native headless run at the same pixel size, the CPU the whole browser (every process) used per frame over ' +
    'the run, the frame log\'s median rate:');
  out.push('');
  out.push('| page | pixels | update ms | draw ms | native update + draw ms | ratio | browser CPU ms/frame | fps | memory |');
  out.push('|---|---|---|---|---|---|---|---|---|');
  for (const run of runs) {
    const r = run.result, n = run.native, ms = r.update + r.draw, nms = n.update + n.draw;
    out.push('| ' + run.name + ' | ' + r.size.join(' x ') + ' | ' + f3(r.update) + ' | ' + f3(r.draw) + ' | ' + f3(nms) +
      ' | ' + f2(ms / nms) + 'x | ' + f2(r.cpuMsPerFrame) + ' | ' + f2(r.fps) + ' | ' + f2(r.memoryMB) + ' MB |');
  }
  out.push('');
  out.push('Renderers as they name themselves: page `' + raster.renderer + '`; native `' + native.renderer + '`.');
  out.push('');
  console.log(out.join('\n'));
  fs.rmSync(work, { recursive: true, force: true });
}

main().catch((e) => { console.error('web bench: ' + (e.stack || e)); process.exit(1); });
