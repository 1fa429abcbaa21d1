// The page's service worker: keeps this build's files (content-hashed names, so two builds never mix) for
// the game to start offline. Only our own same-origin files of this build are cached; the page itself is
// asked of the network first, so an update is seen as soon as there is one.
'use strict';
var BUILD = '{{BUILD}}';
var CACHE = 'fizzlet-' + BUILD;
var FILES = {{FILES}};
// The profile packages are cached when the page first uses one, not all up front.
var PRECACHE = FILES.filter(function(f) { return !/^content-(?!common|sound)/.test(f); });

function own(url) {
  var u = new URL(url);
  if (u.origin !== self.location.origin) return null;
  var scope = new URL(self.registration.scope);
  if (u.pathname.indexOf(scope.pathname) !== 0) return null;
  var name = u.pathname.substring(scope.pathname.length);
  if (name === '' || name === 'index.html') return './';
  return FILES.indexOf(name) >= 0 ? name : null;
}

self.addEventListener('install', function(e) {
  e.waitUntil(caches.open(CACHE).then(function(c) { return c.addAll(PRECACHE); }).then(function() { return self.skipWaiting(); }));
});

// The files of earlier builds go: only the last visit's are kept.
self.addEventListener('activate', function(e) {
  e.waitUntil(caches.keys().then(function(keys) {
    return Promise.all(keys.filter(function(k) { return k.indexOf('fizzlet-') === 0 && k !== CACHE; })
      .map(function(k) { return caches.delete(k); }));
  }).then(function() { return self.clients.claim(); }));
});

self.addEventListener('fetch', function(e) {
  if (e.request.method !== 'GET') return;
  var name = own(e.request.url);
  if (!name) return;
  if (name === './') {
    e.respondWith(fetch(e.request).then(function(r) {
      if (r.ok) { var copy = r.clone(); caches.open(CACHE).then(function(c) { c.put('./', copy); }); }
      return r;
    }).catch(function() {
      return caches.open(CACHE).then(function(c) { return c.match('./'); }).then(function(r) { return r || Response.error(); });
    }));
    return;
  }
  // A versioned file never changes: the cached copy, else the network's, kept when whole.
  e.respondWith(caches.open(CACHE).then(function(c) {
    return c.match(name).then(function(hit) {
      if (hit) return hit;
      return fetch(e.request).then(function(r) {
        if (r.ok && r.status === 200) c.put(name, r.clone());
        return r;
      });
    });
  }));
});
