/*
 * Walks a scene tree, flattens it into a list of pictures with transforms, opacities, operators
 * and clips, and composites such a list with pixman. collect does the walk and only stores
 * pointers to images, so those must outlive the list. composite then takes each entry's
 * premultiplied copy from a cache shared by the whole process and sets its transform and filter
 * anew before drawing into a PixmanTarget. Entries have to be composited in list order, as that is
 * the scene's back-to-front order.
 */
#include "PixmanScene.h"

#include <algorithm>
#include <map>

#include "PixmanPicture.h"
#include "render/Texture.h"
#include "scene/ParticleSystem.h"
#include "scene/RenderTexture.h"
#include "scene/Sprite.h"
#include "ui/ScrollView.h"

namespace bench {

using vel::AffineTransform;

namespace {

// Rectangles that don't meet give a size of zero, not a negative one: spans 0 to 10 and 20 to 30
// give x0 = 20, x1 = 10 and width 0.
vel::Rect intersection(const vel::Rect& a, const vel::Rect& b) {
  const float x0 = std::max(a.getMinX(), b.getMinX()), y0 = std::max(a.getMinY(), b.getMinY());
  const float x1 = std::min(a.getMaxX(), b.getMaxX()), y1 = std::min(a.getMaxY(), b.getMaxY());
  return vel::Rect(x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0));
}

}  // namespace

// The copy is made at the first call for an address and kept until the process ends, so the
// picture must be complete by then. The cache keeps ownership; callers must not unref the result.
pixman_image_t* cachedPicture(const vel::Image& img) {
  static std::map<const vel::Image*, PixmanPicture> cache;
  PixmanPicture& p = cache[&img];
  if (!p.image) p = bench::premultiplied(img);
  return p.image;
}

void collect(vel::Node* node, const AffineTransform& parentToWorld, std::vector<Draw>& out,
             const vel::Rect& clip) {
  // An invisible node hides its whole subtree.
  if (!node->isVisible()) return;
  const AffineTransform toWorld = parentToWorld * node->getNodeToParentTransform();
  vel::Rect inner = clip;
  if (auto* view = dynamic_cast<vel::ScrollView*>(node); view && view->isClippingToBounds()) {
    const vel::Rect window = view->getViewRect();
    // The view's window has y up while clips are in frame pixels with y down: a window from y 100
    // to 300 becomes top 724, height 200. Intersecting with the inherited clip means nested views
    // can only narrow it.
    inner = intersection(
        clip, vel::Rect(window.getMinX(), 1024 - window.getMaxY(), window.size.width, window.size.height));
  }
  const auto& children = node->getChildren();
  size_t i = 0;
  // Children below zero are drawn behind the node itself. The loop stops at the first one that
  // isn't, so it relies on the children being sorted by z order.
  for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i)
    collect(children[i], toWorld, out, inner);
  if (auto* sprite = dynamic_cast<vel::Sprite*>(node); sprite && sprite->getTexture()) {
    const auto blend = sprite->getBlendFunc();
    const pixman_op_t op = blend.src == vel::BlendFactor::Zero ? PIXMAN_OP_OUT_REVERSE : PIXMAN_OP_OVER;
    // The picture, or the shrink level a strongly shrunk sprite draws (scene/Sprite.h).
    vel::Texture* texture = sprite->getTexture();
    AffineTransform quad = toWorld * sprite->quadToNodeTransform();
    const vel::Image& level = texture->level(vel::Sprite::shrinkLevel(quad));
    // A level has fewer pixels than the full picture, so the quad is stretched to cover the same
    // area: a texture 400 wide with a level 200 wide is scaled by 2.
    quad = quad * AffineTransform::scale(float(texture->width()) / float(level.width),
                                         float(texture->height()) / float(level.height));
    out.push_back({&level, quad, sprite->getOpacity(), op, inner});
  } else if (auto* rt = dynamic_cast<vel::RenderTexture*>(node)) {
    out.push_back({&rt->getImage(), toWorld, rt->getOpacity(), PIXMAN_OP_OVER, inner});
  } else if (auto* ps = dynamic_cast<vel::ParticleSystem*>(node); ps && ps->getTexture()) {
    const vel::Image& img = ps->getTexture()->image();
    const float tw = float(img.width), th = float(img.height);
    for (const auto& p : ps->particles()) {
      if (!(p.size > 0.f)) continue;
      // The system's current position is taken off because toWorld carries it already. With
      // startPos at x = 100 and the system now at 130, the particle lies at pos.x - 30 within the
      // node.
      const vel::Vec2 at = p.pos + p.startPos - ps->getPosition();
      // Read from right to left: centre the picture on the origin, scale it to size by size, then
      // move it to the particle.
      out.push_back({&img,
                     toWorld * AffineTransform::translation(at.x, at.y) *
                         AffineTransform::scale(p.size / tw, p.size / th) *
                         AffineTransform::translation(-tw / 2.f, -th / 2.f),
                     uint8_t(p.color.a * 255.f), PIXMAN_OP_ADD, inner});
    }
  }
  for (; i < children.size(); ++i) collect(children[i], toWorld, out, inner);
}

