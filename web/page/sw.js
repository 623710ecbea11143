// SPDX-License-Identifier: GPL-3.0-or-later
// Keeps the page and the module for use offline: every file is put in a cache named by the
// version and a digest of the files when this worker is installed. The page itself comes from
// the network while there is one, so that a new release is the one a reload opens; the page
// names its files with its build in their addresses, and those come from the cache, or from the
// network when they are another build's. Without a network (or when it does not answer within a
// few seconds) the kept page is shown. A new release has another cache, so its worker fills a
// new one and removes the old one, and tells the open pages its build, so that a page of an
// older build offers to update.
"use strict";

const CACHE = "@CACHE_NAME@";
const BUILD = "@BUILD@";
const FILES = [
@OFFLINE_FILES@];
// How long a page waits for the network before the kept page is shown.
const NETWORK_WAIT_MS = 4000;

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

self.addEventListener("message", (event) => {
  if (event.data === "build") {
    event.source.postMessage({ build: BUILD });
  }
});

// The page from the network, or the kept one when there is no answer in time.
async function page(request, cache) {
  const network = fetch(request, { cache: "no-cache" });
  try {
    const answer = await Promise.race([network, new Promise((resolve) => setTimeout(() => resolve(null), NETWORK_WAIT_MS))]);
    if (answer && answer.ok) {
      return answer;
    }
  } catch (error) {
    // No network: the kept page.
  }
  return (await cache.match("./")) || network;
}

self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET" || new URL(request.url).origin !== self.location.origin) {
    return;
  }
  event.respondWith(
    caches.open(CACHE).then(async (cache) => {
      if (request.mode === "navigate") {
        return page(request, cache);
      }
      return (await cache.match(request)) || fetch(request);
    }),
  );
});
