// Plays the browser build in Debian's headless Chromium (software WebGL) and checks what a player sees:
// no console error, the splash then the main menu, the back key twice leaves the menu playable, a lost
// WebGL context comes back, sandbox purchases go through the page's host, New Game gives a board of cats
// that draws (almost) nothing at rest, two clicks on a group clear it and the score changes, the move is
// saved at once (a killed tab keeps it), the mouse plays the stage to its end, a hidden tab saves and is
// silent, the page starts offline after a visit; a 3x phone gets a sharp canvas over the whole screen and
// plays by taps; and every failure (a missing, broken or truncated download, no WebGL, no IndexedDB,
// blocked storage, an abort) is told on the page, in the player's language.
// Usage: node browser-test.js <page folder> [<folder for the pictures it looked at>]
'use strict';
const fs = require('fs');
const path = require('path');
const { check, runChecks } = require('./harness');
const { serve } = require('./serve');
const { Picture, BOARD } = require('./picture');

const pageDir = path.resolve(process.argv[2] || path.join(__dirname, '../../build-web/page'));
const picturesDir = process.argv[3] ? path.resolve(process.argv[3]) : null;

// Where the 480 x 800 layout puts what the test clicks, in canvas pixels (the page shows it 1:1 here).
const NEW_GAME = { x: 240, y: 433 };
const CONTINUE = { x: 240, y: 525 };
const FISH_STORE = { x: 240, y: 617 };
const BUY_SIX = { x: 377, y: 262 };
const CLOSE_STORE = { x: 430, y: 195 };

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// The canvas as a Picture (the last frame; the context keeps its drawing buffer).
async function grab(page) {
  const b64 = await page.evaluate(() => {
    const c = document.getElementById('canvas');
    const t = document.createElement('canvas');
    t.width = c.width; t.height = c.height;
    const g = t.getContext('2d');
    g.drawImage(c, 0, 0);
    const d = g.getImageData(0, 0, c.width, c.height).data;
    let s = '';
    for (let i = 0; i < d.length; i += 0x8000) s += String.fromCharCode.apply(null, d.subarray(i, i + 0x8000));
    return btoa(s);
  });
  const size = await page.evaluate(() => [document.getElementById('canvas').width, document.getElementById('canvas').height]);
  return new Picture(size[0], size[1], Buffer.from(b64, 'base64'));
}

async function save(page, name) {
  if (!picturesDir) return;
  fs.mkdirSync(picturesDir, { recursive: true });
  await page.screenshot({ path: path.join(picturesDir, `web-${name}.png`) });
}

// Polls the canvas until the test holds (or the time is up); the last picture is returned either way.
async function waitFor(page, test, ms) {
  const end = Date.now() + ms;
  let picture;
  do {
    picture = await grab(page);
    if (test(picture)) return { ok: true, picture };
    await sleep(100);
  } while (Date.now() < end);
  return { ok: false, picture };
}

// Waits until two pictures half a second apart show the same board and score: animations are over.
async function settled(page, ms) {
  const end = Date.now() + ms;
  let previous = await grab(page);
  while (Date.now() < end) {
    await sleep(500);
    const now = await grab(page);
    if (!now.boardDiffers(previous) && !now.scoreDiffers(previous)) return { ok: true, picture: now };
    previous = now;
  }
  return { ok: false, picture: previous };
}

async function frames(page) {
  return page.evaluate(() => (window.Module && Module.fizzletStats ? Module.fizzletStats.frames : 0));
}
async function flushes(page) { return page.evaluate(() => (Module.fizzletStorage ? Module.fizzletStorage.flushes : 0)); }
// Polls a value in the page until the test holds (or the time is up); the last value is returned either way.
async function poll(page, fn, test, ms) {
  const end = Date.now() + ms;
  let value;
  do {
    value = await page.evaluate(fn);
    if (test(value)) return { ok: true, value };
    await sleep(100);
  } while (Date.now() < end);
  return { ok: false, value };
}

// A pink New Game button in the middle of the screen: the main menu; the splash has none.
// Left of the button's text, which is wider in Chinese.
const menuShown = (p) => p.isPink(NEW_GAME.x - 90, NEW_GAME.y);
// The board's ten rows of cats: most cells hold a saturated colour of one of the five kinds.
const boardShown = (p) => p.board().filter((k) => k !== null).length >= 95;

