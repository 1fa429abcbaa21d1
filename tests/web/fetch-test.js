// Opens the fetch probe page (scripts/web builds it) in headless Chromium and checks what the HTTP
// client's handlers got over the browser's fetch: a body, a 404, a body beyond its cap, a refused URL,
// an unreachable server, and a transfer of a client shut down at once, whose late answer is dropped.
// Usage: node fetch-test.js <probe page folder>
'use strict';
const fs = require('fs');
const path = require('path');
const { check, runChecks } = require('./harness');
const { serve } = require('./serve');

const probeDir = path.resolve(process.argv[2] || path.join(__dirname, '../../build-web/fetch-probe'));
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// Polls the page until test(value of read()) holds or the time is up; the last value either way.
async function waitFor(page, read, test, ms) {
  const end = Date.now() + ms;
  let value;
  do {
    value = await page.evaluate(read);
    if (test(value)) return value;
    await sleep(50);
  } while (Date.now() < end);
  return value;
}

const EXPECTED = {
  'ok': { succeeded: true, error: '', body: 'hello', status: 200 },
  'missing': { succeeded: false, error: 'HTTP 404', body: '', status: 404 },
  'capped': { succeeded: false, error: 'body too large', body: '', status: 200 },
  'not http': { succeeded: false, error: 'unsupported URL', body: '', status: 0 },
  'refused': { succeeded: false, error: 'network error', body: '', status: 0 },
  'shut down': { succeeded: false, error: 'cancelled', body: '', status: 0 },
};

async function run(browser) {
  if (!fs.existsSync(path.join(probeDir, 'index.html'))) throw new Error(`no probe page in ${probeDir} (run scripts/web)`);
  const server = await serve(probeDir);
  try {
    const page = await browser.newPage();
    // Every finished XMLHttpRequest, by URL: the moment the late answer has been through the page.
    await page.evaluateOnNewDocument(() => {
      window.xhrsEnded = [];
      const send = XMLHttpRequest.prototype.send;
      XMLHttpRequest.prototype.send = function (...args) {
        this.addEventListener('loadend', () => window.xhrsEnded.push(this.responseURL));
        return send.apply(this, args);
      };
    });
    await page.goto(`http://127.0.0.1:${server.port}/`, { waitUntil: 'load' });
    const probe = () => (window.Module && Module.fetchProbe) || null;
    const all = await waitFor(page, probe, (p) => p && p.results.every((r) => r.calls > 0), 20000);
    if (!check(all && all.results.every((r) => r.calls > 0), 'every request was answered')) return;
    const late = await waitFor(page, () => window.xhrsEnded.filter((u) => u.endsWith('/late.txt')).length, (n) => n > 0, 20000);
    check(late > 0, 'the shut-down client\'s transfer ended in the browser');
    // Frames after that answer: a report it wrongly made has reached its handler by then.
    const after = (await page.evaluate(probe)).frames;
    const last = await waitFor(page, probe, (p) => p.frames >= after + 3, 10000);
    for (const r of last.results) {
      const want = EXPECTED[r.name];
      const got = { succeeded: r.succeeded, error: r.error, body: r.body, status: r.status };
      check(r.calls === 1 && JSON.stringify(got) === JSON.stringify(want),
            `${r.name}: ${r.calls} call(s), ${JSON.stringify(got)}`);
    }
    check(last.results.length === Object.keys(EXPECTED).length, `${last.results.length} requests probed`);
    const wrong = last.log.filter((l) => /reported twice|without a report/.test(l));
    check(wrong.length === 0, `no transfer reported twice or lost${wrong.length ? ': ' + wrong.join(' | ') : ''}`);
    const failed = last.log.filter((l) => l.startsWith('HttpClient: transfer failed: '));
    check(failed.length === 3, `a log line for each failed transfer (${failed.join(' | ')})`);
  } finally {
    server.server.close();
  }
}

runChecks('fetch test', run);
