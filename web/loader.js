// The page's start-up and frame around the game: the player's language, the loader (the splash's picture,
// a progress bar), the downloads of the program and the chosen profile's content (checked whole), the
// canvas placed and sized in device pixels, its extended background, and every failure told on the page.
'use strict';

var fizzletLoader = (function() {
  var config = window.fizzletConfig;
  var chinese = /^zh\b/i.test(navigator.language || '');
  var TEXTS = {
    en: {
      loading: 'Loading…', retry: 'Try again', ok: 'OK',
      loadTitle: 'Fizzlet could not load',
      loadMissing: 'A part of the game is missing on the server ({0}). Try again later.',
      loadNetwork: 'The connection broke off while the game was loading. Check the network and try again.',
      loadTruncated: 'A part of the game arrived incomplete. Try again.',
      webglTitle: 'No WebGL here',
      webglText: 'This browser, or its settings, give the page no WebGL, which the game draws with. Turn on hardware acceleration or WebGL, or try another browser.',
      crashTitle: 'Fizzlet stopped',
      crashText: 'Something went wrong inside the game. Your progress up to the last move is kept; reload to play on.',
      reload: 'Reload',
      unsaved: 'This browser keeps no saved data for this page: your progress is not kept.',
      saveFailed: 'Saving failed: your latest progress may not be kept in this browser.',
      turn: 'Turn your phone upright to play larger'
    },
    zh: {
      loading: '正在加载…', retry: '重试', ok: '确定',
      loadTitle: 'Fizzlet 无法加载',
      loadMissing: '服务器上缺少游戏的一部分（{0}）。请稍后再试。',
      loadNetwork: '加载游戏时网络连接中断。请检查网络后重试。',
      loadTruncated: '游戏的一部分下载不完整。请重试。',
      webglTitle: '无法使用 WebGL',
      webglText: '此浏览器或其设置没有为网页提供 WebGL，而游戏需要用它绘图。请开启硬件加速或 WebGL，或换一个浏览器。',
      crashTitle: 'Fizzlet 已停止',
      crashText: '游戏内部出现错误。最后一步之前的进度已保存；请重新加载后继续。',
      reload: '重新加载',
      unsaved: '此浏览器不为本页保存数据：你的进度不会被保留。',
      saveFailed: '保存失败：你最近的进度可能不会保留在此浏览器中。',
      turn: '把手机竖过来，游戏会更大'
    }
  };
  var T = chinese ? TEXTS.zh : TEXTS.en;
  document.documentElement.lang = chinese ? 'zh-CN' : 'en';
  function text(key, arg) { return T[key].replace('{0}', arg || ''); }

  var canvas = document.getElementById('canvas');
  var backdrop = document.getElementById('backdrop');
  var loader = document.getElementById('loader');
  var bar = document.querySelector('#progress div');
  var turn = document.getElementById('turn');
  var state = { failed: null, started: false, profile: null, design: null, buffer: null, notices: {} };

  // ---- messages ----
  function fail(kind, title, message, button) {
    if (state.failed) return;
    state.failed = kind;
    console.warn('fizzlet page: ' + kind + ': ' + message);
    var box = document.getElementById('failure');
    box.querySelector('h2').textContent = title;
    box.querySelector('p').textContent = message;
    var b = box.querySelector('button');
    b.textContent = button;
    b.onclick = function() { window.location.reload(); };
    box.classList.add('shown');
    box.dataset.kind = kind;
  }
  function notice(kind, message) {
    if (state.notices[kind]) return;  // told once
    state.notices[kind] = true;
    var n = document.getElementById('notice');
    n.querySelector('span').textContent = message;
    var b = n.querySelector('button');
    b.textContent = T.ok;
    b.onclick = function() { n.classList.remove('shown'); };
    n.dataset.kind = kind;
    n.classList.add('shown');
  }
  function loadFailed(kind, file) {
    var message = kind === 'missing' ? text('loadMissing', file) : kind === 'truncated' ? T.loadTruncated : T.loadNetwork;
    fail('load-' + kind, T.loadTitle, message, T.retry);
  }
  function crashed(why) {
    if (!state.failed) console.error('fizzlet page: the program stopped: ' + why);
    fail('crash', T.crashTitle, T.crashText, T.reload);
  }
  window.addEventListener('error', function(e) {
    // Only our own scripts' errors: an extension's do not stop the game.
    if (!e.filename || e.filename.indexOf(location.origin) === 0) crashed(e.message);
  });
  window.addEventListener('unhandledrejection', function(e) { crashed(String(e.reason)); });

  // ---- downloads, with progress ----
  var progress = { loaded: {}, sizes: {} };
  function showProgress() {
    var done = 0, total = 0;
    for (var k in progress.sizes) { total += progress.sizes[k]; done += Math.min(progress.loaded[k] || 0, progress.sizes[k]); }
    var p = total ? Math.round(100 * done / total) : 0;
    bar.style.width = p + '%';
    bar.parentNode.setAttribute('aria-valuenow', String(p));
  }
  // Resolves to the file's bytes, checked against its size; rejects with { kind, file }.
  function download(file, size) {
    progress.sizes[file] = size;
    showProgress();
    return fetch(file).catch(function() { throw { kind: 'network', file: file }; }).then(function(response) {
      if (!response.ok) throw { kind: response.status === 404 ? 'missing' : 'network', file: file };
      var bytes = new Uint8Array(size), at = 0, reader = response.body.getReader();
      function next() {
        return reader.read().then(function(r) {
          if (r.done) {
            if (at !== size) throw { kind: 'truncated', file: file };
            return bytes;
          }
          if (at + r.value.length > size) throw { kind: 'truncated', file: file };
          bytes.set(r.value, at);
          at += r.value.length;
          progress.loaded[file] = at;
          showProgress();
          return next();
        }, function() { throw { kind: at > 0 ? 'truncated' : 'network', file: file }; });
      }
      return next();
    });
  }
  function unpack(pkg, bytes) {
    pkg.files.forEach(function(f) {
      var path = '/Resources/' + f[0];
      FS.mkdirTree(path.substring(0, path.lastIndexOf('/')));
      FS.writeFile(path, bytes.subarray(f[1], f[1] + f[2]), { canOwn: true });
    });
  }

  // ---- the canvas's place and size ----
  var MAX_BUFFER_SIDE = 2560;  // a 4K screen is drawn at 2560 and scaled up: texture sizes stay sane
  function ruleProfile(w, h) {
    var answer = Module.ccall('fizzlet_page_profile', 'string', ['number', 'number'], [w, h]).split(' ');
    return { folder: answer[0], width: +answer[1], height: +answer[2] };
  }
  // The canvas takes the design's shape, as large as the viewport allows; its buffer is that in device
  // pixels, so that the game's rule picks the profile from what will really be drawn.
  function fit(design) {
    var vw = window.innerWidth, vh = window.innerHeight, dpr = window.devicePixelRatio || 1;
    var scale = Math.min(vw / design.width, vh / design.height);
    var w = design.width * scale, h = design.height * scale;
    var bw = Math.round(w * dpr), bh = Math.round(h * dpr);
    var cap = Math.min(1, MAX_BUFFER_SIDE / Math.max(bw, bh));
    return { css: { x: (vw - w) / 2, y: (vh - h) / 2, w: w, h: h }, width: Math.max(1, Math.round(bw * cap)),
             height: Math.max(1, Math.round(bh * cap)), viewport: { w: vw, h: vh } };
  }
  function chooseProfile() {
    var dpr = window.devicePixelRatio || 1;
    var first = ruleProfile(Math.round(window.innerWidth * dpr), Math.round(window.innerHeight * dpr));
    var f = fit(first);
    var again = ruleProfile(f.width, f.height);
    return again.folder === first.folder ? first : again;
  }
  function place() {
    if (!state.design) return;
    var f = fit(state.design);
    canvas.style.left = f.css.x + 'px'; canvas.style.top = f.css.y + 'px';
    canvas.style.width = f.css.w + 'px'; canvas.style.height = f.css.h + 'px';
    var dpr = window.devicePixelRatio || 1;
    backdrop.width = Math.max(1, Math.round(f.viewport.w * dpr / 4));
    backdrop.height = Math.max(1, Math.round(f.viewport.h * dpr / 4));
    // A phone on its side shows the game in a column: the wider band asks for it upright.
    var landscapePhone = f.viewport.w > f.viewport.h && window.matchMedia && window.matchMedia('(pointer: coarse)').matches;
    turn.textContent = T.turn;
    turn.classList.toggle('shown', !!landscapePhone && f.css.x > 80);
    turn.style.left = '0px'; turn.style.top = '0px'; turn.style.width = f.css.x + 'px'; turn.style.height = f.viewport.h + 'px';
    var changed = !state.buffer || state.buffer.width !== f.width || state.buffer.height !== f.height;
    state.buffer = f;
    if (changed && state.started) Module._fizzlet_page_resize(f.width, f.height);
    drawBackdrop();
  }
  window.addEventListener('resize', place);

  // The scene's own edges stretched over the bands beside the canvas, softened.
  var backdropPending = false;
  function drawBackdrop() {
    var f = state.buffer;
    if (!f || !state.started || canvas.width < 2) return;
    var g = backdrop.getContext('2d');
    var sx = backdrop.width / f.viewport.w, sy = backdrop.height / f.viewport.h;
    var x = f.css.x * sx, y = f.css.y * sy, w = f.css.w * sx, h = f.css.h * sy;
    var cw = canvas.width, ch = canvas.height, edge = 2;
    g.filter = 'blur(' + Math.max(4, Math.round(Math.max(backdrop.width, backdrop.height) / 40)) + 'px)';
    if (y > 0.5) {
      g.drawImage(canvas, 0, 0, cw, edge, x, 0, w, y + 2);
      g.drawImage(canvas, 0, ch - edge, cw, edge, x, y + h - 2, w, backdrop.height - y - h + 2);
    }
    if (x > 0.5) {
      g.drawImage(canvas, 0, 0, edge, ch, 0, 0, x + 2, backdrop.height);
      g.drawImage(canvas, cw - edge, 0, edge, ch, x + w - 2, 0, backdrop.width - x - w + 2, backdrop.height);
    }
    g.filter = 'none';
  }
  // After drawn frames, at most four times a second: the last frame before rest is always copied.
  function frameDrawn() {
    if (backdropPending) return;
    backdropPending = true;
    setTimeout(function() { backdropPending = false; drawBackdrop(); }, 250);
  }

  // ---- input wakes the loop ----
  function wake() { if (state.started && Module._fizzlet_page_wake) Module._fizzlet_page_wake(); }
  ['pointerdown', 'pointermove', 'pointerup', 'touchstart', 'touchend', 'keydown', 'visibilitychange', 'focus'].forEach(function(t) {
    window.addEventListener(t, wake, true);
  });

  // The service worker keeps the shared files; the profile's package, chosen here, joins them in its
  // cache from the bytes in hand (not downloaded twice).
  function keepForOffline(file, bytes) {
    if (!('caches' in window) || !navigator.serviceWorker) return;
    var response = new Response(bytes, { headers: { 'Content-Type': 'application/octet-stream', 'Content-Length': String(bytes.length) } });
    caches.open('fizzlet-' + config.build).then(function(c) { return c.put(file, response); })
      .catch(function(e) { console.warn('fizzlet page: not kept for offline use: ' + e); });
  }

  // The sounds follow the start: a game without them plays silent until they are in.
  function loadSounds() {
    var pkg = config.packages.sound;
    var bytes = fetch(pkg.file).then(function(r) {
      if (!r.ok) throw new Error('HTTP ' + r.status);
      return r.arrayBuffer();
    });
    bytes.then(function(b) {
      if (b.byteLength !== pkg.size) throw new Error('incomplete');
      unpack(pkg, new Uint8Array(b));
      state.soundsIn = true;
      if (Module._fizz_audio_sounds_arrived) Module._fizz_audio_sounds_arrived();
    }).catch(function(e) { console.warn('fizzlet page: the sounds could not be loaded; the game plays silent: ' + e); })
      .then(registerWorker);
  }

  // Once everything is in: the worker's copies then come from the browser's cache, not a second download
  // competing with the first.
  function registerWorker() {
    if (!('serviceWorker' in navigator) || !window.isSecureContext) return;
    navigator.serviceWorker.register('sw.js').catch(function(e) { console.warn('fizzlet page: no offline copy: ' + e); });
  }

  // ---- start ----
  function start() {
    var splashProfile = (Math.min(window.innerWidth, window.innerHeight) * (window.devicePixelRatio || 1)) > 600 ? '7201280' : '480800';
    var splash = new Image();
    splash.onload = function() {
      loader.style.backgroundImage = 'url("' + splash.src + '")';
      state.splashShownAt = performance.now();
    };
    splash.src = config.splash[splashProfile];
    document.getElementById('loading').textContent = T.loading;
    // The likelier profile's package is fetched from the start, beside the program; the game's own rule
    // decides once the program runs, and a wrong guess is fetched anew.
    var guess = config.packages[splashProfile];
    var guessed = download(guess.file, guess.size);
    guessed.catch(function() {});
    var wasm = download(config.wasm.file, config.wasm.size);
    var common = download(config.packages.common.file, config.packages.common.size);
    var failed = function(e) {
      if (e && e.kind) loadFailed(e.kind, e.file);
      else crashed(String(e));
    };
    wasm.then(function(bytes) {
      window.Module = {
        canvas: canvas, wasmBinary: bytes, noInitialRun: true,
        onRuntimeInitialized: function() {
          var profile = chooseProfile();
          state.profile = profile.folder;
          state.design = profile;
          var pkg = config.packages[profile.folder];
          if (!pkg) { crashed('no package for profile ' + profile.folder); return; }
          if (pkg !== guess) delete progress.sizes[guess.file];
          Promise.all([common, pkg === guess ? guessed : download(pkg.file, pkg.size)]).then(function(b) {
            unpack(config.packages.common, b[0]);
            unpack(pkg, b[1]);
            place();
            state.started = true;
            Module.callMain([]);
            keepForOffline(pkg.file, b[1]);
            loadSounds();
          }, failed);
        },
        onAbort: function(what) { crashed('abort: ' + what); },
        print: function(t) { console.log(t); },
        printErr: function(t) { console.warn(t); }
      };
      var s = document.createElement('script');
      s.src = config.script;
      s.onerror = function() { loadFailed('network', config.script); };
      document.body.appendChild(s);
    }, failed);
    common.catch(function() {});  // told through the Promise.all above, or the wasm's failure first
  }

  start();
  return {
    state: state, frameDrawn: frameDrawn, place: place,
    // Called by the program.
    started: function(persistent) {
      loader.classList.add('done');
      if (!persistent) notice('unsaved', T.unsaved);
    },
    noWebGL: function() { fail('webgl', T.webglTitle, T.webglText, T.retry); },
    saveFailed: function() { notice('save-failed', T.saveFailed); },
    texts: T
  };
})();
