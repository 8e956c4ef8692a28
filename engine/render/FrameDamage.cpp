#include "render/FrameDamage.h"

#include <algorithm>
#include <limits>

namespace vel {

namespace {

// Replaying the draw list once more per box costs little; past this many, the two boxes whose
// union adds the least are merged.
constexpr size_t kMaxBoxes = 16;
// How far ahead a draw is looked for when the lists part (a particle born or gone).
constexpr size_t kLookAhead = 64;

// Merging costs a little overdraw but saves replaying the draw list once more.
bool worthMerging(const PixelBox& a, const PixelBox& b) {
  constexpr long long kSlack = 32 * 32;
  return a.unite(b).area() <= a.area() + b.area() + kSlack;
}

// Past kMaxBoxes, the two boxes whose union adds the least are merged, again and again. What each
// pair's union adds is worked out once and again only for the merged box, and each box keeps its
// best partner, so the whole costs some n² steps.
void fewest(std::vector<PixelBox>& boxes) {
  const size_t n = boxes.size();
  auto added = [&](size_t i, size_t j) {
    return boxes[i].unite(boxes[j]).area() - boxes[i].area() - boxes[j].area();
  };
  constexpr long long kGone = std::numeric_limits<long long>::max();
  thread_local std::vector<long long> cost;  // cost[i * n + j]: what merging i and j adds
  thread_local std::vector<size_t> partner;
  cost.assign(n * n, kGone);
  partner.assign(n, 0);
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
                                  const std::vector<DrawCommand>& after) {
  // The lists are walked side by side: equal draws pass; where they part, the nearest draw met
  // again ahead (within kLookAhead) puts them back in step, what was skipped on either side is
  // damaged; otherwise the two draws differ and both are damaged.
  // Draws that change no pixels (empty bounds: off the target, clear, clipped away) take no part.
  thread_local std::vector<const DrawCommand*> was, now;
  auto touching = [](const std::vector<DrawCommand>& list, std::vector<const DrawCommand*>& out) {
    out.clear();
    for (const DrawCommand& c : list)
      if (!c.bounds.empty()) out.push_back(&c);
  };
  touching(before, was);
  touching(after, now);
  std::vector<PixelBox> boxes;
  auto damage = [&](const DrawCommand* c) { boxes.push_back(c->bounds); };
  size_t i = 0, j = 0;
  while (i < was.size() && j < now.size()) {
    if (*was[i] == *now[j]) {
      ++i, ++j;
      continue;
    }
    size_t skipBefore = 0, skipAfter = 0;
    for (size_t k = 1; k <= kLookAhead; ++k) {
      if (i + k < was.size() && *was[i + k] == *now[j]) {
        skipBefore = k;
        break;
      }
      if (j + k < now.size() && *now[j + k] == *was[i]) {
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
  return merged(std::move(boxes));
}

std::vector<PixelBox> drawFrame(Renderer& renderer, const std::vector<DrawCommand>& commands,
                                const std::vector<DrawCommand>* previous) {
  const Image* target = renderer.currentTarget();
  if (!target) return {};
  const PixelBox whole{0, 0, target->width, target->height};
  std::vector<PixelBox> boxes = previous ? frameDamage(*previous, commands) : std::vector<PixelBox>{whole};
  for (PixelBox& box : boxes) {
    box = box.intersect(whole);
    const size_t cover = Renderer::lastOpaqueCover(commands, box, renderer.worldToPixels());
    if (cover == commands.size()) renderer.clearTarget({0, 0, 0, 255}, box);
    renderer.replayFrom(commands, box, cover == commands.size() ? 0 : cover);
  }
  return boxes;
}

}  // namespace vel
