// What the page does before the game's program runs, in its own small file so that it works even
// when the program cannot be downloaded: the progress bar, the message and the retry button of a
// failed load, the download of the asset pack (alongside the program's), and the service worker
// that keeps the page for offline play.
//
// `window.velmoraBoot` is what page.js (inside velmora.js) takes over from here:
//   pack       a promise of { index, bytes } (velmora.data.json and velmora.data), checked whole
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
  // a body shorter than announced all fail, saying which file.
  function download(name, what, onProgress) {
    return fetch(name, { credentials: 'same-origin', redirect: 'error' })
      .catch(function() { throw new Error('the ' + what + ' could not be downloaded (no network?)'); })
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

  var pack = download('velmora.data.json', 'asset list').then(function(buffer) {
    var index;
    try {
      index = JSON.parse(new TextDecoder().decode(buffer));
    } catch (e) {
      throw new Error('the asset list is damaged');
    }
    return download('velmora.data', 'pictures and sounds', function(got) {
      // Never 100 % before the game runs: the rest is the program starting.
      var percent = Math.min(99, Math.floor(99 * got / index.size));
      show(percent, 'Loading… ' + percent + '%');
    }).then(function(data) {
      if (data.byteLength !== index.size) throw new Error('the download of the pictures and sounds was cut short');
      return { index: index, bytes: new Uint8Array(data) };
    });
  });
  pack.catch(function(e) { fail(e.message); });

  // The program itself; page.js runs inside it.
  var program = document.createElement('script');
  program.src = 'velmora.js';
  program.onerror = function() { fail('the game\'s program could not be downloaded'); };
  document.body.appendChild(program);

  // Offline play and installing: the worker keeps the page's files once this visit has them.
  if ('serviceWorker' in navigator && window.isSecureContext) {
    window.addEventListener('load', function() {
      navigator.serviceWorker.register('sw.js').catch(function(e) {
        console.warn('velmora: the page cannot be kept for offline play (' + e.message + ')');
      });
    });
  }

  window.velmoraBoot = {
    pack: pack,
    download: download,
    fail: fail,
    failed: function() { return failed; },
    starting: function() { show(99, 'Starting…'); },
    ready: function() { if (!failed) loading.hidden = true; },
  };
})();
