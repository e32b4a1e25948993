// The browser build played in Debian's Chromium with real touch events.
//   node run.mjs [--dir BUILD_WEB] [--only NAME]
// Serves BUILD_WEB (default: the checkout's build-web) on a free local port,
// runs each case in a fresh browser profile, saves screenshots in
// BUILD_WEB/browser-shots/, and ends with "browser: N passed, M failed".
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import puppeteer from 'puppeteer-core';
import { decodePng, distinctColours, meanDifference } from './png.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const root = path.resolve(here, '../..');
const argv = process.argv.slice(2);
const opt = (name, dflt) => { const i = argv.indexOf(name); return i >= 0 ? argv[i + 1] : dflt; };
const dir = path.resolve(opt('--dir', path.join(root, 'build-web')));
const only = opt('--only', '');
const shots = path.join(dir, 'browser-shots');
const chromium = process.env.CB_CHROMIUM || 'chromium';
const VIEW = { width: 1280, height: 800 };
const CASE_LIMIT_MS = 280000;

// ---- serving and the browser ---------------------------------------------
function serve() {
  return new Promise((resolve, reject) => {
    const server = spawn('python3', [path.join(root, 'scripts/serve-web'), '--dir', dir, '--port', '0', '--bind', '127.0.0.1'],
      { env: { ...process.env, CB_SERVE_QUIET: '1' }, stdio: ['ignore', 'pipe', 'inherit'] });
    let out = '';
    server.stdout.on('data', (d) => {
      out += d;
      const m = /served at (http:\/\/localhost:\d+\/)/.exec(out);
      if (m) resolve({ server, url: m[1] });
    });
    server.on('exit', (code) => reject(new Error('serve-web ended with ' + code)));
  });
}

function findChromium() {
  const candidates = chromium.includes('/') ? [chromium]
    : (process.env.PATH || '').split(':').map((d) => path.join(d, chromium));
  const found = candidates.find((f) => fs.existsSync(f));
  if (!found) throw new Error(`${chromium} not found: scripts/install-deps --web installs it`);
  return found;
}

async function launch() {
  return puppeteer.launch({
    executablePath: findChromium(),
    headless: true,
    args: ['--no-sandbox', '--disable-dev-shm-usage', '--enable-unsafe-swiftshader', '--use-angle=swiftshader',
           '--autoplay-policy=user-gesture-required', '--mute-audio'],
    protocolTimeout: 120000,
  });
}

// A page of the game with its console read line by line.
async function openGame(context, url, { refuseStorage = false } = {}) {
  const page = await context.newPage();
  await page.setViewport({ ...VIEW, hasTouch: true, isMobile: false });
  const game = { page, lines: [], waiters: [] };
  page.on('console', (m) => {
    const text = m.text();
    game.lines.push(text);
    if (process.env.CB_BROWSER_TRACE) console.log('  | ' + text);
    game.waiters = game.waiters.filter((w) => !(w.re.test(text) && (w.resolve(text), true)));
  });
  page.on('pageerror', (e) => game.lines.push('PAGE ERROR ' + e.message));
  if (refuseStorage) {
    // What a private window does: no storage for this page.
    await page.evaluateOnNewDocument(() => {
      Object.defineProperty(window, 'indexedDB', {
        get() { throw new DOMException('storage is disabled', 'SecurityError'); },
      });
    });
  }
  game.cdp = await page.createCDPSession();
  await page.goto(url);
  return game;
}

function waitLine(game, re, ms, what) {
  const seen = game.lines.find((l) => re.test(l));
  if (seen) return Promise.resolve(seen);
  return new Promise((resolve, reject) => {
    const timer = setTimeout(() => reject(new Error(`no console line ${re} within ${ms / 1000} s (${what}); ` +
      `last lines: ${game.lines.slice(-6).join(' / ')}`)), ms);
    game.waiters.push({ re, resolve: (t) => { clearTimeout(timer); resolve(t); } });
  });
}