PixmanTarget::PixmanTarget() {
  // One solid mask per opacity, indexed by the opacity itself, so composite allocates none while
  // it is timed. Only the alpha matters here: 128 becomes 32896 of 65535.
  for (int a = 0; a < 256; ++a) {
    pixman_color_t c{0, 0, 0, uint16_t(a * 257)};
    masks[a] = pixman_image_create_solid_fill(&c);
  }
  pixman_color_t opaque{0, 0, 0, 0xffff};
  black = pixman_image_create_solid_fill(&opaque);
}

PixmanTarget::~PixmanTarget() {
  for (auto* m : masks) pixman_image_unref(m);
  pixman_image_unref(black);
  pixman_image_unref(image);
}

void PixmanTarget::clearToBlack() {
  // SRC replaces what is there, alpha included, so nothing of the previous frame shows through.
  pixman_image_composite32(PIXMAN_OP_SRC, black, nullptr, image, 0, 0, 0, 0, 0, 0, 768, 1024);
}

void composite(const Draw& d, PixmanTarget& target) {
  pixman_image_t* src = cachedPicture(*d.image);
  const float h = float(d.image->height);
  // texel (y down) -> quad (y up) -> world -> frame pixels (y down)
  const AffineTransform texelToPixel =
      AffineTransform{1, 0, 0, -1, 0, 1024} * d.quadToWorld * AffineTransform{1, 0, 0, -1, 0, h};
  // pixman asks which texel lies under a destination pixel, so it needs the inverse. Its matrix
  // goes row by row, which puts c beside a and b beside d.
  const AffineTransform inv = texelToPixel.inverse();
  pixman_transform t;
  pixman_transform_init_identity(&t);
  t.matrix[0][0] = pixman_double_to_fixed(inv.a);
  t.matrix[0][1] = pixman_double_to_fixed(inv.c);
  t.matrix[0][2] = pixman_double_to_fixed(inv.tx);
  t.matrix[1][0] = pixman_double_to_fixed(inv.b);
  t.matrix[1][1] = pixman_double_to_fixed(inv.d);
  t.matrix[1][2] = pixman_double_to_fixed(inv.ty);
  pixman_image_set_transform(src, &t);
  // Unscaled and unturned pictures map texel to pixel one to one and need no blending of
  // neighbours. Everything else is filtered.
  const bool plain = texelToPixel.a == 1 && texelToPixel.d == 1 && texelToPixel.b == 0 && texelToPixel.c == 0;
  pixman_image_set_filter(src, plain ? PIXMAN_FILTER_NEAREST : PIXMAN_FILTER_BILINEAR, nullptr, 0);
  const vel::Rect box = texelToPixel.applyRect(vel::Rect(0, 0, float(d.image->width), h));
  // The margin makes up for int() dropping fractions and leaves room for filtered edges: a box
  // from 10.4 to 20.6 becomes 9 up to but not including 22. The extra pixels fall outside the
  // picture, where pixman reads transparent by default, so they change nothing.
  const int x0 = std::max(int(d.clip.getMinX()), int(box.getMinX()) - 1);
  const int y0 = std::max(int(d.clip.getMinY()), int(box.getMinY()) - 1);
  const int x1 = std::min(int(d.clip.getMaxX()), int(box.getMaxX()) + 2);
  const int y1 = std::min(int(d.clip.getMaxY()), int(box.getMaxY()) + 2);
  if (x1 <= x0 || y1 <= y0) return;
  pixman_image_t* mask = d.opacity == 255 ? nullptr : target.masks[d.opacity];
  pixman_image_composite32(d.op, src, mask, target.image, x0, y0, 0, 0, x0, y0, x1 - x0, y1 - y0);
}

}  // namespace bench
