// The browser build played in three engines: Chromium with real touch
// events, Firefox and WebKitGTK (the engine of every iPad browser).
//   node run.mjs [--dir BUILD_WEB] [--only NAME] [--engines chromium,firefox,webkit]
// Serves BUILD_WEB (default: the checkout's build-web) on free local ports,
// runs each case in a fresh browser profile, the engines side by side as far
// as the machine's cores allow (CB_BROWSER_JOBS sets how many at once), saves
// screenshots in BUILD_WEB/browser-shots/, and ends with "browser: N passed, M failed".
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { startEngine } from './engines.mjs';
import { decodePng, distinctColours, meanDifference } from './png.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const root = path.resolve(here, '../..');
const argv = process.argv.slice(2);
const opt = (name, dflt) => { const i = argv.indexOf(name); return i >= 0 ? argv[i + 1] : dflt; };
const dir = path.resolve(opt('--dir', path.join(root, 'build-web')));
const only = opt('--only', '');
const engines = opt('--engines', process.env.CB_BROWSERS || 'chromium,firefox,webkit').split(',').filter(Boolean);
const shots = path.join(dir, 'browser-shots');
const VIEW = { width: 1280, height: 800 };
const CASE_LIMIT_MS = 280000;
// An engine draws the page in software and wants about two cores of its own:
// three side by side on two cores starved WebKit past its waits. Fewer cores,
// fewer engines at once; the others wait their turn.
const cores = os.availableParallelism ? os.availableParallelism() : os.cpus().length;
const atOnce = Math.max(1, Math.min(engines.length, Number(process.env.CB_BROWSER_JOBS) || Math.floor(cores / 2)));

// ---- serving -------------------------------------------------------------
function serve() {
  return new Promise((resolve, reject) => {
    const server = spawn('python3', [path.join(root, 'scripts/serve-web'), '--dir', dir, '--port', '0'],
      { env: { ...process.env, CB_SERVE_QUIET: '1' }, stdio: ['ignore', 'pipe', 'inherit'] });
    let out = '';
    server.stdout.on('data', (d) => {
      out += d;
      const m = /served at (http:\/\/localhost:\d+\/)/.exec(out);
      if (m) resolve({ stop: () => server.kill(), url: m[1] });
    });
    server.on('exit', (code) => reject(new Error('serve-web ended with ' + code)));
  });
}

// ---- waiting on the page -----------------------------------------------
function waitLine(game, re, ms, what) {
  const seen = game.lines.find((l) => re.test(l));
  if (seen) return Promise.resolve(seen);
  return expectLine(game, re, ms, what);
}

