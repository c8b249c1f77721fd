// Starts the game in the page: checks what the browser can do, turns the
// URL's parameters into the game's command line, mounts the browser's
// storage on the data folder, loads the build, and says so in plain words
// when any of it fails.
(() => {
  'use strict';
  const FILES = @FILES@;
  // The start's steps on the page's timeline, for scripts/web-bench.
  const mark = (name) => { try { performance.mark('zorvic:' + name); } catch (e) {} };
  mark('boot');
  const notice = document.getElementById('notice');
  const noticeText = document.getElementById('notice-text');
  const spinner = document.getElementById('spinner');
  const retry = document.getElementById('retry');
  const canvas = document.getElementById('canvas');
  const insets = document.getElementById('insets');
  const field = document.getElementById('text');
  let started = false;

  function show(message, canRetry) {
    noticeText.textContent = message;
    spinner.hidden = true;
    retry.hidden = !canRetry;
    notice.hidden = false;
  }
  retry.addEventListener('click', () => location.reload());

  const NO_WEBGL = 'Zorvic cannot run in this browser: WebGL is off or missing. Turn on hardware acceleration, or open it in an up-to-date browser.';
  if (typeof WebAssembly !== 'object') {
    show('Zorvic cannot run in this browser: it lacks WebAssembly. Please open it in an up-to-date browser.', false);
    return;
  }
  // A browser built without WebGL is told at once. One that has it switched off is found
  // when the game cannot draw (zorvicFailed): a trial context up front would cost the
  // start about as much as the game's own.
  if (typeof WebGLRenderingContext === 'undefined') {
    show(NO_WEBGL, false);
    return;
  }
  function webglWorks() {
    const probe = document.createElement('canvas');
    return !!(probe.getContext('webgl2') || probe.getContext('webgl'));
  }

  // The URL's parameters as the command line takes them: ?autoplay=1&seed=7&lang=fr&open=shop&clock-offset=7200
  const SWITCHES = ['autoplay', 'verbose'];
  const VALUES = ['seed', 'lang', 'open', 'clock-offset', 'frames', 'fixed-dt'];
  const args = ['--data-dir', '/data', '--assets', '/assets', '--config', '/web-hosts.json'];
  for (const [key, value] of new URLSearchParams(location.search)) {
    if (SWITCHES.includes(key) && value !== '0' && value !== 'false') args.push('--' + key);
    else if (VALUES.includes(key)) args.push('--' + key, value);
  }

  // Storage: IndexedDB mirrors /data; every committed transaction asks for a flush.
  let storageOk = true;
  let mounted = false;    // the copy in IndexedDB is loaded: copies back may begin
  let wanted = false;     // something changed since the last copy began
  let scheduled = false;
  let syncing = false;
  const copyTimes = [];   // ms per copy, for scripts/web-bench
  let tickets = [];       // the game's WhenStored tickets waiting for the next copy to begin
  // Asked for after every commit: marks the change at once (saved() turns
  // false), copies on the next turn, when the commit has finished.
  function flush() {
    if (!storageOk || !mounted) return;
    wanted = true;
    if (scheduled || syncing) return;
    scheduled = true;
    setTimeout(copy, 0);
  }
  // The tab going away: the copy starts now, not on a next turn that may never come.
  function flushNow() {
    if (!storageOk || !mounted || (!wanted && !scheduled)) return;
    wanted = true;
    copy();
  }
  // The game's ticket is answered once a copy that begins after now has landed.
  function whenStored(ticket) {
    if (!storageOk || !mounted) return;
    tickets.push(ticket);
    flush();
  }
  function copy() {
    scheduled = false;
    if (syncing || !wanted) return;
    wanted = false;
    syncing = true;
    const carried = tickets;
    tickets = [];
    const began = performance.now();
    Module.FS.syncfs(false, (err) => {
      syncing = false;
      if (copyTimes.length < 1000) copyTimes.push(performance.now() - began);
      // A file that went between the listing and the copy (a journal the
      // store deleted meanwhile) fails the copy: it runs again on what is there now.
      if (err) {
        console.warn('Zorvic: copying to the browser storage failed, again:', err.errno, err.message);
        wanted = true;
        tickets = carried.concat(tickets);
      } else {
        for (const ticket of carried) Module._zorvic_stored(ticket);
      }
      if (wanted) { scheduled = true; setTimeout(copy, err ? 50 : 0); }
    });
  }
  // Without the browser's storage the folder stays read-only, so the store
  // fails to open and the game tells the player progress cannot be saved.
  function refuse(why) {
    storageOk = false;
    console.warn('Zorvic: the browser refused its storage:', why);
    Module.FS.chmod('/data', 0o555);
  }
  function mountStorage() {
    const FS = Module.FS;
    FS.mkdir('/data');
    FS.writeFile('/web-hosts.json', JSON.stringify({ levelContentHost: location.origin, gameApiHost: location.origin }));
    let idb = null;
    try { idb = self.indexedDB; } catch (e) { refuse(e); return; }
    if (!idb) { refuse('no IndexedDB'); return; }
    FS.mount(Module.IDBFS, {}, '/data');
    Module.addRunDependency('zorvic-storage');
    mark('storage-start');
    FS.syncfs(true, (err) => {
      mark('storage-loaded');
      if (err) { FS.unmount('/data'); refuse(err); } else mounted = true;
      Module.removeRunDependency('zorvic-storage');
    });
  }
  function openStorageEarly() {
    try { if (self.indexedDB) Module.IDBFS.getDB('/data', () => {}); } catch (e) {}
  }
  document.addEventListener('visibilitychange', () => { if (document.hidden) flushNow(); });
  // Reminders become the system's notifications once the player allows them (asked on the first
  // tap, a gesture being required); until then, and when refused, the game shows them as its toast.
  canvas.addEventListener('pointerup', () => {
    if (typeof Notification !== 'undefined' && Notification.permission === 'default') {
      Notification.requestPermission().catch(() => {});
    }
  }, { once: true });
  addEventListener('pagehide', flushNow);

  // Typing goes through a real field: phones raise their keyboard for it and compose into it.
  function pushText(text) { if (text) Module.ccall('zorvic_text', null, ['string'], [text]); }
  field.addEventListener('input', (e) => {
    if (e.isComposing) return;
    if (e.inputType === 'deleteContentBackward') Module._zorvic_key(8);
    else if (e.inputType === 'insertLineBreak') Module._zorvic_key(13);
    else pushText(e.data !== null && e.data !== undefined ? e.data : field.value.slice(1));
    field.value = ' ';
  });
  field.addEventListener('compositionend', (e) => { pushText(e.data); field.value = ' '; });
  field.addEventListener('keydown', (e) => {
    // A field holding only its placeholder space reports no deletion on every keyboard.
    if (e.key === 'Backspace' && field.value === ' ') { Module._zorvic_key(8); e.preventDefault(); }
    else if (e.key === 'Enter') { Module._zorvic_key(13); e.preventDefault(); }
    else if (e.key === 'Escape') field.blur();
  });

  // The wasm compiles while app.js downloads and runs, instead of after.
  const DOWNLOAD_FAILED = 'Zorvic could not be downloaded completely. Check the connection and try again.';
  const wasmUrl = FILES['app.wasm'];
  const compiling = WebAssembly.compileStreaming
    ? WebAssembly.compileStreaming(fetch(wasmUrl, { credentials: 'same-origin' })).catch(() => null)
    : Promise.resolve(null);
  function instantiateWasm(imports, receive) {
    compiling
      // Streaming refused (a proxy's wrong type, say): the bytes compiled in one go.
      .then((module) => module || fetch(wasmUrl, { credentials: 'same-origin' })
        .then((r) => { if (!r.ok) throw new Error('HTTP ' + r.status); return r.arrayBuffer(); })
        .then((bytes) => WebAssembly.compile(bytes)))
      .then((module) => WebAssembly.instantiate(module, imports).then((instance) => receive(instance, module)))
      .catch((e) => { console.warn('Zorvic: the wasm failed:', e); if (!started) show(DOWNLOAD_FAILED, true); });
    return {};
  }

  window.Module = {
    canvas,
    instantiateWasm,
    arguments: args,
    locateFile: (path) => FILES[path] || path,
    // As soon as app.js runs, the storage's database opens while the wasm compiles and the
    // content arrives; its files load into memory (preRun) once the wasm's memory exists.
    preInit: [() => { mark('app'); openStorageEarly(); }],
    preRun: [mountStorage],
    // Navigation to main, for the startup figures of scripts/web-bench.
    onRuntimeInitialized: () => { mark('runtime'); window.zorvic.mainAt = performance.now(); },
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
    onAbort: () => show('Zorvic stopped unexpectedly. Reload the page to play on; your progress is kept.', true),
    zorvicInset: (side) => parseFloat(getComputedStyle(insets)['padding-' + side]) || 0,
    zorvicFlushStorage: flush,
    zorvicWhenStored: whenStored,
    zorvicStarted: () => { started = true; notice.hidden = true; },
    zorvicFailed: (why) => {
      console.warn('Zorvic: the game could not start:', why);
      const webgl = webglWorks();
      show(webgl ? 'Zorvic could not start. Reload the page to try again; your progress is kept.' : NO_WEBGL, webgl);
    },
    zorvicTextBegin: () => { field.value = ' '; field.focus({ preventScroll: true }); },
    zorvicTextEnd: () => { if (document.activeElement === field) field.blur(); canvas.focus({ preventScroll: true }); },
  };

  // Tests and tools read the game as --state-out writes it.
  window.zorvic = {
    state: () => (started ? JSON.parse(Module.UTF8ToString(Module._zorvic_state())) : null),
    storageOk: () => storageOk,
    // True once everything committed so far is in IndexedDB.
    saved: () => !wanted && !scheduled && !syncing,
    copyTimes: () => copyTimes.slice(),
  };

  addEventListener('error', (e) => {
    if (!started) show(DOWNLOAD_FAILED, true);
    console.warn('Zorvic:', e.message);
  });
  addEventListener('unhandledrejection', (e) => {
    if (!started) show(DOWNLOAD_FAILED, true);
    console.warn('Zorvic:', e.reason);
  });

  if ('serviceWorker' in navigator) {
    navigator.serviceWorker.register('sw.js').catch((e) => console.warn('Zorvic: no offline play:', e));
  }
  const script = document.createElement('script');
  script.src = FILES['app.js'];
  script.onerror = () => show('Zorvic could not be downloaded. Check the connection and try again.', true);
  document.body.appendChild(script);
})();
