// What the browser tests share: Debian's headless Chromium with software WebGL in a fresh profile, the
// check lines, and the exit status they add up to.
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const puppeteer = require('puppeteer-core');

function chromium() {
  for (const p of [process.env.CHROMIUM, '/usr/bin/chromium', '/usr/bin/chromium-browser'])
    if (p && fs.existsSync(p)) return p;
  throw new Error('no Chromium: install Debian\'s chromium package (scripts/setup does, for the web step)');
}

function launch(userDataDir) {
  const args = [
    '--headless=new', '--disable-gpu', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist',
    '--disable-quic', '--no-first-run', '--disable-background-networking', '--disable-component-update', '--disable-sync',
    '--disable-background-timer-throttling', '--disable-renderer-backgrounding', '--window-size=480,800'
  ];
  // Chromium's sandbox cannot start for root; any other user keeps it.
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  return puppeteer.launch({ executablePath: chromium(), userDataDir, args, headless: true });
}

let failures = 0;
const testStart = Date.now();
// One line per check, with the seconds since the test began.
function check(ok, what) {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}  [${((Date.now() - testStart) / 1000).toFixed(1)} s]`);
  if (!ok) failures++;
  return ok;
}

// Runs test(browser) and exits: 0 when every check held, 1 when one failed or the test threw.
async function runChecks(name, test) {
  const userDataDir = fs.mkdtempSync(path.join(os.tmpdir(), 'fizzlet-chromium-'));
  let thrown = null;
  try {
    const browser = await launch(userDataDir);
    try {
      await test(browser);
    } finally {
      await browser.close();
    }
  } catch (e) {
    thrown = e;
  }
  fs.rmSync(userDataDir, { recursive: true, force: true });
  if (thrown) console.error(`${name}: ${thrown.stack || thrown}`);
  else console.log(failures === 0 ? `${name}: all checks hold` : `${name}: ${failures} check(s) failed`);
  process.exit(!thrown && failures === 0 ? 0 : 1);
}

module.exports = { check, runChecks };
