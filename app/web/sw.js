// Keeps one build of the page for offline play. Each build has its own cache,
// named for it; a new build fills its cache while the old one still serves,
// then takes over and deletes the old one, so the page never mixes two builds.
'use strict';
const BUILD = '@BUILD@';
const CACHE = 'wingstorm-' + BUILD;
const FILES = ['./', 'index.html', 'page.js', 'wingstorm.js', 'wingstorm.wasm', 'wingstorm.data',
  'build.json', 'manifest.webmanifest', 'icon-192.png', 'icon-512.png'];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES.map((f) => new Request(f, { cache: 'reload' }))))
    .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys().then((names) => Promise.all(
    names.filter((n) => n.startsWith('wingstorm-') && n !== CACHE).map((n) => caches.delete(n))))
    .then(() => self.clients.claim()));
});

// Every file of the build comes from its cache: page, code and data always
// belong together. The browser checks sw.js itself on each visit, so a new
// build's worker installs beside this one and the next visit is the new build.
self.addEventListener('fetch', (event) => {
  const url = new URL(event.request.url);
  if (event.request.method !== 'GET' || url.origin !== self.location.origin) return;
  const name = url.pathname.replace(/^.*\//, '');
  const key = name === '' ? './' : name;
  if (!FILES.includes(key)) return;
  event.respondWith(caches.open(CACHE).then((c) => c.match(key)).then((hit) => hit || fetch(event.request)));
});
