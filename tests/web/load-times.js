// Measures the page's first load under Chromium's network throttling: when the splash picture is on the
// page, when the game's first frame is drawn and when the main menu shows, each from navigation start,
// with an empty cache (a fresh browser context each time). Not part of the tests (figures, not checks).
// Usage: node load-times.js <page folder> [rounds]   (after npm ci)
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const puppeteer = require('puppeteer-core');
const { serve } = require('./serve');

const pageDir = path.resolve(process.argv[2] || path.join(__dirname, '../../build-web/page'));
const rounds = +(process.argv[3] || 3);
const NETWORKS = [
  { name: '10 Mbit/s, 40 ms', down: 10e6 / 8, up: 5e6 / 8, latency: 40 },
  { name: '1.6 Mbit/s, 150 ms', down: 1.6e6 / 8, up: 0.75e6 / 8, latency: 150 }
];

async function once(browser, url, net) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport({ width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
  const cdp = await page.target().createCDPSession();
  await cdp.send('Network.enable');
  await cdp.send('Network.emulateNetworkConditions',
                 { offline: false, latency: net.latency, downloadThroughput: net.down, uploadThroughput: net.up });
  if (process.env.FIZZ_WEB_VERBOSE) page.on('console', (m) => console.log(`  console.${m.type()}: ${m.text()}`));
  await page.goto(url, { waitUntil: 'domcontentloaded' });
  // The menu: New Game's pink, left of its text, is drawn.
  await page.waitForFunction(() => window.fizzletLoader && fizzletLoader.state.splashShownAt > 0, { polling: 50, timeout: 120000 });
  await page.waitForFunction(() => window.Module && Module.fizzletStats && Module.fizzletStats.drawn > 0, { polling: 50, timeout: 120000 });
  const firstFrame = await page.evaluate(() => performance.now());
  await page.waitForFunction(() => {
    const c = document.getElementById('canvas'), t = document.createElement('canvas');
    t.width = 1; t.height = 1;
    const g = t.getContext('2d');
    g.drawImage(c, c.width * 0.31 - 2, c.height * 0.525 - 2, 4, 4, 0, 0, 1, 1);
    const d = g.getImageData(0, 0, 1, 1).data;
    return d[0] > 180 && d[0] - d[1] > 60 && d[2] > 60;
  }, { polling: 50, timeout: 120000 });
  const menu = await page.evaluate(() => performance.now());
  const splash = await page.evaluate(() => fizzletLoader.state.splashShownAt);
  if (process.env.FIZZ_WEB_VERBOSE) {
    console.log(await page.evaluate(() => performance.getEntriesByType('resource').map((e) =>
      `${e.name.split('/').pop()} ${e.startTime.toFixed(0)}-${e.responseEnd.toFixed(0)} ms ${e.transferSize} B`).join('\n')));
  }
  await context.close();
  return { splash, firstFrame, menu };
}

(async () => {
  const server = await serve(pageDir);
  const userDataDir = fs.mkdtempSync(path.join(os.tmpdir(), 'fizzlet-load-'));
  const args = ['--headless=new', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist', '--disable-quic'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({ executablePath: process.env.CHROMIUM || '/usr/bin/chromium', userDataDir, args });
  try {
    for (const net of NETWORKS) {
      const runs = [];
      for (let i = 0; i < rounds; i++) {
        const served = server.bytesServed();
        runs.push(await once(browser, `http://127.0.0.1:${server.port}/`, net));
        if (process.env.FIZZ_WEB_VERBOSE) console.log(`  ${JSON.stringify(runs[i])}, ${server.bytesServed() - served} bytes served`);
      }
      const median = (k) => runs.map((r) => r[k]).sort((a, b) => a - b)[Math.floor(runs.length / 2)] / 1000;
      console.log(`${net.name}: splash picture ${median('splash').toFixed(2)} s, first game frame ${median('firstFrame').toFixed(2)} s, ` +
                  `main menu ${median('menu').toFixed(2)} s (median of ${rounds}, 390 x 844 phone at 3x)`);
    }
  } finally {
    await browser.close();
    server.server.close();
    fs.rmSync(userDataDir, { recursive: true, force: true });
  }
})();
