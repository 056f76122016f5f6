// Figures of the web page in Debian's Chromium, headless (`node measure.mjs SITE_DIR`):
// the sizes of the wasm and the JavaScript, raw and gzip -9; the first frame on the canvas
// after the page starts loading; the CPU time of all Chromium's processes while the page
// idles at the mode menu, beside a blank page; and key to changed pixels: from a key's
// event to the frame after the canvas changed.
import puppeteer from 'puppeteer-core';
import {readFileSync, readdirSync} from 'node:fs';
import {join} from 'node:path';
import {gzipSync} from 'node:zlib';
import {serve} from './serve.mjs';

const site = process.argv[2];
const chromium = process.env.CHROMIUM || '/usr/bin/chromium';
const idleSeconds = Number(process.env.IDLE_SECONDS || 20);
const settleSeconds = Number(process.env.SETTLE_SECONDS || 10);
const kb = (bytes) => `${Math.round(bytes / 1024)} KB`;
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const range = (values) => `median ${median(values).toFixed(1)}, ${Math.min(...values).toFixed(1)}–${Math.max(...values).toFixed(1)}`;

for (const file of ['sprite-editor.wasm', 'sprite-editor.js']) {
  const bytes = readFileSync(join(site, file));
  console.log(`${file}: ${kb(bytes.length)} raw, ${kb(gzipSync(bytes, {level: 9}).length)} gzip -9`);
}

const server = await serve(site);
const url = `http://127.0.0.1:${server.address().port}/`;
const browser = await puppeteer.launch({
  executablePath: chromium,
  headless: true,
  args: [...(process.getuid && process.getuid() === 0 ? ['--no-sandbox'] : [])],
});

// The first putImageData, on the page's own clock (0 is the start of navigation).
const firstFrames = [];
for (let run = 0; run < 10; ++run) {
  const page = await browser.newPage();
  await page.setCacheEnabled(false);
  await page.evaluateOnNewDocument(() => {
    const put = CanvasRenderingContext2D.prototype.putImageData;
    CanvasRenderingContext2D.prototype.putImageData = function(...args) {
      if (window.firstFrameMs === undefined) window.firstFrameMs = performance.now();
      return put.apply(this, args);
    };
  });
  await page.goto(url);
  firstFrames.push(await page.waitForFunction(() => window.firstFrameMs).then((handle) => handle.jsonValue()));
  await page.close();
}
console.log(`first frame on the canvas after navigation starts, loopback, no cache (ms): ${range(firstFrames)}`);

// CPU time of the browser and all its children, from /proc.
function chromiumTicks(rootPid) {
  const stats = readdirSync('/proc').filter((name) => /^\d+$/.test(name)).map((pid) => {
    try {
      const text = readFileSync(`/proc/${pid}/stat`, 'utf8');
      const fields = text.slice(text.lastIndexOf(')') + 2).split(' ');
      return {pid: Number(pid), ppid: Number(fields[1]), ticks: Number(fields[11]) + Number(fields[12])};
    } catch {
      return null;
    }
  }).filter(Boolean);
  const tree = new Set([rootPid]);
  for (let grown = true; grown;) {
    grown = false;
    for (const s of stats)
      if (!tree.has(s.pid) && tree.has(s.ppid)) {
        tree.add(s.pid);
        grown = true;
      }
  }
  return stats.filter((s) => tree.has(s.pid)).reduce((sum, s) => sum + s.ticks, 0);
}
async function idleCpuPercent(address) {
  const page = await browser.newPage();
  await page.goto(address);
  // Long enough for the engine's background compiling of the wasm to end.
  await new Promise((done) => setTimeout(done, settleSeconds * 1000));
  const pid = browser.process().pid;
  const before = chromiumTicks(pid);
  await new Promise((done) => setTimeout(done, idleSeconds * 1000));
  const ticks = chromiumTicks(pid) - before;
  await page.close();
  return (ticks / 100 / idleSeconds) * 100;
}
// A blank page first, to let the work of the loads above end, then both in turn.
await idleCpuPercent('about:blank');
const idle = await idleCpuPercent(url);
const blank = await idleCpuPercent('about:blank');
console.log(`idle CPU over ${idleSeconds} s, all Chromium processes, % of one core: the page at its mode menu ${idle.toFixed(2)}, a blank page ${blank.toFixed(2)}`);

// Key to changed pixels: from the key event's time stamp to the first animation frame
// after the canvas changed.
const page = await browser.newPage();
await page.goto(url);
await page.waitForFunction(() => window.Module && Module.programWaits && Module.programWaits());
for (const key of ['1', 'x', 'Enter']) await page.keyboard.press(key);
await page.evaluate(() => {
  window.latencies = [];
  const canvas = document.getElementById('screen');
  canvas.addEventListener('keydown', (event) => { window.keyTime = event.timeStamp; }, {capture: true});
  Module.onPresent = () => {
    const keyTime = window.keyTime;
    requestAnimationFrame(() => window.latencies.push(performance.now() - keyTime));
  };
});
for (let i = 0; i < 60; ++i) {
  await page.keyboard.press(i % 2 ? '[' : ']');
  await page.waitForFunction((n) => window.latencies.length >= n, {}, i + 1);
}
const latencies = await page.evaluate(() => window.latencies);
console.log(`key to changed pixels on the canvas, 60 colour keys in the editor (ms): ${range(latencies)}`);
await browser.close();
server.close();
