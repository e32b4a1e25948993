// The browser build's figures for bench/run, one "name value" a line:
// download sizes (raw and gzip) of the first screen and of everything, the
// wasm's size, navigation to the first drawn frame in headless Chromium, and
// the main loop's frame time on the busiest scene.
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

const MB = 1024 * 1024;
const size = (f) => fs.statSync(path.join(dir, f)).size;
const gz = (f) => zlib.gzipSync(fs.readFileSync(path.join(dir, f)), { level: 6 }).length;
const program = ['index.html', 'page.js', 'cakebake.js', 'cakebake.wasm', 'packs/packs.json', 'manifest.webmanifest', 'icon.svg'];
const index = JSON.parse(fs.readFileSync(path.join(dir, 'packs/packs.json')));
const first = [...program, 'packs/' + index.packs.find((p) => p.name === 'start').file];
const all = [...program, ...index.packs.map((p) => 'packs/' + p.file)];
const sum = (files, f) => files.reduce((n, x) => n + f(x), 0);
const out = (name, v) => console.log(`${name} ${v}`);
out('web_first_screen_download_mb', (sum(first, size) / MB).toFixed(3));
out('web_first_screen_download_gzip_mb', (sum(first, gz) / MB).toFixed(3));
out('web_all_download_mb', (sum(all, size) / MB).toFixed(3));
out('web_all_download_gzip_mb', (sum(all, gz) / MB).toFixed(3));
out('web_wasm_mb', (size('cakebake.wasm') / MB).toFixed(3));
out('web_wasm_gzip_mb', (gz('cakebake.wasm') / MB).toFixed(3));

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
