/*
 * Keeps an off-screen picture and lends it to the renderer as a drawing target. begin pushes it on
 * the renderer's target stack and end pops it, with _begun counting the open calls, so calls on
 * different textures must close in reverse order. Reading pixels goes through getImage, which
 * first brings them up to date.
 */
#include "scene/RenderTexture.h"

#include <cmath>

#include "base/Log.h"
#include "render/ImageSaveQueue.h"
#include "render/Renderer.h"
#include "render/TextureCache.h"

namespace vel {

RenderTexture::RenderTexture() { _anchor = {0.5f, 0.5f}; }

RenderTexture::~RenderTexture() {
  // A render texture destroyed between begin() and end() must not stay on the target stack.
  for (; _begun > 0; --_begun) Renderer::getInstance().popTarget();
  // Done while _image still exists, since the renderer knows the target by that object.
  Renderer::getInstance().forgetTarget(_image);
}

RenderTexture* RenderTexture::create(int width, int height, PixelFormat, float density) {
  const float d = density > 0.f ? density : TextureCache::getInstance()->density();
  const long pw = std::lround(double(width) * d), ph = std::lround(double(height) * d);
  // Checked before any pixels are allocated. The limit is on pixels, not points: 5000 points at
  // density 2 make 10000 and are refused.
  if (width < 1 || height < 1 || pw < 1 || ph < 1 || pw > 8192 || ph > 8192) {
    logError("render texture of %ld x %ld pixels refused", pw, ph);
    return nullptr;
  }
  RenderTexture* rt = vel::create<RenderTexture>();
  if (!rt) return nullptr;
  rt->_image = Image(int(pw), int(ph));
  rt->_image.density = d;
  rt->setContentSize(Size(float(width), float(height)));
  return rt;
}

void RenderTexture::clear(float r, float g, float b, float a) {
  const Color4B c = Color4F{r, g, b, a}.toColor4B();
  // The renderer's clear fills a row and copies it down.
  Renderer& renderer = Renderer::getInstance();
  // Pushes and pops its own target, so it works inside or outside begin() and leaves _begun alone.
  renderer.pushTextureTarget(&_image, AffineTransform::identity());
  renderer.clearTarget(c);
  renderer.popTarget();
}

void RenderTexture::begin() {
  const Size points = _image.pointSize();
  Renderer::getInstance().pushTextureTarget(
      &_image, Renderer::worldToPixelsFor(_image.width, _image.height, points.width, points.height));
  ++_begun;
}

void RenderTexture::beginWithClear(float r, float g, float b, float a) {
  clear(r, g, b, a);
  begin();
}

void RenderTexture::end() {
  // An unmatched end() must not pop a target that someone else pushed.
  if (_begun == 0) return;
  Renderer::getInstance().popTarget();
  --_begun;
}

void RenderTexture::drawNode(Node* node) {
  if (!node) return;
  Node* parent = node->getParent();
  // visit is given the parent's transform, not the node's own, which would otherwise count twice.
  node->visit(Renderer::getInstance(),
              parent ? parent->getNodeToWorldTransform() : AffineTransform::identity());
}

bool RenderTexture::saveToFile(const std::string& fileName, bool, ImageSaveDone done) {
  if (fileName.empty()) {
    logError("render texture save without a file name ignored");
    return false;
  }
  // getImage() comes first so that the queue receives current pixels.
  queueImageSave(getImage(), fileName, std::move(done));
  return true;
}

Image& RenderTexture::getImage() {
  Renderer::getInstance().bringDown(_image);
  return _image;
}

const Image& RenderTexture::getImage() const {
  Renderer::getInstance().bringDown(_image);
  return _image;
}

void RenderTexture::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
  // Drawing a render texture into itself would read what it writes; it is skipped.
  if (_image.empty() || renderer.currentTarget() == &_image) return;
  renderer.drawTexture(_image, Rect(0, 0, float(_image.width), float(_image.height)), nodeToWorld, _opacity,
                       _color, _blend);
}

}  // namespace vel
