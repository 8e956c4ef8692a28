/*
 * Draws textured and filled quads with one shader program into a frame texture or into render
 * textures, and shows the frame in present. drawFrame and drawIntoTarget both go through
 * drawCommands, which finds or uploads each picture's texture, collects vertices in _vertices and
 * hands runs of equal state to drawBatches. Pictures are keyed by address, and comparing stamps
 * tells whether the GPU copy is out of date. The GL context must be current for these calls. The
 * scissor test is left off between them, because the clears in present and targetFor must reach
 * the whole target.
 */
#include "GlBackend.h"

#include <algorithm>
#include <cmath>

#include "base/Log.h"

namespace vel {

namespace {

// A picture not drawn for this many frames gives its GPU copy up (it is uploaded again if it
// comes back).
constexpr uint64_t kEvictAfterFrames = 600;
constexpr int kFloatsPerVertex = 12;  // position 2, texel 2, clamp box 4, tint and opacity 4

// Positions arrive in pixels; u_toNdc holds the scale in xy and the shift in zw. For a width of
// 200 the scale is 0.01 and the shift -1, so pixel 50 lands at -0.5. The clamp box and tint are
// equal at all the corners of a quad, so they stay constant across it.
const char* kVertexShader = R"(
attribute vec2 a_pos;
attribute vec2 a_tex;
attribute vec4 a_clamp;
attribute vec4 a_mod;
uniform vec4 u_toNdc;
varying vec2 v_tex;
varying vec4 v_clamp;
varying vec4 v_mod;
void main() {
  v_tex = a_tex;
  v_clamp = a_clamp;
  v_mod = a_mod;
  gl_Position = vec4(a_pos * u_toNdc.xy + u_toNdc.zw, 0.0, 1.0);
}
)";

// Texel coordinates run to thousands: half floats would misplace them.
const char* kFragmentShader = R"(
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
uniform sampler2D u_tex;
uniform vec2 u_texSize;
uniform float u_straight;
uniform float u_raw;
varying vec2 v_tex;
varying vec4 v_clamp;
varying vec4 v_mod;
void main() {
  vec4 t = texture2D(u_tex, clamp(v_tex, v_clamp.xy, v_clamp.zw) / u_texSize);
  if (u_raw > 0.5) t.rgb *= t.a;  // a render target holds straight colour
  float a = t.a * v_mod.a;
  if (u_straight > 0.5) {
    vec3 c = t.a > 0.0 ? t.rgb / t.a : vec3(0.0);
    gl_FragColor = vec4(c * v_mod.rgb, a);
  } else {
    gl_FragColor = vec4(t.rgb * v_mod.rgb * v_mod.a, a);
  }
}
)";

// The return after the switch is reached only by a value outside the listed factors.
GLenum glFactor(BlendFactor f) {
  switch (f) {
    case BlendFactor::Zero:
      return GL_ZERO;
    case BlendFactor::One:
      return GL_ONE;
    case BlendFactor::SrcColor:
      return GL_SRC_COLOR;
    case BlendFactor::OneMinusSrcColor:
      return GL_ONE_MINUS_SRC_COLOR;
    case BlendFactor::SrcAlpha:
      return GL_SRC_ALPHA;
    case BlendFactor::OneMinusSrcAlpha:
      return GL_ONE_MINUS_SRC_ALPHA;
    case BlendFactor::DstColor:
      return GL_DST_COLOR;
    case BlendFactor::OneMinusDstColor:
      return GL_ONE_MINUS_DST_COLOR;
    case BlendFactor::DstAlpha:
      return GL_DST_ALPHA;
    case BlendFactor::OneMinusDstAlpha:
      return GL_ONE_MINUS_DST_ALPHA;
  }
  return GL_ONE;
}

// Returns 0 on failure, which GL never uses as a shader's name, with the driver's log (cut to fit
// the buffer) in `error`. On success the caller owns the shader.
GLuint compile(const gl::Api& gl, GLenum kind, const char* source, std::string& error) {
  GLuint shader = gl.CreateShader(kind);
  gl.ShaderSource(shader, 1, &source, nullptr);
  gl.CompileShader(shader);
  GLint ok = 0;
  gl.GetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char text[512] = {};
    gl.GetShaderInfoLog(shader, sizeof text, nullptr, text);
    error = std::string("a shader does not compile: ") + text;
    gl.DeleteShader(shader);
    return 0;
  }
  return shader;
}

