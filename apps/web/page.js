// The page around the game (built in before the program as a --pre-js): the packs and the program
// set up from what boot.js downloaded, the persistent photo folder, pointer input, the fullscreen
// button, the page being hidden and shown, and `window.velmora`, through which a test looks at a
// run. The loading screen and its failures are boot.js's.
//
// Query parameters:
//   ?script=tour       plays the built-in tour at the fixed step, as velmora-headless does
//   ?script=PATH       plays a script file served beside the page (same origin only)
//   ?drive             the fixed step, driven by a test: velmora.step(n), velmora.shot(name),
//                      velmora.finish(); touches come from real pointer events on the canvas
(function() {
  var params = new URLSearchParams(location.search);
  var script = params.get('script');
  var mode = script !== null ? 'script' : params.has('drive') ? 'drive' : 'play';
  // ?renderer=canvas puts each frame's pixels into the canvas; webgl draws with the GPU (the
  // default in play; a script's shots are then read back from it).
  var renderer = params.get('renderer');
  var canvas = document.getElementById('velmora');
  var boot = window.velmoraBoot;
  var resolveFirstFrame, resolveStarted, resolveResult, rejectResult;
  var started = new Promise(function(resolve) { resolveStarted = resolve; });
  var firstFrame = new Promise(function(resolve) { resolveFirstFrame = resolve; });
  var result = new Promise(function(resolve, reject) { resolveResult = resolve; rejectResult = reject; });
  result.catch(function() {});  // a failed load is shown on the page; only a test waits for this

  function base64(bytes) {
    var s = '';
    for (var i = 0; i < bytes.length; i += 0x8000) s += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
    return btoa(s);
  }
  function readRun() {
    var shots = [];
    try {
      shots = FS.readdir('/run/shots').filter(function(n) { return /\.png$/.test(n); })
                .map(function(n) { return n.slice(0, -4); }).sort();
    } catch (e) {}
    var files = [];
    try {
      files = FS.readdir('/run/writable').filter(function(n) { return n !== '.' && n !== '..'; }).sort();
    } catch (e) {}
    var events = '';
    try { events = FS.readFile('/run/events.log', { encoding: 'utf8' }); } catch (e) {}
    return { events: events, shots: shots, files: files };
  }
  function fail(message) {
    boot.fail(message);
    rejectResult(new Error(message));
  }

  window.velmora = {
    mode: mode,
    // What draws the frames: "webgl2", "webgl" or "canvas".
    get renderer() { return Module['velmoraRenderer'] || 'canvas'; },
    started: started,        // resolves once the game has started (drive mode: ready to drive)
    firstFrame: firstFrame,  // resolves with performance.now() at the first frame shown
    result: result,          // script and drive modes: { status, events, shots, files }
    // Play mode: frames shown so far and the time spent stepping and drawing them (the page's own
    // share of each frame; the browser's frame timing gives the rate).
    stats: function() { return Object.assign({}, stats); },
    // Play mode with WebGL: the last frame drawn, as the GPU read it back, or (software) its draw
    // list drawn again by the software renderer, as { width, height, rgba } (a copy of its bytes);
    // null when there is none. Called between frames.
    frame: function(software) {
      var sp = stackSave();
      var size = stackAlloc(8);
      var ptr = Module._velweb_frame(software ? 1 : 0, size, size + 4);
      var got = ptr ? { width: HEAP32[size >> 2], height: HEAP32[(size >> 2) + 1] } : null;
      stackRestore(sp);
      if (got) got.rgba = HEAPU8.slice(ptr, ptr + got.width * got.height * 4);
      return got;
    },
    // A shot of a run, as base64 PNG; a file the game wrote in a run, as base64.
    shotPng: function(name) { return base64(FS.readFile('/run/shots/' + name + '.png')); },
    runFile: function(name) { return base64(FS.readFile('/run/writable/' + name)); },
    // Drive mode: what a script (omitted: the built-in tour) does, as actions
    // (["down", x, y], ["steps", n], ["shot", name], ...); `count` fixed steps; a shot of the frame
    // as it is now; the page hidden or shown; the end of the run.
    actions: function(text) {
      var ptr = 0;
      if (typeof text === 'string') {
        var length = lengthBytesUTF8(text) + 1;
        ptr = Module._malloc(length);
        stringToUTF8(text, ptr, length);
      }
      var json = UTF8ToString(Module._velweb_drive_actions(ptr));
      if (ptr) Module._free(ptr);
      var parsed = JSON.parse(json);
      if (parsed.error) throw new Error(parsed.error);
      return parsed;
    },
    step: function(count) { Module._velweb_drive_steps(count); },
    show: function() { Module._velweb_drive_show(); },
    // Plays actions and times the frames as the page plays the game: for each stretch up to a
    // shot, its last `framesPerStretch` steps run one an animation frame, each drawn, and are
    // timed by the browser's interval since the last frame and the page's own work (step and
    // draw); the steps before them run at once.
    measure: function(actions, framesPerStretch) {
      var perStretch = framesPerStretch || 60;
      var stretches = [[]];
      actions.forEach(function(a) {
        var current = stretches[stretches.length - 1];
        if (a[0] === 'steps') for (var i = 0; i < a[1]; ++i) current.push(['step']);
        else current.push(a);
        if (a[0] === 'shot') stretches.push([]);
      });
      function act(a) {
        if (a[0] === 'step') Module._velweb_drive_steps(1);
        else if (a[0] === 'down') Module._velweb_touch(0, a[1], canvas.height - a[2], a[3] - 1);
        else if (a[0] === 'move') Module._velweb_touch(1, a[1], canvas.height - a[2], a[3] - 1);
        else if (a[0] === 'up') Module._velweb_touch(2, a[1], canvas.height - a[2], a[3] - 1);
        else if (a[0] === 'background' || a[0] === 'foreground')
          Module._velweb_drive_visibility(a[0] === 'background' ? 1 : 0);
      }
      return new Promise(function(resolve) {
        var groups = [];
        (function next(index) {
          if (index >= stretches.length) return resolve(groups.filter(function(g) { return g.frames > 0; }));
          var items = stretches[index];
          var steps = items.filter(function(a) { return a[0] === 'step'; }).length;
          var fast = Math.max(0, steps - perStretch), i = 0;
          while (i < items.length && fast > 0) {
            if (items[i][0] === 'step') --fast;
            act(items[i++]);
          }
          var shot = items.length && items[items.length - 1][0] === 'shot' ? items[items.length - 1][1] : '';
          var group = { name: shot, frames: 0, intervalMs: 0, worstIntervalMs: 0, workMs: 0, worstWorkMs: 0 };
          groups.push(group);
          var last = 0;
          function frame(now) {
            while (i < items.length && items[i][0] !== 'step') act(items[i++]);
            if (i >= items.length) return next(index + 1);
            var t0 = performance.now();
            act(items[i++]);
            Module._velweb_drive_show();
            var work = performance.now() - t0;
            if (last) {
              group.frames++;
              group.intervalMs += now - last;
              group.worstIntervalMs = Math.max(group.worstIntervalMs, now - last);
              group.workMs += work;
              group.worstWorkMs = Math.max(group.worstWorkMs, work);
            }
            last = now;
            requestAnimationFrame(frame);
          }
          requestAnimationFrame(frame);
        })(0);
      });
    },
    shot: function(name) {
      var sp = stackSave();
      var ok = !!Module._velweb_drive_shot(stringToUTF8OnStack(name));
      stackRestore(sp);
      return ok;
    },
    background: function(hidden) { Module._velweb_drive_visibility(hidden ? 1 : 0); },
    finish: function() {
      var code = Module._velweb_drive_finish();
      var run = readRun();
      run.status = code;
      resolveResult(run);
      return run;
    },
  };

  function stringToUTF8OnStack(text) {
    var length = lengthBytesUTF8(text) + 1;
    var ptr = stackAlloc(length);
    stringToUTF8(text, ptr, length);
    return ptr;
  }

  Module['canvas'] = canvas;
  Module['noInitialRun'] = true;
  Module['velmoraPersistent'] = mode === 'play';
  Module['print'] = function(text) { console.log(text); };
  Module['printErr'] = function(text) { console.warn(text); };
  // Every frame shown: the first one replaces the progress bar; all are counted for velmora.stats
  // (a frame where nothing changed is not shown at all).
  var stats = { frames: 0, workMs: 0, worstWorkMs: 0 };
  Module['onFrame'] = function(workMs) {
    if (stats.frames++ === 0) {
      boot.ready();
      resolveFirstFrame(performance.now());
    }
    stats.workMs += workMs;
    stats.worstWorkMs = Math.max(stats.worstWorkMs, workMs);
  };
  Module['onAbort'] = function(what) { fail('the game stopped (' + what + ')'); };

  // ---- The program and the pack, from boot.js's downloads ----

  // The program is compiled as it streams in; a failed or damaged download says so on the page.
  Module['instantiateWasm'] = function(imports, receive) {
    fetch('velmora.wasm', { credentials: 'same-origin', redirect: 'error' })
      .catch(function() { throw new Error('the game\'s program could not be downloaded (no network?)'); })
      .then(function(response) {
        if (!response.ok)
          throw new Error('the game\'s program could not be downloaded (the server answered ' + response.status + ')');
        var streaming = /^application\/wasm/.test(response.headers.get('Content-Type') || '');
        var made = streaming ? WebAssembly.instantiateStreaming(response, imports)
                             : response.arrayBuffer().then(function(b) { return WebAssembly.instantiate(b, imports); });
        return made.catch(function(e) {
          throw new Error('the game\'s program arrived damaged or cut short (' + e.message + ')');
        });
      })
      .then(function(made) { receive(made.instance, made.module); }, function(e) { fail(e.message); });
    return {};
  };

  Module['preRun'] = Module['preRun'] || [];
  Module['preRun'].push(function() {
    // The packs' files go into /assets before the game starts.
    addRunDependency('velmora-pack');
    boot.packs.then(function(packs) {
      FS.mkdir('/assets');
      packs.forEach(function(pack) {
        pack.files.forEach(function(f) {
          var slash = f.name.lastIndexOf('/');
          if (slash > 0) FS.mkdirTree('/assets/' + f.name.slice(0, slash));
          FS.writeFile('/assets/' + f.name, pack.bytes.subarray(f.start, f.end));
        });
      });
      boot.starting();
      removeRunDependency('velmora-pack');
    }, function(e) { rejectResult(e); });

    if (mode === 'play') {
      // Photos live in the browser's storage; its contents are read back before the game starts.
      FS.mkdir('/velmora');
      FS.mount(IDBFS, {}, '/velmora');
      addRunDependency('velmora-photos');
      FS.syncfs(true, function(err) {
        if (err) console.warn('velmora: earlier photos could not be read back (' + err + ')');
        removeRunDependency('velmora-photos');
      });
    }
    if (mode === 'script' && script !== 'tour') {
      var url = new URL(script, location.href);
      if (url.origin !== location.origin) return fail('the script must come from this page\'s own site');
      addRunDependency('velmora-script');
      // A redirect could lead anywhere, past the origin checked above: it is refused.
      fetch(url, { redirect: 'error' }).then(function(r) {
        if (!r.ok) throw new Error('HTTP ' + r.status);
        return r.text();
      }).then(function(text) {
        FS.writeFile('/script.txt', text);
        removeRunDependency('velmora-script');
      }).catch(function(e) { fail('cannot read the script ' + script + ': ' + e.message); });
    }
  });

  Module['onRuntimeInitialized'] = function() {
    VelWeb.decodePictures('/assets', boot.density, function() {
      var args = mode === 'script' ? ['--script', script === 'tour' ? 'tour' : '/script.txt']
               : mode === 'drive' ? ['--drive'] : [];
      if (mode === 'play') sizeBackingStore();
      if (renderer === 'webgl' || renderer === 'canvas') args.push('--renderer', renderer);
      var code = callMain(args);
      // A run of the fixed step draws no frame of its own to replace the progress bar.
      if (mode !== 'play') boot.ready();
      resolveStarted(code);
      if (mode === 'script') {
        var run = readRun();
        run.status = code;
        resolveResult(run);
      }
    });
  };

  // Play mode draws at the screen's own pixels (boot.js says how many across): the game draws its
  // frame at that size and the canvas takes it.
  function sizeBackingStore() {
    var r = canvas.getBoundingClientRect(), across = boot.pixelsAcross(canvas);
    if (!across || !(r.height > 0)) return;
    Module._velweb_resize(across, Math.round(across * r.height / r.width));
  }
  window.addEventListener('resize', function() {
    if (mode === 'play' && Module.calledRun) sizeBackingStore();
  });

  // ---- Input ----

  // Browsers allow sound once the player has touched the page. For a touch, Chromium and Safari
  // count the lift (pointerup, touchend) as that, not the press: both are tried.
  ['pointerdown', 'pointerup', 'touchend', 'keydown'].forEach(function(kind) {
    document.addEventListener(kind, function() { if (typeof VelWeb !== 'undefined') VelWeb.unlockAudio(); },
                              { capture: true, passive: true });
  });

  // Every pointer down is a finger of its own: the game's finger ids are the lowest free numbers,
  // so the first finger is 0 as on the other hosts, and a lifted finger's number is taken again.
  var fingers = {};  // pointerId -> finger
  function freeFinger() {
    var taken = Object.keys(fingers).map(function(k) { return fingers[k]; });
    for (var f = 0; ; ++f) if (taken.indexOf(f) < 0) return f;
  }
  function send(phase, e) {
    var r = canvas.getBoundingClientRect();
    Module._velweb_touch(phase, (e.clientX - r.left) * canvas.width / r.width,
                         (e.clientY - r.top) * canvas.height / r.height, fingers[e.pointerId]);
  }
  function listen(c) {
    c.addEventListener('pointerdown', function(e) {
      if (e.pointerId in fingers || !Module.calledRun) return;
      fingers[e.pointerId] = freeFinger();
      try { c.setPointerCapture(e.pointerId); } catch (err) {}
      send(0, e);
      e.preventDefault();
    });
    c.addEventListener('pointermove', function(e) {
      if (e.pointerId in fingers) send(1, e);
    });
    c.addEventListener('pointerup', function(e) { lifted(2, e); });
    c.addEventListener('pointercancel', function(e) { lifted(3, e); });
    c.addEventListener('contextmenu', function(e) { e.preventDefault(); });
  }
  function lifted(phase, e) {
    if (!(e.pointerId in fingers)) return;
    send(phase, e);
    delete fingers[e.pointerId];
  }
  listen(canvas);
  var listened = [canvas];
  // The WebGL context lost, the game draws into a fresh canvas, and into the WebGL one again once
  // the context is back: the fingers down on the one left are cancelled, and input comes from the
  // one shown (each canvas is listened to once).
  Module['onCanvasReplaced'] = function(shown) {
    Object.keys(fingers).forEach(function(id) { Module._velweb_touch(3, 0, 0, fingers[id]); });
    fingers = {};
    canvas = shown;
    if (listened.indexOf(shown) < 0) {
      listened.push(shown);
      listen(shown);
    }
  };

  // ---- Fullscreen ----

  // The button shows where the browser allows fullscreen; in it, a phone is held upright.
  var full = document.getElementById('velmora-fullscreen');
  var root = document.documentElement;
  var request = root.requestFullscreen || root.webkitRequestFullscreen;
  function inFullscreen() { return !!(document.fullscreenElement || document.webkitFullscreenElement); }
  function showFullscreenState() {
    full.setAttribute('aria-pressed', String(inFullscreen()));
    full.title = inFullscreen() ? 'Leave fullscreen' : 'Fullscreen';
  }
  if (full && mode === 'play' && request && (document.fullscreenEnabled || document.webkitFullscreenEnabled)) {
    full.hidden = false;
    showFullscreenState();
    full.addEventListener('click', function() {
      if (inFullscreen()) {
        (document.exitFullscreen || document.webkitExitFullscreen).call(document);
        return;
      }
      var asked = request.call(root, { navigationUI: 'hide' });
      Promise.resolve(asked).then(function() {
        if (screen.orientation && screen.orientation.lock) return screen.orientation.lock('portrait');
      }).catch(function() {});  // refused, or the orientation cannot be held here: nothing lost
    });
    document.addEventListener('fullscreenchange', showFullscreenState);
    document.addEventListener('webkitfullscreenchange', showFullscreenState);
  }
  document.addEventListener('visibilitychange', function() {
    if (mode === 'play' && Module.calledRun) Module._velweb_visibility(document.hidden ? 1 : 0);
  });
})();
