// What the page does before the game's program runs, in its own small file so that it works even
// when the program cannot be downloaded: the progress bar, the message and the retry button of a
// failed load, the download of the asset packs (alongside the program's), and the service worker
// that keeps the page for offline play.
//
// `window.velmoraBoot` is what page.js (inside velmora.js) takes over from here:
//   packs      a promise of [{ files, bytes }], each pack velmora.data.json lists for the density,
//              checked whole
//   density    the picture density the frame is drawn at: 2 where the page takes the 2 x twins
//   pixelsAcross(canvas)  the frame's width in play: the canvas on screen in device pixels
//   fail(why)  shows why the game cannot start, with a button to try again
//   starting() the downloads are done; the game is being set up
//   ready()    the first frame is on the screen: the loading screen goes
(function() {
  'use strict';
  var loading = document.getElementById('velmora-loading');
  var bar = document.getElementById('velmora-progress-bar');
  var status = document.getElementById('velmora-status');
  var retry = document.getElementById('velmora-retry');
  var failed = false;
  var workers = 'serviceWorker' in navigator && window.isSecureContext;

  function show(percent, text) {
    if (failed) return;
    bar.style.width = percent + '%';
    loading.setAttribute('aria-valuenow', String(percent));
    status.textContent = text;
  }

  function fail(why) {
    if (failed) return;
    failed = true;
    loading.hidden = false;
    loading.classList.add('failed');
    loading.removeAttribute('aria-valuenow');
    status.textContent = 'Velmora could not start: ' + why + '.';
    retry.hidden = false;
    console.error('velmora: ' + why);
  }
  retry.addEventListener('click', function() { location.reload(); });

  // A download of one of the page's own files, with its progress; a refusal, an error status and
  // a body shorter than announced all fail, saying which file (`unreachable` when nothing came).
  function download(name, what, onProgress) {
    return fetch(name, { credentials: 'same-origin', redirect: 'error' })
      .catch(function() {
        var e = new Error('the ' + what + ' could not be downloaded (no network?)');
        e.unreachable = true;
        throw e;
      })
      .then(function(response) {
        if (!response.ok) throw new Error('the ' + what + ' could not be downloaded (the server answered ' + response.status + ')');
        if (!response.body || !onProgress) return response.arrayBuffer();
        var reader = response.body.getReader(), chunks = [], got = 0;
        return (function next() {
          return reader.read().then(function(part) {
            if (part.done) {
              var all = new Uint8Array(got), at = 0;
              chunks.forEach(function(c) { all.set(c, at); at += c.length; });
              return all.buffer;
            }
            chunks.push(part.value);
            got += part.value.length;
            onProgress(got);
            return next();
          });
        })().catch(function() { throw new Error('the download of the ' + what + ' was cut short'); });
      });
  }

  // Play draws at the screen's own pixels, up to two a design point (1536 across), past which a
  // frame would cost more than it shows; a script and a test's drive draw the design's 768 x 1024.
  var kMostPixelsAcross = 1536, kDesignWidth = 768;
  var params = new URLSearchParams(location.search);
  var playing = !params.has('script') && !params.has('drive');
  function pixelsAcross(canvas) {
    var r = canvas.getBoundingClientRect();
    if (!(r.width > 0)) return 0;
    return Math.min(Math.round(r.width * (window.devicePixelRatio || 1)), kMostPixelsAcross);
  }
  // The engine takes the 2 x twins from 1.5 frame pixels a point. A page that starts below that
  // and is made larger later draws the 1 x pictures, as the engine does wherever a twin is absent.
  var density = playing && pixelsAcross(document.getElementById('velmora')) / kDesignWidth >= 1.5 ? 2 : 1;

  var WHAT = { 1: 'pictures and sounds', 2: 'high-resolution pictures' };
  var packs = download('velmora.data.json', 'asset list').then(function(buffer) {
    var wanted;
    try {
      wanted = JSON.parse(new TextDecoder().decode(buffer)).packs.filter(function(p) { return p.density <= density; });
      var sound = function(p) {
        return WHAT[p.density] && typeof p.file === 'string' && p.size >= 0 && Array.isArray(p.files);
      };
      if (!wanted.length || !wanted.every(sound)) throw new Error();
    } catch (e) {
      throw new Error('the asset list is damaged');
    }
    // One bar across every pack downloaded; never 100 % before the game runs: the rest is the
    // program starting.
    var total = 0, got = wanted.map(function() { return 0; });
    wanted.forEach(function(p) { total += p.size; });
    return Promise.all(wanted.map(function(p, i) {
      // Whether this download goes past the worker, which then keeps the pack from these bytes.
      var what = WHAT[p.density], pastWorker = workers && !navigator.serviceWorker.controller;
      return download(p.file, what, function(n) {
        got[i] = n;
        var percent = Math.min(99, Math.floor(99 * got.reduce(function(a, b) { return a + b; }) / Math.max(total, 1)));
        show(percent, 'Loading… ' + percent + '%');
      }).then(function(data) {
        if (data.byteLength !== p.size) throw new Error('the download of the ' + what + ' was cut short');
        if (pastWorker) handOver(p.file, data);
        return { files: p.files, bytes: new Uint8Array(data) };
      }, function(e) {
        // Offline, a page kept by the worker at 1 x and now drawn at 2 x plays with its 1 x pictures.
        if (!(p.density > 1 && e.unreachable && workers && navigator.serviceWorker.controller)) throw e;
        console.warn('velmora: ' + e.message + '; the game draws its 1 x pictures');
        return { files: [], bytes: new Uint8Array(0) };
      });
    }));
  });
  packs.catch(function(e) { fail(e.message); });

  // The program itself; page.js runs inside it.
  var program = document.createElement('script');
  program.src = 'velmora.js';
  program.onerror = function() { fail('the game\'s program could not be downloaded'); };
  document.body.appendChild(program);

  // Offline play and installing: the worker keeps the page's files once this visit has them.
  var registered = workers && new Promise(function(resolve) {
    window.addEventListener('load', function() { resolve(navigator.serviceWorker.register('sw.js')); });
  });
  if (registered) {
    registered.catch(function(e) {
      console.warn('velmora: the page cannot be kept for offline play (' + e.message + ')');
    });
  }

  // A first visit downloads the packs before the worker is there: the bytes are handed over
  // rather than downloaded again, to the worker still installing, which waits for the 1 x pack, or
  // to the one that took over since (the twins).
  function handOver(file, data) {
    var blob = new Blob([data]);
    registered.then(function(registration) {
      var worker = registration && (registration.installing || registration.waiting || registration.active);
      if (worker) worker.postMessage({ keep: file, blob: blob });
    }, function() {});
  }

  window.velmoraBoot = {
    packs: packs,
    density: density,
    pixelsAcross: pixelsAcross,
    download: download,
    fail: fail,
    failed: function() { return failed; },
    starting: function() { show(99, 'Starting…'); },
    ready: function() { if (!failed) loading.hidden = true; },
  };
})();