// Lines that appear after this call only.
function expectLine(game, re, ms, what) {
  const before = game.lines.length;
  return new Promise((resolve, reject) => {
    const timer = setTimeout(() => reject(new Error(`no console line ${re} within ${ms / 1000} s (${what}); ` +
      `last lines: ${game.lines.slice(-6).join(' / ')}`)), ms);
    const check = (t) => { clearTimeout(timer); resolve(t); };
    const already = game.lines.slice(before).find((l) => re.test(l));
    if (already) check(already);
    else game.waiters.push({ re, resolve: check });
  });
}

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// Where an object is, in page pixels (null while it is not showing).
async function where(game, objectPath) {
  const at = await game.page.evaluate((p) => {
    if (!window.Module || !Module.calledRun || !Module._cb_where) return '';  // not started yet
    const text = Module.ccall('cb_where', 'string', ['string'], [p]);
    if (!text) return '';
    const r = Module.canvas.getBoundingClientRect();
    const [fx, fy] = text.split(' ').map(Number);
    return (r.left + fx * r.width) + ' ' + (r.top + fy * r.height);
  }, objectPath);
  if (!at) return null;
  const [x, y] = at.split(' ').map(Number);
  return { x, y };
}

async function waitShowing(game, objectPath, ms) {
  const end = Date.now() + ms;
  for (;;) {
    const p = await where(game, objectPath);
    if (p) return p;
    if (Date.now() > end) throw new Error(`${objectPath} did not show within ${ms / 1000} s`);
    await sleep(200);
  }
}

// Where an object comes to rest (after its entrance animation).
async function waitStill(game, objectPath, ms, quietMs = 300) {
  const end = Date.now() + ms;
  let last = await waitShowing(game, objectPath, ms);
  let since = Date.now();
  for (;;) {
    await sleep(150);
    const now = await where(game, objectPath);
    if (!now || Math.hypot(now.x - last.x, now.y - last.y) >= 1) since = Date.now();
    else if (Date.now() - since >= quietMs) return now;
    if (Date.now() > end) throw new Error(`${objectPath} did not come to rest within ${ms / 1000} s`);
    last = now || last;
  }
}

// Real touches through the browser's input pipeline. `fingers` is the list
// of touches down after the event (CDP wants every current touch).
const touch = (game, type, fingers) =>
  game.cdp.send('Input.dispatchTouchEvent', { type, touchPoints: fingers.map((f) => ({ x: f.x, y: f.y, id: f.id, radiusX: 6, radiusY: 6, force: 1 })) });

async function tap(game, p) {
  await touch(game, 'touchStart', [{ ...p, id: 1 }]);
  await sleep(120);
  await touch(game, 'touchEnd', []);
}

async function shot(game, name) {
  fs.mkdirSync(shots, { recursive: true });
  const file = path.join(shots, name + '.png');
  const png = await game.page.screenshot({ path: file });
  return decodePng(Buffer.from(png));
}

function assert(cond, message) { if (!cond) throw new Error(message); }

// ---- the cases ----------------------------------------------------------
const cases = [];
const test = (name, fn) => cases.push({ name, fn });

test('the page draws the splash, then the main menu', async ({ context, url }) => {
  const game = await openGame(context, url);
  await waitLine(game, /scene: Splash/, 60000, 'splash');
  await sleep(1500);
  const splash = await shot(game, 'splash');
  assert(distinctColours(splash) > 20, 'the splash screen is blank');
  await waitLine(game, /scene: Mainmenu/, 30000, 'main menu after the splash');
  await sleep(1500);
  const menu = await shot(game, 'menu');
  assert(distinctColours(menu) > 20, 'the main menu is blank');
  assert(meanDifference(splash, menu) > 10, 'the main menu looks like the splash');
  // Installable and playable offline: the service worker takes the page.
  const sw = await game.page.evaluate(() => Promise.race([
    navigator.serviceWorker.ready.then(() => 'ready'), new Promise((r) => setTimeout(() => r('none'), 15000))]));
  assert(sw === 'ready', 'no service worker took the page');
});

