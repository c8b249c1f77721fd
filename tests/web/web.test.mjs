// The browser build in headless Chromium against zorvic-server on loopback:
//   node --test web.test.mjs  with ZORVIC_SERVER (the server program) and
//   ZORVIC_WEB_ROOT (the packaged page, build-web/web) in the environment.
// Screenshots land in ZORVIC_WEB_SHOTS when it is set.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { startServer, launchBrowser, waitState, decodePng, distinctColours, PHONE, TABLET, SMALL_PHONE } from './harness.mjs';

const SERVER = process.env.ZORVIC_SERVER;
const WEB_ROOT = process.env.ZORVIC_WEB_ROOT;
const SHOTS = process.env.ZORVIC_WEB_SHOTS;

let server;
let browser;

before(async () => {
  assert.ok(SERVER && fs.existsSync(SERVER), 'ZORVIC_SERVER names the zorvic-server program');
  assert.ok(WEB_ROOT && fs.existsSync(path.join(WEB_ROOT, 'index.html')),
            `no web build in ${WEB_ROOT} (scripts/web makes it)`);
  server = await startServer({ server: SERVER, webRoot: WEB_ROOT });
  browser = await launchBrowser();
});

after(async () => {
  if (browser) await browser.close();
  if (server) await server.stop();
});

// A fresh profile (storage, caches, service workers) per test.
async function openPage(viewport = PHONE) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  const log = [];
  page.on('console', (m) => log.push(m.text()));
  page.on('pageerror', (e) => log.push('pageerror: ' + e.message));
  await page.setViewport(viewport);
  return { context, page, log };
}

async function shot(page, name) {
  const buffer = await page.screenshot();
  if (SHOTS) {
    fs.mkdirSync(SHOTS, { recursive: true });
    fs.writeFileSync(path.join(SHOTS, name + '.png'), buffer);
  }
  return decodePng(Buffer.from(buffer));
}

// Asks the server until answer() gives something; the deadline only bounds a failure.
async function untilServer(answer, what, timeoutMs = 60000) {
  const end = Date.now() + timeoutMs;
  for (;;) {
    const got = await answer();
    if (got) return got;
    if (Date.now() > end) throw new Error('waiting for ' + what);
    await new Promise((r) => setTimeout(r, 100));
  }
}

async function saved(page) {
  await page.waitForFunction(() => window.zorvic.saved(), { timeout: 60000, polling: 50 });
}

test('the page loads and draws on a phone and on a tablet, sharp at the screen density', async () => {
  for (const [name, viewport] of [['phone', PHONE], ['tablet', TABLET]]) {
    const { context, page, log } = await openPage(viewport);
    await page.goto(server.url);
    const state = await waitState(page, (s) => s.frames > 30, `${name}: frames drawn`);
    assert.ok(state.view, `${name}: a view is open`);
    const png = await shot(page, 'load-' + name);
    assert.equal(png.width, viewport.width * viewport.deviceScaleFactor, `${name}: full-density screenshot`);
    assert.ok(distinctColours(png) > 20, `${name}: the screenshot is not blank`);
    // The canvas has one pixel per device pixel: text is drawn at the screen's density.
    const canvas = await page.evaluate(() => {
      const c = document.getElementById('canvas');
      return { w: c.width, h: c.height, cssW: c.clientWidth };
    });
    assert.equal(canvas.w, viewport.width * viewport.deviceScaleFactor, `${name}: canvas at device pixels`);
    assert.equal(canvas.cssW, viewport.width);
    assert.ok(!log.some((l) => l.startsWith('pageerror')), log.join('\n'));
    await context.close();
  }
});

test('autoplay passes levels, and a reload keeps the level and the coins', async () => {
  const { context, page } = await openPage();
  await page.goto(server.url + '?autoplay=1&seed=3');
  await waitState(page, (s) => s.current_level_index >= 2, 'two levels passed');
  await shot(page, 'autoplay');
  // The state and "everything committed is stored" read in one go on the
  // page's thread (the game runs there): every value of it is committed.
  const handle = await page.waitForFunction(() => (window.zorvic.saved() ? window.zorvic.state() : null),
                                            { timeout: 60000, polling: 50 });
  const played = await handle.jsonValue();
  // Stop playing on: reload without autoplay.
  await page.goto('about:blank');
  await page.goto(server.url);
  const reloaded = await waitState(page, (s) => s.frames > 5, 'the game back');
  assert.ok(reloaded.current_level_index >= played.current_level_index, JSON.stringify({ played, reloaded }));
  assert.ok(reloaded.coins >= played.coins, JSON.stringify({ played, reloaded }));
  await context.close();
});

