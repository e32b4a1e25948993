// Offline play from the first visit: on install the worker caches every file
// of this build (filled in by the build below), under a cache named after the
// build. The page is served from the cache of the build it started with; a
// new build waits until no page of the old one is open (or the page hands
// over at its start), then replaces the old cache whole.
'use strict';
const BUILD = '';
const FILES = [];
const CACHE = 'cakebake-' + BUILD;

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) =>
    cache.addAll(FILES.map((url) => new Request(url, { cache: 'reload' })))));
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys()) {
      if (name.startsWith('cakebake-') && name !== CACHE) await caches.delete(name);
    }
    await self.clients.claim();
  })());
});

// A page that has not started the game yet asks a waiting build to take over
// (it reloads then); with another page of the game open, the old build stays.
self.addEventListener('message', (event) => {
  if (!event.data || event.data.type !== 'take-over') return;
  event.waitUntil((async () => {
    const pages = await self.clients.matchAll({ type: 'window' });
    const alone = pages.length <= 1;
    if (alone) await self.skipWaiting();
    event.source.postMessage({ type: 'take-over', done: alone });
  })());
});

async function fromCache(request) {
  const cache = await caches.open(CACHE);
  const url = new URL(request.url);
  // The page's own address, with whatever options it carries, is the page.
  const key = request.mode === 'navigate' || url.pathname.endsWith('/') ? './' : request;
  const cached = await cache.match(key, { ignoreSearch: request.mode === 'navigate' });
  return cached || fetch(request);
}

self.addEventListener('fetch', (event) => {
  const url = new URL(event.request.url);
  if (event.request.method !== 'GET' || url.origin !== self.location.origin) return;
  event.respondWith(fromCache(event.request));
});
