// The dress-up bride's stance: a smooth sway of the body's centre line and a tilt of the hip and
// shoulder lines, applied to upright drawings pixel by pixel.
#include <algorithm>
#include <cmath>
#include <vector>

#include "Figure.h"

namespace artgen {

namespace {

constexpr double kCentreX = 369;

double smooth(double t) {
  t = std::clamp(t, 0.0, 1.0);
  return t * t * (3 - 2 * t);
}

// How far the centre line swings towards the standing leg at height y: nothing above the bust,
// most at the hips, back over the standing foot at the hem.
double sway(double y) {
  if (y >= 540) return 14 * smooth((700 - y) / 160);
  return 14 - 9 * smooth((540 - y) / 420);
}

// The slope of the body's cross lines at height y: the hips rise on the standing side, the
// shoulders dip on it; the hem stays level.
double tilt(double y) {
  const double hips = y >= 540 ? smooth((650 - y) / 110) : 1 - smooth((540 - y) / 260);
  return 0.075 * hips - 0.075 * smooth((y - 665) / 50);
}

// The upright part of the figure that can be bent, in design units: the torso, the widest skirt,
// a dupatta and a pallu.
constexpr double kLeft = 120, kRight = 640, kBottom = -10, kTop = 800;

}  // namespace

Pt unbend(Pt p) {
  const double s = sway(p.y);
  return {p.x - s, p.y - tilt(p.y) * (p.x - s - kCentreX)};
}

Pt bend(Pt q) {
  // The bend moves points by a few units and smoothly, so a fixed point iteration converges.
  Pt p = q;
  for (int i = 0; i < 8; ++i) {
    const Pt u = unbend(p);
    p = {p.x + q.x - u.x, p.y + q.y - u.y};
  }
  return p;
}

void paintBent(cairo_t* cr, const std::function<void(cairo_t*)>& paint) {
  cairo_surface_t* target = cairo_get_group_target(cr);
  if (cairo_surface_get_type(target) != CAIRO_SURFACE_TYPE_IMAGE) {
    paint(cr);  // every picture of the pack is drawn on an image; anything else stays upright
    return;
  }
  double ox = 0, oy = 0;
  cairo_surface_get_device_offset(target, &ox, &oy);
  cairo_matrix_t ctm;
  cairo_get_matrix(cr, &ctm);
  // The region's box in the target's pixels.
  double x0 = 1e9, y0 = 1e9, x1 = -1e9, y1 = -1e9;
  for (double ux : {kLeft, kRight})
    for (double uy : {kBottom, kTop}) {
      double dx = ux, dy = uy;
      cairo_matrix_transform_point(&ctm, &dx, &dy);
      x0 = std::min(x0, dx + ox), x1 = std::max(x1, dx + ox);
      y0 = std::min(y0, dy + oy), y1 = std::max(y1, dy + oy);
    }
  const int tw = cairo_image_surface_get_width(target), th = cairo_image_surface_get_height(target);
  const int px0 = std::max(0, static_cast<int>(std::floor(x0))),
            py0 = std::max(0, static_cast<int>(std::floor(y0)));
  const int px1 = std::min(tw, static_cast<int>(std::ceil(x1))),
            py1 = std::min(th, static_cast<int>(std::ceil(y1)));
  if (px1 <= px0 || py1 <= py0) return;
  const int w = px1 - px0, h = py1 - py0;

  // The upright drawing, twice as fine as the target so the resampling keeps its edges crisp.
  constexpr int k = 2;
  cairo_surface_t* upright = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w * k, h * k);
  cairo_t* uc = cairo_create(upright);
  cairo_matrix_t shift, zoom, toUpright, tmp;
  cairo_matrix_init_translate(&shift, ox - px0, oy - py0);
  cairo_matrix_init_scale(&zoom, k, k);
  cairo_matrix_multiply(&tmp, &ctm, &shift);
  cairo_matrix_multiply(&toUpright, &tmp, &zoom);
  cairo_set_matrix(uc, &toUpright);
  paint(uc);
  cairo_destroy(uc);
  cairo_surface_flush(upright);

  cairo_matrix_t inv = ctm;
  if (cairo_matrix_invert(&inv) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(upright);
    return;
  }
  const unsigned char* src = cairo_image_surface_get_data(upright);
  const int sstride = cairo_image_surface_get_stride(upright), sw = w * k, sh = h * k;
  auto texel = [&](int x, int y, int c) -> double {
    if (x < 0 || y < 0 || x >= sw || y >= sh) return 0;
    return src[y * sstride + x * 4 + c];
  };
  cairo_surface_t* bent = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  unsigned char* dst = cairo_image_surface_get_data(bent);
  const int dstride = cairo_image_surface_get_stride(bent);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      double acc[4] = {0, 0, 0, 0};
      // Four samples a pixel; premultiplied channels average correctly.
      for (double sy : {0.25, 0.75})
        for (double sx : {0.25, 0.75}) {
          double ux = px0 + x + sx - ox, uy = py0 + y + sy - oy;
          cairo_matrix_transform_point(&inv, &ux, &uy);
          const Pt u = unbend({ux, uy});
          double qx = u.x, qy = u.y;
          cairo_matrix_transform_point(&toUpright, &qx, &qy);
          qx -= 0.5, qy -= 0.5;
          const int ix = static_cast<int>(std::floor(qx)), iy = static_cast<int>(std::floor(qy));
          const double fx = qx - ix, fy = qy - iy;
          for (int c = 0; c < 4; ++c)
            acc[c] += (texel(ix, iy, c) * (1 - fx) + texel(ix + 1, iy, c) * fx) * (1 - fy) +
                      (texel(ix, iy + 1, c) * (1 - fx) + texel(ix + 1, iy + 1, c) * fx) * fy;
        }
      for (int c = 0; c < 4; ++c)
        dst[y * dstride + x * 4 + c] = static_cast<unsigned char>(std::lround(std::min(255.0, acc[c] / 4)));
    }
  cairo_surface_mark_dirty(bent);
  cairo_surface_destroy(upright);
  cairo_save(cr);
  cairo_identity_matrix(cr);
  cairo_set_source_surface(cr, bent, px0 - ox, py0 - oy);
  cairo_paint(cr);
  cairo_restore(cr);
  cairo_surface_destroy(bent);
}

}  // namespace artgen
