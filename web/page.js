// The page around the game: hands the URL's options to the program, unpacks
// the asset packs into its file system (the first before it starts, the rest
// while the child plays), keeps progress in the browser's storage, and keeps
// the browser's own gestures (scroll, zoom, menus) away from small fingers.
'use strict';
(function () {
  const params = new URLSearchParams(location.search);
  // Every line the page and the program write is also kept here (the last
  // few thousand), for tests that drive the browser without reading its console.
  const lines = [];
  function keepLine(text) {
    lines.push(text);
    if (lines.length > 4000) lines.splice(0, 1000);
  }
  const log = (text) => { keepLine('page: ' + text); console.log('page: ' + text); };
  const warn = (text) => { keepLine('page: ' + text); console.warn('page: ' + text); };
  addEventListener('error', (e) => keepLine('PAGE ERROR ' + (e.message || e)));
  addEventListener('unhandledrejection', (e) => keepLine('PAGE ERROR ' + ((e.reason && e.reason.message) || e.reason)));

  // Canvas pixels: the device's ratio, capped so a big tablet's frame stays cheap.
  const MAX_PIXELS = 2560 * 1600;
  const MAX_RATIO = 2;
  const ratio = Object.getOwnPropertyDescriptor(window, 'devicePixelRatio') ||
                Object.getOwnPropertyDescriptor(Window.prototype, 'devicePixelRatio');
  if (ratio && ratio.get) {
    Object.defineProperty(window, 'devicePixelRatio', {
      configurable: true,
      get() {
        const real = ratio.get.call(window) || 1;
        const cssPixels = Math.max(1, innerWidth * innerHeight);
        return Math.max(1, Math.min(real, MAX_RATIO, Math.sqrt(MAX_PIXELS / cssPixels)));
      },
    });
  }

  // The program's options from the address: ?autoplay=1&cakes=1, ?scene=NAME ...
  const args = [];
  if (params.get('autoplay') === '1') args.push('--autoplay');
  for (const key of ['cakes', 'scene', 'seed', 'log-level']) {
    if (params.has(key)) args.push('--' + key, params.get(key));
  }

  // ---- asset packs -------------------------------------------------------
  const packs = {
    index: null,
    loaded: new Set(),
    queue: [],          // names still to fetch, in order
    fetched: 0,         // bytes of the packs fetched so far
    total: 0,
    waiting: '',        // the scene the game waits for, if any
  };
  const bar = document.getElementById('bar');
  function showProgress() {
    const waiting = packs.waiting !== '' || !packs.loaded.has('start');
    bar.classList.toggle('on', waiting);
    bar.firstElementChild.style.width = (packs.total ? 100 * packs.fetched / packs.total : 0) + '%';
  }
  function packNamed(name) { return packs.index.packs.find((p) => p.name === name); }

  async function download(pack) {
    const url = 'packs/' + pack.file + '?v=' + pack.hash;
    const response = await fetch(url);
    if (!response.ok) throw new Error(url + ': HTTP ' + response.status);
    const data = new Uint8Array(pack.bytes);
    let at = 0;
    const reader = response.body.getReader();
    for (;;) {
      const { done, value } = await reader.read();
      if (done) break;
      if (at + value.length > data.length) throw new Error(url + ': longer than its ' + pack.bytes + ' bytes');
      data.set(value, at);
      at += value.length;
      packs.fetched += value.length;
      showProgress();
    }
    if (at !== data.length) throw new Error(url + ': ' + at + ' of ' + pack.bytes + ' bytes');
    return data;
  }

  function unpack(pack, data) {
    const FS = Module.FS;
    for (const [path, offset, length] of pack.files) {
      const full = '/assets/' + path;
      FS.mkdirTree(full.substring(0, full.lastIndexOf('/')));
      FS.writeFile(full, data.subarray(offset, offset + length));
    }
    packs.loaded.add(pack.name);
    log('pack ' + pack.name + ' ready (' + pack.files.length + ' files, ' + pack.bytes + ' bytes)');
  }

  // Fetched once per page; a failed pack is tried again, ever more slowly.
  async function fetchTheRest() {
    let pause = 1000;
    while (packs.queue.length) {
      const pack = packNamed(packs.queue[0]);
      try {
        const data = await download(pack);
        packs.queue.shift();
        unpack(pack, data);
        pause = 1000;
      } catch (e) {
        warn('pack ' + pack.name + ' not fetched (' + e.message + '), trying again');
        await new Promise((r) => setTimeout(r, pause));
        pause = Math.min(pause * 2, 30000);
      }
      showProgress();
    }
  }

  const index = fetch('packs/packs.json').then((r) => {
    if (!r.ok) throw new Error('packs/packs.json: HTTP ' + r.status);
    return r.json();
  }).then((idx) => {
    packs.index = idx;
    packs.total = idx.packs.reduce((n, p) => n + p.bytes, 0);
    packs.queue = idx.packs.map((p) => p.name).filter((n) => n !== 'start');
    return idx;
  });
  const first = index.then(() => download(packNamed('start')));

  // The first pack before the program starts; so are the packs of a scene
  // asked for in the address (?scene=NAME), which opens at once.
  function unpackFirst() {
    Module.addRunDependency('pack start');
    first.then(async (data) => {
      unpack(packNamed('start'), data);
      const wanted = (packs.index.scenes[params.get('scene')] || []).filter((n) => !packs.loaded.has(n));
      for (const name of wanted) {
        unpack(packNamed(name), await download(packNamed(name)));
        packs.queue = packs.queue.filter((n) => n !== name);
      }
      Module.removeRunDependency('pack start');
      showProgress();
      fetchTheRest();
    }).catch((e) => {
      keepLine('page: the game cannot start: ' + e.message);
      console.error('page: the game cannot start: ' + e.message);
      Module.abort && Module.abort(e.message);
    });
  }

  // The game asks before it loads a scene: a scene whose packs are not in yet
  // moves them to the front and waits (the loading screen keeps playing).
  const cakeBake = {
    sceneReady(scene) {
      if (!packs.index) return true;
      const missing = (packs.index.scenes[scene] || []).filter((n) => !packs.loaded.has(n));
      if (!missing.length) {
        if (packs.waiting) log('scene ' + scene + ' ready');
        packs.waiting = '';
        showProgress();
        return true;
      }
      if (packs.waiting !== scene) {
        log('scene ' + scene + ' waits for ' + missing.join(', '));
        packs.waiting = scene;
        // The pack in flight stays first; the missing ones follow it.
        const head = packs.queue.slice(0, 1);
        const rest = packs.queue.slice(1);
        packs.queue = head.concat(rest.filter((n) => missing.includes(n)), rest.filter((n) => !missing.includes(n)));
        showProgress();
      }
      return false;
    },
    packs,
    lines,
  };

  // ---- pictures decoded off the main thread --------------------------------
  // The program hands a picture file to the page's worker (picture-worker.js)
  // and picks its pixels up between frames; where the browser has no worker
  // that can decode (or ?picture-worker=0), the program decodes them itself.
  // The counts tell the tests where pictures were decoded: on the worker
  // (aside), here, and here because a frame waited (at draw), by scene.
  const pictures = { workers: null, turn: 0, next: 1, jobs: new Map(), aside: 0, here: 0, atDraw: 0, atDrawIn: {}, scene: '' };
  // A few workers, so a scene's pictures decode side by side on a tablet's cores.
  const PICTURE_WORKERS = Math.max(1, Math.min(3, (navigator.hardwareConcurrency || 2) - 1));
  function noPictureWorker(why) {
    warn(why + ': pictures decode on the page from now on');
    pictures.workers = [];
    for (const job of pictures.jobs.values()) if (job.state === 0) job.state = -1;
  }
  function pictureWorker() {
    if (pictures.workers === null) {
      pictures.workers = [];
      if (params.get('picture-worker') === '0' || !window.Worker || !window.OffscreenCanvas || !window.createImageBitmap) {
        return null;
      }
      try {
        for (let i = 0; i < PICTURE_WORKERS; ++i) {
          const worker = new Worker('picture-worker.js');
          worker.onmessage = (e) => {
            const job = pictures.jobs.get(e.data.id);
            if (!job) return;  // dropped meanwhile
            if (e.data.pixels) {
              job.pixels = e.data.pixels;
              job.state = 1;
            } else {
              // A browser whose worker cannot decode: the program decodes.
              job.state = -1;
              noPictureWorker('a picture did not decode on the worker (' + e.data.error + ')');
            }
          };
          worker.onerror = (e) => noPictureWorker('the picture worker stopped (' + (e.message || 'no reason given') + ')');
          pictures.workers.push(worker);
        }
      } catch (e) {
        noPictureWorker('no picture worker (' + e.message + ')');
      }
    }
    if (!pictures.workers.length) return null;
    pictures.turn = (pictures.turn + 1) % pictures.workers.length;
    return pictures.workers[pictures.turn];
  }
  cakeBake.pictures = {
    available: () => { pictureWorker(); return pictures.workers.length > 0; },
    // A job for the file at `path`: 0 when the worker cannot take it.
    start(path, w, h, x, y, cw, ch, swap, opaque) {
      const worker = pictureWorker();
      if (!worker) return 0;
      let bytes;
      try { bytes = Module.FS.readFile(path); } catch (e) { return 0; }
      const id = pictures.next++;
      pictures.jobs.set(id, { state: 0, pixels: null });
      worker.postMessage({ id, bytes, w, h, x, y, cw, ch, swap, opaque }, [bytes.buffer]);
      return id;
    },
    // 0 while decoding, 1 when the pixels are in, -1 when the job failed or is unknown.
    state(id) {
      const job = pictures.jobs.get(id);
      return job ? job.state : -1;
    },
    // The pixels of a finished job, handed out once; the job is forgotten.
    take(id) {
      const job = pictures.jobs.get(id);
      pictures.jobs.delete(id);
      if (!job || job.state !== 1) return null;
      ++pictures.aside;
      return job.pixels;
    },
    drop(id) { pictures.jobs.delete(id); },
    counts: () => ({ aside: pictures.aside, here: pictures.here, atDraw: pictures.atDraw, atDrawIn: { ...pictures.atDrawIn } }),
    countHere(atDraw) {
      ++pictures.here;
      if (!atDraw) return;
      ++pictures.atDraw;
      pictures.atDrawIn[pictures.scene] = (pictures.atDrawIn[pictures.scene] || 0) + 1;
    },
  };
  // Started now, while the program downloads: ready by its first frame.
  pictureWorker();

  // ---- progress in the browser's storage ---------------------------------
  // One tab of the game keeps the progress (it holds the lock); another tab
  // plays from the same progress without writing, so nothing is counted twice.
  const store = { persistent: false, syncing: false, again: false, signature: '', frozen: false,
                  reader: false, release: null, pictures: false };
  const LOCK = 'cakebake-progress';

  function playFromMemory(why, detail) {
    warn('storage refused (' + why + '): playing from memory, progress lasts until the page closes');
    if (detail) log('storage detail: ' + detail);
  }

  // What went wrong, in words a parent can act on.
  function storageTrouble(e) {
    const name = (e && e.name) || '';
    if (name === 'SecurityError' || name === 'InvalidStateError' || /no IndexedDB/.test(String(e && e.message)))
      return 'this browser keeps nothing for this page: a private window, or site data turned off';
    if (name === 'QuotaExceededError') return 'the browser\'s storage for this page is full';
    if (name === 'Timeout') return 'the browser\'s storage did not answer';
    return 'the browser\'s storage could not be opened';
  }

  // The lock is held for the page's life, but let go while the page sits in
  // the back/forward cache, so a new visit is not locked out by a frozen one.
  function takeLock() {
    if (!navigator.locks) return Promise.resolve(true);
    return new Promise((resolve) => {
      navigator.locks.request(LOCK, { ifAvailable: true }, (lock) => {
        if (!lock) { resolve(false); return undefined; }
        resolve(true);
        return new Promise((r) => { store.release = r; });
      }).catch(() => resolve(true));
    });
  }
  function dropLock() {
    if (store.release) { store.release(); store.release = null; }
  }

  function mountData() {
    const FS = Module.FS;
    FS.mkdir('/data');
    args.push('--data-dir', '/data');
    try {
      if (!window.indexedDB) throw new Error('no IndexedDB');
      FS.mount(Module.IDBFS, {}, '/data');
    } catch (e) {
      playFromMemory(storageTrouble(e), e.message || String(e));
      return;
    }
    Module.addRunDependency('storage');
    let settled = false;
    const settle = (err) => {
      if (settled) return;
      settled = true;
      if (err) {
        playFromMemory(storageTrouble(err), err.message || String(err));
        try { FS.unmount('/data'); } catch (e) { /* already plain memory */ }
      } else if (store.reader) {
        warn('the game is open in another tab or window: this one plays without saving; progress is kept by the other');
      } else {
        store.persistent = true;
        store.signature = dataSignature();
        log('progress is kept in this browser' + (navigator.storage && navigator.storage.persist ? '' : ' (for as long as it keeps site data)'));
      }
      Module.removeRunDependency('storage');
    };
    // A storage that never answers must not keep the game from starting.
    setTimeout(() => settle({ name: 'Timeout', message: 'IndexedDB did not answer within 4 s' }), 4000);
    takeLock().then((owner) => {
      store.reader = !owner;
      // IDBFS reports a failed open as whatever it tripped over next; ask
      // the browser first, so the reason is the browser's own.
      const probe = indexedDB.open('/data');
      probe.onerror = (e) => { e.preventDefault(); settle(probe.error || new Error('IndexedDB refused')); };
      probe.onsuccess = () => {
        probe.result.close();
        try { FS.syncfs(true, settle); } catch (e) { settle(e); }
      };
    }).catch(settle);
  }

  function dataSignature() {
    const FS = Module.FS;
    const parts = [];
    const walk = (dir) => {
      for (const name of FS.readdir(dir)) {
        if (name === '.' || name === '..') continue;
        const path = dir + '/' + name;
        const st = FS.stat(path);
        if (FS.isDir(st.mode)) walk(path);
        else parts.push(path + ':' + st.size + ':' + st.mtime.getTime());
      }
    };
    try { walk('/data'); } catch (e) { return ''; }
    return parts.join('|');
  }

  // Once the album keeps its first picture (the first finished cake), the
  // browser is asked once to keep the site's data (Safari otherwise clears it
  // after a week without a visit).
  function askToKeep(signature) {
    if (store.pictures || !/\.png:/.test(signature)) return;
    store.pictures = true;
    if (!navigator.storage || !navigator.storage.persist) return;
    try {
      if (localStorage.getItem('cakebake-persist-asked')) return;
      localStorage.setItem('cakebake-persist-asked', '1');
    } catch (e) { /* no local storage: asked once per visit */ }
    navigator.storage.persisted().then((kept) => kept || navigator.storage.persist())
      .then((kept) => log(kept ? 'the browser keeps this game\'s progress for good' : 'the browser may clear this game\'s progress when it runs short of room'))
      .catch(() => {});
  }

  // Every change reaches the browser's storage within a quarter second; a
  // hidden page saves at once. No save starts while the page is frozen in the
  // back/forward cache: a transaction left open there blocks every later one.
  function save(force) {
    if (!store.persistent || store.frozen) return;
    const signature = dataSignature();
    if (!force && signature === store.signature) return;
    if (store.syncing) { store.again = true; return; }
    store.syncing = true;
    store.signature = signature;
    askToKeep(signature);
    Module.FS.syncfs(false, (err) => {
      store.syncing = false;
      if (err) warn('progress not saved in the browser (' + (err.message || err) + ')');
      else log('progress saved');
      if (store.again) { store.again = false; save(true); }
    });
  }
  setInterval(() => save(false), 250);
  // For tests and the curious: every change so far is in the browser's storage.
  cakeBake.allSaved = () => store.persistent && !store.syncing && !store.again && store.signature === dataSignature();
  document.addEventListener('visibilitychange', () => { if (document.visibilityState === 'hidden') save(true); });
  addEventListener('pagehide', (e) => {
    if (!e.persisted) { save(true); return; }
    // Kept for later: what changed was saved when it changed or when the page
    // was hidden; the database connection and the lock go until it is back.
    store.frozen = true;
    closeDatabases();
    dropLock();
  });
  addEventListener('pageshow', (e) => {
    if (!e.persisted || !store.frozen) return;
    store.frozen = false;
    if (!store.persistent) return;
    takeLock().then((owner) => {
      if (owner) { log('back from the back/forward cache'); save(true); return; }
      // Another visit took over while this page slept: it keeps the progress now.
      store.persistent = false;
      warn('the game is open in another tab or window: this one plays without saving; progress is kept by the other');
    });
  });
  function closeDatabases() {
    const dbs = Module.IDBFS && Module.IDBFS.dbs;
    if (!dbs) return;
    for (const name of Object.keys(dbs)) {
      try { dbs[name].close(); } catch (e) { /* already closed */ }
      delete dbs[name];  // opened again by the next save
    }
  }

  // ---- fingers, sound, full screen ---------------------------------------
  const keep = (e) => { if (e.cancelable) e.preventDefault(); };
  for (const type of ['touchstart', 'touchmove', 'touchend', 'touchcancel']) {
    document.addEventListener(type, keep, { passive: false });
  }
  for (const type of ['contextmenu', 'selectstart', 'dblclick', 'gesturestart', 'gesturechange', 'wheel']) {
    document.addEventListener(type, keep, { passive: false });
  }
  // The program's touch handlers cancel every touch; one the browser already
  // committed to (cancelable false) cannot be, and saying so only fills the
  // console.
  if (window.TouchEvent) {
    const cancel = Event.prototype.preventDefault;
    Object.defineProperty(TouchEvent.prototype, 'preventDefault', {
      configurable: true,
      value() { if (this.cancelable) cancel.call(this); },
    });
  }

  let wentFullScreen = false;
  function firstTouch() {
    // Browsers start sound only from a touch; Safari only from its end.
    const ctx = Module.SDL2 && Module.SDL2.audioContext;
    if (ctx && ctx.state !== 'running') ctx.resume().catch(() => {});
    if (wentFullScreen || params.get('fullscreen') === '0') return;
    wentFullScreen = true;
    const el = document.documentElement;
    const ask = el.requestFullscreen || el.webkitRequestFullscreen;
    if (!ask) return;
    try {
      const p = ask.call(el, { navigationUI: 'hide' });
      if (p && p.then) {
        p.then(() => screen.orientation && screen.orientation.lock && screen.orientation.lock('landscape'))
         .catch(() => {});
      }
    } catch (e) { /* not allowed here: play in the page */ }
  }
  document.addEventListener('touchend', firstTouch, { passive: false });
  document.addEventListener('pointerup', firstTouch);
  document.addEventListener('keydown', firstTouch);

  // The program's sound goes out through an audio worklet where the browser
  // has one: the program mixes a block whenever the worklet asks for more.
  // Elsewhere (an address that is not secure, older browsers) it keeps the
  // script processor it asked for.
  const sound = { blocks: 0, loud: 0, via: '' };
  if (window.AudioContext && window.AudioWorkletNode && window.isSecureContext) {
    const make = AudioContext.prototype.createScriptProcessor;
    AudioContext.prototype.createScriptProcessor = function (frames, inputs, channels) {
      if (inputs) return make.call(this, frames, inputs, channels);
      return workletOutput(this, frames, channels);
    };
  }
  function workletOutput(ctx, frames, channels) {
    const out = { onaudioprocess: null, node: null, connect() { start(); }, disconnect() { stop(); } };
    let stopped = false;
    function mix() {
      const data = [];
      for (let c = 0; c < channels; ++c) data.push(new Float32Array(frames));
      if (out.onaudioprocess) {
        out.onaudioprocess({ outputBuffer: { numberOfChannels: channels, length: frames, getChannelData: (c) => data[c] } });
      }
      return data;
    }
    function start() {
      ctx.audioWorklet.addModule('audio-worklet.js').then(() => {
        if (stopped) return;
        out.node = new AudioWorkletNode(ctx, 'cakebake-output', { numberOfInputs: 0, outputChannelCount: [channels] });
        out.node.port.onmessage = (e) => {
          sound.blocks = e.data.blocks;
          sound.loud = e.data.loud;
          const data = mix();
          out.node.port.postMessage(data, data.map((d) => d.buffer));
        };
        out.node.connect(ctx.destination);
        sound.via = 'audio worklet';
        log('sound through an audio worklet');
      }).catch((e) => {
        warn('no audio worklet (' + e.message + '): sound through a script processor');
        if (stopped) return;
        const node = make.call(ctx, frames, 0, channels);
        node.onaudioprocess = (ev) => out.onaudioprocess && out.onaudioprocess(ev);
        node.connect(ctx.destination);
        out.node = node;
        sound.via = 'script processor';
      });
    }
    function stop() {
      stopped = true;
      if (out.node) out.node.disconnect();
    }
    return out;
  }
  cakeBake.sound = sound;

  // The canvas follows the part of the page that shows (Safari's toolbars
  // come and go); the program lays itself out again on every change.
  function fit() {
    const canvas = document.getElementById('canvas');
    const vv = window.visualViewport;
    if (!vv || (window.CSS && CSS.supports('height', '100dvh'))) return;
    canvas.style.height = Math.round(vv.height) + 'px';
    canvas.style.width = Math.round(vv.width) + 'px';
  }
  if (window.visualViewport) visualViewport.addEventListener('resize', fit);
  addEventListener('orientationchange', () => setTimeout(() => dispatchEvent(new Event('resize')), 300));
  fit();

  // Offline play: the worker caches the whole build at the first visit. A
  // build installed during an earlier visit takes over when the page opens
  // (the page starts again once, on the splash); one installed during this
  // visit waits for the next, so no page ever mixes two builds.
  if ('serviceWorker' in navigator && params.get('sw') !== '0') {
    if (!window.isSecureContext) {
      log('no offline copy: the browser keeps one only for a secure address (https, or this machine\'s own)');
    } else {
      addEventListener('load', () => navigator.serviceWorker.register('sw.js').then((reg) => {
        const newer = reg.waiting;
        if (newer && navigator.serviceWorker.controller) {
          navigator.serviceWorker.addEventListener('message', (e) => {
            if (e.data && e.data.type === 'take-over' && e.data.done) { log('a new version of the game: starting it'); location.reload(); }
          });
          newer.postMessage({ type: 'take-over' });
        }
        reg.addEventListener('updatefound', () => {
          const worker = reg.installing;
          if (!worker) return;
          worker.addEventListener('statechange', () => {
            if (worker.state === 'activated') log('the game is kept for offline play');
            if (worker.state === 'installed' && navigator.serviceWorker.controller) log('a new version is kept for the next visit');
            if (worker.state === 'redundant') warn('no offline copy: the files of the game could not all be kept');
          });
        });
      }).catch((e) => warn('no offline copy: ' + e.message)));
    }
  }

  // The program's log, in the console. The benchmark reads when the first
  // frame was drawn (with ?log-level=debug).
  function programLine(text) {
    if (!Module.firstFrameMs && text.includes('first frame presented')) Module.firstFrameMs = performance.now();
    const scene = /\bscene: (\S+)$/.exec(text);
    if (scene) pictures.scene = scene[1];
    keepLine(text);
    console.log(text);
  }

  window.Module = {
    canvas: document.getElementById('canvas'),
    arguments: args,
    preRun: [mountData, unpackFirst],
    print: programLine,
    printErr: programLine,
    firstFrameMs: 0,
    onGameExit: (code) => log('the game ended with code ' + code),
    cakeBake,
  };
})();
