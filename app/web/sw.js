// Keeps one build of the page for offline play. Each build has its own cache,
// named for it; a new build fills its cache while the old one still serves,
// and takes over when no page is still loading the old one (the page says when
// it has all it needs in memory), so a page never mixes two builds.
'use strict';
const BUILD = '@BUILD@';
const CACHE = 'wingstorm-' + BUILD;
// Each file of this build and the SHA-256 of its content (first 16 hex digits).
const FILES = @FILES@;
const NAMES = Object.keys(FILES);

async function contentHash(response) {
  const digest = new Uint8Array(await crypto.subtle.digest('SHA-256', await response.clone().arrayBuffer()));
  return Array.from(digest.slice(0, 8), (b) => b.toString(16).padStart(2, '0')).join('');
}

// 'no-cache' asks the server whether the browser's copy (the one the page has
// just fetched) is still current, so an unchanged file answers 304 and is not
// downloaded twice. A file that is not this build's (the server has moved on
// mid-install) fails the install, and the build before stays.
async function fetchOwn(name) {
  const response = await fetch(new Request(name, { cache: 'no-cache' }));
  if (!response.ok) throw new Error(name + ' answered ' + response.status);
  const hash = await contentHash(response);
  if (hash !== FILES[name]) throw new Error(name + ' is not build ' + BUILD + '\'s');
  return response;
}

// The page's address ('./') is index.html, fetched once for both.
self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) =>
    Promise.all(NAMES.filter((name) => name !== './').map((name) => fetchOwn(name).then((r) =>
      Promise.all([cache.put(name, r.clone()), name === 'index.html' ? cache.put('./', r) : null])))))
    .catch((e) => caches.delete(CACHE).then(() => { throw e; })));
});

// A page that has loaded everything lets a waiting new build take over.
self.addEventListener('message', (event) => {
  if (event.data === 'take-over') self.skipWaiting();
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys().then((names) => Promise.all(
    names.filter((n) => n.startsWith('wingstorm-') && n !== CACHE).map((n) => caches.delete(n))))
    .then(() => self.clients.claim()));
});

// Every file of the build comes from its cache: page, code and data always
// belong together. The browser checks sw.js itself on each visit, so a new
// build's worker installs beside this one and a later visit is the new build.
self.addEventListener('fetch', (event) => {
  const url = new URL(event.request.url);
  if (event.request.method !== 'GET' || url.origin !== self.location.origin) return;
  const name = url.pathname.replace(/^.*\//, '');
  const key = name === '' ? './' : name;
  if (!NAMES.includes(key)) return;
  event.respondWith(caches.open(CACHE).then((c) => c.match(key)).then((hit) => hit || fetch(event.request)));
});