// Lines that appear after this call only.
function expectLine(game, re, ms, what) {
  return new Promise((resolve, reject) => {
    const timer = setTimeout(() => reject(new Error(`no console line ${re} within ${ms / 1000} s (${what}); ` +
      `last lines: ${game.lines.slice(-6).join(' / ')}`)), ms);
    game.log.waiters.push({ re, resolve: (t) => { clearTimeout(timer); resolve(t); } });
  });
}

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// Where an object is, in page pixels (null while it is not showing).
async function where(game, objectPath) {
  const at = await game.evaluate((p) => {
    if (!window.Module || !Module.whereIs) return '';  // not started yet
    const text = Module.whereIs(p);
    if (!text) return '';
    const r = Module.canvas.getBoundingClientRect();
    const [fx, fy] = text.split(' ').map(Number);
    return (r.left + fx * r.width) + ' ' + (r.top + fy * r.height);
  }, objectPath).catch(() => '');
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
const touch = (game, type, fingers) => game.touch(type, fingers);

async function tap(game, p) {
  await touch(game, 'touchStart', [{ ...p, id: 1 }]);
  await sleep(120);
  await touch(game, 'touchEnd', []);
}

async function shot(game, name) {
  fs.mkdirSync(shots, { recursive: true });
  const png = await game.screenshot();
  fs.writeFileSync(path.join(shots, `${game.engine}-${name}.png`), png);
  return decodePng(png);
}

function assert(cond, message) { if (!cond) throw new Error(message); }

function assertClean(game) {
  const bad = game.lines.filter((l) => /autoplay stuck|PAGE ERROR|Aborted|cannot start/.test(l));
  assert(!bad.length, 'the page stumbled: ' + bad.join(' / '));
}

async function open(session, url) {
  const game = await session.open();
  await game.goto(url);
  return game;
}

// The sound switch of the main menu: a choice the game keeps, quick to make
// in every engine.
const SOUND_ON = 'UI/SoundSwitch/SoundOn';
const SOUND_OFF = 'UI/SoundSwitch/SoundOff';
async function soundShows(game, which, ms = 15000) {
  const other = which === SOUND_ON ? SOUND_OFF : SOUND_ON;
  const end = Date.now() + ms;
  for (;;) {
    if ((await where(game, which)) && !(await where(game, other))) return;
    if (Date.now() > end) throw new Error(`the sound switch does not show ${which.split('/').pop()}`);
    await sleep(200);
  }
}

// Every change the game made so far is in the browser's storage (the
// store commits a moment after a choice; the page saves a moment after that).
async function allSaved(game, what) {
  await sleep(1000);
  const end = Date.now() + 10000;
  while (!(await game.evaluate(() => Module.cakeBake.allSaved()).catch(() => false))) {
    if (Date.now() > end) throw new Error(`not saved within 10 s: ${what}`);
    await sleep(200);
  }
}

// A value the page gives, once it is truthy.
async function waitFor(get, ms, what) {
  const end = Date.now() + ms;
  for (;;) {
    const v = await get().catch(() => null);
    if (v) return v;
    if (Date.now() > end) throw new Error(`not within ${ms / 1000} s: ${what}`);
    await sleep(200);
  }
}

// ---- the cases ----------------------------------------------------------
// Each runs in the engines it names; the long ones in one engine only.
const ALL = ['chromium', 'firefox', 'webkit'];
const cases = [];
const test = (name, where, fn) => cases.push({ name, engines: where, fn });

test('the page draws the splash, then the main menu; every shape of tablet', ALL, async ({ session, url, engine }) => {
  const game = await open(session, url);
  await waitLine(game, /scene: Splash/, 90000, 'splash');
  await sleep(1500);
  const splash = await shot(game, 'splash');
  assert(distinctColours(splash) > 20, 'the splash screen is blank');
  await waitLine(game, /scene: Mainmenu/, 60000, 'main menu after the splash');
  await waitStill(game, 'UI/Play/Button', 15000);
  const menu = await shot(game, 'menu');
  assert(distinctColours(menu) > 20, 'the main menu is blank');
  assert(meanDifference(splash, menu) > 10, 'the main menu looks like the splash');
  // The tablet's shapes, and a tablet turned from upright to sideways on the
  // menu: laid out as a menu opened sideways (the upright one asks to be turned).
  const shapes = engine === 'webkit' ? [[1024, 768], [1366, 1024], [768, 1024], [1024, 768]] : [[768, 1024], [1024, 768]];
  for (const [w, h] of shapes) {
    await game.resize(w, h);
    await sleep(2000);
    await shot(game, `menu-${w}x${h}`);
  }
  const turned = await shot(game, 'menu-turned');
  // Installable and playable offline: the service worker takes the page.
  await waitLine(game, /the game is kept for offline play/, 60000, 'the offline copy');
  assertClean(game);
  const banner = expectLine(game, /test ad: banner/, 60000, 'the main menu opened sideways, with its banner');
  await game.goto(url);
  await banner;
  await waitStill(game, 'UI/Play/Button', 15000);
  const opened = await shot(game, 'menu-opened-sideways');
  // The Play hand and the emoji carousel move between the two pictures (about
  // 7 on average); a menu left in its upright layout differs by far more.
  const diff = meanDifference(turned, opened);
  assert(diff < 10, `the turned menu differs from one opened sideways by ${diff.toFixed(1)} on average`);
});

test('a tap on Play reaches the first station', ALL, async ({ session, url }) => {
  const game = await open(session, url + '?sw=0');
  await waitLine(game, /scene: Mainmenu/, 90000, 'main menu');
  const loading = expectLine(game, /scene: LoadingScene/, 15000, 'the loading screen after Play');
  await tap(game, await waitStill(game, 'UI/Play/Button', 15000));
  await loading;
  await waitLine(game, /scene: 1\.CaramelMaking/, 90000, 'the first caramel station');
  await waitShowing(game, 'CaramelStation/Stove/Switch', 30000);
  await shot(game, 'station');
  assertClean(game);
  assertPicturesDecodedAside(await game.evaluate(() => Module.cakeBake.pictures.counts()), ['Splash']);
});

// The page's picture counts: pictures decoded on the page's worker, and the
// scenes in which a frame waited for one decoded on the main thread. Only the
// scenes named may have such a frame (the first scene's banner, say).
function assertPicturesDecodedAside(counts, allowed) {
  assert(counts.aside > 0, 'no picture was decoded on the page\'s worker: ' + JSON.stringify(counts));
  const waited = Object.keys(counts.atDrawIn).filter((scene) => !allowed.includes(scene));
  assert(!waited.length, 'a frame waited for a picture decoded on the main thread in ' +
    waited.map((scene) => `${scene} (${counts.atDrawIn[scene]})`).join(', '));
}

test('progress is kept across a reload, and across leaving the page and coming back', ALL, async ({ session, url }) => {
  const game = await open(session, url + '?scene=Mainmenu&sw=0');
  await waitLine(game, /progress is kept in this browser/, 60000, 'storage');
  await waitLine(game, /scene: Mainmenu/, 60000, 'main menu');
  // Sound off: a choice the game keeps.
  await tap(game, await waitStill(game, SOUND_ON, 15000));
  await soundShows(game, SOUND_OFF);
  await allSaved(game, 'sound off');
  // A reload.
  const reloaded = expectLine(game, /progress is kept in this browser/, 60000, 'storage after the reload');
  const menuAgain = expectLine(game, /scene: Mainmenu/, 60000, 'main menu after the reload');
  await game.goto(url + '?scene=Mainmenu&sw=0');
  await reloaded;
  await menuAgain;
  await soundShows(game, SOUND_OFF);
  // Away to another address, and back to the game by its address: the page
  // left behind may sit in the back/forward cache, and must not hold the
  // storage there.
  await tap(game, await waitStill(game, SOUND_OFF, 15000));
  await soundShows(game, SOUND_ON);
  await allSaved(game, 'sound on');
  await game.goto(url + 'privacy.html');
  await sleep(1000);
  const storage = expectLine(game, /progress is kept in this browser|storage refused|plays without saving/, 60000, 'storage after coming back');
  const menuBack = expectLine(game, /scene: Mainmenu/, 60000, 'main menu after coming back');
  await game.goto(url + '?scene=Mainmenu&sw=0');
  const kept = await storage;
  assert(/progress is kept/.test(kept), 'coming back: ' + kept);
  await menuBack;
  await soundShows(game, SOUND_ON);
  // Back in history to a page kept in the cache: it carries on where it
  // was (or, where the browser kept none, opens again with the choice kept).
  await tap(game, await waitStill(game, SOUND_ON, 15000));
  await soundShows(game, SOUND_OFF);
  await allSaved(game, 'sound off after coming back');
  await game.evaluate(() => { window.stillHere = 1; });
  await game.goto(url + 'privacy.html');
  await sleep(1000);
  await game.back();
  await waitShowing(game, 'UI/Play/Button', 60000);
  await soundShows(game, SOUND_OFF);
  if (await game.evaluate(() => !!window.stillHere)) {
    // Carried on: it still saves what changes.
    await tap(game, await waitStill(game, SOUND_OFF, 15000));
    await soundShows(game, SOUND_ON);
    await allSaved(game, 'a choice after the way back');
  }
  await shot(game, 'menu-after-coming-back');
  assertClean(game);
});

test('the grown-ups\' corner: the gate, a choice kept, pictures, the privacy page', ALL, async ({ session, url }) => {
  const game = await open(session, url + '?scene=Mainmenu&sw=0');
  await waitLine(game, /progress is kept in this browser/, 60000, 'storage');
  await waitLine(game, /scene: Mainmenu/, 60000, 'main menu');
  await tap(game, await waitStill(game, 'UI/Settings', 15000));
  await tap(game, await waitStill(game, 'UI/SettingsPanel/Pop/GrownUps', 15000));
  // The gate: the numbers it asks for, read as a grown-up reads them.
  const said = await waitFor(() => game.evaluate(() => Module.textOf('GrownUpsGate/Card/Instructions')), 10000, 'the gate');
  const words = ['zero', 'one', 'two', 'three', 'four', 'five', 'six', 'seven', 'eight', 'nine'];
  const keys = said.replace(/^.*tap /, '').split(/,\s*/).map((w) => words.indexOf(w));
  assert(keys.length === 3 && !keys.includes(-1), 'the gate asks for: ' + said);
  for (const n of keys) await tap(game, await waitShowing(game, `GrownUpsGate/Card/Key${n}`, 5000));
  const steps = 'GrownUpsCorner/Card/Music/Steps';
  await tap(game, await waitStill(game, steps, 10000));
  await waitFor(async () => (await game.evaluate((p) => Module.textOf(p), steps + '/Value')) === 'half', 5000, 'music at half');
  await allSaved(game, 'music at half');
  // No picture yet: the corner says so, in words.
  await tap(game, await waitShowing(game, 'GrownUpsCorner/Card/Save', 5000));
  await waitFor(async () => /No pictures to save yet/.test(await game.evaluate(() => Module.textOf('GrownUpsCorner/Card/Saved'))), 5000, 'the export says why not');
  await shot(game, 'grown-ups-corner');
  // The privacy page, without a second gate: a tab of its own where the
  // browser allows one, else the game's tab (WebKit); either way the choice is kept.
  await tap(game, await waitShowing(game, 'GrownUpsCorner/Card/Privacy', 5000));
  await sleep(500);
  assert(!(await where(game, 'GrownUpsGate/Card/Key1')), 'the corner\'s privacy button asked for the gate again');
  await waitFor(() => game.pageOpened('privacy.html'), 15000, 'the privacy page');
  assertClean(game);
});

test('offline after exactly one visit', ALL, async ({ session }) => {
  const server = await serve();
  let game;
  try {
    game = await open(session, server.url);
    await waitLine(game, /scene: Mainmenu/, 90000, 'main menu');
    await waitLine(game, /the game is kept for offline play/, 90000, 'the offline copy');
  } finally {
    server.stop();
  }
  await sleep(500);
  // The server is gone: the reload and everything after it come from the copy.
  await game.goto(server.url + '?scene=Selection');
  await waitLine(game, /scene: Selection/, 90000, 'the cake selection, offline');
  await waitShowing(game, 'UI/ListView/CakeParent/Cake0/Bright', 20000);
  await shot(game, 'offline');
  // The grown-ups' privacy page opens offline too.
  const privacy = await game.evaluate(() => fetch('privacy.html').then((r) => r.status, () => 0));
  assert(privacy === 200, `the privacy page, offline: ${privacy || 'no answer'}`);
  assertClean(game);
});

test('fingers: Play by a finger, the later finger on a target takes over', ['chromium'], async ({ session, url }) => {
  const game = await open(session, url + '?sw=0');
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

test('fingers: a hold and a drag at stations', ['chromium'], async ({ session, url }) => {
  // A hold: the rolling pin pressed and held flattens the fondant; its hint goes.
  let game = await open(session, url + '?scene=1.Dollpondant&sw=0');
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
  await game.close();

  // A drag: the bowl hands the cream knife over (it becomes "Knife", the
  // hand's tool), and the knife follows the finger onto the cake.
  game = await open(session, url + '?scene=3.CaramelCreamCake&sw=0');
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
  const noisy = game.lines.filter((l) => /cancel a touch|ScriptProcessorNode/.test(l));
  assert(!noisy.length, 'the console is not quiet: ' + noisy.join(' / '));
});

test('autoplay in the browser finishes a cake; the progress survives a reload', ['chromium'], async ({ session, url }) => {
  const game = await open(session, url + '?autoplay=1&cakes=1&sw=0');
  await waitLine(game, /progress is kept in this browser/, 30000, 'storage');
  await waitLine(game, /autoplay: 1 cakes finished/, 240000, 'one cake of autoplay');
  await waitLine(game, /the game ended with code 0/, 10000, 'a clean end');
  assertClean(game);
  // Every scene of the cake opened with its pictures decoded on the worker.
  assertPicturesDecodedAside(await game.evaluate(() => Module.cakeBake.pictures.counts()), ['Splash']);
  // The first finished cake's picture: the browser is asked to keep the data.
  await waitLine(game, /the browser (keeps|may clear) this game's progress/, 10000, 'storage asked to persist');
  // Saved within a second of the change, without waiting for the page to close.
  await sleep(1500);
  const selection = expectLine(game, /scene: Selection/, 60000, 'selection after the reload');
  await game.goto(url + '?scene=Selection&sw=0');
  await selection;
  await waitShowing(game, 'UI/ListView/CakeParent/Cake0/Bright', 10000);
  const next = await waitShowing(game, 'UI/ListView/CakeParent/Cake1/Bright', 5000).catch(() => null);
  await shot(game, 'selection-after-reload');
  assert(next, 'the second cake is still locked after the reload');
  // The finished cake's picture was kept in the browser's storage too.
  const menu = expectLine(game, /scene: Mainmenu/, 60000, 'main menu after the reload');
  await game.goto(url + '?scene=Mainmenu&sw=0');
  await menu;
  await tap(game, await waitStill(game, 'UI/AlbumBtn', 15000));
  await waitStill(game, 'UI/CakeAlbum/Board/Grid/Cell1', 10000);
  await shot(game, 'album-after-reload');
  assert(!(await where(game, 'UI/CakeAlbum/Board/Grid/Cell2')), 'one cake, yet more than one picture');
});

test('storage refused: the game says why in plain words, starts and plays', ['chromium'], async ({ session, url }) => {
  const game = await session.open();
  // What a private window or turned-off site data does: no storage for this page.
  await game.page.evaluateOnNewDocument(() => {
    Object.defineProperty(window, 'indexedDB', {
      get() { throw new DOMException('storage is disabled', 'SecurityError'); },
    });
  });
  await game.goto(url + '?sw=0');
  const why = await waitLine(game, /storage refused .*playing from memory/, 30000, 'the console says it plays from memory');
  assert(/private window|site data/.test(why), 'no plain reason: ' + why);
  await waitLine(game, /scene: Mainmenu/, 60000, 'main menu');
  const loading = expectLine(game, /scene: LoadingScene/, 15000, 'the loading screen after Play');
  await tap(game, await waitStill(game, 'UI/Play/Button', 15000));
  await loading;
  await waitLine(game, /scene: 1\.CaramelMaking/, 60000, 'the first caramel station');
});

test('a second tab of the game plays without saving and says so once', ['chromium'], async ({ session, url }) => {
  const first = await open(session, url + '?scene=Mainmenu&sw=0');
  await waitLine(first, /progress is kept in this browser/, 60000, 'the first tab keeps the progress');
  await waitLine(first, /scene: Mainmenu/, 60000, 'main menu');
  const second = await open(session, url + '?scene=Mainmenu&sw=0');
  await waitLine(second, /scene: Mainmenu/, 60000, 'main menu in the second tab');
  await sleep(1000);
  const said = second.lines.filter((l) => /open in another tab/.test(l));
  assert(said.length === 1, `the second tab said it plays without saving ${said.length} times`);
  assert(!second.lines.some((l) => /progress is kept in this browser|progress saved/.test(l)), 'the second tab writes the progress too');
  // The second tab's choice stays its own; the first one still saves its own.
  await tap(second, await waitStill(second, SOUND_ON, 15000));
  await soundShows(second, SOUND_OFF);
  await sleep(1500);
  assert(!second.lines.some((l) => /progress saved/.test(l)), 'the second tab saved');
  await first.page.bringToFront();
  await tap(first, await waitStill(first, SOUND_ON, 15000));
  await soundShows(first, SOUND_OFF);
  await allSaved(first, 'the first tab\'s choice');
});

test('sound: nothing is heard before the first touch, and it plays after', ['chromium'], async ({ session, url }) => {
  const game = await open(session, url + '?scene=Mainmenu&sw=0');
  await waitLine(game, /scene: Mainmenu/, 60000, 'main menu');
  await waitLine(game, /sound through an audio worklet/, 30000, 'the audio worklet');
  await sleep(2000);
  const before = await game.evaluate(() => ({ state: Module.SDL2.audioContext.state, ...Module.cakeBake.sound }));
  assert(before.state !== 'running' && before.loud === 0, 'sound before any touch: ' + JSON.stringify(before));
  // A touch on the cake (nothing to press there) lets the sound start.
  await tap(game, { x: VIEW.width * 0.3, y: VIEW.height * 0.55 });
  await sleep(2000);
  const after = await game.evaluate(() => ({ state: Module.SDL2.audioContext.state, ...Module.cakeBake.sound }));
  assert(after.state === 'running' && after.loud > 0, 'no sound after the first touch: ' + JSON.stringify(after));
});

// Not a browser: the server the tablets are pointed at.
test('serve-web serves the game and nothing else of the build folder', ['chromium'], async ({ url }) => {
  const status = async (p) => (await fetch(url + p)).status;
  for (const p of ['', 'index.html', 'sw.js', 'icon-180.png', 'packs/packs.json', 'cakebake.wasm'])
    assert(await status(p) === 200, `${p || '/'} is not served`);
  for (const p of ['CMakeCache.txt', 'build.ninja', 'game-files.txt', 'packs/../CMakeCache.txt', '%2e%2e/README.md', 'browser-shots/'])
    assert(await status(p) === 404, `${p} is served: it is not part of the game`);
});

// ---- running ------------------------------------------------------------
async function runEngine(name, url) {
  const results = [];
  let engine;
  try {
    engine = await startEngine(name);
  } catch (e) {
    return [{ ok: false, line: `FAIL ${name}: could not start: ${e.message}` }];
  }
  try {
    for (const c of cases) {
      if (!c.engines.includes(name) || (only && !c.name.includes(only))) continue;
      // WebKitWebDriver now and then stops answering a session for good; a
      // case it failed runs once more in a fresh session, and says so.
      // Any engine's driver may also refuse to open a session now and then
      // (Chromium's "Session with given id not found"): the case never began,
      // so it gets a second try too.
      let attempts = name === 'webkit' ? 2 : 1;
      for (let attempt = 1; attempt <= attempts; ++attempt) {
        const started = Date.now();
        const opened = [];
        const newSession = async () => { const s = await engine.session(VIEW); opened.push(s); return s; };
        let timer, result, began = false;
        try {
          const session = await newSession();
          began = true;
          await Promise.race([c.fn({ session, url, engine: name }),
            new Promise((_, reject) => { timer = setTimeout(() => reject(new Error('took over ' + CASE_LIMIT_MS / 1000 + ' s')), CASE_LIMIT_MS); })]);
          result = { ok: true, line: `ok   ${name}: ${c.name} (${((Date.now() - started) / 1000).toFixed(1)} s)` };
        } catch (e) {
          result = { ok: false, line: `FAIL ${name}: ${c.name} (${((Date.now() - started) / 1000).toFixed(1)} s): ${e.message}` };
          if (!began) attempts = Math.max(attempts, 2);
          if (process.env.CB_BROWSER_TRACE) console.log(e.stack);
        } finally {
          clearTimeout(timer);
          for (const s of opened) await s.close().catch(() => {});
        }
        if (result.ok || attempt === attempts) {
          results.push(result);
          console.log(result.line);
          break;
        }
        console.log(`again ${result.line.slice(5)}`);
      }
    }
  } finally {
    await engine.close();
  }
  return results;
}

// A case that failed early leaves its other waits behind; they end quietly.
process.on('unhandledRejection', () => {});

async function main() {
  if (!fs.existsSync(path.join(dir, 'index.html'))) throw new Error(`${dir}/index.html is missing: scripts/build-web makes it`);
  const server = await serve();
  console.log(`browser: ${engines.join(', ')}, ${atOnce} at a time (${cores} cores)`);
  const results = [];
  try {
    const waiting = [...engines];
    const runner = async () => {
      while (waiting.length) results.push(...(await runEngine(waiting.shift(), server.url)));
    };
    await Promise.all(Array.from({ length: atOnce }, runner));
  } finally {
    server.stop();
  }
  const failed = results.filter((r) => !r.ok);
  if (failed.length) console.log('failed:\n' + failed.map((r) => '  ' + r.line).join('\n'));
  console.log(`screenshots: ${shots}`);
  console.log(`browser: ${results.length - failed.length} passed, ${failed.length} failed`);
  process.exit(failed.length || !results.length ? 1 : 0);
}

main().catch((e) => {
  console.log('browser tests could not run: ' + e.message);
  console.log('browser: 0 passed, 1 failed');
  process.exit(1);
});
