// The three browser engines the game is played in, behind one small face:
// Chromium (puppeteer over CDP, real touch events), Firefox (puppeteer over
// WebDriver BiDi) and WebKitGTK (its WebDriver, driving MiniBrowser under a
// virtual X display). Each case gets a fresh profile from `session()`.
//
// A game page: goto(url), evaluate(fn, ...args), lines (the page's own log,
// read from the page), touchStart/touchMove/touchEnd (fingers in page
// pixels), screenshot(), resize(w, h), pageOpened(name), close().
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import net from 'node:net';
import path from 'node:path';
import puppeteer from 'puppeteer-core';

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const POLL_GIVE_UP_MS = 5000;
const SCRIPT_GIVE_UP_MS = 10000;
const asRoot = typeof process.getuid === 'function' && process.getuid() === 0;

function onPath(name) {
  if (name.includes('/')) return fs.existsSync(name) ? name : '';
  for (const d of (process.env.PATH || '').split(':')) {
    const f = path.join(d, name);
    if (fs.existsSync(f)) return f;
  }
  return '';
}

function freePort() {
  return new Promise((resolve, reject) => {
    const s = net.createServer();
    s.listen(0, '127.0.0.1', () => { const { port } = s.address(); s.close(() => resolve(port)); });
    s.on('error', reject);
  });
}

// ---- reading the page's log ---------------------------------------------
// The page keeps its lines in Module.cakeBake.lines; each new document starts
// its own list, told apart by its time origin.
class Lines {
  constructor(game) { this.game = game; this.all = []; this.origin = 0; this.read = 0; this.waiters = []; }
  // A read sent as the page navigates can go unanswered for a minute
  // (WebKit's driver) while the new document runs and logs: a read that
  // takes over POLL_GIVE_UP_MS is given up, its answer never used, and the
  // next one asks again.
  async poll() {
    let got, timer;
    try {
      got = await Promise.race([
        this.game.evaluate((from, origin) => {
          const kept = window.Module && Module.cakeBake ? Module.cakeBake.lines : [];
          const here = performance.timeOrigin;
          return { origin: here, lines: kept.slice(here === origin ? from : 0) };
        }, this.read, this.origin),
        new Promise((_, reject) => { timer = setTimeout(() => reject(new Error('no answer')), POLL_GIVE_UP_MS); }),
      ]);
    } catch (e) {
      return;  // between documents, or not answered
    } finally {
      clearTimeout(timer);
    }
    if (got.origin !== this.origin) { this.origin = got.origin; this.read = 0; }
    this.read += got.lines.length;
    for (const text of got.lines) {
      this.all.push(text);
      if (process.env.CB_BROWSER_TRACE) console.log(`  | ${this.game.engine}: ${text}`);
      this.waiters = this.waiters.filter((w) => !(w.re.test(text) && (w.resolve(text), true)));
    }
  }
}

class GamePage {
  constructor(engine) {
    this.engine = engine;
    this.log = new Lines(this);
    this.polling = setInterval(() => { if (!this.busy) { this.busy = true; this.log.poll().finally(() => { this.busy = false; }); } }, 250);
  }
  get lines() { return this.log.all; }
  stopPolling() { clearInterval(this.polling); }
}

// ---- Chromium and Firefox through puppeteer --------------------------------
class PuppeteerPage extends GamePage {
  constructor(engine, page) { super(engine); this.page = page; }
  static async open(engine, context, view) {
    const page = await context.newPage();
    await page.setViewport({ ...view, hasTouch: engine === 'chromium', isMobile: false });
    const game = new PuppeteerPage(engine, page);
    if (engine === 'chromium') game.cdp = await page.createCDPSession();
    return game;
  }
  async goto(url) { await this.page.goto(url, { waitUntil: 'domcontentloaded' }); }
  // Chromium: through CDP without a user gesture (puppeteer's own evaluate
  // passes one, which would let the page's sound start untouched).
  async evaluate(fn, ...args) {
    if (!this.cdp) return this.page.evaluate(fn, ...args);
    const r = await this.cdp.send('Runtime.evaluate', {
      expression: `(${fn}).apply(null, ${JSON.stringify(args)})`, returnByValue: true, awaitPromise: true });
    if (r.exceptionDetails) throw new Error('in the page: ' + (r.exceptionDetails.exception?.description || r.exceptionDetails.text));
    return r.result.value;
  }
  async screenshot() { return Buffer.from(await this.page.screenshot()); }
  async resize(width, height) { await this.page.setViewport({ width, height, hasTouch: this.engine === 'chromium' }); }
  async touch(type, fingers) {
    if (this.cdp) {
      await this.cdp.send('Input.dispatchTouchEvent', {
        type, touchPoints: fingers.map((f) => ({ x: f.x, y: f.y, id: f.id, radiusX: 6, radiusY: 6, force: 1 })) });
      return;
    }
    // Firefox: its WebDriver makes no touches on a desktop build; one finger
    // is a mouse there (the game takes both alike).
    const f = fingers[0];
    if (type === 'touchStart') {
      await this.page.mouse.move(f.x - 2, f.y - 2);  // a move first: the same place again makes no event
      await this.page.mouse.move(f.x, f.y);
      await this.page.mouse.down();
    }
    else if (type === 'touchMove') await this.page.mouse.move(f.x, f.y);
    else await this.page.mouse.up();
  }
  async back() { await this.page.goBack({ waitUntil: 'domcontentloaded' }); }
  // Whether a page of this address shows, in a tab of its own or this one.
  async pageOpened(name) {
    return (await this.page.browserContext().pages()).some((p) => p.url().endsWith('/' + name));
  }
  async close() { this.stopPolling(); await this.page.close().catch(() => {}); }
}