// Where to touch next on the first level, read off the screen: the
// tutorial's green button when it shows one, else the tile it lights up (the
// densest patch of full orange: its label in the bubble is thin).
function nextTouch(png) {
  const densest = (match) => {
    const cell = 48;
    const counts = new Map();
    for (let y = 0; y < png.height; y += 3) {
      for (let x = 0; x < png.width; x += 3) {
        const i = (y * png.width + x) * 3;
        if (!match(png.pixels[i], png.pixels[i + 1], png.pixels[i + 2])) continue;
        const key = `${Math.floor(x / cell)},${Math.floor(y / cell)}`;
        counts.set(key, (counts.get(key) || 0) + 1);
      }
    }
    let best = null;
    for (const [key, n] of counts) if (!best || n > best[1]) best = [key, n];
    if (!best || best[1] < 150) return null;
    const [cx, cy] = best[0].split(',').map(Number);
    return { x: (cx + 0.5) * cell, y: (cy + 0.5) * cell };
  };
  return densest((r, g, b) => r < 70 && g > 180 && b > 90 && b < 130) ||
         densest((r, g, b) => r > 235 && g > 105 && g < 140 && b < 40);
}

test('real touches on the tiles the first level asks for win it', async () => {
  const { context, page } = await openPage();
  await page.goto(server.url + '?seed=1');
  let state = await waitState(page, (s) => s.view === 'GamePlay' && s.frames > 90, 'the first level');
  for (let tap = 0; tap < 60 && state.current_level_index === 0; tap++) {
    const png = await shot(page, `touch-${tap}`);
    // Between boards nothing is to be touched: the next look comes some frames later.
    const tile = nextTouch(png);
    const dpr = PHONE.deviceScaleFactor;
    if (tile) await page.touchscreen.tap(tile.x / dpr, tile.y / dpr);
    const frames = state.frames;
    state = await page.waitForFunction((f) => { const s = window.zorvic.state(); return s.frames > f + 50 || s.current_level_index > 0 ? s : null; },
                                       { polling: 50, timeout: 120000 }, frames).then((h) => h.jsonValue());
  }
  assert.equal(state.current_level_index, 1, 'the first level is won by touch');
  await context.close();
});

test('tournaments against the server: a player named "Zoé" by typing into the page\'s text field, kept over a reload, plays a tournament game to the end and its time reaches the server\'s ranking', async () => {
  const { context, page } = await openPage();
  await page.goto(server.url + '?open=account');
  // The tournament list comes from zorvic-server on the page's origin, then the account view opens.
  await waitState(page, (s) => s.view === 'CreateAccount' && s.frames > 120, 'the account view');
  const at = (fx, fy) => page.touchscreen.tap(PHONE.width * fx, PHONE.height * fy);
  const settle = async () => {
    const f = (await page.evaluate(() => window.zorvic.state())).frames;
    await waitState(page, new Function('s', `return s.frames > ${f + 40}`), 'frames');
  };
  await at(0.5, 0.585);  // the welcome gift's "Receive"
  await settle();
  await at(0.5, 0.295);  // the name field
  await page.waitForFunction(() => document.activeElement && document.activeElement.id === 'text', { timeout: 60000 });
  await page.keyboard.type('Zoé');
  await settle();
  await shot(page, 'account-typed');
  await at(0.156, 0.43);  // the first avatar
  await settle();
  await at(0.5, 0.741);  // "Create"
  const created = await waitState(page, (s) => s.view !== 'CreateAccount', 'the player created by the server');
  assert.equal(created.view, 'GamePlay', 'the tournament game starts once the server has made the player');
  await shot(page, 'account-created');
  await saved(page);

  // Back with the bot playing: it plays the solo levels that open the tournaments, then a
  // tournament game with the account kept from the first visit (without one it would make
  // its own). A small screen at a short fixed step keeps this quick on slow machines.
  await page.goto('about:blank');
  await page.setViewport(SMALL_PHONE);
  await page.goto(server.url + '?autoplay=1&seed=3&fixed-dt=0.1');
  await waitState(page, (st) => st.frames > 1, 'the game back');
  // The player's name, as typed (UTF-8), is in the preference file loaded back from IndexedDB.
  const kept = await page.evaluate(() => {
    const bytes = Module.FS.readFile('/data/prefs.sqlite');
    const name = new TextEncoder().encode('Zoé');
    outer: for (let i = 0; i + name.length <= bytes.length; i++) {
      for (let j = 0; j < name.length; j++) if (bytes[i + j] !== name[j]) continue outer;
      return true;
    }
    return false;
  });
  assert.ok(kept, `the player is kept over the reload (${JSON.stringify(created)})`);
  const played = await waitState(page, (st) => st.tournament_posted && st.tournament_posted !== 'pending',
                                 'a tournament game played and its score posted', 900000);
  await shot(page, 'tournament-result');
  assert.equal(played.tournament_posted, 'success', JSON.stringify(played));
  assert.ok(played.tournament_time > 0, JSON.stringify(played));
  // The server's side: its published tournament list ranks the time under the typed name.
  // It publishes after answering, so the file is read until it holds the row.
  const row = await untilServer(async () => {
    const list = await (await fetch(server.url + 'zorvic/tournaments.json')).json();
    for (const t of list) {
      const found = (t.ranking || []).find((r) => r.u === 'Zoé');
      if (found) return found;
    }
    return null;
  }, 'the score in the published ranking');
  assert.equal(row.s, played.tournament_time, JSON.stringify(row));
  assert.equal(row.r, played.tournament_rank, JSON.stringify(row));
  await context.close();
});

