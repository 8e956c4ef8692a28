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
  for (bool again = true; again;) {
    again = false;
    for (size_t i = 0; i < boxes.size(); ++i)
      for (size_t j = i + 1; j < boxes.size(); ++j)
        if (worthMerging(boxes[i], boxes[j])) {
          boxes[i] = boxes[i].unite(boxes[j]);
          boxes.erase(boxes.begin() + long(j));
          again = true;
          --j;
        }
  }
  while (boxes.size() > kMaxBoxes) {
    size_t bi = 0, bj = 1;
    long long least = std::numeric_limits<long long>::max();
    for (size_t i = 0; i < boxes.size(); ++i)
      for (size_t j = i + 1; j < boxes.size(); ++j) {
        const long long added = boxes[i].unite(boxes[j]).area() - boxes[i].area() - boxes[j].area();
        if (added < least) least = added, bi = i, bj = j;
      }
    boxes[bi] = boxes[bi].unite(boxes[bj]);
    boxes.erase(boxes.begin() + long(bj));
  }
  return boxes;
}

}  // namespace

std::vector<PixelBox> frameDamage(const std::vector<DrawCommand>& before,
                                  const std::vector<DrawCommand>& after) {
  // The lists are walked side by side: equal draws pass; where they part, the nearest draw met
  // again ahead (within kLookAhead) puts them back in step, what was skipped on either side is
  // damaged; otherwise the two draws differ and both are damaged.
  std::vector<PixelBox> boxes;
  auto damage = [&](const DrawCommand& c) {
    if (!c.bounds.empty()) boxes.push_back(c.bounds);
  };
  size_t i = 0, j = 0;
  while (i < before.size() && j < after.size()) {
    if (before[i] == after[j]) {
      ++i, ++j;
      continue;
    }
    size_t skipBefore = 0, skipAfter = 0;
    for (size_t k = 1; k <= kLookAhead; ++k) {
      if (i + k < before.size() && before[i + k] == after[j]) {
        skipBefore = k;
        break;
      }
      if (j + k < after.size() && after[j + k] == before[i]) {
        skipAfter = k;
        break;
      }
    }
    if (skipBefore) {
      for (; skipBefore > 0; --skipBefore) damage(before[i++]);
    } else if (skipAfter) {
      for (; skipAfter > 0; --skipAfter) damage(after[j++]);
    } else {
      damage(before[i++]);
      damage(after[j++]);
    }
  }
  for (; i < before.size(); ++i) damage(before[i]);
  for (; j < after.size(); ++j) damage(after[j]);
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
    if (commands.empty() || !Renderer::coversOpaquely(commands.front(), box, renderer.worldToPixels()))
      renderer.clearTarget({0, 0, 0, 255}, box);
    renderer.replay(commands, box);
  }
  return boxes;
}

}  // namespace vel
