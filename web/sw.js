// Offline play after the first visit. The program and the pack index are
// asked from the network first (a new build replaces the old at once) and
// served from the cache when there is no network; the packs carry their
// version in the address, so a cached pack is always the right one.
'use strict';
const CACHE = 'cakebake-v1';
const PROGRAM = ['./', 'index.html', 'page.js', 'cakebake.js', 'cakebake.wasm', 'packs/packs.json',
                 'manifest.webmanifest', 'icon.svg', 'icon-192.png', 'icon-512.png'];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((c) => c.addAll(PROGRAM)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(self.clients.claim());
});

async function networkFirst(request) {
  const cache = await caches.open(CACHE);
  try {
    const response = await fetch(request);
    if (response.ok) await cache.put(request, response.clone());
    return response;
  } catch (e) {
    const cached = await cache.match(request, { ignoreSearch: true });
    if (cached) return cached;
    throw e;
  }
}

async function cacheFirst(request) {
  const cache = await caches.open(CACHE);
  const cached = await cache.match(request);
  if (cached) return cached;
  const response = await fetch(request);
  if (response.ok) {
    // Older versions of the same pack only take space.
    const base = request.url.split('?')[0];
    for (const old of await cache.keys()) {
      if (old.url.split('?')[0] === base && old.url !== request.url) await cache.delete(old);
    }
    await cache.put(request, response.clone());
  }
  return response;
}

self.addEventListener('fetch', (event) => {
  const url = new URL(event.request.url);
  if (event.request.method !== 'GET' || url.origin !== self.location.origin) return;
  const pack = url.pathname.includes('/packs/') && url.pathname.endsWith('.pack') && url.searchParams.has('v');
  event.respondWith(pack ? cacheFirst(event.request) : networkFirst(event.request));
});