PixelBox unionOf(const std::vector<PixelBox>& boxes) {
  PixelBox all;
  for (const PixelBox& b : boxes) all = all.unite(b);
  return all;
}

}  // namespace

// When build fails partway, the backend is destroyed here and its destructor deletes the objects
// already made.
std::unique_ptr<GlBackend> GlBackend::create(const gl::Api& api, std::string& error) {
  std::unique_ptr<GlBackend> backend(new GlBackend(api));
  if (!backend->build(error)) return nullptr;
  return backend;
}

bool GlBackend::build(std::string& error) {
  const GLubyte* name = _gl.GetString(GL_RENDERER);
  _rendererName = name ? reinterpret_cast<const char*>(name) : "unknown";
  GLuint vs = compile(_gl, GL_VERTEX_SHADER, kVertexShader, error);
  if (!vs) return false;
  GLuint fs = compile(_gl, GL_FRAGMENT_SHADER, kFragmentShader, error);
  if (!fs) {
    _gl.DeleteShader(vs);
    return false;
  }
  _program = _gl.CreateProgram();
  _gl.AttachShader(_program, vs);
  _gl.AttachShader(_program, fs);
  const char* attributes[] = {"a_pos", "a_tex", "a_clamp", "a_mod"};
  // Locations take effect at linking, so they are bound before it. drawBatches relies on the
  // numbers 0 to 3 in this order.
  for (GLuint i = 0; i < 4; ++i) _gl.BindAttribLocation(_program, i, attributes[i]);
  _gl.LinkProgram(_program);
  // GL keeps an attached shader alive until its program goes, so the shaders can be given up here
  // whether or not the link worked.
  _gl.DeleteShader(vs);
  _gl.DeleteShader(fs);
  GLint ok = 0;
  _gl.GetProgramiv(_program, GL_LINK_STATUS, &ok);
  if (!ok) {
    char text[512] = {};
    _gl.GetProgramInfoLog(_program, sizeof text, nullptr, text);
    error = std::string("the shaders do not link: ") + text;
    return false;
  }
  _uToNdc = _gl.GetUniformLocation(_program, "u_toNdc");
  _uTexSize = _gl.GetUniformLocation(_program, "u_texSize");
  _uStraight = _gl.GetUniformLocation(_program, "u_straight");
  _uRaw = _gl.GetUniformLocation(_program, "u_raw");
  _uTex = _gl.GetUniformLocation(_program, "u_tex");
  _gl.GenBuffers(1, &_buffer);
  _gl.GetIntegerv(GL_MAX_TEXTURE_SIZE, &_maxTexture);

  // Fills without a picture sample this single white texel, so the same shader serves them and the
  // colour comes from a_mod alone.
  const uint8_t white[4] = {255, 255, 255, 255};
  _gl.GenTextures(1, &_white);
  _gl.BindTexture(GL_TEXTURE_2D, _white);
  // GL's default minifying filter wants mipmaps; without this setting the texture would be
  // incomplete and would not read as white.
  _gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  _gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  _gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  // RGBA rows are multiples of 4 bytes at any width, so this alignment adds no padding to uploads
  // or reads.
  _gl.PixelStorei(GL_UNPACK_ALIGNMENT, 4);
  _gl.PixelStorei(GL_PACK_ALIGNMENT, 4);
  if (GLenum e = _gl.GetError(); e != GL_NO_ERROR) {
    error = "GL error " + std::to_string(e) + " while setting up";
    return false;
  }
  return true;
}

GlBackend::~GlBackend() {
  // Once _lost is set no GL call is made, and the ids are simply dropped.
  if (_lost) return;
  for (auto& [image, entry] : _textures) _gl.DeleteTextures(1, &entry.id);
  for (auto& [image, target] : _targets) {
    _gl.DeleteFramebuffers(1, &target.framebuffer);
    _gl.DeleteTextures(1, &target.texture);
  }
  if (_white) _gl.DeleteTextures(1, &_white);
  if (_frameTexture) _gl.DeleteTextures(1, &_frameTexture);
  if (_framebuffer) _gl.DeleteFramebuffers(1, &_framebuffer);
  if (_buffer) _gl.DeleteBuffers(1, &_buffer);
  if (_program) _gl.DeleteProgram(_program);
}

