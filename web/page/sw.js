// SPDX-License-Identifier: GPL-3.0-or-later
// Keeps the page and the module for use offline: every file is put in a cache named by the
// version and a digest of the files when this worker is installed, and served from it. A new
// release has another name, so its worker fills a new cache and removes the old one.
"use strict";

const CACHE = "@CACHE_NAME@";
const FILES = [
@OFFLINE_FILES@];

self.addEventListener("install", (event) => {
  event.waitUntil(
    caches
      .open(CACHE)
      // Past the browser's own cache, so that the files are this release's.
      .then((cache) => cache.addAll(FILES.map((file) => new Request(file, { cache: "reload" }))))
      .then(() => self.skipWaiting()),
  );
});

self.addEventListener("activate", (event) => {
  event.waitUntil(
    caches
      .keys()
      .then((names) => Promise.all(names.filter((name) => name.startsWith("vantorel-") && name !== CACHE).map((name) => caches.delete(name))))
      .then(() => self.clients.claim()),
  );
});

self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET" || new URL(request.url).origin !== self.location.origin) {
    return;
  }
  event.respondWith(
    caches.open(CACHE).then(async (cache) => {
      const kept = (await cache.match(request, { ignoreSearch: true })) || (request.mode === "navigate" ? await cache.match("./") : undefined);
      return kept || fetch(request);
    }),
  );
});
