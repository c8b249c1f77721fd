// scripts/web-bench: load and play figures of the browser build, medians,
// on headless Chromium against zorvic-server on loopback (not a test).
import fs from 'node:fs';
import { startServer, launchBrowser, waitState, PHONE, SMALL_PHONE } from './harness.mjs';

const [serverBin, webRoot, runsArg, levelsArg] = process.argv.slice(2);
const RUNS = Number(runsArg || 10);
const LEVELS = Number(levelsArg || 100);
const median = (xs) => { const s = [...xs].sort((a, b) => a - b); return s.length ? s[(s.length - 1) >> 1] : NaN; };

const server = await startServer({ server: serverBin, webRoot });
const browser = await launchBrowser();

// One load: bytes over the wire (compressed), navigation -> first frame and -> first interactive frame.
// The service worker's own downloads (it fetches the build to keep it) count too.
async function load(page, url) {
  const cdp = await page.createCDPSession();
  await cdp.send('Network.enable');
  let bytes = 0;
  cdp.on('Network.loadingFinished', (e) => { bytes += e.encodedDataLength; });
  const onTarget = async (target) => {
    if (target.type() !== 'service_worker') return;
    const worker = await target.createCDPSession();
    worker.on('Network.loadingFinished', (e) => { bytes += e.encodedDataLength; });
    await worker.send('Network.enable');
  };
  page.browserContext().on('targetcreated', onTarget);
  await page.goto(url);
  const s = await waitState(page, (st) => st.frames > 3, 'started');
  const { mainAt, marks } = await page.evaluate(() => ({
    mainAt: window.zorvic.mainAt,
    marks: Object.fromEntries(performance.getEntriesByType('mark').map((m) => [m.name.replace('zorvic:', ''), m.startTime])),
  }));
  await cdp.detach();
  page.browserContext().off('targetcreated', onTarget);
  // Where the start goes, from navigation: the page's script running, app.js running, the
  // browser storage loaded (alongside the wasm compile and the content), main, the game's
  // window and WebGL context, its scene, the first frame.
  const phases = { boot: marks.boot, app: marks.app, storage: marks['storage-loaded'], main: mainAt,
                   display: mainAt + s.startup_ms.display, scene: mainAt + s.startup_ms.boot,
                   first_frame: mainAt + s.startup_ms.first_frame };
  return { bytes, firstFrame: phases.first_frame, firstInteractive: mainAt + s.startup_ms.first_interactive, phases };
}

const cold = [];
const warm = [];
for (let i = 0; i < RUNS; i++) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport(PHONE);
  cold.push(await load(page, server.url));
  // The service worker takes over from the second visit on.
  await page.waitForFunction(async () => !!(await navigator.serviceWorker.ready).active, { timeout: 120000 });
  await page.goto('about:blank');
  warm.push(await load(page, server.url));
  await context.close();
}

console.log('loads', JSON.stringify({ cold, warm }));

// CPU spent by the page's main thread over a stretch, per frame and per second.
async function cost(page, seconds) {
  const cdp = await page.createCDPSession();
  await cdp.send('Performance.enable');
  const metric = async () => Object.fromEntries((await cdp.send('Performance.getMetrics')).metrics.map((m) => [m.name, m.value]));
  const a = await metric();
  const f0 = (await page.evaluate(() => window.zorvic.state())).frames;
  const deltas = await page.evaluate((ms) => new Promise((resolve) => {
    const out = []; let last = 0; const end = performance.now() + ms;
    const tick = (t) => { if (last) out.push(t - last); last = t; if (t < end) requestAnimationFrame(tick); else resolve(out); };
    requestAnimationFrame(tick);
  }), seconds * 1000);
  const b = await metric();
  const f1 = (await page.evaluate(() => window.zorvic.state())).frames;
  await cdp.detach();
  const busy = (b.TaskDuration - a.TaskDuration) * 1000;
  return { msPerFrame: busy / Math.max(1, f1 - f0), busyPerSecond: busy / seconds, rafMedian: median(deltas),
           rafP95: [...deltas].sort((x, y) => x - y)[Math.floor(deltas.length * 0.95)] };
}