// A page whose console errors, page errors and failed requests count as problems.
async function openPage(context, viewport, problems, options = {}) {
  const page = await context.newPage();
  await page.setViewport(viewport);
  if (options.language) {
    await page.evaluateOnNewDocument((l) => {
      Object.defineProperty(navigator, 'language', { get: () => l });
      Object.defineProperty(navigator, 'languages', { get: () => [l] });
    }, options.language);
  }
  page.on('console', (m) => {
    if (m.type() === 'error' && !options.errorsExpected) problems.push(m.text());
    if (process.env.FIZZ_WEB_VERBOSE) console.log(`  console.${m.type()}: ${m.text()}`);
  });
  page.on('pageerror', (e) => { if (!options.errorsExpected) problems.push(String(e)); });
  page.on('requestfailed', (r) => { if (!options.errorsExpected) problems.push(`request failed: ${r.url()}`); });
  return page;
}

// After one visit the service worker has this build's files: the page starts with the network gone.
async function offlineStart(browser, url, problems) {
  const page = await openPage(browser, { width: 480, height: 800 }, problems, { errorsExpected: true });
  await page.goto(url, { waitUntil: 'load' });
  const controlled = await poll(page, () => !!navigator.serviceWorker.controller, (v) => v, 15000);
  await waitFor(page, menuShown, 20000);
  await page.setOfflineMode(true);
  await page.reload({ waitUntil: 'load' });
  const menu = await waitFor(page, menuShown, 20000);
  await save(page, 'offline-menu');
  check(controlled.ok && menu.ok && !(await page.$('#failure.shown')), 'after one visit the page starts offline, to its main menu');
  await page.setOfflineMode(false);
  await page.close();
}

// A 390 x 844 phone at 3 device pixels per CSS pixel, played with taps.
async function phone(browser, url, problems) {
  const context = await browser.createBrowserContext();  // a new player: no saved game to confirm over
  const page = await openPage(context, { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true }, problems);
  await page.goto(url + '?record', { waitUntil: 'load' });  // recorded, for a bug report
  await poll(page, () => window.Module && Module.fizzletStats && Module.fizzletStats.drawn > 0, (v) => v, 20000);
  const shape = await page.evaluate(() => {
    const c = document.getElementById('canvas'), r = c.getBoundingClientRect(), b = document.getElementById('backdrop').getBoundingClientRect();
    return { buffer: [c.width, c.height], css: [r.left, r.top, r.width, r.height], dpr: devicePixelRatio,
             backdrop: [b.left, b.top, b.width, b.height], view: [innerWidth, innerHeight], profile: fizzletLoader.state.profile };
  });
  const density = Math.min(shape.buffer[0] / (shape.css[2] * shape.dpr), shape.buffer[1] / (shape.css[3] * shape.dpr));
  check(shape.profile === '7201280' && density >= 0.9,
        `a 3x phone draws the 720 x 1280 content, sharp (${shape.buffer.join(' x ')} buffer, ${density.toFixed(2)} buffer pixels per device pixel)`);
  const covers = shape.backdrop[0] <= 0 && shape.backdrop[1] <= 0 && shape.backdrop[2] >= shape.view[0] && shape.backdrop[3] >= shape.view[1];
  const fills = Math.abs(shape.css[2] - shape.view[0]) < 1 || Math.abs(shape.css[3] - shape.view[1]) < 1;
  check(covers && fills, `the game covers the viewport: the canvas fills its width or height, its backdrop the rest (${shape.css.map((v) => v.toFixed(0)).join(',')})`);
  // A design position (480 x 800 layout, bottom-anchored board) to the page's CSS pixels.
  const toPage = (x, y) => {
    const s = shape.css[2] / 480;
    return { x: shape.css[0] + x * s, y: shape.css[1] + shape.css[3] - (800 - y) * s };
  };
  const menu = await waitFor(page, (p) => p.isPink(150, 395), 20000);
  await save(page, 'phone-menu');
  check(menu.ok, 'the phone shows the main menu');
  await sleep(1500);
  const newGame = toPage(240, 395);
  await page.touchscreen.tap(newGame.x, newGame.y);
  const board = await waitFor(page, boardShown, 15000);
  const before = (await settled(page, 10000)).picture;
  const group = before.findPair();
  if (!check(board.ok && group !== null, 'a tap on New Game gives a board with a group')) { await context.close(); return; }
  const at = BOARD.centre(group[0].col, group[0].row), tap = toPage(at.x, at.y);
  await page.touchscreen.tap(tap.x, tap.y);
  await sleep(400);
  await page.touchscreen.tap(tap.x, tap.y);
  const cleared = await waitFor(page, (p) => p.boardDiffers(before), 8000);
  await save(page, 'phone-cleared');
  check(cleared.ok, 'two taps on the group clear it');
  const recording = await page.evaluate(() => (document.getElementById('save-recording') ?
    Module.ccall('fizzlet_page_take_recording', 'string', [], []) : ''));
  check(/^fizzlet-recording \d+\n/.test(recording) && /\n@\d+ touch began /.test(recording) && /\nend \d+ [0-9a-f]+\n?$/.test(recording),
        `the page records the game with its taps and hands the recording over whole (${recording.length} bytes)`);
  await context.close();
}