// Sends a picture's pixels to its own texture and records the stamp they had, which textureFor
// compares to see whether a later upload is needed.
void GlBackend::upload(TextureEntry& entry, const Image& image) {
  // Premultiplied, so that GL_LINEAR filters as the software renderer does: clear texels add
  // nothing to their neighbours.
  _scratch.resize(image.pixels.size());
  const uint8_t* s = image.pixels.data();
  uint8_t* d = _scratch.data();
  for (size_t i = 0; i < image.pixels.size(); i += 4) {
    const uint32_t a = s[i + 3];
    // Adding 127 rounds to the nearest value: a channel of 200 at alpha 128 gives (25600 + 127) /
    // 255 = 100. Full alpha leaves the channel unchanged.
    d[i] = uint8_t((s[i] * a + 127) / 255);
    d[i + 1] = uint8_t((s[i + 1] * a + 127) / 255);
    d[i + 2] = uint8_t((s[i + 2] * a + 127) / 255);
    d[i + 3] = uint8_t(a);
  }
  _gl.BindTexture(GL_TEXTURE_2D, entry.id);
  // The same size reuses the texture's storage; another size has to define it anew.
  if (entry.width == image.width && entry.height == image.height) {
    _gl.TexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, image.width, image.height, GL_RGBA, GL_UNSIGNED_BYTE, d);
  } else {
    _gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, image.width, image.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, d);
    entry.width = image.width;
    entry.height = image.height;
  }
  entry.stamp = image.stamp();
  ++_counts.textureUploads;
  _counts.textureBytes += image.pixels.size();
}

// The new texture is left bound, and targetFor defines its storage straight afterwards on the
// strength of that. It has no storage yet.
GLuint GlBackend::makeTexture() {
  GLuint id = 0;
  _gl.GenTextures(1, &id);
  _gl.BindTexture(GL_TEXTURE_2D, id);
  _gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  _gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  // GL ES 2 samples a texture whose sides are not powers of two only with edge clamping and a
  // filter without mipmaps; otherwise it reads as black.
  _gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  _gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return id;
}

// Finds the GPU copy to sample, uploading when it is missing or out of date. An id of 0 means the
// picture cannot be drawn, and `raw` marks a render texture, whose texels the shader must multiply
// by alpha. An upload changes the bound texture, so callers bind what they draw with afterwards.
GlBackend::Source GlBackend::textureFor(const Image& image) {
  // GL reads width * height * 4 bytes from the pointer without knowing the vector's length, so a
  // mismatch must stop here.
  if (image.empty() || image.pixels.size() != size_t(image.width) * size_t(image.height) * 4) return {};
  if (auto t = _targets.find(&image); t != _targets.end()) {
    // Pixels written on the CPU since the GPU last drew it are the newer.
    if (t->second.stamp != image.stamp()) {
      uploadRaw(t->second, image);
      t->second.stamp = image.stamp();
    }
    return {t->second.texture, true};
  }
  // The flag is shared by all pictures, so the log gets this line once and not on each frame.
  if (image.width > _maxTexture || image.height > _maxTexture) {
    if (!_toldTooLarge) {
      logError("GL: a picture of %d x %d is beyond this GPU's largest texture (%d); it is not drawn",
               image.width, image.height, int(_maxTexture));
      _toldTooLarge = true;
    }
    return {};
  }
  auto [it, fresh] = _textures.try_emplace(&image);
  TextureEntry& entry = it->second;
  if (fresh) entry.id = makeTexture();
  // Another picture at the address of one that is gone has another stamp too.
  if (fresh || entry.stamp != image.stamp()) upload(entry, image);
  // drawFrame's own refresh covers only textures that exist already; this also marks new ones and
  // those used by render textures or the overlay.
  entry.lastUsed = _frameNumber;
  return {entry.id, false};
}

// Sends straight colours as they are, without the multiplication that upload does. The texture
// must already have storage of the picture's size, since only its contents are replaced.
void GlBackend::uploadRaw(TargetEntry& target, const Image& image) {
  _gl.BindTexture(GL_TEXTURE_2D, target.texture);
  _gl.TexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, image.width, image.height, GL_RGBA, GL_UNSIGNED_BYTE,
                    image.pixels.data());
  ++_counts.textureUploads;
  _counts.textureBytes += image.pixels.size();
}