async function puppeteerEngine(engine) {
  let browser;
  if (engine === 'chromium') {
    const exe = onPath(process.env.CB_CHROMIUM || 'chromium');
    if (!exe) throw new Error('chromium not found: scripts/install-deps --web installs it');
    browser = await puppeteer.launch({
      executablePath: exe,
      headless: true,
      args: [...(asRoot ? ['--no-sandbox'] : []), '--disable-dev-shm-usage', '--enable-unsafe-swiftshader',
             '--use-angle=swiftshader', '--mute-audio',
             // Chromium's own default on desktops and tablets (headless alone lets any page play):
             // sound waits for the page's first touch.
             '--autoplay-policy=document-user-activation-required', '--disable-background-networking', '--disable-component-update'],
      protocolTimeout: 120000,
    });
  } else {
    const exe = onPath(process.env.CB_FIREFOX || 'firefox-esr') || onPath('firefox');
    if (!exe) throw new Error('firefox-esr not found: scripts/install-deps --web installs it');
    browser = await puppeteer.launch({
      browser: 'firefox', executablePath: exe, headless: true, protocolTimeout: 120000,
      extraPrefsFirefox: { 'media.autoplay.default': 1, 'media.volume_scale': '0.0' },
    });
  }
  return {
    name: engine,
    async session(view) {
      const context = await browser.createBrowserContext();
      return {
        open: () => PuppeteerPage.open(engine, context, view),
        close: () => context.close().catch(() => {}),
      };
    },
    close: () => browser.close().catch(() => {}),
  };
}

// ---- WebKitGTK through WebKitWebDriver ----------------------------------
function miniBrowser() {
  if (process.env.CB_MINIBROWSER) return process.env.CB_MINIBROWSER;
  for (const lib of ['/usr/lib', '/usr/libexec']) {
    if (!fs.existsSync(lib)) continue;
    for (const arch of ['', ...fs.readdirSync(lib)]) {
      for (const api of ['webkit2gtk-4.1', 'webkit2gtk-4.0', 'webkitgtk-6.0']) {
        const f = path.join(lib, arch, api, 'MiniBrowser');
        if (fs.existsSync(f)) return f;
      }
    }
  }
  return '';
}