// Every failure is told on the page with a way on; each in a fresh profile (no worker, no cache).
async function failuresTold(browser, url) {
  const cases = [
    { what: 'a missing wasm', kind: 'load-missing', fault: (r) => /\.wasm$/.test(r.url()) && r.respond({ status: 404, body: 'no' }) },
    { what: 'a broken connection for the content', kind: 'load-network', fault: (r) => /content-common/.test(r.url()) && r.abort('failed') },
    { what: 'a truncated content package', kind: 'load-truncated',
      fault: (r) => /content-(480800|7201280)/.test(r.url()) && r.respond({ status: 200, contentType: 'application/octet-stream', body: Buffer.alloc(1000) }) },
    { what: 'no WebGL', kind: 'webgl', language: 'zh-CN', text: /WebGL/, lang: 'zh-CN',
      before: () => { const g = HTMLCanvasElement.prototype.getContext; HTMLCanvasElement.prototype.getContext = function(t, a) { return /webgl/.test(t) ? null : g.call(this, t, a); }; } },
    { what: 'no IndexedDB', notice: 'unsaved', before: () => { Object.defineProperty(window, 'indexedDB', { value: undefined }); } },
    { what: 'blocked storage', notice: 'unsaved', language: 'zh-CN', text: /进度/,
      before: () => { IDBFactory.prototype.open = function() { throw new DOMException('blocked', 'SecurityError'); }; } },
    { what: 'an abort in the program', kind: 'crash', abort: true }
  ];
  for (const c of cases) {
    const context = await browser.createBrowserContext();
    const page = await openPage(context, { width: 480, height: 800 }, [], { errorsExpected: true, language: c.language });
    if (c.before) await page.evaluateOnNewDocument(c.before);
    if (c.fault) {
      await page.setRequestInterception(true);
      page.on('request', (r) => { if (!c.fault(r)) r.continue(); });
    }
    await page.goto(url, { waitUntil: 'load' });
    let ok;
    if (c.notice) {
      const menu = await waitFor(page, menuShown, 20000);
      const told = await page.waitForSelector(`#notice.shown[data-kind="${c.notice}"]`, { timeout: 10000 }).then(() => true, () => false);
      ok = menu.ok && told;
    } else {
      if (c.abort) {
        await waitFor(page, menuShown, 20000);
        await page.evaluate(() => setTimeout(() => abort('a test'), 0));
      }
      ok = await page.waitForSelector(`#failure.shown[data-kind="${c.kind}"] button`, { timeout: 20000 }).then(() => true, () => false);
    }
    const shown = await page.evaluate(() => ({ text: document.body.innerText, lang: document.documentElement.lang }));
    if (c.text) ok = ok && c.text.test(shown.text) && /[\u4e00-\u9fff]/.test(shown.text) && shown.lang === 'zh-CN';
    await save(page, `failure-${c.what.replace(/\W+/g, '-')}`);
    check(ok, `${c.what} is told on the page${c.language ? ', in Chinese' : ''}${ok ? '' : ': ' + JSON.stringify(shown)}`);
    await context.close();
  }
}

