#include "QtReplay.h"

#include <cstdlib>
#include <map>
#include <utility>

namespace bench {

using vel::AffineTransform;
using vel::DrawCommand;
using vel::Image;

namespace {

// Each picture in Qt's premultiplied ARGB32, once for the run, for as long as its content stays.
const QImage& converted(const Image& img) {
  static std::map<std::pair<const Image*, uint64_t>, QImage> pictures;
  QImage& q = pictures[{&img, img.stamp()}];
  if (q.isNull()) {
    const QImage straight(img.pixels.data(), img.width, img.height, img.width * 4, QImage::Format_RGBA8888);
    q = straight.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  }
  return q;
}

QPainter::CompositionMode modeFor(vel::BlendFunc blend) {
  using F = vel::BlendFactor;
  if (blend == vel::BlendFunc::additive()) return QPainter::CompositionMode_Plus;
  if (blend == vel::BlendFunc{F::Zero, F::OneMinusSrcAlpha}) return QPainter::CompositionMode_DestinationOut;
  return QPainter::CompositionMode_SourceOver;
}

}  // namespace

QtReplay::QtReplay(const std::vector<DrawCommand>& commands, int width, int height)
    : _frame(width, height, QImage::Format_ARGB32_Premultiplied) {
  const AffineTransform worldToPixels =
      vel::Renderer::worldToPixelsFor(width, height, float(width), float(height));
  const vel::PixelBox whole{0, 0, width, height};
  for (const DrawCommand& c : commands) {
    if (c.bounds.empty()) continue;
    Step s{};
    const float h = c.src.size.height;
    if (c.texture) {
      s.picture = &converted(*c.texture);
      // A picture kept as a window of itself asks for a rectangle reaching past its pixels,
      // where it is clear: the part it has is drawn at its place in the rectangle.
      const QRectF asked(c.src.origin.x, c.src.origin.y, c.src.size.width, h);
      s.source = asked.intersected(QRectF(0, 0, c.texture->width, c.texture->height));
      s.at = s.source.topLeft() - asked.topLeft();
    } else {
      s.fill = QColor(c.fill.r, c.fill.g, c.fill.b, c.fill.a);
      s.source = QRectF(0, 0, 1, 1);
    }
    // Painter space is the sub-picture's, y down from its top; quad space runs up from its
    // bottom: quad = (u, h − v), then quad → pixels.
    const AffineTransform q = worldToPixels * c.quadToWorld;
    s.transform = QTransform(q.a, q.b, -q.c, -q.d, double(q.c) * h + q.tx, double(q.d) * h + q.ty);
    s.opacity = c.opacity / 255.0;
    s.mode = modeFor(c.blend);
    s.clipped = c.clip != whole;
    s.clip = QRect(c.clip.x0, c.clip.y0, c.clip.x1 - c.clip.x0, c.clip.y1 - c.clip.y0);
    _steps.push_back(s);
  }
}

void QtReplay::draw() {
  QPainter p(&_frame);
  p.setCompositionMode(QPainter::CompositionMode_Source);
  p.fillRect(_frame.rect(), Qt::black);
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  for (const Step& s : _steps) {
    p.setCompositionMode(s.mode);
    p.setOpacity(s.opacity);
    if (s.clipped) {  // in pixels: a clip is taken through the transform set when it is set
      p.resetTransform();
      p.setClipRect(s.clip);
    } else {
      p.setClipping(false);
    }
    p.setTransform(s.transform);
    if (s.picture)
      p.drawImage(s.at, *s.picture, s.source);
    else
      p.fillRect(s.source, s.fill);
  }
  p.end();
}

double QtReplay::percentOff(const Image& ours) const {
  if (ours.width != _frame.width() || ours.height != _frame.height()) return 100;
  size_t off = 0;
  for (int y = 0; y < ours.height; ++y) {
    const QRgb* row = reinterpret_cast<const QRgb*>(_frame.constScanLine(y));
    for (int x = 0; x < ours.width; ++x) {
      const uint8_t* o = &ours.pixels[(size_t(y) * size_t(ours.width) + size_t(x)) * 4];
      const int d[3] = {qRed(row[x]) - o[0], qGreen(row[x]) - o[1], qBlue(row[x]) - o[2]};
      if (std::abs(d[0]) > 8 || std::abs(d[1]) > 8 || std::abs(d[2]) > 8) ++off;
    }
  }
  return 100.0 * double(off) / double(size_t(ours.width) * size_t(ours.height));
}

}  // namespace bench