// Finds or makes the texture and framebuffer behind a picture that is drawn into, and brings them
// up to date with its pixels. With `wholeReplaced` the old contents are not sent, so the caller
// must overwrite every pixel. The caller also sets the stamp after drawing. Null means the picture
// cannot be a target.
GlBackend::TargetEntry* GlBackend::targetFor(Image& image, bool wholeReplaced) {
  if (image.empty() || image.pixels.size() != size_t(image.width) * size_t(image.height) * 4) return nullptr;
  if (image.width > _maxTexture || image.height > _maxTexture) return nullptr;
  auto [it, fresh] = _targets.try_emplace(&image);
  TargetEntry& t = it->second;
  if (fresh) {
    // A picture shown before it was first drawn into was uploaded as any other: that copy goes.
    if (auto old = _textures.find(&image); old != _textures.end()) {
      _gl.DeleteTextures(1, &old->second.id);
      _textures.erase(old);
    }
    t.texture = makeTexture();
    _gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, image.width, image.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                   nullptr);
    _gl.GenFramebuffers(1, &t.framebuffer);
    // The attachment and the check below act on whichever framebuffer is bound. The clear further
    // down relies on this binding too, as it runs only for a fresh target.
    bindFramebuffer(t.framebuffer);
    _gl.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.texture, 0);
    if (_gl.CheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
      logError("GL: a render texture's framebuffer of %d x %d is not complete", image.width, image.height);
      // Removing the entry makes the next call start afresh instead of finding a half-made target.
      releaseTarget(image);
      return nullptr;
    }
    t.width = image.width;
    t.height = image.height;
  }
  if ((fresh || t.stamp != image.stamp()) && !wholeReplaced) {
    // A render texture starts clear: that is a clear, not three megabytes sent up.
    const bool clear =
        fresh && std::all_of(image.pixels.begin(), image.pixels.end(), [](uint8_t v) { return v == 0; });
    if (clear) {
      _gl.ClearColor(0.f, 0.f, 0.f, 0.f);
      // glClear obeys the colour mask, so a channel left masked would keep undefined contents.
      _gl.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
      _gl.Clear(GL_COLOR_BUFFER_BIT);
    } else {
      uploadRaw(t, image);
    }
  }
  return &t;
}

// Skips a binding that is already in place and counts the others. _boundFramebuffer knows only of
// bindings made through here, so a direct glBindFramebuffer in this class would leave it out of
// date.
void GlBackend::bindFramebuffer(GLuint id) {
  if (id == _boundFramebuffer) return;
  _gl.BindFramebuffer(GL_FRAMEBUFFER, id);
  _boundFramebuffer = id;
  ++_counts.framebufferSwitches;
}

// Makes the frame texture once and redefines its storage when the size changes.
void GlBackend::ensureFramebuffer(int width, int height) {
  if (_framebuffer && width == _frameWidth && height == _frameHeight) return;
  if (!_framebuffer) _gl.GenFramebuffers(1, &_framebuffer);
  if (!_frameTexture) _frameTexture = makeTexture();
  _gl.BindTexture(GL_TEXTURE_2D, _frameTexture);
  _gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  bindFramebuffer(_framebuffer);
  _gl.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, _frameTexture, 0);
  if (_gl.CheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
    logError("GL: the frame's framebuffer of %d x %d is not complete", width, height);
  _frameWidth = width;
  _frameHeight = height;
  // New storage has undefined contents, so the next frame must be drawn whole, whatever its damage
  // says.
  _frameDrawn = false;
}