test('fingers: Play by a finger, the later finger on a target takes over', async ({ context, url }) => {
  const game = await openGame(context, url + '?sw=0');
  await waitLine(game, /scene: Mainmenu/, 60000, 'main menu');
  const play = await waitStill(game, 'UI/Play/Button', 15000);
  // A first finger rests on the table, a second presses Play: the second one
  // counts, and a first-time player goes straight to the first cake.
  const loading = expectLine(game, /scene: LoadingScene/, 15000, 'the loading screen after Play');
  await touch(game, 'touchStart', [{ x: VIEW.width * 0.06, y: VIEW.height * 0.9, id: 1 }]);
  await sleep(150);
  const both = [{ x: VIEW.width * 0.06, y: VIEW.height * 0.9, id: 1 }, { ...(await where(game, 'UI/Play/Button')) || play, id: 2 }];
  await touch(game, 'touchStart', both);
  await sleep(150);
  await touch(game, 'touchEnd', [both[0]]);
  await sleep(100);
  await touch(game, 'touchEnd', []);
  await loading;
  await waitLine(game, /scene: 1\.CaramelMaking/, 60000, 'the first caramel station');
  // One finger on the stove's switch, where the hint points.
  const hint = 'CaramelStation/Stove/StoveIndii';
  await waitShowing(game, hint, 20000);
  await tap(game, await waitStill(game, 'CaramelStation/Stove/Switch', 15000));
  await sleep(1500);
  assert(!(await where(game, hint)), 'the stove hint still shows after a finger pressed the switch');
});

test('fingers: a hold and a drag at stations', async ({ context, url }) => {
  // A hold: the rolling pin pressed and held flattens the fondant; its hint goes.
  let game = await openGame(context, url + '?scene=1.Dollpondant&sw=0');
  const hint = 'PondantStation/RollingMode/RollingPin/RollingIndi';
  await waitShowing(game, hint, 60000);
  const pin = await waitStill(game, 'PondantStation/RollingMode/RollingPin', 20000);
  await shot(game, 'hold-before');
  await touch(game, 'touchStart', [{ ...pin, id: 1 }]);
  const heldUntil = Date.now() + 4500;
  while (Date.now() < heldUntil) {
    await sleep(250);
    await touch(game, 'touchMove', [{ x: pin.x + 0.5, y: pin.y, id: 1 }]);
  }
  await touch(game, 'touchEnd', []);
  await sleep(1500);
  await shot(game, 'hold-after');
  assert(!(await where(game, hint)), 'the rolling hint still shows after a 4.5 s hold');
  await game.page.close();

  // A drag: the bowl hands the cream knife over (it becomes "Knife", the
  // hand's tool), and the knife follows the finger onto the cake.
  game = await openGame(context, url + '?scene=3.CaramelCreamCake&sw=0');
  const knife = await waitStill(game, 'Knife', 60000, 600);
  const cake = { x: VIEW.width * 0.5, y: VIEW.height * 0.62 };  // the cake stands mid-screen
  await touch(game, 'touchStart', [{ ...knife, id: 1 }]);
  const steps = 30;
  for (let i = 1; i <= steps; ++i) {
    const u = i / steps;
    await touch(game, 'touchMove', [{ x: knife.x + (cake.x - knife.x) * u, y: knife.y + (cake.y - knife.y) * u, id: 1 }]);
    await sleep(60);
  }
  await sleep(300);
  const moved = await where(game, 'Knife');
  await shot(game, 'drag');
  await touch(game, 'touchEnd', []);
  assert(moved && Math.hypot(moved.x - cake.x, moved.y - cake.y) < Math.hypot(knife.x - cake.x, knife.y - cake.y) / 2,
    `the knife did not follow the finger (from ${JSON.stringify(knife)} towards ${JSON.stringify(cake)}: ${JSON.stringify(moved)})`);
});

