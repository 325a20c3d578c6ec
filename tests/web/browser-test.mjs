// The web build in a real browser: Debian's Chromium, headless, loads build/web from a server of this
// script on 127.0.0.1, and
//   1. the test driver races (page options from the address): the run report on window.tarnwayReport
//      has distance and coins and no error line, and the canvas shows a drawn race;
//   2. a menu path played with keys (Enter plays, Escape is back), a mouse click and a touch goes
//      where the desktop's does;
//   3. coins given in one visit are there after a reload (lasting storage).
//
//   node tests/web/browser-test.mjs BUILD_WEB_DIR [OUT_DIR]
// Exits 77 (skipped) when BUILD_WEB_DIR holds no build or no Chromium is found. OUT_DIR (default a
// temporary folder) receives screenshots and the reports. CHROMIUM names the browser to use.
import { Browser } from './cdp.mjs';
import { createServer } from 'node:http';
import { existsSync, mkdirSync, mkdtempSync, readFileSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { extname, join, normalize } from 'node:path';
import { execFileSync } from 'node:child_process';

const SKIP = 77;
const root = process.argv[2];
const out = process.argv[3] ?? mkdtempSync(join(tmpdir(), 'tarnway-web-test-'));
mkdirSync(out, { recursive: true });
if (!root || !existsSync(join(root, 'tarnway.wasm'))) {
  console.log(`browser-test: no web build in ${root} (scripts/web --build-only makes one); skipped`);
  process.exit(SKIP);
}
function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
    try { return execFileSync('sh', ['-c', `command -v ${name}`]).toString().trim(); } catch {}
  }
  return null;
}
const chromium = findChromium();
if (!chromium) {
  console.log('browser-test: no chromium on PATH (set CHROMIUM); skipped');
  process.exit(SKIP);
}

const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.data': 'application/octet-stream' };
const server = createServer((req, res) => {
  const path = normalize(decodeURIComponent(new URL(req.url, 'http://x').pathname)).replace(/^\/+/, '');
  const file = join(root, path || 'index.html');
  if (path.includes('..') || !existsSync(file)) { res.writeHead(404); res.end(); return; }
  res.writeHead(200, { 'Content-Type': types[extname(file)] ?? 'application/octet-stream', 'Cache-Control': 'no-store' });
  res.end(readFileSync(file));
});
await new Promise((r) => server.listen(0, '127.0.0.1', r));
const base = `http://127.0.0.1:${server.address().port}/index.html`;

let failures = 0, passes = 0;
function check(ok, what) {
  if (ok) { passes++; console.log(`  ok: ${what}`); } else { failures++; console.log(`  FAILED: ${what}`); }
}

// What the game drew: the canvas read right after the game's frame, in the same animation frame.
const canvasStats = `new Promise((resolve) => requestAnimationFrame(() => {
  const c = Module.canvas, w = 64, h = 36;
  const probe = document.createElement('canvas'); probe.width = w; probe.height = h;
  const g = probe.getContext('2d'); g.drawImage(c, 0, 0, w, h);
  const d = g.getImageData(0, 0, w, h).data;
  const colours = new Set(); let lit = 0;
  for (let i = 0; i < d.length; i += 4) {
    colours.add((d[i] >> 3) << 10 | (d[i + 1] >> 3) << 5 | (d[i + 2] >> 3));
    if (d[i] + d[i + 1] + d[i + 2] > 60) lit++;
  }
  resolve({ width: c.width, height: c.height, colours: colours.size, lit: lit / (w * h) });
}))`;

async function screenshot(page, name) {
  const { data } = await page.send('Page.captureScreenshot', { format: 'png' });
  writeFileSync(join(out, name), Buffer.from(data, 'base64'));
}

const pages = [];
async function open(browser, query, { fresh = false, width = 1280, height = 720 } = {}) {
  const page = await browser.newPage({ fresh });
  pages.push(page);
  await page.send('Runtime.enable');
  await page.send('Page.enable');
  await page.send('Page.bringToFront'); // keys go to the tab in front
  // A headless tab of a new context never gains the window's focus by itself, and the game, as on the
  // desktop, takes keys only while it has focus.
  await page.send('Emulation.setFocusEmulationEnabled', { enabled: true });
  await page.send('Emulation.setDeviceMetricsOverride', { width, height, deviceScaleFactor: 1, mobile: false });
  const started = Date.now();
  await page.send('Page.navigate', { url: `${base}?${query}` });
  return { page, started };
}

const errorLines = (page) => page.console.filter((m) => m.type === 'exception' || /\[error\]|ERROR|Aborted|RuntimeError/.test(m.text));