// Appends the six vertices of one command's quad, already transformed to pixels. A textured quad
// takes its tint from `color` and its alpha from `opacity`; a plain one takes all four from
// `fill`.
void GlBackend::addQuad(const DrawCommand& c, const AffineTransform& worldToPixels) {
  const Rect& src = c.src;
  const float w = src.size.width, h = src.size.height;
  const AffineTransform m = worldToPixels * c.quadToWorld;
  float lo[2] = {0.5f, 0.5f}, hi[2] = {0.5f, 0.5f}, mod[4];
  if (c.texture) {
    const Image& t = *c.texture;
    // The centres of the source rectangle's edge texels, as the software renderer clamps.
    lo[0] = float(std::max(0, int(std::floor(src.origin.x)))) + 0.5f;
    // A source from x = 10 with width 20 in a wide enough picture clamps to 10.5 and 29.5, so
    // linear filtering cannot pull in texels from a neighbour in the same picture.
    hi[0] = float(std::min(t.width, int(std::ceil(src.origin.x + w))) - 1) + 0.5f;
    lo[1] = float(std::max(0, int(std::floor(src.origin.y)))) + 0.5f;
    hi[1] = float(std::min(t.height, int(std::ceil(src.origin.y + h))) - 1) + 0.5f;
    mod[0] = c.color.r / 255.f;
    mod[1] = c.color.g / 255.f;
    mod[2] = c.color.b / 255.f;
    mod[3] = c.opacity / 255.f;
  } else {
    mod[0] = c.fill.r / 255.f;
    mod[1] = c.fill.g / 255.f;
    mod[2] = c.fill.b / 255.f;
    mod[3] = c.fill.a / 255.f;
  }
  // Quad corners and their texels: quad y runs up, texture rows down. The quad is the source
  // rectangle over the picture's density, in points (render/Renderer.h).
  const float k = c.texture && c.texture->density > 0.f ? c.texture->density : 1.f;
  // A source 20 texels wide at density 2 gives a quad 10 points wide. The corners run bottom left,
  // bottom right, top left, top right.
  const float qx[4] = {0, w / k, 0, w / k}, qy[4] = {0, 0, h / k, h / k};
  float tx[4] = {src.origin.x, src.origin.x + w, src.origin.x, src.origin.x + w};
  float ty[4] = {src.origin.y + h, src.origin.y + h, src.origin.y, src.origin.y};
  // All corners point at the centre of the white texel.
  if (!c.texture) std::fill(tx, tx + 4, 0.5f), std::fill(ty, ty + 4, 0.5f);
  static constexpr int kOrder[6] = {0, 1, 2, 2, 1, 3};
  // Two triangles that share the diagonal from corner 1 to corner 2.
  for (int k : kOrder) {
    const Vec2 p = m.apply({qx[k], qy[k]});
    const float v[kFloatsPerVertex] = {p.x,   p.y,   tx[k],  ty[k],  lo[0],  lo[1],
                                       hi[0], hi[1], mod[0], mod[1], mod[2], mod[3]};
    _vertices.insert(_vertices.end(), v, v + kFloatsPerVertex);
  }
  ++_counts.quads;
}

// Uploads _vertices in one go and draws each batch as a range of it. The caller has already bound
// the framebuffer and set the viewport.
void GlBackend::drawBatches(const std::vector<Batch>& batches, float toNdc[4], int targetHeight,
                            bool scissorFlipped) {
  _gl.UseProgram(_program);
  _gl.BindBuffer(GL_ARRAY_BUFFER, _buffer);
  _gl.BufferData(GL_ARRAY_BUFFER, GLsizeiptr(_vertices.size() * sizeof(float)), _vertices.data(),
                 GL_STREAM_DRAW);
  _counts.vertexBytes += _vertices.size() * sizeof(float);
  const GLsizei stride = kFloatsPerVertex * sizeof(float);
  // In floats, matching the order addQuad writes; the byte offsets are 0, 8, 16 and 32 in a stride
  // of 48.
  const int sizes[4] = {2, 2, 4, 4}, offsets[4] = {0, 2, 4, 8};
  for (GLuint i = 0; i < 4; ++i) {
    _gl.EnableVertexAttribArray(i);
    _gl.VertexAttribPointer(i, sizes[i], GL_FLOAT, GL_FALSE, stride,
                            reinterpret_cast<const void*>(size_t(offsets[i]) * sizeof(float)));
  }
  _gl.Uniform4f(_uToNdc, toNdc[0], toNdc[1], toNdc[2], toNdc[3]);
  _gl.Uniform1i(_uTex, 0);
  _gl.ActiveTexture(GL_TEXTURE0);
  _gl.Enable(GL_BLEND);
  _gl.Enable(GL_SCISSOR_TEST);
  for (const Batch& b : batches) {
    _gl.BindTexture(GL_TEXTURE_2D, b.texture);
    _gl.Uniform2f(_uTexSize, float(b.texWidth), float(b.texHeight));
    // For a SrcAlpha source the shader multiplies by alpha itself and the factor becomes One.
    // Colour comes out the same, while alpha is added once instead of being multiplied by itself.
    // Other source factors get straight colour and are passed through.
    const bool premultiplied = b.blend.src == BlendFactor::SrcAlpha;
    _gl.Uniform1f(_uStraight, premultiplied ? 0.f : 1.f);
    _gl.Uniform1f(_uRaw, b.rawTexels ? 1.f : 0.f);
    _gl.BlendFunc(premultiplied ? GL_ONE : glFactor(b.blend.src), glFactor(b.blend.dst));
    _gl.ColorMask(b.mask.r, b.mask.g, b.mask.b, b.mask.a);
    const PixelBox& s = b.scissor;
    // GL measures the scissor from the bottom row. With a target height of 100, a flipped box from
    // y 10 to 30 starts at 100 - 30 = 70 and stays 20 high.
    _gl.Scissor(s.x0, scissorFlipped ? targetHeight - s.y1 : s.y0, s.x1 - s.x0, s.y1 - s.y0);
    _gl.DrawArrays(GL_TRIANGLES, b.first, b.count);
    ++_counts.drawCalls;
  }
  _gl.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  _gl.Disable(GL_SCISSOR_TEST);
}