const context = await browser.createBrowserContext();
const page = await context.newPage();
await page.setViewport(PHONE);
await page.goto(server.url);
await waitState(page, (st) => st.view === 'Home' || st.view === 'GamePlay', 'started');
const idle = await cost(page, 5);
await page.goto(server.url + '?autoplay=1&fixed-dt=0.05');
await waitState(page, (st) => st.view === 'GamePlay' && st.current_level_index >= 1, 'playing');
const play = await cost(page, 5);
// The heap from level 2 on (the start's one-off allocations are done by then), in a page of
// its own on a small screen at a long fixed step, so 100 levels take minutes rather than an
// hour (what is allocated per level does not depend on the screen); 0 levels skips it.
// Two figures: the wasm memory (it only grows) and what the allocator holds in use.
const heapAt = async (p) => p.evaluate(() => ({ memory: Module.HEAP8.length, inUse: Module._zorvic_heap_in_use() }));
let heap0 = null;
let heap1 = null;
let reached = null;
let copies = await page.evaluate(() => window.zorvic.copyTimes());
await context.close();
if (LEVELS > 0) {
  const heapContext = await browser.createBrowserContext();
  const heapPage = await heapContext.newPage();
  await heapPage.setViewport(SMALL_PHONE);
  await heapPage.goto(server.url + '?autoplay=1&seed=3&fixed-dt=0.1');
  await waitState(heapPage, (st) => st.current_level_index >= 2, 'level 2');
  heap0 = await heapAt(heapPage);
  for (let done = Math.min(10, LEVELS); done <= LEVELS; done += 10) {
    reached = await waitState(heapPage, new Function('st', `return st.current_level_index >= ${2 + done}`), `${done} more levels`, 900000);
    const h = await heapAt(heapPage);
    console.log(`  level ${reached.current_level_index}: wasm memory ${(h.memory / 1048576).toFixed(0)} MB, in use ${(h.inUse / 1048576).toFixed(2)} MB`);
  }
  heap1 = await heapAt(heapPage);
  copies = copies.concat(await heapPage.evaluate(() => window.zorvic.copyTimes()));
  await heapContext.close();
}

const mb = (b) => (b / 1048576).toFixed(2) + ' MB';
const ms = (x) => x.toFixed(0) + ' ms';
console.log(`runs: ${RUNS} cold, ${RUNS} warm (390x844 at DPR 3, headless Chromium, WebGL on SwiftShader)`);
console.log(`first visit, bytes transferred: ${mb(median(cold.map((r) => r.bytes)))}; warm: ${mb(median(warm.map((r) => r.bytes)))}`);
console.log(`cold: navigation -> first frame ${ms(median(cold.map((r) => r.firstFrame)))}, -> first interactive ${ms(median(cold.map((r) => r.firstInteractive)))}`);
const timeline = (runs) => Object.keys(runs[0].phases).map((k) => `${k} ${ms(median(runs.map((r) => r.phases[k])))}`).join(', ');
console.log(`cold timeline (medians from navigation): ${timeline(cold)}`);
console.log(`warm timeline (medians from navigation): ${timeline(warm)}`);
console.log(`warm: navigation -> first frame ${ms(median(warm.map((r) => r.firstFrame)))}, -> first interactive ${ms(median(warm.map((r) => r.firstInteractive)))}`);
console.log(`level play: ${play.msPerFrame.toFixed(2)} ms of main-thread work per frame; requestAnimationFrame delta median ${play.rafMedian.toFixed(1)} ms, p95 ${play.rafP95.toFixed(1)} ms`);
console.log(`home screen idle: ${idle.busyPerSecond.toFixed(0)} ms of main-thread work per second (${idle.msPerFrame.toFixed(2)} ms per frame)`);
console.log(`IndexedDB copies after commits: median ${median(copies).toFixed(1)} ms over ${copies.length}`);
if (reached) {
  const growth = (a, b) => (((b - a) / a) * 100).toFixed(1) + ' %';
  console.log(`wasm heap over ${reached.current_level_index - 2} autoplayed levels (360x640, fixed step 0.1 s): memory ${mb(heap0.memory)} -> ${mb(heap1.memory)} (${growth(heap0.memory, heap1.memory)}), in use ${mb(heap0.inUse)} -> ${mb(heap1.inUse)} (${growth(heap0.inUse, heap1.inUse)})`);
}
await browser.close();
await server.stop();
