#include "render/FrameDamage.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace vel {

namespace {

// Replaying the draw list once more per box costs little; past this many, the two boxes whose
// union adds the least are merged.
constexpr size_t kMaxBoxes = 16;
// How far ahead a draw is looked for when the lists part (a particle born or gone).
constexpr size_t kLookAhead = 64;

long long areaOf(const PixelBox& b) { return (long long)(b.x1 - b.x0) * (b.y1 - b.y0); }

// What the union of two boxes adds to their own areas (neither is empty: the damage never holds
// an empty box).
long long addedByUnion(const PixelBox& a, const PixelBox& b) {
  const long long w = std::max(a.x1, b.x1) - std::min(a.x0, b.x0);
  const long long h = std::max(a.y1, b.y1) - std::min(a.y0, b.y0);
  return w * h - areaOf(a) - areaOf(b);
}

// Merging costs a little overdraw but saves replaying the draw list once more.
bool worthMerging(const PixelBox& a, const PixelBox& b) {
  constexpr long long kSlack = 32 * 32;
  return addedByUnion(a, b) <= kSlack;
}

// Past kMaxBoxes, the two boxes whose union adds the least are merged, again and again. What each
// pair's union adds is worked out once and again only for the merged box, and each box keeps its
// best partner, so the whole costs some n² steps.
void fewest(std::vector<PixelBox>& boxes) {
  const size_t n = boxes.size();
  auto added = [&](size_t i, size_t j) { return addedByUnion(boxes[i], boxes[j]); };
  constexpr long long kGone = std::numeric_limits<long long>::max();
  std::vector<long long> cost(n * n, kGone);  // cost[i * n + j]: what merging i and j adds
  std::vector<size_t> partner(n, 0);
  for (size_t i = 0; i < n; ++i)
    for (size_t j = i + 1; j < n; ++j) cost[i * n + j] = cost[j * n + i] = added(i, j);
  auto best = [&](size_t i) {
    const long long* row = &cost[i * n];
    size_t b = i == 0 ? 1 : 0;
    for (size_t k = 0; k < n; ++k)
      if (k != i && row[k] < row[b]) b = k;
    partner[i] = b;
  };
  std::vector<bool> alive(n, true);
  for (size_t i = 0; i < n; ++i) best(i);
  for (size_t left = n; left > kMaxBoxes; --left) {
    size_t i = n;
    for (size_t k = 0; k < n; ++k)
      if (alive[k] && (i == n || cost[k * n + partner[k]] < cost[i * n + partner[i]])) i = k;
    const size_t j = partner[i];
    boxes[i] = boxes[i].unite(boxes[j]);
    alive[j] = false;
    for (size_t k = 0; k < n; ++k) {
      cost[j * n + k] = cost[k * n + j] = kGone;
      if (k != i && alive[k]) cost[i * n + k] = cost[k * n + i] = added(i, k);
    }
    for (size_t k = 0; k < n; ++k)
      if (alive[k] &&
          (k == i || partner[k] == i || partner[k] == j || cost[k * n + i] < cost[k * n + partner[k]]))
        best(k);
  }
  size_t out = 0;
  for (size_t k = 0; k < n; ++k)
    if (alive[k]) boxes[out++] = boxes[k];
  boxes.resize(out);
}

std::vector<PixelBox> merged(std::vector<PixelBox> boxes) {
  if (boxes.size() > 4 * kMaxBoxes) {
    // Too many to pair up (a burst of particles): each joins the union of the cell of an 8 × 8
    // grid over all of them that its centre falls in.
    constexpr long long kGrid = 8;
    PixelBox all;
    for (const PixelBox& b : boxes) all = all.unite(b);
    PixelBox cells[kGrid * kGrid];
    const long long w = std::max(1, all.x1 - all.x0), h = std::max(1, all.y1 - all.y0);
    for (const PixelBox& b : boxes) {
      const long long cx = (b.x0 + b.x1) / 2 - all.x0, cy = (b.y0 + b.y1) / 2 - all.y0;
      const size_t cell =
          size_t(std::min(kGrid - 1, cy * kGrid / h) * kGrid + std::min(kGrid - 1, cx * kGrid / w));
      cells[cell] = cells[cell].unite(b);
    }
    boxes.clear();
    for (const PixelBox& c : cells)
      if (!c.empty()) boxes.push_back(c);
  }
  // Each box joins a kept one worth merging with, and the union is tried against the rest again,
  // so no two kept boxes are left worth merging.
  std::vector<PixelBox> kept;
  kept.reserve(boxes.size());
  for (PixelBox b : boxes) {
    for (size_t k = 0; k < kept.size();) {
      if (worthMerging(kept[k], b)) {
        b = b.unite(kept[k]);
        kept[k] = kept.back();
        kept.pop_back();
        k = 0;
      } else {
        ++k;
      }
    }
    kept.push_back(b);
  }
  boxes.swap(kept);
  if (boxes.size() > kMaxBoxes) fewest(boxes);
  return boxes;
}

}  // namespace