async function run(browser) {
  const server = await serve(pageDir);
  const url = `http://127.0.0.1:${server.port}/`;
  const problems = [];
  try {
    let page = await openPage(browser, { width: 480, height: 800 }, problems);

    const loadStart = Date.now();
    await page.goto(url, { waitUntil: 'load' });
    const webgl = await page.evaluate(() => {
      const g = document.createElement('canvas').getContext('webgl');
      return g ? g.getParameter(g.VERSION) : '';
    });
    check(/^WebGL 1\.0/.test(webgl), `the browser gives a WebGL 1 context (${webgl || 'none'})`);

    // The splash: the first frames are drawn and show no menu yet.
    const first = Date.now();
    while ((await frames(page)) < 2 && Date.now() - first < 20000) await sleep(20);
    const splash = await grab(page);
    const loadSeconds = (Date.now() - loadStart) / 1000;
    check(splash.meanBrightness() > 20 && !menuShown(splash), `the splash is drawn first (${loadSeconds.toFixed(1)} s after loading began)`);
    await save(page, 'splash');

    const menu = await waitFor(page, menuShown, 10000);
    check(menu.ok, 'the main menu follows, with its New Game button');
    await save(page, 'main-menu');
    await sleep(1500);  // the menu's items fade in before they take touches

    // The back key on the main menu asks the app to leave; a page cannot, so it stays on the menu, drawn.
    await page.keyboard.press('Escape');
    await page.keyboard.press('Backspace');
    const framesAfterKeys = await frames(page);
    const stillDrawn = await poll(page, () => Module.fizzletStats.frames, (n) => n > framesAfterKeys + 5, 10000);
    check(stillDrawn.ok && menuShown(await grab(page)) && !(await page.$('#failure.shown')) && !(await page.$('#overlay.shown')),
          'the back key twice on the main menu leaves the menu on screen and running');

    // A lost WebGL context (the browser reclaiming the GPU) comes back drawn: every texture uploaded anew.
    const lost = await page.evaluate(() => {
      const ext = document.getElementById('canvas').getContext('webgl').getExtension('WEBGL_lose_context');
      if (!ext) return false;
      ext.loseContext();
      setTimeout(() => ext.restoreContext(), 500);
      return true;
    });
    await sleep(200);
    const blank = !menuShown(await grab(page));
    const back = await waitFor(page, menuShown, 10000);
    check(lost && blank && back.ok, 'a lost WebGL context is restored and the menu drawn again');
    await sleep(500);

    // Sandbox purchases through the page's host: a second Buy while the first is under way is dropped;
    // once the host's answer reached the game, the next one goes through.
    await page.mouse.click(FISH_STORE.x, FISH_STORE.y);
    await sleep(1500);
    await page.mouse.click(BUY_SIX.x, BUY_SIX.y);
    await sleep(200);
    await page.mouse.click(BUY_SIX.x, BUY_SIX.y);
    await sleep(1500);
    await page.mouse.click(BUY_SIX.x, BUY_SIX.y);
    await sleep(1500);
    await save(page, 'store');
    const purchases = await page.evaluate(() => fizzletPage.purchases.length);
    check(purchases === 2, `sandbox purchases go through the page's host and back (${purchases} of 3 presses reached the host; 2 should)`);
    // The sounds arrive after the start; once in, the menu's music plays (the clicks allowed sound).
    const music = await poll(page, () => !!(Module.fizzletAudio.wantedMusic && Module.fizzletAudio.wantedMusic.source), (v) => v, 10000);
    check(music.ok, 'the sounds arrive after the start and the music plays');
    await page.mouse.click(CLOSE_STORE.x, CLOSE_STORE.y);
    await sleep(1000);

    await page.mouse.click(NEW_GAME.x, NEW_GAME.y);
    const board = await waitFor(page, boardShown, 15000);
    check(board.ok, 'New Game gives a board of cats');
    const before = (await settled(page, 10000)).picture;  // the last cats land
    await save(page, 'board');

    // A board at rest draws (almost) nothing: frames counted over five seconds without input.
    const restStart = await page.evaluate(() => ({ frames: Module.fizzletStats.frames, drawn: Module.fizzletStats.drawn }));
    await sleep(5000);
    const restEnd = await page.evaluate(() => ({ frames: Module.fizzletStats.frames, drawn: Module.fizzletStats.drawn }));
    const restFrames = restEnd.frames - restStart.frames;
    const restDrawn = restEnd.drawn - restStart.drawn;
    check(restDrawn <= 10, `a board at rest draws at most 10 frames in 5 s (${restDrawn} drawn, ${restFrames} run)`);

    const group = before.findPair();
    if (!check(group !== null, 'the board has two neighbouring cats of one kind')) return;
    const flushedBefore = await flushes(page);
    const at = BOARD.centre(group[0].col, group[0].row);
    await page.mouse.click(at.x, at.y);
    await sleep(400);
    await page.mouse.click(at.x, at.y);
    const cleared = await waitFor(page, (p) => p.kindAt(group[0].col, group[0].row) !== before.kindAt(group[0].col, group[0].row) ||
                                                p.scoreDiffers(before), 6000);
    // Bursts, flying numbers, the fall and the count-up of the score.
    const after = (await settled(page, 15000)).picture;
    await save(page, 'cleared');
    check(cleared.ok && after.boardDiffers(before), 'two clicks on the group clear it');
    check(after.scoreDiffers(before), 'the score display changes');

    // The settled move is saved and flushed to IndexedDB at once; a tab killed without its leave events
    // (the renderer crashes) keeps it.
    const savedMove = await poll(page, () => Module.fizzletStorage.flushes, (n) => n > flushedBefore, 10000);
    check(savedMove.ok, 'the settled move is flushed to IndexedDB without the tab being left');
    const downloadBytes = server.bytesServed();
    const cdp = await page.target().createCDPSession();
    const gone = new Promise((resolve) => page.once('error', resolve));
    cdp.send('Page.crash').catch(() => {});  // answered by no one: the renderer is gone
    await gone;
    page = await openPage(browser, { width: 480, height: 800 }, problems);
    await page.goto(url, { waitUntil: 'load' });
    const again = await waitFor(page, menuShown, 20000);
    check(again.ok, 'after the tab was killed the main menu is back');
    await sleep(1500);
    check(again.picture.isLight(CONTINUE.x, CONTINUE.y) && !again.picture.isGrey(CONTINUE.x, CONTINUE.y),
          'its Continue button is enabled');
    await save(page, 'reloaded-menu');
    await page.mouse.click(CONTINUE.x, CONTINUE.y);
    const restored = await waitFor(page, (p) => boardShown(p) && !p.boardDiffers(after), 15000);
    await save(page, 'continued');
    check(restored.ok, 'Continue shows the saved board again');
    check(!restored.picture.scoreDiffers(after), 'and the saved score');

    // The rest of the stage, largest group first, until no group is left: then the stage ends (the
    // leftover cats burst, and the next stage's board or the end of the game follows).
    let playing = restored.picture, moves = 0;
    for (; moves < 60; moves++) {
      const groups = playing.groups();
      if (groups.length === 0) break;
      const cell = BOARD.centre(groups[0][0].col, groups[0][0].row);
      await page.mouse.click(cell.x, cell.y);
      await sleep(300);
      await page.mouse.click(cell.x, cell.y);
      await sleep(300);
      playing = (await settled(page, 15000)).picture;
      if (process.env.FIZZ_WEB_VERBOSE) console.log(`  move ${moves} settled at ${((Date.now() - testStart) / 1000).toFixed(1)} s`);
    }
    await save(page, 'stage-played');
    const leftovers = playing.board().filter((k) => k !== null).length;
    const ended = await waitFor(page, (p) => p.board().filter((k) => k !== null).length < leftovers || boardShown(p), 30000);
    await save(page, 'stage-ended');
    check(moves > 0 && playing.groups().length === 0 && ended.ok,
          `the mouse plays the stage to its end (${moves} more moves; then the next board or the end of the game)`);

    // A hidden tab is the background: the game is saved, and its sound suspended.
    const hiddenFrom = await flushes(page);
    await page.evaluate(() => {
      Object.defineProperty(document, 'hidden', { configurable: true, get: () => true });
      Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => 'hidden' });
      document.dispatchEvent(new Event('visibilitychange'));
    });
    const hidden = await poll(page, () => ({ flushes: Module.fizzletStorage.flushes,
                                             audio: Module.fizzletAudio.ctx ? Module.fizzletAudio.ctx.state : 'none' }),
                              (v) => v.flushes > hiddenFrom && v.audio === 'suspended', 10000);
    check(hidden.ok, `hiding the tab saves the game and suspends its sound (${JSON.stringify(hidden.value)})`);

    const stats = await page.evaluate(() => Module.fizzletStats);
    const mean = stats.totalMs / stats.frames;
    console.log(`frame time in Chromium (software WebGL): ${mean.toFixed(2)} ms of work per frame (mean over ` +
                `${stats.frames} frames, ${stats.maxMs.toFixed(1)} ms longest), ${(stats.intervalMs / (stats.frames - 1)).toFixed(2)} ms ` +
                `between frames; page download ${(downloadBytes / 1048576).toFixed(2)} MB`);
    await offlineStart(browser, url, problems);
    await phone(browser, url, problems);
    await failuresTold(browser, url);
  } finally {
    check(problems.length === 0, `no console error${problems.length ? ': ' + problems.join(' | ') : ''}`);
    server.server.close();
  }
}

runChecks('browser test', run);