test('autoplay in the browser finishes a cake; the progress survives a reload', async ({ context, url }) => {
  const game = await openGame(context, url + '?autoplay=1&cakes=1&sw=0');
  await waitLine(game, /progress is kept in this browser/, 30000, 'storage');
  await waitLine(game, /autoplay: 1 cakes finished/, 240000, 'one cake of autoplay');
  await waitLine(game, /the game ended with code 0/, 10000, 'a clean end');
  assert(!game.lines.some((l) => /autoplay stuck|PAGE ERROR|Aborted/.test(l)), 'autoplay stumbled: ' +
    game.lines.filter((l) => /stuck|ERROR|Aborted/.test(l)).join(' / '));
  // Saved within a second of the change, without waiting for the page to close.
  await sleep(1500);
  const selection = expectLine(game, /scene: Selection/, 60000, 'selection after the reload');
  await game.page.goto(url + '?scene=Selection&sw=0');
  await selection;
  await waitShowing(game, 'UI/ListView/CakeParent/Cake0/Bright', 10000);
  const next = await waitShowing(game, 'UI/ListView/CakeParent/Cake1/Bright', 5000).catch(() => null);
  await shot(game, 'selection-after-reload');
  assert(next, 'the second cake is still locked after the reload');
  // The finished cake's picture was kept in the browser's storage too.
  const menu = expectLine(game, /scene: Mainmenu/, 60000, 'main menu after the reload');
  await game.page.goto(url + '?scene=Mainmenu&sw=0');
  await menu;
  await tap(game, await waitStill(game, 'UI/AlbumBtn', 15000));
  await waitStill(game, 'UI/CakeAlbum/Board/Grid/Cell1', 10000);
  await shot(game, 'album-after-reload');
  assert(!(await where(game, 'UI/CakeAlbum/Board/Grid/Cell2')), 'one cake, yet more than one picture');
});

test('storage refused: the game still starts and plays', async ({ context, url }) => {
  const game = await openGame(context, url + '?sw=0', { refuseStorage: true });
  await waitLine(game, /storage refused .*playing from memory/, 30000, 'the console says it plays from memory');
  await waitLine(game, /scene: Mainmenu/, 60000, 'main menu');
  const play = await waitStill(game, 'UI/Play/Button', 15000);
  const loading = expectLine(game, /scene: LoadingScene/, 15000, 'the loading screen after Play');
  await tap(game, play);
  await loading;
  await waitLine(game, /scene: 1\.CaramelMaking/, 60000, 'the first caramel station');
});

// ---- running ------------------------------------------------------------
async function main() {
  if (!fs.existsSync(path.join(dir, 'index.html'))) throw new Error(`${dir}/index.html is missing: scripts/build-web makes it`);
  const { server, url } = await serve();
  const browser = await launch();
  let passed = 0;
  let failed = 0;
  try {
    for (const c of cases) {
      if (only && !c.name.includes(only)) continue;
      const started = Date.now();
      const context = await browser.createBrowserContext();
      let timer;
      try {
        await Promise.race([c.fn({ context, url }),
          new Promise((_, reject) => { timer = setTimeout(() => reject(new Error('took over ' + CASE_LIMIT_MS / 1000 + ' s')), CASE_LIMIT_MS); })]);
        passed++;
        console.log(`ok   ${c.name} (${((Date.now() - started) / 1000).toFixed(1)} s)`);
      } catch (e) {
        failed++;
        console.log(`FAIL ${c.name} (${((Date.now() - started) / 1000).toFixed(1)} s): ${e.message}`);
        if (process.env.CB_BROWSER_TRACE) console.log(e.stack);
      } finally {
        clearTimeout(timer);
        await context.close().catch(() => {});
      }
    }
  } finally {
    await browser.close().catch(() => {});
    server.kill();
  }
  console.log(`screenshots: ${shots}`);
  console.log(`browser: ${passed} passed, ${failed} failed`);
  process.exit(failed || !passed ? 1 : 0);
}

main().catch((e) => {
  console.log('browser tests could not run: ' + e.message);
  console.log('browser: 0 passed, 1 failed');
  process.exit(1);
});
