// The GPU frame drawer on OpenGL ES 2.0 (WebGL and desktop GL alike): it replays the frame's
// draw list (render/FrameBackend.h) into a framebuffer object of the frame's size, which the
// window then shows scaled (present) and the headless runner reads back.
//
// How each draw maps onto GL:
// - A quad of two triangles through worldToPixels · quadToWorld, its texel corners from the
//   source rectangle (texture rows run down, quad y up). Pictures are uploaded premultiplied, once
//   per content stamp, and filtered with GL_LINEAR; the texel coordinate is clamped to the centres
//   of the source rectangle's edge texels in the shader, as the software renderer clamps, so a
//   sub-picture never bleeds its neighbours in.
// - Source factor SrcAlpha: the shader gives premultiplied colour and alpha (tint and opacity
//   applied) and GL blends with factor One; so normal is (One, OneMinusSrcAlpha), additive
//   (One, One), and alpha composites as "over", as in software. Other source factors get the
//   straight colour and their own GL factor. The erase is (Zero, OneMinusSrcAlpha) with
//   glColorMask writing alpha alone. Fills draw a 1 × 1 white texture tinted with their colour.
// - Clips are scissor boxes. Only the frame's changed pixels (the union of the damage boxes) are
//   drawn again: the framebuffer keeps the rest from the frame before.
// - Consecutive quads with one texture, blend, mask and clip go in one draw call; all the frame's
//   vertices go up in one buffer.
//
// Where the results may differ from the software renderer (tests hold them within a mean of 1.5
// levels a channel and 99 % of pixels within 8):
// - Blends and the tint and opacity products are worked in floats and rounded once at the end,
//   where software rounds each product: a level either way.
// - Bilinear weights are the GPU's own (often 8 bits, placed by its own rounding of the texel
//   coordinate): a level or two on enlarged or turned pictures.
// - Edges: GL covers a pixel whose centre lies inside the triangles, with its own rule for a
//   centre exactly on an edge; software maps the centre into the half-open source rectangle.
//   Turned and fractionally placed edges may gain or lose a pixel.
// - A source factor other than SrcAlpha takes the straight colour back from the premultiplied
//   texels: a few levels off where alpha is low, and a clear texel's own colour (which software
//   uses on a texel centre) is lost. The game draws with SrcAlpha or Zero source factors; only a
//   particle list naming another would meet this.
// - Shrink levels are chosen by the nodes, as in software (they name the level's picture), so
//   no GPU mipmaps are made.
// - A render texture's texels are sampled as they are (1:1 in the game) and premultiplied after,
//   where software premultiplies before filtering: only a render texture drawn scaled or turned
//   would show it, at its see-through edges.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "GlApi.h"
#include "render/FrameBackend.h"

namespace vel {

// What the backend did for one frame: what a GPU would be asked for.
struct GlFrameCounts {
  int drawCalls = 0;
  int quads = 0;
  int textureUploads = 0;
  size_t textureBytes = 0;  // texel bytes sent up
  size_t vertexBytes = 0;
  int framebufferSwitches = 0;
  int readBacks = 0;  // render textures read back (the photo)
  bool operator==(const GlFrameCounts&) const = default;
};

class GlBackend : public FrameBackend {
 public:
  // Made on the context current now (which must stay current for every call); null with `error`
  // set when its shaders cannot be built.
  static std::unique_ptr<GlBackend> create(const gl::Api& api, std::string& error);
  ~GlBackend() override;
  GlBackend(const GlBackend&) = delete;
  GlBackend& operator=(const GlBackend&) = delete;

  void drawFrame(const std::vector<DrawCommand>& commands, const AffineTransform& worldToPixels, int width,
                 int height, const std::vector<PixelBox>& damage) override;
  bool readBack(Image& into) override;

  // Render textures are framebuffer objects of their size, drawn by the rules above into texels
  // that hold straight colour as the software renderer's pictures do (the shader premultiplies
  // them when it samples one). Drawing into one and showing it upload nothing; the first draw
  // uploads its pixels once unless it starts with a whole clear.
  bool keepsRenderTargets() const override { return true; }
  void drawIntoTarget(Image& target, const std::vector<DrawCommand>& commands,
                      const AffineTransform& worldToPixels) override;
  void clearTarget(Image& target, Color4B color, const PixelBox& box) override;
  bool readTarget(Image& target) override;
  void releaseTarget(const Image& target) override;