const browser = await Browser.launch(chromium);
try {
  console.log('race by the test driver');
  {
    const { page, started } = await open(browser, 'scene=SceneInGame&autopilot&seconds=20&seed=1&give-coins=5000');
    await page.waitFor('typeof Module !== "undefined" && Module.calledRun === true', 120, 'the game to start');
    await page.waitFor(`(${canvasStats}).then((s) => s.colours > 8)`, 60, 'a first drawn frame');
    const firstFrame = (Date.now() - started) / 1000;
    await new Promise((r) => setTimeout(r, 8000));
    const stats = await page.evaluate(canvasStats);
    await screenshot(page, 'race.png');
    const report = await page.waitFor('window.tarnwayReport', 120, 'the run report');
    writeFileSync(join(out, 'race-report.json'), JSON.stringify(report, null, 2));
    const race = report.race ?? {};
    console.log(`  first frame after ${firstFrame.toFixed(1)} s; ${report.frames} frames in ${report.wall_seconds?.toFixed?.(1)} s` +
                ` (${(report.frames / report.wall_seconds).toFixed(1)} fps); canvas ${stats.width}x${stats.height}, ${stats.colours} colours`);
    check(!report.error, `a run report (${report.error ?? 'present'})`);
    check((race.distance ?? 0) > 50, `the race covered distance (${race.distance} m, ${race.coins_earned} coins earned)`);
    check(typeof report.coins === 'number' && report.coins >= 5000, `coins in the report (${report.coins})`);
    check(report.log_errors === 0, `no error line (${report.log_errors})`);
    check(errorLines(page).length === 0, `no error in the page console (${errorLines(page).map((m) => m.text).slice(0, 3).join(' | ')})`);
    check(stats.colours > 40 && stats.lit > 0.3, `the canvas shows a drawn race (${stats.colours} colours, ${(stats.lit * 100).toFixed(0)}% lit)`);
    await page.evaluate('window.tarnwayStorageIdle()');
    writeFileSync(join(out, 'race-timing.json'), JSON.stringify({ firstFrame, frames: report.frames, wall: report.wall_seconds }));

    console.log('a reload finds the coins');
    await page.send('Page.navigate', { url: `${base}?scene=SceneMainMenu&seconds=2` });
    await page.waitFor('window.tarnwayReport', 120, 'the report after the reload');
    const again = await page.evaluate('window.tarnwayReport');
    check(again.coins === report.coins, `coins after the reload (${again.coins}, saved ${report.coins})`);
    await page.close();
  }

  console.log('menu path with keys, mouse and touch');
  {
    const { page } = await open(browser, 'scene=SceneMainMenu&seconds=45', { fresh: true });
    await page.waitFor(`(${canvasStats}).then((s) => s.colours > 8)`, 120, 'the main menu');
    await page.evaluate('Module.canvas.focus()');
    const play = [640, 464]; // the PLAY button of a 1280x720 page
    // Does `act` until the game logs `line` (a busy machine may draw the menu before it takes input);
    // a step that never lands fails the test.
    const step = async (what, act, line) => {
      for (let attempt = 0; attempt < 5; attempt++) {
        const seen = page.console.length;
        await act();
        const until = Date.now() + 3000;
        while (Date.now() < until) {
          if (page.console.slice(seen).some((m) => m.text.includes(line))) return;
          await new Promise((r) => setTimeout(r, 100));
        }
      }
      throw new Error(`${what}: the game never logged "${line}"`);
    };
    const loaded = (scene) => `scene '${scene}' loaded`;
    await step('Enter plays', () => page.key('Enter', 'Enter', 13), loaded('SceneCarSelection'));
    await new Promise((r) => setTimeout(r, 1000));
    await screenshot(page, 'car-selection.png');
    await step('Escape goes back', () => page.key('Escape', 'Escape', 27), loaded('SceneMainMenu'));
    await step('a click plays', () => page.click(...play), loaded('SceneCarSelection'));
    await step('Escape goes back', () => page.key('Escape', 'Escape', 27), loaded('SceneMainMenu'));
    await step('a touch plays', () => page.tap(...play), loaded('SceneCarSelection'));
    const report = await page.waitFor('window.tarnwayReport', 120, 'the menu run report');
    writeFileSync(join(out, 'menu-report.json'), JSON.stringify(report, null, 2));
    const scenes = report.scenes_loaded ?? [];
    const main = 'SceneMainMenu', cars = 'SceneCarSelection';
    check(JSON.stringify(scenes) === JSON.stringify([main, cars, main, cars, main, cars]),
          `keys, a click and a touch each took one step (${scenes.join(' > ')})`);
    check(report.log_errors === 0, `no error line (${report.log_errors})`);
  }
} catch (e) {
  failures++;
  console.log(`  FAILED: ${e.message}`);
  const last = pages[pages.length - 1];
  if (last) console.log(last.console.slice(-25).map((m) => `  page ${m.type}: ${m.text}`).join('\n'));
} finally {
  await browser.close();
  server.close();
}
console.log(`browser-test: pictures and reports in ${out}`);
console.log(`${passes} passed, ${failures} failed`);
process.exit(failures ? 1 : 0);
