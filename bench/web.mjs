// The browser build's figures for bench/run, one "name value" a line:
// download sizes (raw and gzip) of the first screen and of everything, the
// wasm's size, navigation to the first drawn frame in headless Chromium, the
// main loop's frame time on the busiest scene, and, shaped through the
// DevTools protocol as a family's tablet would see it: the splash and the menu
// drawn over a 4 Mbit/s line with 60 ms latency, and with the CPU slowed 4x
// the longest main-thread task before the menu and the worst frame of the
// game's own work at a scene change over a cake of autoplay.
//   node bench/web.mjs BUILD_WEB
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import { createRequire } from 'node:module';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const root = path.resolve(here, '..');
const require = createRequire(path.join(root, 'tests/web/package.json'));
const puppeteer = require('puppeteer-core');
const dir = path.resolve(process.argv[2] || path.join(root, 'build-web'));
const BUSIEST = process.env.CB_WEB_BUSIEST || '3.StrawberryDecor';

// Megabytes of a million bytes, as the goals are set.
const MB = 1e6;
const size = (f) => fs.statSync(path.join(dir, f)).size;
const gz = (f) => zlib.gzipSync(fs.readFileSync(path.join(dir, f)), { level: 6 }).length;
const program = ['index.html', 'page.js', 'cakebake.js', 'cakebake.wasm', 'packs/packs.json', 'manifest.webmanifest', 'icon.svg'];
const index = JSON.parse(fs.readFileSync(path.join(dir, 'packs/packs.json')));
// The first screen is there when the menu is drawn: the program and every
// pack the splash and the menu wait for.
const firstPacks = new Set(['start', ...(index.scenes.Splash || []), ...(index.scenes.Mainmenu || [])]);
const first = [...program, ...index.packs.filter((p) => firstPacks.has(p.name)).map((p) => 'packs/' + p.file)];
const all = [...program, ...index.packs.map((p) => 'packs/' + p.file)];
const sum = (files, f) => files.reduce((n, x) => n + f(x), 0);
const out = (name, v) => console.log(`${name} ${v}`);
out('web_first_screen_download_mb', (sum(first, size) / MB).toFixed(3));
out('web_first_screen_download_gzip_mb', (sum(first, gz) / MB).toFixed(3));
out('web_all_download_mb', (sum(all, size) / MB).toFixed(3));
out('web_all_download_gzip_mb', (sum(all, gz) / MB).toFixed(3));
out('web_wasm_mb', (size('cakebake.wasm') / MB).toFixed(3));
out('web_wasm_gzip_mb', (gz('cakebake.wasm') / MB).toFixed(3));

// A page in a context of its own, its frames (end time and the game's own
// work) and log lines recorded from the start, the network or CPU shaped.
async function watched(browser, address, { network = false, cpu = 1 } = {}) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport({ width: 1280, height: 800 });
  const cdp = await page.createCDPSession();
  if (network) {
    await cdp.send('Network.enable');
    await cdp.send('Network.setCacheDisabled', { cacheDisabled: true });
    await cdp.send('Network.emulateNetworkConditions',
      { offline: false, latency: 60, downloadThroughput: 4e6 / 8, uploadThroughput: 1e6 / 8 });
  }
  if (cpu > 1) await cdp.send('Emulation.setCPUThrottlingRate', { rate: cpu });
  await page.evaluateOnNewDocument(() => {
    window.benchFrames = [];
    window.benchTasks = [];
    new PerformanceObserver((l) => { for (const e of l.getEntries()) window.benchTasks.push([e.startTime, e.duration]); })
      .observe({ type: 'longtask', buffered: true });
    let module;
    Object.defineProperty(window, 'Module', {
      configurable: true,
      get: () => module,
      set: (m) => { module = m; m.frameTimes = { push: (ms) => window.benchFrames.push([performance.now(), ms]) }; },
    });
  });
  const lines = [];  // [time, text]
  page.on('console', (m) => lines.push([Date.now(), m.text()]));
  const t0 = Date.now();
  await page.goto(address);
  const w = {
    lines: [],
    frames: [],
    scenes: [],  // [page time the scene was loaded, name]
    async refresh() {
      w.frames = await page.evaluate(() => window.benchFrames);
      const origin = await page.evaluate(() => performance.timeOrigin);
      w.lines = lines.map(([, t]) => t);
      w.scenes = lines.map(([at, t]) => [at - origin, /\bscene: (\S+)$/.exec(t)]).filter(([, m]) => m).map(([at, m]) => [at, m[1]]);
    },
    // Page time the scene was first drawn: the end of the first frame begun
    // after the frame that loaded it.
    drawn(scene) {
      const load = w.scenes.find(([, n]) => n === scene);
      if (!load) return 0;
      const f = w.frames.find(([end, ms]) => end - ms > load[0]);
      return f ? f[0] : 0;
    },
    async until(done, timeout) {
      const end = Date.now() + timeout;
      for (;;) {
        await w.refresh();
        if (done()) return;
        if (Date.now() > end) throw new Error('timed out after ' + (Date.now() - t0) + ' ms: ' + address);
        await new Promise((r) => setTimeout(r, 250));
      }
    },
    async longestTaskBefore(t) {
      const tasks = await page.evaluate(() => window.benchTasks);
      // Tasks under 50 ms are not reported: then the longest is under 50.
      return tasks.filter(([start]) => start < t).reduce((m, [, d]) => Math.max(m, d), 50);
    },
    // The worst frame from a second before a scene loads (its pictures may
    // decode while the scene before plays on) to half a second after.
    worstSceneChange() {
      let worst = { ms: 0, scene: '' };
      // The first scene opens at the start, which is no scene change.
      for (const [at, scene] of w.scenes.slice(1)) {
        for (const [end, ms] of w.frames) {
          if (end >= at - 1000 && end - ms <= at + 500 && ms > worst.ms) worst = { ms, scene };
        }
      }
      return worst;
    },
    close: () => context.close(),
  };
  return w;
}

