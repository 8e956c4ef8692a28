#include "render/FrameDamage.h"

namespace vel {

namespace {

constexpr size_t kMaxBoxes = 8;

// Merging costs a little overdraw but saves replaying the draw list once more.
bool worthMerging(const PixelBox& a, const PixelBox& b) {
  constexpr long long kSlack = 64 * 64;
  return a.unite(b).area() <= a.area() + b.area() + kSlack;
}

void add(std::vector<PixelBox>& boxes, PixelBox box) {
  if (box.empty()) return;
  for (size_t i = 0; i < boxes.size();) {
    if (worthMerging(boxes[i], box)) {
      box = box.unite(boxes[i]);
      boxes.erase(boxes.begin() + long(i));
      i = 0;  // the grown box may now reach others
    } else {
      ++i;
    }
  }
  boxes.push_back(box);
  if (boxes.size() > kMaxBoxes) {
    PixelBox all;
    for (const PixelBox& b : boxes) all = all.unite(b);
    boxes.assign(1, all);
  }
}

}  // namespace

std::vector<PixelBox> frameDamage(const std::vector<DrawCommand>& before,
                                  const std::vector<DrawCommand>& after) {
  std::vector<PixelBox> boxes;
  if (before.size() == after.size()) {
    for (size_t i = 0; i < after.size(); ++i)
      if (!(before[i] == after[i])) {
        add(boxes, before[i].bounds);
        add(boxes, after[i].bounds);
      }
    return boxes;
  }
  size_t head = 0;
  while (head < before.size() && head < after.size() && before[head] == after[head]) ++head;
  size_t tail = 0;
  while (tail < before.size() - head && tail < after.size() - head &&
         before[before.size() - 1 - tail] == after[after.size() - 1 - tail])
    ++tail;
  for (size_t i = head; i < before.size() - tail; ++i) add(boxes, before[i].bounds);
  for (size_t i = head; i < after.size() - tail; ++i) add(boxes, after[i].bounds);
  return boxes;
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