  // Shows the last frame in the window's framebuffer (0) of drawableW × drawableH pixels, scaled
  // into `frameRect` (drawable pixels, y down), on black; then `overlay`, when given, into
  // `overlayRect` with the normal blend. The caller swaps buffers.
  void present(int drawableW, int drawableH, const PixelBox& frameRect, const Image* overlay = nullptr,
               const PixelBox& overlayRect = {});
  // The framebuffer present() draws into in place of the window's: an offscreen stand-in for it.
  void presentInto(GLuint framebuffer) { _presentFramebuffer = framebuffer; }
  // How many frames drawFrame has drawn: a host shows the frame again only when this moves.
  uint64_t framesDrawn() const { return _frameNumber; }

  // The context is gone (a browser's WebGL context lost): from now on nothing is drawn or read, and
  // its GL objects are not deleted, since they went with it.
  void contextLost() { _lost = true; }
  bool lost() const { return _lost; }

  // The counts of the last drawFrame (and the present after it), with the render texture work
  // done since the frame before.
  const GlFrameCounts& lastCounts() const { return _counts; }
  const std::string& rendererName() const { return _rendererName; }

 private:
  explicit GlBackend(const gl::Api& api) : _gl(api) {}
  struct TextureEntry {
    GLuint id = 0;
    uint64_t stamp = 0;
    int width = 0, height = 0;
    uint64_t lastUsed = 0;
  };
  struct Batch {
    GLuint texture = 0;
    int texWidth = 1, texHeight = 1;
    BlendFunc blend;
    ColorMask mask;
    PixelBox scissor;
    int first = 0, count = 0;  // vertices
    bool rawTexels = false;    // a render target's straight colour
  };
  struct TargetEntry {
    GLuint texture = 0, framebuffer = 0;
    int width = 0, height = 0;
    uint64_t stamp = 0;  // the target's stamp when this copy and its pixels were last the same content
  };
  // A texture to sample and whether it holds straight colour; id 0 when there is none.
  struct Source {
    GLuint id = 0;
    bool raw = false;
  };
  struct CountBetweenFrames;
  bool build(std::string& error);
  // A texture filtered linearly and clamped at its edges, bound.
  GLuint makeTexture();
  // The GL texture showing `image` now, uploaded when new or changed.
  Source textureFor(const Image& image);
  void upload(TextureEntry& entry, const Image& image);
  void uploadRaw(TargetEntry& target, const Image& image);
  // The render target copy of `image`, made (and filled from its pixels unless `wholeReplaced`)
  // or brought up to date; null when it cannot be.
  TargetEntry* targetFor(Image& image, bool wholeReplaced);
  // Batches and draws `commands` inside `area` into the bound framebuffer of width × height;
  // `target` is the picture it shows, if a render texture.
  void drawCommands(const std::vector<DrawCommand>& commands, const AffineTransform& worldToPixels,
                    const PixelBox& area, int width, int height, const Image* target);
  void ensureFramebuffer(int width, int height);
  void bindFramebuffer(GLuint id);
  void addQuad(const DrawCommand& c, const AffineTransform& worldToPixels);
  void drawBatches(const std::vector<Batch>& batches, float toNdc[4], int targetHeight, bool scissorFlipped);
  void evictUnused();

  gl::Api _gl;
  GLuint _program = 0, _buffer = 0, _white = 0;
  GLint _uToNdc = -1, _uTexSize = -1, _uStraight = -1, _uRaw = -1, _uTex = -1;
  GLuint _frameTexture = 0, _framebuffer = 0;
  int _frameWidth = 0, _frameHeight = 0;
  bool _frameDrawn = false;
  GLint _maxTexture = 0;
  GLuint _boundFramebuffer = ~0u;
  GLuint _presentFramebuffer = 0;
  uint64_t _frameNumber = 0;
  std::unordered_map<const Image*, TextureEntry> _textures;
  std::unordered_map<const Image*, TargetEntry> _targets;
  std::vector<float> _vertices;
  std::vector<uint8_t> _scratch;
  GlFrameCounts _counts, _betweenFrames;
  std::string _rendererName;
  bool _toldTooLarge = false;
  bool _lost = false;
};

}  // namespace vel
