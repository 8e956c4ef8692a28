// The second reference of the scene benchmarks: Qt's raster painter (QPainter on a QImage in
// premultiplied ARGB32, Qt's own fastest format) replaying the very draw list our renderer
// records for a frame, with the same pictures, transforms, clips, opacities and blends: the normal
// blend as SourceOver, the additive as Plus, the brush erase as DestinationOut, all filtered
// bilinearly (SmoothPixmapTransform). QPainter has no tint of a picture in one draw: a tinted draw
// is drawn with its opacity alone (the same pixels to blend, so the same work). Pictures are
// converted once, when a replay is made, so only the painting is timed.
#pragma once

#include <QImage>
#include <QPainter>
#include <QTransform>
#include <vector>

#include "render/Renderer.h"

namespace bench {

class QtReplay {
 public:
  QtReplay(const std::vector<vel::DrawCommand>& commands, int width = 768, int height = 1024);
  // Clears to opaque black, as the scene manager clears a frame, then paints every command.
  void draw();
  const QImage& frame() const { return _frame; }
  size_t size() const { return _steps.size(); }
  // The share of pixels, in per cent, whose colour differs from `ours` by more than 8 in some
  // channel: how closely the replay follows our renderer.
  double percentOff(const vel::Image& ours) const;

 private:
  struct Step {
    const QImage* picture;  // null: a fill of `fill`
    QColor fill;
    QRectF source;
    QPointF at;  // where the source lands: off (0, 0) when only part of the rectangle is kept
    QTransform transform;
    qreal opacity;
    QPainter::CompositionMode mode;
    QRect clip;
    bool clipped;
  };
  std::vector<Step> _steps;
  QImage _frame;
};

}  // namespace bench