// Redraws the damaged part of the frame texture and keeps the rest from the frame before; present
// is what shows it.
void GlBackend::drawFrame(const std::vector<DrawCommand>& commands, const AffineTransform& worldToPixels,
                          int width, int height, const std::vector<PixelBox>& damage) {
  // The frame's counts take in the render texture work since the last one.
  _counts = _betweenFrames;
  _betweenFrames = {};
  if (width <= 0 || height <= 0 || _lost) return;
  ++_frameNumber;
  // Must come before the area is worked out, because a resize clears _frameDrawn and so widens the
  // area to the whole frame.
  ensureFramebuffer(width, height);
  const PixelBox whole{0, 0, width, height};
  // The damage boxes are folded into a single box, so whatever lies between two distant changes is
  // redrawn as well.
  const PixelBox area = _frameDrawn ? unionOf(damage).intersect(whole) : whole;
  // Pictures outside the changed area are still shown: they keep their GPU copies.
  for (const DrawCommand& c : commands)
    if (c.texture)
      if (auto it = _textures.find(c.texture); it != _textures.end()) it->second.lastUsed = _frameNumber;
  if (area.empty()) return;

  bindFramebuffer(_framebuffer);
  _gl.Viewport(0, 0, width, height);
  // The frame's rows go up the framebuffer top row first, so that it reads back in image order.
  _gl.Enable(GL_SCISSOR_TEST);
  _gl.Scissor(area.x0, area.y0, area.x1 - area.x0, area.y1 - area.y0);
  _gl.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  _gl.ClearColor(0.f, 0.f, 0.f, 1.f);
  _gl.Clear(GL_COLOR_BUFFER_BIT);

  drawCommands(commands, worldToPixels, area, width, height, nullptr);
  // drawBatches turns the scissor off too, but it does not run when every command was skipped.
  _gl.Disable(GL_SCISSOR_TEST);
  _frameDrawn = true;
  // Runs after the refresh above, so a picture in this frame's commands is not thrown away even
  // when it lies outside the area.
  evictUnused();
}

// Turns commands into vertices and batches, then draws them in one call. Only neighbouring
// commands with equal texture, blend, mask and scissor are joined, because blending depends on
// order: pictures A, A, B, A make three batches.
void GlBackend::drawCommands(const std::vector<DrawCommand>& commands, const AffineTransform& worldToPixels,
                             const PixelBox& area, int width, int height, const Image* target) {
  _vertices.clear();
  std::vector<Batch> batches;
  for (const DrawCommand& c : commands) {
    const PixelBox scissor = c.clip.intersect(area);
    if (c.bounds.intersect(area).empty() || scissor.empty()) continue;
    // A target never samples itself: GL leaves what that reads undefined.
    if (target && c.texture == target) continue;
    const Source source = c.texture ? textureFor(*c.texture) : Source{_white, false};
    // A picture without a usable texture is skipped, and the others are still drawn.
    if (!source.id) continue;
    const int tw = c.texture ? c.texture->width : 1, th = c.texture ? c.texture->height : 1;
    // Counted in vertices: after two quads _vertices holds 144 floats, so the next batch starts at
    // 144 / 12 = 12.
    const int first = int(_vertices.size() / kFloatsPerVertex);
    if (batches.empty() || batches.back().texture != source.id || !(batches.back().blend == c.blend) ||
        !(batches.back().mask == c.mask) || !(batches.back().scissor == scissor))
      batches.push_back({source.id, tw, th, c.blend, c.mask, scissor, first, 0, source.raw});
    addQuad(c, worldToPixels);
    // Has to match the number of vertices that addQuad appends.
    batches.back().count += 6;
  }
  // Pixel rows run down from the target's first row, which GL keeps at its row 0.
  float toNdc[4] = {2.f / float(width), 2.f / float(height), -1.f, -1.f};
  if (!batches.empty()) drawBatches(batches, toNdc, height, false);
}

