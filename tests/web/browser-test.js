// Plays the browser build in Debian's headless Chromium (software WebGL) and checks what a player sees:
// no console error, the splash then the main menu, New Game gives a board of cats, two clicks on a group
// clear it and the score changes, a lost WebGL context comes back, sandbox purchases go through the
// page's host, after the tab was hidden (saving) a reload continues that game, and the mouse plays the
// stage to its end.
// Usage: node browser-test.js <page folder> [<folder for the pictures it looked at>]
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const puppeteer = require('puppeteer-core');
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
let failures = 0;
function check(ok, what) {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
  if (!ok) failures++;
  return ok;
}

function chromium() {
  for (const p of [process.env.CHROMIUM, '/usr/bin/chromium', '/usr/bin/chromium-browser'])
    if (p && fs.existsSync(p)) return p;
  throw new Error('no Chromium: install Debian\'s chromium package (scripts/setup does, for the web step)');
}

async function launch(userDataDir) {
  const args = [
    '--headless=new', '--disable-gpu', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist',
    '--disable-quic', '--no-first-run', '--disable-background-networking', '--disable-component-update', '--disable-sync',
    '--disable-background-timer-throttling', '--disable-renderer-backgrounding', '--window-size=480,800'
  ];
  // Chromium's sandbox cannot start for root; any other user keeps it.
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  return puppeteer.launch({ executablePath: chromium(), userDataDir, args, headless: true });
}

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
  return new Picture(480, 800, Buffer.from(b64, 'base64'));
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

async function frames(page) { return page.evaluate(() => (Module.fizzletStats ? Module.fizzletStats.frames : 0)); }

// A pink New Game button in the middle of the screen: the main menu; the splash has none.
const menuShown = (p) => p.isPink(NEW_GAME.x, NEW_GAME.y);
// The board's ten rows of cats: most cells hold a saturated colour of one of the five kinds.
const boardShown = (p) => p.board().filter((k) => k !== null).length >= 95;

async function run() {
  const server = await serve(pageDir);
  const url = `http://127.0.0.1:${server.port}/`;
  const userDataDir = fs.mkdtempSync(path.join(os.tmpdir(), 'fizzlet-chromium-'));
  const browser = await launch(userDataDir);
  const problems = [];
  try {
    const page = await browser.newPage();
    await page.setViewport({ width: 480, height: 800 });
    page.on('console', (m) => {
      if (m.type() === 'error') problems.push(m.text());
      if (process.env.FIZZ_WEB_VERBOSE) console.log(`  console.${m.type()}: ${m.text()}`);
    });
    page.on('pageerror', (e) => problems.push(String(e)));
    page.on('requestfailed', (r) => problems.push(`request failed: ${r.url()}`));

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
    await page.mouse.click(CLOSE_STORE.x, CLOSE_STORE.y);
    await sleep(1000);

    await page.mouse.click(NEW_GAME.x, NEW_GAME.y);
    const board = await waitFor(page, boardShown, 15000);
    check(board.ok, 'New Game gives a board of cats');
    const before = (await settled(page, 10000)).picture;  // the last cats land
    await save(page, 'board');

    const group = before.findPair();
    if (!check(group !== null, 'the board has two neighbouring cats of one kind')) return;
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

    // A hidden tab is the background: the game is saved and flushed to IndexedDB.
    const flushed = await page.evaluate(() => (Module.fizzletStorage ? Module.fizzletStorage.flushes : 0));
    await page.evaluate(() => {
      Object.defineProperty(document, 'hidden', { configurable: true, get: () => true });
      Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => 'hidden' });
      document.dispatchEvent(new Event('visibilitychange'));
    });
    const end = Date.now() + 10000;
    let flushes = flushed;
    while (flushes <= flushed && Date.now() < end) {
      await sleep(100);
      flushes = await page.evaluate(() => Module.fizzletStorage.flushes);
    }
    check(flushes > flushed, 'hiding the tab saves the game to IndexedDB');

    const downloadBytes = server.bytesServed();
    await page.reload({ waitUntil: 'load' });
    const again = await waitFor(page, menuShown, 20000);
    check(again.ok, 'after a reload the main menu is back');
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
    }
    await save(page, 'stage-played');
    const leftovers = playing.board().filter((k) => k !== null).length;
    const ended = await waitFor(page, (p) => p.board().filter((k) => k !== null).length < leftovers || boardShown(p), 30000);
    await save(page, 'stage-ended');
    check(moves > 0 && playing.groups().length === 0 && ended.ok,
          `the mouse plays the stage to its end (${moves} more moves; then the next board or the end of the game)`);

    const stats = await page.evaluate(() => Module.fizzletStats);
    const mean = stats.totalMs / stats.frames;
    console.log(`frame time in Chromium (software WebGL): ${mean.toFixed(2)} ms of work per frame (mean over ` +
                `${stats.frames} frames, ${stats.maxMs.toFixed(1)} ms longest), ${(stats.intervalMs / (stats.frames - 1)).toFixed(2)} ms ` +
                `between frames; page download ${(downloadBytes / 1048576).toFixed(2)} MB`);
  } finally {
    check(problems.length === 0, `no console error${problems.length ? ': ' + problems.join(' | ') : ''}`);
    await browser.close();
    server.server.close();
    fs.rmSync(userDataDir, { recursive: true, force: true });
  }
}

run().then(() => {
  console.log(failures === 0 ? 'browser test: all checks hold' : `browser test: ${failures} check(s) failed`);
  process.exit(failures === 0 ? 0 : 1);
}, (e) => {
  console.error(`browser test: ${e && e.stack ? e.stack : e}`);
  process.exit(1);
});