std::vector<PixelBox> frameDamage(const std::vector<DrawCommand>& before,
                                  const std::vector<DrawCommand>& after,
                                  const AffineTransform* worldToPixels) {
  // The lists are walked side by side: equal draws pass; where they part, the nearest draw met
  // again ahead (within kLookAhead) puts them back in step, what was skipped on either side is
  // damaged; otherwise the two draws differ and both are damaged.
  // Draws that change no pixels (empty bounds: off the target, clear, clipped away) take no part.
  // Each keeps a key that equal draws share, so that most draws that differ are told apart
  // without comparing them whole.
  struct Keyed {
    const DrawCommand* draw;
    uint64_t key;
    bool operator==(const Keyed& o) const { return key == o.key && *draw == *o.draw; }
  };
  std::vector<Keyed> was, now;
  auto touching = [](const std::vector<DrawCommand>& list, std::vector<Keyed>& out) {
    out.reserve(list.size());
    for (const DrawCommand& c : list) {
      if (c.bounds.empty()) continue;
      const uint64_t where = uint64_t(uint32_t(c.bounds.x0 * 4099 + c.bounds.y0)) << 32 |
                             uint32_t(c.bounds.x1 * 4099 + c.bounds.y1);
      out.push_back({&c, where ^ (c.stamp * 0x9E3779B97F4A7C15ull) ^ (uint64_t(c.opacity) << 24)});
    }
  };
  touching(before, was);
  touching(after, now);
  // Each damaged box with the place the walk had reached in `now`: a draw met equal in both lists
  // from there on lies above it in both frames.
  struct Damaged {
    PixelBox box;
    size_t from;
  };
  std::vector<Damaged> damaged;
  std::vector<size_t> covers;  // equal in both lists and drawn opaque, upright
  size_t i = 0, j = 0;
  auto damage = [&](const Keyed& c) { damaged.push_back({c.draw->bounds, j}); };
  while (i < was.size() && j < now.size()) {
    if (was[i] == now[j]) {
      const DrawCommand& c = *now[j].draw;
      if (worldToPixels && c.texture && c.opacity == 255 && c.quadToWorld.b == 0 && c.quadToWorld.c == 0 &&
          c.texture->opaque())
        covers.push_back(j);
      ++i, ++j;
      continue;
    }
    size_t skipBefore = 0, skipAfter = 0;
    for (size_t k = 1; k <= kLookAhead; ++k) {
      if (i + k < was.size() && was[i + k] == now[j]) {
        skipBefore = k;
        break;
      }
      if (j + k < now.size() && now[j + k] == was[i]) {
        skipAfter = k;
        break;
      }
    }
    if (skipBefore) {
      for (; skipBefore > 0; --skipBefore) damage(was[i++]);
    } else if (skipAfter) {
      for (; skipAfter > 0; --skipAfter) damage(now[j++]);
    } else {
      damage(was[i++]);
      damage(now[j++]);
    }
  }
  for (; i < was.size(); ++i) damage(was[i]);
  for (; j < now.size(); ++j) damage(now[j]);
  // What lies wholly under such a draw shows in neither frame (stars under an overlay not yet rubbed).
  std::vector<PixelBox> boxes;
  boxes.reserve(damaged.size());
  for (const Damaged& d : damaged) {
    bool hidden = false;
    for (size_t k = covers.size(); k-- > 0 && covers[k] >= d.from && !hidden;) {
      const DrawCommand& c = *now[covers[k]].draw;
      hidden = c.bounds.intersect(d.box) == d.box && Renderer::coversOpaquely(c, d.box, *worldToPixels);
    }
    if (!hidden) boxes.push_back(d.box);
  }
  return merged(std::move(boxes));
}

std::vector<PixelBox> drawFrame(Renderer& renderer, const std::vector<DrawCommand>& commands,
                                const std::vector<DrawCommand>* previous) {
  const Image* target = renderer.currentTarget();
  if (!target) return {};
  const PixelBox whole{0, 0, target->width, target->height};
  std::vector<PixelBox> boxes =
      previous ? frameDamage(*previous, commands, &renderer.worldToPixels()) : std::vector<PixelBox>{whole};
  for (PixelBox& box : boxes) {
    box = box.intersect(whole);
    const size_t cover = Renderer::lastOpaqueCover(commands, box, renderer.worldToPixels());
    if (cover == commands.size()) renderer.clearTarget({0, 0, 0, 255}, box);
    renderer.replayFrom(commands, box, cover == commands.size() ? 0 : cover);
  }
  return boxes;
}

}  // namespace vel