// Render texture work is counted into the next frame's figures.
struct GlBackend::CountBetweenFrames {
  GlBackend& gl;
  // Swapping the two counters lets the code in between go on writing to _counts while the figures
  // land in _betweenFrames. The destructor swaps back on every return path.
  explicit CountBetweenFrames(GlBackend& g) : gl(g) { std::swap(gl._counts, gl._betweenFrames); }
  ~CountBetweenFrames() { std::swap(gl._counts, gl._betweenFrames); }
};

// Draws on top of what the target already holds. The entry pointer stays good throughout, since
// drawCommands adds and removes no targets.
void GlBackend::drawIntoTarget(Image& target, const std::vector<DrawCommand>& commands,
                               const AffineTransform& worldToPixels) {
  CountBetweenFrames counting(*this);
  if (_lost) return;
  TargetEntry* t = targetFor(target, false);
  if (!t) return;
  bindFramebuffer(t->framebuffer);
  _gl.Viewport(0, 0, t->width, t->height);
  drawCommands(commands, worldToPixels, {0, 0, t->width, t->height}, t->width, t->height, &target);
  // Marking first and copying the stamp second records the GPU copy as current. The picture's own
  // pixels stay behind until readTarget, so CPU code that edits them must read first, or its
  // upload replaces what was drawn here.
  target.markChanged();
  t->stamp = target.stamp();
}

void GlBackend::clearTarget(Image& target, Color4B color, const PixelBox& box) {
  CountBetweenFrames counting(*this);
  if (_lost) return;
  const PixelBox b = box.intersect({0, 0, target.width, target.height});
  // A clear of the whole picture makes its old contents irrelevant, so they are not uploaded
  // first.
  TargetEntry* t = targetFor(target, b == PixelBox{0, 0, target.width, target.height});
  if (!t || b.empty()) return;
  bindFramebuffer(t->framebuffer);
  _gl.Enable(GL_SCISSOR_TEST);
  _gl.Scissor(b.x0, b.y0, b.x1 - b.x0, b.y1 - b.y0);
  _gl.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  // The colour is stored straight, not multiplied by alpha, as render textures hold it.
  _gl.ClearColor(color.r / 255.f, color.g / 255.f, color.b / 255.f, color.a / 255.f);
  _gl.Clear(GL_COLOR_BUFFER_BIT);
  _gl.Disable(GL_SCISSOR_TEST);
  target.markChanged();
  t->stamp = target.stamp();
}

// Copies a render texture's pixels back into its picture. False when the picture has no target,
// when its size or pixel count no longer fits the target, or when GL reports an error.
bool GlBackend::readTarget(Image& target) {
  auto it = _targets.find(&target);
  if (_lost || it == _targets.end() || it->second.width != target.width ||
      it->second.height != target.height ||
      target.pixels.size() != size_t(target.width) * size_t(target.height) * 4)
    return false;
  CountBetweenFrames counting(*this);
  TargetEntry& t = it->second;
  // Pixels written on the CPU since are the newer: there is nothing to read.
  if (t.stamp != target.stamp()) return true;
  bindFramebuffer(t.framebuffer);
  _gl.ReadPixels(0, 0, t.width, t.height, GL_RGBA, GL_UNSIGNED_BYTE, target.pixels.data());
  ++_counts.readBacks;
  // The pixels have changed, so the picture gets marked; taking the stamp over keeps textureFor
  // from sending the same pixels back up.
  target.markChanged();
  t.stamp = target.stamp();
  return _gl.GetError() == GL_NO_ERROR;
}