// The shop's price buttons and its purchase sheet on the phone screen, in CSS pixels.
const SHOP = { handful: [102, 353], bag: [287, 353], top: [195, 60], buy: [280, 782] };

test('a second finger while the first taps is ignored: one tap, where the first finger is, whatever the second does', async () => {
  const { context, page, log } = await openPage();
  await page.goto(server.url + '?open=shop&verbose=1');
  let state = await waitState(page, (s) => s.view === 'Shop' && s.frames > 90, 'the shop');
  // What the browser itself saw, so the cases are sure to be two-finger ones.
  await page.evaluate(() => {
    window.fingers = 0;
    document.getElementById('canvas').addEventListener('touchstart', (e) => { window.fingers = Math.max(window.fingers, e.touches.length); });
  });
  const settle = async () => {
    const f = (await page.evaluate(() => window.zorvic.state())).frames;
    return waitState(page, new Function('s', `return s.frames > ${f + 30}`), 'frames');
  };
  const t = page.touchscreen;
  const cases = [
    ['the second finger lifts first', async () => {
      const a = await t.touchStart(...SHOP.handful);
      const b = await t.touchStart(...SHOP.bag);
      await b.end();
      await a.end();
    }],
    ['the first finger lifts first', async () => {
      const a = await t.touchStart(...SHOP.handful);
      const b = await t.touchStart(...SHOP.bag);
      await a.end();
      await b.move(SHOP.bag[0], SHOP.bag[1] + 40);
      await b.end();
    }],
    ['the second finger drags across the screen', async () => {
      const a = await t.touchStart(...SHOP.handful);
      const b = await t.touchStart(...SHOP.bag);
      for (let i = 1; i <= 5; i++) await b.move(SHOP.bag[0] - i * 30, SHOP.bag[1] - i * 55);
      await b.end();
      await a.end();
    }],
  ];
  for (const [name, gesture] of cases) {
    const before = state.coins;
    const bought = log.filter((l) => /purchase of .* confirmed/.test(l)).length;
    await page.evaluate(() => { window.fingers = 0; });
    await gesture();
    assert.equal(await page.evaluate(() => window.fingers), 2, `${name}: two fingers on the screen`);
    await settle();
    await shot(page, 'two-fingers-' + name.replace(/\W+/g, '-'));
    await t.tap(...SHOP.buy);
    state = await waitState(page, new Function('s', `return s.coins !== ${before}`), `${name}: the purchase paid`);
    await settle();
    state = await page.evaluate(() => window.zorvic.state());
    // The first finger's pack (300 coins) alone: no second sheet, no refused second purchase.
    assert.equal(state.coins, before + 300, name);
    assert.equal(log.filter((l) => /purchase of .* confirmed/.test(l)).length, bought + 1, name);
    assert.ok(!log.some((l) => /refused/.test(l)), `${name}:\n${log.join('\n')}`);
  }
  await context.close();
});

