// The page around the game: fits the canvas to the browser's window, turns
// the address's query into the game's command line, starts the sound on the
// first touch or key, tells the game when the page is hidden or shown, and
// puts a clear message on the page when the game cannot run or has left.
(function () {
  'use strict';
  var DESIGN_W = 480, DESIGN_H = 800;
  var canvas = document.getElementById('canvas');
  var lastErrors = [];

  function show(id) {
    ['loading', 'goodbye', 'problem'].forEach(function (p) {
      document.getElementById(p).classList.toggle('shown', p === id);
    });
  }
  function fail(text) {
    window.wingstormState = 'failed';
    document.getElementById('problem-text').textContent = text;
    show('problem');
  }
  document.getElementById('again').onclick = function () { location.reload(); };
  document.getElementById('retry').onclick = function () { location.reload(); };

  // The design shape, as large as the window allows, centred: letterboxed.
  // The canvas has a pixel for each of the screen's there (up to
  // MAX_PIXEL_RATIO a CSS pixel), so the frame is drawn sharp rather than
  // scaled up; ?pixels=design keeps it at the design's 480 x 800.
  var MAX_PIXEL_RATIO = 3;
  var designPixels = new URLSearchParams(location.search).get('pixels') === 'design';
  function fit() {
    var vw = window.innerWidth, vh = window.innerHeight;
    var scale = Math.min(vw / DESIGN_W, vh / DESIGN_H);
    var w = Math.floor(DESIGN_W * scale), h = Math.floor(DESIGN_H * scale);
    canvas.style.width = w + 'px';
    canvas.style.height = h + 'px';
    canvas.style.left = Math.floor((vw - w) / 2) + 'px';
    canvas.style.top = Math.floor((vh - h) / 2) + 'px';
    var ratio = Math.min(window.devicePixelRatio || 1, MAX_PIXEL_RATIO);
    var pw = designPixels ? DESIGN_W : Math.max(1, Math.round(w * ratio));
    var ph = designPixels ? DESIGN_H : Math.max(1, Math.round(h * ratio));
    if (canvas.width === pw && canvas.height === ph) return;
    canvas.width = pw;
    canvas.height = ph;
    if (window.Module && Module._ws_canvas_resized && window.wingstormState === 'running') Module._ws_canvas_resized(pw, ph);
  }
  window.addEventListener('resize', fit);
  fit();
  // No scrolling, zooming, selecting or pulling to refresh while playing.
  ['touchmove', 'gesturestart', 'dblclick', 'wheel'].forEach(function (t) {
    document.addEventListener(t, function (e) { e.preventDefault(); }, { passive: false });
  });

  if (typeof WebAssembly !== 'object' || typeof WebAssembly.instantiate !== 'function') {
    fail('This browser cannot run WebAssembly, which the game needs. A current Chrome, Firefox or Safari can.');
    return;
  }

  // ?seed=7&autoplay&replay=session.txt -> --seed 7 --autoplay --replay /page/replay.txt
  var args = [], fetchFiles = [], env = {};
  new URLSearchParams(location.search).forEach(function (value, key) {
    // ?renderer=opengles2: one of SDL's renderers (WebGL) instead of the engine's rasteriser.
    if (key === 'renderer') { env.SDL_RENDER_DRIVER = value; return; }
    // ?present=2d or webgl: how the rasteriser's frames reach the canvas (by
    // default WebGL where a GPU draws it, else the 2D canvas).
    if (key === 'present') { env.WINGSTORM_PRESENT = value; return; }
    if (key === 'pixels') return; // read by fit()
    if (key === 'replay' || key === 'input') {
      var path = '/page/' + key + '.txt';
      fetchFiles.push({ url: value, path: path });
      args.push('--' + key, path);
      return;
    }
    args.push('--' + key);
    if (value !== '') args.push(value);
  });

  // The page's frame log: when each of the last frames ended (performance.now()).
  var FRAME_LOG = 4096;
  var frameLog = { times: new Float64Array(FRAME_LOG), count: 0 };
  window.wingstormFrameLog = frameLog;

  window.wingstormPage = {
    fetchFiles: fetchFiles,
    env: env,
    frameDone: function () { frameLog.times[frameLog.count++ % FRAME_LOG] = performance.now(); },
    flushSave: function () {},
    finished: function (code) {
      if (window.wingstormState === 'failed') return;
      window.wingstormPage.flushSave();
      window.wingstormState = 'finished';
      window.wingstormExitCode = code;
      if (code === 0) show('goodbye');
      else fail(lastErrors.join('\n') || ('the game stopped with status ' + code));
    },
    failed: fail
  };

  // Browsers start sound only after a touch or a key; what the game asked
  // to play before waits in the mixer and is heard from then on.
  function unlockAudio() {
    var sdl = window.Module && Module.SDL2;
    if (sdl && sdl.audioContext && sdl.audioContext.state === 'suspended') sdl.audioContext.resume();
  }
  ['pointerdown', 'touchstart', 'keydown'].forEach(function (t) {
    window.addEventListener(t, unlockAudio, true);
  });

  // Hidden (another tab, the phone locked) is the background; the game hears
  // it at once, since a hidden page gets no frames.
  document.addEventListener('visibilitychange', function () {
    if (window.Module && Module._ws_page_visible && window.wingstormState === 'running')
      Module._ws_page_visible(document.visibilityState === 'visible' ? 1 : 0);
  });

  window.Module = {
    canvas: canvas,
    arguments: args,
    print: function (text) { console.log(text); },
    printErr: function (text) {
      console.warn(text);
      if (/^wingstorm: /.test(text)) lastErrors.push(text.replace(/^wingstorm: /, ''));
    },
    setStatus: function (text) {
      if (text) document.getElementById('status').textContent = text;
    },
    onRuntimeInitialized: function () {
      window.wingstormState = 'running';
      show(null);
      canvas.focus();
      keepOffline();
    },
    onAbort: function (what) { fail('the game stopped: ' + what); }
  };
  window.addEventListener('error', function (e) {
    if (window.wingstormState === 'running' || window.wingstormState === 'failed') return;
    fail('the game\'s files could not be loaded (' + (e.message || 'an error') + ')');
  });
  window.addEventListener('unhandledrejection', function (e) {
    if (window.wingstormState === 'failed') return;
    var why = e.reason && e.reason.message ? e.reason.message : String(e.reason);
    fail('the game\'s files could not be loaded (' + why + ')');
  });

  // Offline play: the service worker keeps this build's page, code and data.
  // It is asked for once the page has all of them in memory: its install then
  // finds them in the browser's cache rather than downloading them again, and
  // a new build waiting to take over may do so without this page mixing builds.
  function keepOffline() {
    if (!('serviceWorker' in navigator) || location.protocol === 'file:') return;
    navigator.serviceWorker.register('sw.js').then(function (reg) {
      function letWaitingTakeOver() { if (reg.waiting) reg.waiting.postMessage('take-over'); }
      function whenInstalled(worker) {
        if (worker) worker.addEventListener('statechange', function () { if (worker.state === 'installed') letWaitingTakeOver(); });
      }
      letWaitingTakeOver();
      whenInstalled(reg.installing);
      reg.addEventListener('updatefound', function () { whenInstalled(reg.installing); });
    }).catch(function (e) {
      console.log('wingstorm: no offline copy (' + e.message + ')');
    });
  }

  // The data is fetched and checked here, so a missing or damaged file is
  // named on the page before the game ever reads it.
  function checkSum(bytes) {
    var a = 1, b = 0;
    for (var i = 0; i < bytes.length; ++i) { a = (a + bytes[i]) % 65521; b = (b + a) % 65521; }
    return b * 65536 + a;
  }
  function fetchOk(url, as) {
    return fetch(url).then(function (r) {
      if (!r.ok) throw new Error(url + ' answered ' + r.status + ' ' + r.statusText);
      return r[as]();
    });
  }
  Promise.all([fetchOk('build.json', 'json'), fetchOk('wingstorm.data', 'arrayBuffer')]).then(function (got) {
    var expected = got[0], data = got[1];
    if (data.byteLength !== expected.dataSize)
      throw new Error('wingstorm.data is cut short or damaged (' + data.byteLength + ' bytes, ' + expected.dataSize +
        ' expected); reload to fetch it again');
    if (checkSum(new Uint8Array(data)) !== expected.dataSum)
      throw new Error('wingstorm.data is damaged (its contents do not match this build\'s); reload to fetch it again');
    Module.getPreloadedPackage = function () { return data; };
    var script = document.createElement('script');
    script.src = 'wingstorm.js';
    script.onerror = function () { fail('the game\'s code (wingstorm.js) could not be loaded'); };
    document.body.appendChild(script);
  }).catch(function (e) {
    fail('the game\'s data could not be loaded: ' + e.message);
  });
})();
