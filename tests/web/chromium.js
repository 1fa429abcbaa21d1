// Debian's headless Chromium with software WebGL, as the browser tests start it.
'use strict';
const fs = require('fs');
const puppeteer = require('puppeteer-core');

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

module.exports = { launch };