// Frees the GPU side of a render texture. evictUnused never looks at _targets, so age alone does
// not free one.
void GlBackend::releaseTarget(const Image& target) {
  auto it = _targets.find(&target);
  if (it == _targets.end()) return;
  if (_lost) {
    _targets.erase(it);
    return;
  }
  // GL falls back to framebuffer 0 when the bound one is deleted, and may hand out the same id
  // again. Switching away first keeps _boundFramebuffer true, so that a later bind is not skipped
  // by mistake.
  if (_boundFramebuffer == it->second.framebuffer) bindFramebuffer(_framebuffer);
  _gl.DeleteFramebuffers(1, &it->second.framebuffer);
  _gl.DeleteTextures(1, &it->second.texture);
  _targets.erase(it);
}

void GlBackend::evictUnused() {
  for (auto it = _textures.begin(); it != _textures.end();) {
    // A picture last used in frame 10 is kept through frame 610 and deleted in frame 611.
    if (_frameNumber - it->second.lastUsed > kEvictAfterFrames) {
      _gl.DeleteTextures(1, &it->second.id);
      it = _textures.erase(it);
    } else {
      ++it;
    }
  }
}

// Copies the last drawn frame into a new image of the frame's size. No rows need turning, since
// drawFrame puts the top row first.
bool GlBackend::readBack(Image& into) {
  if (!_framebuffer || !_frameDrawn || _lost) return false;
  bindFramebuffer(_framebuffer);
  into = Image(_frameWidth, _frameHeight);
  _gl.ReadPixels(0, 0, _frameWidth, _frameHeight, GL_RGBA, GL_UNSIGNED_BYTE, into.pixels.data());
  return _gl.GetError() == GL_NO_ERROR;
}

// Clears the drawable to black, then draws the frame stretched to `frameRect` and the optional
// overlay on top. Before any frame has been drawn, or after a resize without one, only the black
// is shown.
void GlBackend::present(int drawableW, int drawableH, const PixelBox& frameRect, const Image* overlay,
                        const PixelBox& overlayRect) {
  if (drawableW <= 0 || drawableH <= 0 || _lost) return;
  bindFramebuffer(_presentFramebuffer);
  _gl.Viewport(0, 0, drawableW, drawableH);
  _gl.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  _gl.ClearColor(0.f, 0.f, 0.f, 1.f);
  _gl.Clear(GL_COLOR_BUFFER_BIT);
  if (!_frameDrawn) return;
  _vertices.clear();
  std::vector<Batch> batches;
  const PixelBox whole{0, 0, drawableW, drawableH};
  // A quad from drawable pixels `r`, showing `texels` of a picture of tw × th.
  auto quad = [&](const PixelBox& r, GLuint texture, int tw, int th, BlendFunc blend) {
    const int first = int(_vertices.size() / kFloatsPerVertex);
    const float x[4] = {float(r.x0), float(r.x1), float(r.x0), float(r.x1)};
    const float y[4] = {float(r.y0), float(r.y0), float(r.y1), float(r.y1)};
    const float u[4] = {0, float(tw), 0, float(tw)}, v[4] = {0, 0, float(th), float(th)};
    static constexpr int kOrder[6] = {0, 1, 2, 2, 1, 3};
    for (int k : kOrder) {
      // The clamp box spans the centres of the outermost texels, and the tint of ones leaves
      // colours and alpha as they are.
      const float vert[kFloatsPerVertex] = {x[k],      y[k],      u[k], v[k], 0.5f, 0.5f,
                                            tw - 0.5f, th - 0.5f, 1,    1,    1,    1};
      _vertices.insert(_vertices.end(), vert, vert + kFloatsPerVertex);
    }
    batches.push_back({texture, tw, th, blend, ColorMask::all(), whole, first, 6});
  };
  // The frame is opaque: its premultiplied texels are its colours.
  quad(frameRect, _frameTexture, _frameWidth, _frameHeight, BlendFunc::alphaBlend());
  if (overlay && !overlayRect.empty())
    if (const Source t = textureFor(*overlay); t.id && !t.raw)
      quad(overlayRect, t.id, overlay->width, overlay->height, BlendFunc::alphaBlend());
  // Drawable pixels run down from the top; GL's rows run up.
  float toNdc[4] = {2.f / float(drawableW), -2.f / float(drawableH), -1.f, 1.f};
  // With a height of 800, row 0 maps to 1 and row 800 to -1. The scissor boxes count from the top
  // as well, so they are flipped to match.
  drawBatches(batches, toNdc, drawableH, true);
}

}  // namespace vel
