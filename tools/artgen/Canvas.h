// Pictures are drawn with y up, in the same units as the game's design coordinates, so a painter
// can place a feature exactly where the scene will show it. A Frame says which point becomes the
// picture's centre (its anchor) and how large the picture is.
#pragma once

#include <cairo.h>

#include <functional>
#include <string>

namespace artgen {

struct Frame {
  double anchorX = 0, anchorY = 0;  // drawn point that lands on the picture's centre
  int width = 0, height = 0;        // 0 × 0: fitted to the content, symmetric about the anchor
  bool opaque = false;              // painted over an opaque fill (backgrounds)
};

using Painter = std::function<void(cairo_t*)>;

// An owned cairo image surface (ARGB32, premultiplied).
class Picture {
 public:
  Picture() = default;
  explicit Picture(cairo_surface_t* s) : surface_(s) {}
  Picture(Picture&& o) noexcept : surface_(o.surface_) { o.surface_ = nullptr; }
  Picture& operator=(Picture&& o) noexcept;
  Picture(const Picture&) = delete;
  Picture& operator=(const Picture&) = delete;
  ~Picture();

  cairo_surface_t* surface() const { return surface_; }
  int width() const;
  int height() const;

 private:
  cairo_surface_t* surface_ = nullptr;
};

// Runs the painter in a coordinate system where (anchorX, anchorY) is the picture's centre and
// y points up; a fitted frame is then cropped to the smallest size that keeps that centre.
Picture render(const Frame& frame, const Painter& paint);

// The same drawing for 2 × screens: twice the pixels across over the rectangle `oneX` covers (a
// fitted picture keeps its 1 × crop), so each 2 × pixel block lines up with its 1 × pixel.
Picture renderTwin(const Frame& frame, const Picture& oneX, const Painter& paint);
// "a/b.png" gives "a/b@2x.png": the 2 × twin the game's texture cache looks for.
std::string twinName(const std::string& name);

// Both write to a temporary name and rename, so a reader never sees half a file.
bool writePng(const Picture& picture, const std::string& path);
bool writeJpeg(const Picture& picture, const std::string& path, int quality);

// The picture scaled down to fit a box × box square (never enlarged), for the contact sheet.
Picture thumbnail(const Picture& picture, int box);

// Writes bytes through a temporary name and a rename.
bool writeFileAtomic(const std::string& path, const std::string& bytes);

}  // namespace artgen