test('a purchase is confirmed to the store only once its coins are in IndexedDB, and kept over a reload', async () => {
  const { context, page } = await openPage();
  await page.goto(server.url + '?open=shop');
  const before = await waitState(page, (s) => s.view === 'Shop' && s.frames > 90, 'the shop');
  await saved(page);
  // The copies to IndexedDB are held back from here on, as on a slow or busy disk.
  await page.evaluate(() => {
    const real = Module.FS.syncfs;
    window.heldCopies = [];
    window.releaseCopies = () => { Module.FS.syncfs = real; for (const go of window.heldCopies.splice(0)) go(); };
    Module.FS.syncfs = (populate, done) => { window.heldCopies.push(() => real.call(Module.FS, populate, done)); };
  });
  const unconfirmed = () => page.evaluate(() => JSON.parse(new TextDecoder().decode(Module.FS.readFile('/data/purchases.json'))).unconfirmed.length);
  await page.touchscreen.tap(...SHOP.handful);
  const f = (await page.evaluate(() => window.zorvic.state())).frames;
  await waitState(page, new Function('s', `return s.frames > ${f + 30}`), 'the purchase sheet');
  await page.touchscreen.tap(...SHOP.buy);
  const credited = await waitState(page, new Function('s', `return s.coins === ${before.coins + 300}`), 'the coins credited');
  // Many frames later, the coins' commit is still only in memory: the store has not been told.
  await waitState(page, new Function('s', `return s.frames > ${credited.frames + 60}`), 'frames');
  assert.ok(await page.evaluate(() => window.heldCopies.length > 0), 'a copy was asked for');
  assert.equal(await unconfirmed(), 1, 'the purchase stays pending while its coins are not stored');
  // The copy lands: the purchase is confirmed.
  await page.evaluate(() => window.releaseCopies());
  await page.waitForFunction(() => JSON.parse(new TextDecoder().decode(Module.FS.readFile('/data/purchases.json'))).unconfirmed.length === 0,
                             { timeout: 60000, polling: 50 });
  await saved(page);
  await page.goto('about:blank');
  await page.goto(server.url + '?open=shop');
  const reloaded = await waitState(page, (s) => s.frames > 10, 'the game back');
  assert.equal(reloaded.coins, before.coins + 300);
  assert.equal(await unconfirmed(), 0, 'not delivered a second time');
  await context.close();
});

test('turning the phone: portrait, landscape and back, the game follows at the screen density and keeps its place', async () => {
  const { context, page, log } = await openPage();
  await page.goto(server.url + '?seed=1');
  const first = await waitState(page, (s) => s.view === 'GamePlay' && s.frames > 90, 'the first level');
  const turns = [['portrait', PHONE], ['landscape', { ...PHONE, width: PHONE.height, height: PHONE.width, isLandscape: true }],
                 ['portrait-again', PHONE]];
  for (const [name, viewport] of turns) {
    await page.setViewport(viewport);
    // The canvas takes the new size at one pixel per device pixel, and frames go on.
    await page.waitForFunction((w, h) => {
      const c = document.getElementById('canvas');
      return c.width === w && c.height === h;
    }, { timeout: 60000, polling: 50 }, viewport.width * viewport.deviceScaleFactor, viewport.height * viewport.deviceScaleFactor);
    const f = (await page.evaluate(() => window.zorvic.state())).frames;
    const state = await waitState(page, new Function('s', `return s.frames > ${f + 30}`), `${name}: frames drawn`);
    assert.equal(state.view, first.view, name);
    assert.equal(state.current_level_index, first.current_level_index, name);
    assert.equal(state.list_title, first.list_title, name);
    const png = await shot(page, 'turn-' + name);
    assert.equal(png.width, viewport.width * viewport.deviceScaleFactor, name);
    assert.ok(distinctColours(png) > 20, `${name}: the screenshot is not blank`);
  }
  assert.ok(!log.some((l) => l.startsWith('pageerror')), log.join('\n'));
  await context.close();
});

test('URL parameters reach the game as its command line', async () => {
  const { context, page } = await openPage();
  await page.goto(server.url + '?lang=fr&open=shop');
  const state = await waitState(page, (s) => s.frames > 10, 'started');
  assert.equal(state.language, 'fr');
  assert.match(String(state.view), /shop/i);
  await shot(page, 'open-shop-fr');
  await context.close();
});

