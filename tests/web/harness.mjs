// The browser tests' and the bench's common parts: zorvic-server on
// loopback serving the web build, and the system Chromium driven headless.
import { spawn, execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import zlibModule from 'node:zlib';
import puppeteer from 'puppeteer-core';

export function findChromium() {
  for (const name of ['chromium', 'chromium-browser']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`]).toString().trim();
    } catch {}
  }
  throw new Error('Chromium is not on PATH (scripts/setup installs it)');
}

// Starts zorvic-server on a free loopback port; answers once it listens.
export async function startServer({ server, webRoot }) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'zorvic-web-'));
  const portFile = path.join(dir, 'port');
  const child = spawn(server, ['--data-dir', path.join(dir, 'data'), '--port', '0', '--port-file', portFile,
                               '--web-root', webRoot, '--quiet'], { stdio: ['ignore', 'ignore', 'pipe'] });
  let log = '';
  child.stderr.on('data', (d) => { log += d; });
  const exited = new Promise((resolve) => child.on('exit', resolve));
  while (!fs.existsSync(portFile) || fs.readFileSync(portFile, 'utf8').trim() === '') {
    const done = await Promise.race([exited.then(() => true), new Promise((r) => setTimeout(() => r(false), 50))]);
    if (done) throw new Error('zorvic-server exited before listening:\n' + log);
  }
  const port = Number(fs.readFileSync(portFile, 'utf8').trim());
  return {
    url: `http://127.0.0.1:${port}/`,
    dir,
    log: () => log,
    async stop() {
      child.kill('SIGTERM');
      await exited;
      fs.rmSync(dir, { recursive: true, force: true });
    },
  };
}

export async function launchBrowser(extraArgs = []) {
  const args = [...extraArgs,
    '--headless=new', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
    '--disable-background-networking', '--disable-component-update', '--disable-sync', '--no-first-run',
    '--disable-default-apps', '--mute-audio', '--autoplay-policy=no-user-gesture-required',
  ];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  return puppeteer.launch({ executablePath: findChromium(), args, headless: true, protocolTimeout: 600000,
                            userDataDir: fs.mkdtempSync(path.join(os.tmpdir(), 'zorvic-chromium-')) });
}

export const PHONE = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
// A small screen for the long autoplayed runs: SwiftShader draws it at the display's full rate.
export const SMALL_PHONE = { width: 360, height: 640, deviceScaleFactor: 1, isMobile: true, hasTouch: true };
export const TABLET = { width: 820, height: 1180, deviceScaleFactor: 2, isMobile: true, hasTouch: true };

// Waits until the game reports a state for which pred (a function of the
// state) holds, and answers that state; the deadline only bounds a failure.
export async function waitState(page, pred, what, timeoutMs = 240000) {
  try {
    const handle = await page.waitForFunction(
      `(() => { const s = window.zorvic && window.zorvic.state(); return s && (${pred.toString()})(s) ? s : null; })()`,
      { timeout: timeoutMs, polling: 100 });
    return await handle.jsonValue();
  } catch (e) {
    const s = await page.evaluate(() => window.zorvic && window.zorvic.state()).catch(() => null);
    throw new Error(`waiting for ${what}: ${e.message}; last state ${JSON.stringify(s)}`);
  }
}

// Decodes an 8-bit RGB or RGBA PNG (what Chromium's screenshots are).
export function decodePng(buffer) {
  const zlib = zlibModule;
  let pos = 8;
  let width = 0, height = 0, channels = 0;
  const idat = [];
  while (pos < buffer.length) {
    const length = buffer.readUInt32BE(pos);
    const type = buffer.toString('ascii', pos + 4, pos + 8);
    const body = buffer.subarray(pos + 8, pos + 8 + length);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      if (body[8] !== 8 || body[12] !== 0) throw new Error('unexpected PNG format');
      channels = { 2: 3, 6: 4 }[body[9]];
      if (!channels) throw new Error('unexpected PNG colour type ' + body[9]);
    } else if (type === 'IDAT') idat.push(body);
    pos += 12 + length;
  }
  const raw = zlib.inflateSync(Buffer.concat(idat));
  const stride = width * channels;
  const out = Buffer.alloc(width * height * 3);
  const prev = Buffer.alloc(stride);
  const line = Buffer.alloc(stride);
  for (let y = 0; y < height; y++) {
    const filter = raw[y * (stride + 1)];
    for (let i = 0; i < stride; i++) {
      const x = raw[y * (stride + 1) + 1 + i];
      const a = i >= channels ? line[i - channels] : 0;
      const b = prev[i];
      const c = i >= channels ? prev[i - channels] : 0;
      let v;
      if (filter === 0) v = x;
      else if (filter === 1) v = x + a;
      else if (filter === 2) v = x + b;
      else if (filter === 3) v = x + ((a + b) >> 1);
      else {
        const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
        v = x + (pa <= pb && pa <= pc ? a : pb <= pc ? b : c);
      }
      line[i] = v & 0xff;
    }
    for (let xx = 0; xx < width; xx++) line.copy(out, (y * width + xx) * 3, xx * channels, xx * channels + 3);
    line.copy(prev);
  }
  return { width, height, pixels: out };
}




// How many distinct colours a picture has, counted on a coarse grid.
export function distinctColours(png) {
  const seen = new Set();
  for (let y = 0; y < png.height; y += 8) {
    for (let x = 0; x < png.width; x += 8) {
      const i = (y * png.width + x) * 3;
      seen.add((png.pixels[i] << 16) | (png.pixels[i + 1] << 8) | png.pixels[i + 2]);
    }
  }
  return seen.size;
}
