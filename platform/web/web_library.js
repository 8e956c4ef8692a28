// The browser's side of the web backend: the canvas, Web Audio, the share and its notice, the
// persistent writable folder and the pictures the browser decodes. Linked with --js-library.

var VelWebLibrary = {
  $VelWeb: {
    context2d: null,
    audio: null,  // { ctx, musicGain, effectsGain, buffers: name -> Promise<AudioBuffer|null> }
    music: null,  // { name, loop, source, startedAt, offset, playing }
    musicVolume: 1,
    effects: [],
    pendingEffects: {},  // effect ids asked for whose sound is still being decoded
    pictures: [],  // { bytes, width, height, rgba } decoded before the game started
    noticeTimer: 0,
    persisting: false,
    persistAgain: false,
    saveChannel: null,  // the messages that run velweb_save_work between frames
    saveWorkPosted: false,
    glCanvas: null,  // the WebGL canvas while its context is lost and another canvas stands in

    canvas: function() {
      return Module['canvas'] || document.getElementById('velmora');
    },

    // The canvas holds the whole frame, as large as the window allows, with bars on the other
    // axis. True when its size changed.
    sizeCanvas: function(width, height) {
      var canvas = VelWeb.canvas();
      if (!canvas || (canvas.width === width && canvas.height === height)) return false;
      canvas.width = width;
      canvas.height = height;
      canvas.style.aspectRatio = width + ' / ' + height;
      var tall = window.CSS && CSS.supports('height', '100dvh') ? '100dvh' : '100vh';
      canvas.style.width = 'min(100vw, calc(' + tall + ' * ' + width / height + '))';
      return true;
    },

    // The context is made on the first sound call; it starts suspended until a touch resumes it.
    audioContext: function() {
      if (VelWeb.audio) return VelWeb.audio;
      var Ctx = window.AudioContext || window.webkitAudioContext;
      if (!Ctx) return null;
      var ctx = new Ctx();
      var musicGain = ctx.createGain();
      var effectsGain = ctx.createGain();
      musicGain.connect(ctx.destination);
      effectsGain.connect(ctx.destination);
      musicGain.gain.value = VelWeb.musicVolume;
      VelWeb.audio = { ctx: ctx, musicGain: musicGain, effectsGain: effectsGain, buffers: {} };
      return VelWeb.audio;
    },

    // Browsers allow sound only after the player has touched the page.
    unlockAudio: function() {
      var a = VelWeb.audio;
      if (a && a.ctx.state !== 'running') a.ctx.resume().catch(function() {});
    },

    startMusic: function() {
      var a = VelWeb.audio, m = VelWeb.music;
      if (!a || !m || !m.playing) return;
      a.buffers[m.name].then(function(buffer) {
        if (!buffer || VelWeb.music !== m || !m.playing || m.source) return;
        var source = a.ctx.createBufferSource();
        source.buffer = buffer;
        source.loop = m.loop;
        source.connect(a.musicGain);
        var offset = m.loop ? m.offset % buffer.duration : Math.min(m.offset, buffer.duration);
        source.start(0, offset);
        m.source = source;
        m.startedAt = a.ctx.currentTime - offset;
        source.onended = function() {
          if (m.source === source && !m.loop) { m.source = null; m.playing = false; }
        };
      });
    },

    stopMusic: function(keepPlace) {
      var a = VelWeb.audio, m = VelWeb.music;
      if (!m || !m.source) return;
      if (keepPlace && a) m.offset = a.ctx.currentTime - m.startedAt;
      m.source.onended = null;
      try { m.source.stop(); } catch (e) {}
      m.source = null;
    },

    showNotice: function(text) {
      var el = document.getElementById('velmora-notice');
      if (!el) return;
      el.textContent = text;
      el.hidden = false;
      clearTimeout(VelWeb.noticeTimer);
      VelWeb.noticeTimer = setTimeout(function() { el.hidden = true; }, 2000);
    },

    // Decodes the pack's JPEGs with the browser's own decoder, then calls `done`: only those of
    // the density the frame is drawn at (the 2 x twins "name@2x.jpg" from 2 on, the 1 x pictures
    // below), since a decoded background holds 3 to 12 MB. The game decodes any other itself.
    decodePictures: function(root, density, done) {
      var twin = /@2x\.jpe?g$/i;
      var paths = [];
      (function walk(dir) {
        var names;
        try { names = FS.readdir(dir); } catch (e) { return; }
        names.forEach(function(name) {
          if (name === '.' || name === '..') return;
          var path = dir + '/' + name;
          var stat = FS.stat(path);
          if (FS.isDir(stat.mode)) walk(path);
          else if (/\.jpe?g$/i.test(name)) paths.push(path);
        });
      })(root.replace(/\/$/, ''));
      paths = paths.filter(function(path) {
        if (density < 2) return !twin.test(path);
        if (twin.test(path)) return true;
        try { FS.stat(path.replace(/(\.jpe?g)$/i, '@2x$1')); return false; } catch (e) { return true; }
      });
      if (!paths.length || typeof createImageBitmap !== 'function') return done();
      Promise.all(paths.map(function(path) {
        var bytes = FS.readFile(path);
        return createImageBitmap(new Blob([bytes], { type: 'image/jpeg' }),
                                 { colorSpaceConversion: 'none', premultiplyAlpha: 'none' })
          .then(function(bitmap) {
            var canvas = typeof OffscreenCanvas === 'function' ? new OffscreenCanvas(bitmap.width, bitmap.height)
                                                                : document.createElement('canvas');
            canvas.width = bitmap.width;
            canvas.height = bitmap.height;
            var c = canvas.getContext('2d');
            c.drawImage(bitmap, 0, 0);
            var data = c.getImageData(0, 0, bitmap.width, bitmap.height).data;
            VelWeb.pictures.push({ bytes: bytes, width: bitmap.width, height: bitmap.height, rgba: data });
            bitmap.close();
          })
          .catch(function() {});  // left to the game's own decoder
      })).then(done, done);
    },
  },

  velweb_present: function(ptr, width, height, workMs) {
    var canvas = VelWeb.canvas();
    if (!canvas) return;
    if (VelWeb.sizeCanvas(width, height)) VelWeb.context2d = null;
    if (!VelWeb.context2d) VelWeb.context2d = canvas.getContext('2d', { alpha: false });
    var pixels = new Uint8ClampedArray(HEAPU8.buffer, ptr, width * height * 4);
    VelWeb.context2d.putImageData(new ImageData(pixels, width, height), 0, 0);
    if (Module['onFrame']) Module['onFrame'](workMs);
  },

  // Picture saves (a photo) wait: they are encoded in short tasks between frames, each a few
  // milliseconds, so no frame carries the whole encoding; a message, unlike a timeout, is not
  // held back by the browser's minimum delay.
  velweb_saves_waiting: function() {
    if (VelWeb.saveWorkPosted) return;
    if (!VelWeb.saveChannel) {
      VelWeb.saveChannel = new MessageChannel();
      VelWeb.saveChannel.port1.onmessage = function() {
        VelWeb.saveWorkPosted = false;
        if (Module['_velweb_save_work'](3)) _velweb_saves_waiting();
      };
    }
    VelWeb.saveWorkPosted = true;
    VelWeb.saveChannel.port2.postMessage(0);
  },

  // The GPU's frames (WebGlCanvas): the canvas sized to the frame, and each frame shown counted.
  velweb_size_canvas: function(width, height) { VelWeb.sizeCanvas(width, height); },
  velweb_shown: function(workMs) {
    if (Module['onFrame']) Module['onFrame'](workMs);
  },
  velweb_set_renderer: function(namePtr) { Module['velmoraRenderer'] = UTF8ToString(namePtr); },

  // Default prevented, as WebGL asks of a page that means to go on; the context given back is
  // met on the same canvas, whether it still shows or another stands in for it.
  velweb_watch_gl_loss: function() {
    var canvas = VelWeb.canvas();
    canvas.addEventListener('webglcontextlost', function(e) {
      e.preventDefault();
      canvas.addEventListener('webglcontextrestored', function() {
        Module['_velweb_gl_restored']();
      }, { once: true });
      Module['_velweb_gl_lost']();
    }, { once: true });
  },

  // A canvas that has had a WebGL context never gives a 2D one: a fresh one takes its place, and
  // the page moves its input over (Module.onCanvasReplaced). The WebGL one is kept for its
  // context's return.
  velweb_use_canvas: function() {
    var old = VelWeb.canvas();
    var fresh = old.cloneNode(false);
    old.replaceWith(fresh);
    VelWeb.glCanvas = old;
    Module['canvas'] = fresh;
    VelWeb.context2d = null;
    Module['velmoraRenderer'] = 'canvas';
    if (Module['onCanvasReplaced']) Module['onCanvasReplaced'](fresh);
  },

  // The WebGL canvas back where the stand-in is, with the page's input.
  velweb_use_gl_canvas: function() {
    var gl = VelWeb.glCanvas, stand = VelWeb.canvas();
    if (!gl || gl === stand) return;
    VelWeb.glCanvas = null;
    stand.replaceWith(gl);
    Module['canvas'] = gl;
    VelWeb.context2d = null;
    if (Module['onCanvasReplaced']) Module['onCanvasReplaced'](gl);
  },

  velweb_audio_load: function(namePtr, bytesPtr, length) {
    var a = VelWeb.audioContext();
    if (!a) return;
    var name = UTF8ToString(namePtr);
    var copy = HEAPU8.slice(bytesPtr, bytesPtr + length).buffer;
    a.buffers[name] = a.ctx.decodeAudioData(copy).catch(function() {
      console.warn('velmora: the browser cannot decode the sound ' + name);
      return null;
    });
  },

  velweb_music_play: function(namePtr, loop, volume) {
    var a = VelWeb.audioContext();
    if (!a) return;
    VelWeb.stopMusic(false);
    VelWeb.musicVolume = volume;
    a.musicGain.gain.value = volume;
    VelWeb.music = { name: UTF8ToString(namePtr), loop: !!loop, source: null, startedAt: 0, offset: 0, playing: true };
    VelWeb.startMusic();
  },

  velweb_music_pause: function() {
    if (!VelWeb.music) return;
    VelWeb.stopMusic(true);
    VelWeb.music.playing = false;
  },

  velweb_music_resume: function() {
    if (!VelWeb.music || VelWeb.music.playing) return;
    VelWeb.music.playing = true;
    VelWeb.startMusic();
  },

  velweb_music_volume: function(volume) {
    VelWeb.musicVolume = volume;
    if (VelWeb.audio) VelWeb.audio.musicGain.gain.value = volume;
  },

  velweb_effect_play: function(id, namePtr, loop, pitch, pan, gain) {
    var a = VelWeb.audioContext();
    if (!a) return;
    var name = UTF8ToString(namePtr);
    var when = a.ctx.currentTime;
    VelWeb.pendingEffects[id] = true;
    a.buffers[name].then(function(buffer) {
      // Stopped before its sound was ready: it is not started at all.
      var wanted = VelWeb.pendingEffects[id];
      delete VelWeb.pendingEffects[id];
      // An effect that could not start within a moment of its call is dropped, not played late.
      if (!wanted || !buffer || a.ctx.state !== 'running' || a.ctx.currentTime - when > 0.25) return;
      var source = a.ctx.createBufferSource();
      source.buffer = buffer;
      source.loop = !!loop;
      source.playbackRate.value = pitch;
      var g = a.ctx.createGain();
      g.gain.value = gain;
      var node = source.connect(g);
      if (a.ctx.createStereoPanner && pan !== 0) {
        var p = a.ctx.createStereoPanner();
        p.pan.value = pan;
        node = node.connect(p);
      }
      node.connect(a.effectsGain);
      source.velmoraId = id;
      VelWeb.effects.push(source);
      source.onended = function() {
        var i = VelWeb.effects.indexOf(source);
        if (i >= 0) VelWeb.effects.splice(i, 1);
      };
      source.start();
    });
  },

  velweb_effect_stop: function(id) {
    delete VelWeb.pendingEffects[id];
    VelWeb.effects.filter(function(s) { return s.velmoraId === id; }).forEach(function(s) {
      VelWeb.effects.splice(VelWeb.effects.indexOf(s), 1);
      try { s.stop(); } catch (e) {}
    });
  },

  velweb_effects_stop: function() {
    VelWeb.pendingEffects = {};
    VelWeb.effects.splice(0).forEach(function(s) { try { s.stop(); } catch (e) {} });
  },

  velweb_effects_volume: function(volume) {
    var a = VelWeb.audioContext();
    if (a) a.effectsGain.gain.value = volume;
  },

  velweb_share: function(titlePtr, linkPtr, descriptionPtr, captionPtr, namePtr, pngPtr, length) {
    var title = UTF8ToString(titlePtr), link = UTF8ToString(linkPtr);
    var description = UTF8ToString(descriptionPtr), caption = UTF8ToString(captionPtr);
    var name = UTF8ToString(namePtr);
    var blob = new Blob([HEAPU8.slice(pngPtr, pngPtr + length)], { type: 'image/png' });
    var text = caption ? description + '\n' + caption : description;
    var file = typeof File === 'function' ? new File([blob], name, { type: 'image/png' }) : null;
    var data = { title: title, text: text, url: link, files: file ? [file] : [] };
    if (file && navigator.canShare && navigator.canShare(data)) {
      navigator.share(data).catch(function() {});  // the player closed the share sheet
      return;
    }
    // No share sheet for files here: the photo is offered as a download instead.
    var a = document.createElement('a');
    a.href = URL.createObjectURL(blob);
    a.download = name;
    a.title = title + ' ' + link;
    document.body.appendChild(a);
    a.click();
    setTimeout(function() { URL.revokeObjectURL(a.href); a.remove(); }, 1000);
    VelWeb.showNotice(title + ': ' + name + ' saved');
  },

  velweb_persist: function() {
    if (typeof IDBFS === 'undefined' || !Module['velmoraPersistent']) return;
    // One copy at a time; a write during a copy asks for one more afterwards.
    if (VelWeb.persisting) { VelWeb.persistAgain = true; return; }
    VelWeb.persisting = true;
    FS.syncfs(false, function(err) {
      VelWeb.persisting = false;
      if (err) console.warn('velmora: the photos could not be kept in the browser (' + err + ')');
      if (VelWeb.persistAgain) { VelWeb.persistAgain = false; _velweb_persist(); }
    });
  },

  velweb_picture_find: function(bytesPtr, length, widthPtr, heightPtr) {
    for (var i = 0; i < VelWeb.pictures.length; ++i) {
      var p = VelWeb.pictures[i];
      if (p.bytes.length !== length) continue;
      var same = true;
      for (var j = 0; j < length; ++j) {
        if (p.bytes[j] !== HEAPU8[bytesPtr + j]) { same = false; break; }
      }
      if (!same) continue;
      HEAP32[widthPtr >> 2] = p.width;
      HEAP32[heightPtr >> 2] = p.height;
      return i;
    }
    return -1;
  },

  velweb_picture_copy: function(index, rgbaPtr) {
    var p = VelWeb.pictures[index];
    HEAPU8.set(p.rgba, rgbaPtr);
  },
};

autoAddDeps(VelWebLibrary, '$VelWeb');
mergeInto(LibraryManager.library, VelWebLibrary);