test('offline after the first visit: the service worker starts the game and a level is won', async () => {
  const { context, page } = await openPage();
  await page.goto(server.url);
  await waitState(page, (s) => s.frames > 10, 'first visit');
  await page.waitForFunction(async () => {
    const r = await navigator.serviceWorker.ready;
    return !!r.active && !!navigator.serviceWorker.controller;
  }, { timeout: 120000, polling: 200 }).catch(async () => {
    // The first page load is not controlled until a reload.
    await page.reload();
    await page.waitForFunction(() => !!navigator.serviceWorker.controller, { timeout: 120000, polling: 200 });
  });
  await page.setOfflineMode(true);
  await page.goto(server.url + '?autoplay=1');
  const state = await waitState(page, (s) => s.current_level_index >= 1, 'a level won offline');
  assert.ok(state.current_level_index >= 1);
  await shot(page, 'offline');
  await page.setOfflineMode(false);
  await context.close();
});

test('storage refused: the game runs and warns that progress cannot be saved', async () => {
  const { context, page, log } = await openPage();
  await page.evaluateOnNewDocument(() => {
    Object.defineProperty(window, 'indexedDB', { get() { throw new DOMException('refused', 'SecurityError'); } });
  });
  await page.goto(server.url);
  await waitState(page, (s) => s.frames > 60, 'started without storage');
  assert.equal(await page.evaluate(() => window.zorvic.storageOk()), false);
  assert.ok(log.some((l) => /PreferenceStore/.test(l)), log.join('\n'));
  await shot(page, 'storage-refused');
  await context.close();
});

test('a phone on the local network: plain http from an address that is not loopback, without cross-origin isolation, plays and keeps its progress', async () => {
  // A name that is not loopback makes an insecure origin, as a LAN address is.
  const lan = await launchBrowser([`--host-resolver-rules=MAP zorvic-lan.test 127.0.0.1`]);
  try {
    const context = await lan.createBrowserContext();
    const page = await context.newPage();
    const errors = [];
    page.on('pageerror', (e) => errors.push(e.message));
    await page.setViewport(PHONE);
    const url = server.url.replace('127.0.0.1', 'zorvic-lan.test');
    await page.goto(url + '?autoplay=1&seed=5');
    const origin = await page.evaluate(() => ({ secure: isSecureContext, isolated: self.crossOriginIsolated }));
    assert.deepEqual(origin, { secure: false, isolated: false });
    await waitState(page, (s) => s.current_level_index >= 1, 'a level passed');
    const png = await shot(page, 'lan');
    assert.ok(distinctColours(png) > 20, 'the screenshot is not blank');
    const handle = await page.waitForFunction(() => (window.zorvic.saved() ? window.zorvic.state() : null),
                                              { timeout: 60000, polling: 50 });
    const played = await handle.jsonValue();
    await page.goto('about:blank');
    await page.goto(url);
    const reloaded = await waitState(page, (s) => s.frames > 5, 'the game back');
    assert.ok(reloaded.current_level_index >= played.current_level_index, JSON.stringify({ played, reloaded }));
    assert.deepEqual(errors, []);
    await context.close();
  } finally {
    await lan.close();
  }
});

test('a browser without WebGL, and a failed download, get a readable message instead of a black screen', async () => {
  const cases = [
    ['no WebGL', /WebGL/, false, (page) => page.evaluateOnNewDocument(() => {
      const original = HTMLCanvasElement.prototype.getContext;
      HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
        return /webgl/.test(kind) ? null : original.call(this, kind, ...rest);
      };
    })],
    ['the wasm download fails', /could not be downloaded/, true, async (page) => {
      await page.setRequestInterception(true);
      page.on('request', (r) => (/\.wasm$/.test(new URL(r.url()).pathname) ? r.abort('connectionfailed') : r.continue()));
    }],
  ];
  for (const [name, text, retry, arrange] of cases) {
    const { context, page } = await openPage();
    await arrange(page);
    await page.goto(server.url);
    await page.waitForFunction(() => !document.getElementById('notice').hidden &&
                                     document.getElementById('spinner').hidden, { timeout: 120000 });
    const notice = await page.evaluate(() => ({
      text: document.getElementById('notice-text').textContent,
      retry: !document.getElementById('retry').hidden,
    }));
    assert.match(notice.text, text, name);
    assert.equal(notice.retry, retry, `${name}: retry offered`);
    await shot(page, 'notice-' + name.replace(/\W+/g, '-'));
    await context.close();
  }
});
