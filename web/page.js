// The page around the game: hands the URL's options to the program, unpacks
// the asset packs into its file system (the first before it starts, the rest
// while the child plays), keeps progress in the browser's storage, and keeps
// the browser's own gestures (scroll, zoom, menus) away from small fingers.
'use strict';
(function () {
  const params = new URLSearchParams(location.search);
  const log = (text) => console.log('page: ' + text);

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
        console.warn('page: pack ' + pack.name + ' not fetched (' + e.message + '), trying again');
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
  };

  // ---- progress in the browser's storage ---------------------------------
  const store = { persistent: false, syncing: false, again: false, signature: '' };

  function playFromMemory(why) {
    console.warn('page: storage refused (' + why + '): playing from memory, progress lasts until the page closes');
  }

  function mountData() {
    const FS = Module.FS;
    FS.mkdir('/data');
    args.push('--data-dir', '/data');
    try {
      if (!window.indexedDB) throw new Error('no IndexedDB');
      FS.mount(Module.IDBFS, {}, '/data');
    } catch (e) {
      playFromMemory(e.message || e);
      return;
    }
    Module.addRunDependency('storage');
    let settled = false;
    const settle = (err) => {
      if (settled) return;
      settled = true;
      if (err) {
        playFromMemory(err.message || err);
        try { FS.unmount('/data'); } catch (e) { /* already plain memory */ }
      } else {
        store.persistent = true;
        store.signature = dataSignature();
        log('progress is kept in this browser');
      }
      Module.removeRunDependency('storage');
    };
    // A storage that never answers must not keep the game from starting.
    setTimeout(() => settle(new Error('IndexedDB did not answer')), 4000);
    try {
      FS.syncfs(true, settle);
    } catch (e) {
      settle(e);
    }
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

  // Every change reaches the browser's storage within a second; a hidden or
  // closing page saves at once.
  function save(force) {
    if (!store.persistent) return;
    const signature = dataSignature();
    if (!force && signature === store.signature) return;
    if (store.syncing) { store.again = true; return; }
    store.syncing = true;
    store.signature = signature;
    Module.FS.syncfs(false, (err) => {
      store.syncing = false;
      if (err) console.warn('page: progress not saved in the browser (' + (err.message || err) + ')');
      else log('progress saved');
      if (store.again) { store.again = false; save(true); }
    });
  }
  setInterval(() => save(false), 250);
  addEventListener('pagehide', () => save(true));
  document.addEventListener('visibilitychange', () => { if (document.visibilityState === 'hidden') save(true); });

  // ---- fingers, sound, full screen ---------------------------------------
  const keep = (e) => { if (e.cancelable) e.preventDefault(); };
  for (const type of ['touchstart', 'touchmove', 'touchend', 'touchcancel']) {
    document.addEventListener(type, keep, { passive: false });
  }
  for (const type of ['contextmenu', 'selectstart', 'dblclick', 'gesturestart', 'gesturechange', 'wheel']) {
    document.addEventListener(type, keep, { passive: false });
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

  if ('serviceWorker' in navigator && location.protocol.startsWith('http') && params.get('sw') !== '0') {
    addEventListener('load', () => navigator.serviceWorker.register('sw.js').catch((e) => log('no offline copy: ' + e.message)));
  }

  // The program's log, in the console. The benchmark reads when the first
  // frame was drawn (with ?log-level=debug).
  function programLine(text) {
    if (!Module.firstFrameMs && text.includes('first frame presented')) Module.firstFrameMs = performance.now();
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
