// The site's worker: keeps the page, its manifest and its icons on the
// first visit, then answers from what it keeps, so that the game opens and
// plays without a network. Each build names its own store (the build
// fills in VERSION, a hash of what it keeps, and FILES): a new page makes a
// new worker, which fetches the new files afresh and drops the old store
// once it takes over. The page already open plays on; the next visit opens
// the new one.
const STORE = 'kalventoriumsplendax ' + self.registration.scope + ' ';

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const store = await caches.open(STORE + VERSION);
    // Past the browser's own cache, which may still hold the last build.
    await store.addAll(FILES.map((file) => new Request(file, { cache: 'reload' })));
    await self.skipWaiting();
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys()) {
      if (name.startsWith(STORE) && name !== STORE + VERSION) await caches.delete(name);
    }
    await self.clients.claim();
  })());
});

self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET') return;
  event.respondWith((async () => {
    const store = await caches.open(STORE + VERSION);
    return (await store.match(event.request, { ignoreSearch: true })) || fetch(event.request);
  })());
});