const server = spawn('python3', [path.join(root, 'scripts/serve-web'), '--dir', dir, '--port', '0', '--bind', '127.0.0.1'],
  { env: { ...process.env, CB_SERVE_QUIET: '1' }, stdio: ['ignore', 'pipe', 'ignore'] });
const url = await new Promise((resolve) => {
  let text = '';
  server.stdout.on('data', (d) => { text += d; const m = /served at (http:\/\/localhost:\d+\/)/.exec(text); if (m) resolve(m[1]); });
});
const browser = await puppeteer.launch({ executablePath: process.env.CB_CHROMIUM || '/usr/bin/chromium', headless: true,
  args: ['--no-sandbox', '--disable-dev-shm-usage', '--enable-unsafe-swiftshader', '--use-angle=swiftshader', '--mute-audio'] });
try {
  const starts = [];
  for (let i = 0; i < 3; ++i) {
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    await page.setViewport({ width: 1280, height: 800 });
    await page.goto(url + '?log-level=debug&sw=0');
    await page.waitForFunction(() => window.Module && Module.firstFrameMs > 0, { timeout: 60000 });
    starts.push(await page.evaluate(() => Module.firstFrameMs));
    await context.close();
  }
  starts.sort((a, b) => a - b);
  out('web_first_frame_ms', starts[1].toFixed(0));

  const slowLine = await watched(browser, url + '?log-level=debug&sw=0', { network: true });
  await slowLine.until(() => slowLine.drawn('Mainmenu'), 120000);
  out('web_splash_drawn_4mbit_ms', slowLine.drawn('Splash').toFixed(0));
  out('web_menu_drawn_4mbit_ms', slowLine.drawn('Mainmenu').toFixed(0));
  await slowLine.close();

  const slowCpu = await watched(browser, url + '?log-level=debug&sw=0&autoplay=1&cakes=1', { cpu: 4 });
  await slowCpu.until(() => slowCpu.drawn('Mainmenu'), 120000);
  out('web_longest_task_before_menu_4x_ms', (await slowCpu.longestTaskBefore(slowCpu.drawn('Mainmenu'))).toFixed(0));
  await slowCpu.until(() => slowCpu.lines.some((l) => /autoplay: 1 cakes finished|autoplay stuck|Aborted/.test(l)), 600000);
  const worst = slowCpu.worstSceneChange();
  out('web_scene_change_frame_4x_ms', worst.ms.toFixed(1));
  out('web_scene_change_worst_scene', worst.scene);
  await slowCpu.close();

  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport({ width: 1280, height: 800 });
  await page.goto(url + `?scene=${BUSIEST}&sw=0`);
  await page.waitForFunction(() => window.Module && Module.calledRun, { timeout: 60000 });
  await new Promise((r) => setTimeout(r, 2000));
  await page.evaluate(() => { Module.frameTimes = []; });
  await new Promise((r) => setTimeout(r, 8000));
  const times = (await page.evaluate(() => Module.frameTimes)).sort((a, b) => a - b);
  const q = (f) => times[Math.min(times.length - 1, Math.floor(f * times.length))];
  out(`web_frame_ms_p50.${BUSIEST}`, q(0.5).toFixed(2));
  out(`web_frame_ms_p99.${BUSIEST}`, q(0.99).toFixed(2));
} finally {
  await browser.close();
  server.kill();
}