class WebDriverPage extends GamePage {
  constructor(wd, id) { super('webkit'); this.wd = wd; this.id = id; this.fingerDown = false; }
  call(method, what, body) { return this.wd(method, `/session/${this.id}${what}`, body); }
  // WebDriver's own navigation now and then never answers for a page that
  // has loaded (with a service worker about); the page is sent on by script
  // and the new document waited for instead.
  async goto(url) {
    const before = await this.evaluate(() => performance.timeOrigin);
    await this.evaluate((u) => { setTimeout(() => { location.href = u; }, 0); }, url);
    const end = Date.now() + 60000;
    for (;;) {
      await sleep(200);
      const now = await this.evaluate(() => (document.readyState === 'loading' ? 0 : performance.timeOrigin)).catch(() => 0);
      if (now && now !== before) return;
      if (Date.now() > end) throw new Error(`${url} did not open within 60 s`);
    }
  }
  // WebDriver's own Back waits for a load that a page restored from the
  // back/forward cache never sends.
  async back() { await this.evaluate(() => { setTimeout(() => history.back(), 0); }); await sleep(500); }
  async pageOpened(name) {
    if ((await this.call('GET', '/window/handles')).length > 1) return true;
    return (await this.evaluate(() => location.pathname)).endsWith('/' + name);
  }
  // A script call can go unanswered for a minute or two around a navigation
  // (see Lines.poll); every caller reads something small and asks again, so a
  // call past SCRIPT_GIVE_UP_MS fails at once instead.
  evaluate(fn, ...args) {
    let timer;
    return Promise.race([
      this.call('POST', '/execute/sync', { script: `return (${fn}).apply(null, arguments)`, args }),
      new Promise((_, reject) => { timer = setTimeout(() => reject(new Error('the page did not answer')), SCRIPT_GIVE_UP_MS); }),
    ]).finally(() => clearTimeout(timer));
  }
  async screenshot() { return Buffer.from(await this.call('GET', '/screenshot'), 'base64'); }
  // The window's size less the browser's own bars is the page's.
  async resize(width, height) {
    for (let i = 0; i < 3; ++i) {
      const [w, h] = await this.evaluate(() => [innerWidth, innerHeight]);
      if (w === width && h === height) return;
      const rect = await this.call('GET', '/window/rect');
      await this.call('POST', '/window/rect', { width: rect.width + width - w, height: rect.height + height - h });
      await sleep(300);
    }
  }
  async touch(type, fingers) {
    const f = fingers[0];
    const steps = type === 'touchStart' ? [{ type: 'pointerMove', x: Math.round(f.x), y: Math.round(f.y), origin: 'viewport' }, { type: 'pointerDown', button: 0 }]
      : type === 'touchMove' ? [{ type: 'pointerMove', x: Math.round(f.x), y: Math.round(f.y), origin: 'viewport', duration: 0 }]
        : [{ type: 'pointerUp', button: 0 }];
    await this.call('POST', '/actions', { actions: [{ type: 'pointer', id: 'finger', parameters: { pointerType: 'touch' }, actions: steps }] });
  }
  async close() { this.stopPolling(); }
}

async function webkitEngine() {
  const driver = onPath('WebKitWebDriver');
  const binary = miniBrowser();
  if (!driver || !binary) throw new Error('WebKitWebDriver or MiniBrowser not found: scripts/install-deps --web installs webkit2gtk-driver');
  if (!onPath('Xvfb')) throw new Error('Xvfb not found: scripts/install-deps installs xvfb');
  // A display of its own, the first free number from 90 on.
  let display = 90;
  while (fs.existsSync(`/tmp/.X11-unix/X${display}`) || fs.existsSync(`/tmp/.X${display}-lock`)) display++;
  const xvfb = spawn('Xvfb', [`:${display}`, '-screen', '0', '1920x1440x24', '-nolisten', 'tcp'], { stdio: 'ignore' });
  const port = await freePort();
  const env = { ...process.env, DISPLAY: `:${display}` };
  for (let i = 0; i < 50 && !fs.existsSync(`/tmp/.X11-unix/X${display}`); ++i) await sleep(100);
  const wdProcess = spawn(driver, [`--port=${port}`], { env, stdio: 'ignore' });
  const wd = async (method, what, body) => {
    const r = await fetch(`http://127.0.0.1:${port}${what}`, {
      method, headers: { 'content-type': 'application/json' }, body: body ? JSON.stringify(body) : undefined,
      signal: AbortSignal.timeout(120000) });
    const j = await r.json();
    if (j.value && j.value.error) throw new Error(`WebDriver ${what.replace(/\/session\/[^/]+/, '')}: ${j.value.error}: ${j.value.message}`);
    return j.value;
  };
  for (let i = 0; ; ++i) {
    try { await wd('GET', '/status'); break; } catch (e) { if (i > 50) throw new Error('WebKitWebDriver did not start'); await sleep(100); }
  }
  return {
    name: 'webkit',
    async session(view) {
      const s = await wd('POST', '/session', { capabilities: { alwaysMatch: {
        browserName: 'MiniBrowser', pageLoadStrategy: 'eager',
        'webkitgtk:browserOptions': { binary, args: ['--automation'] } } } });
      let opened = null;
      return {
        async open() {
          if (opened) throw new Error('one page per WebKit session');
          opened = new WebDriverPage(wd, s.sessionId);  // on about:blank
          await sleep(1000);
          await opened.resize(view.width, view.height);
          return opened;
        },
        async close() { if (opened) await opened.close(); await wd('DELETE', `/session/${s.sessionId}`).catch(() => {}); },
      };
    },
    async close() { wdProcess.kill(); xvfb.kill(); },
  };
}

export async function startEngine(name) {
  if (name === 'webkit') return webkitEngine();
  return puppeteerEngine(name);
}
