// What the photo tests look at: a saved file read back and decoded, a node's centre on screen, and
// a point of a card button that a button of the scene under the card also covers.
#pragma once

#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "base/Image.h"
#include "scene/Node.h"

// The build's own decoder: the native one, or the portable one where the native libraries are
// not built (the arm64 cross build).
#ifdef VELMORA_PORTABLE_ONLY
#include "portable/StbImageCodec.h"
using PhotoCodec = vel::StbImageCodec;
#else
#include "native/NativeImageCodec.h"
using PhotoCodec = vel::NativeImageCodec;
#endif

inline std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline vel::Image decodeFile(const std::string& path) {
  const std::string bytes = readFile(path);
  PhotoCodec codec;
  auto image = codec.decode(vel::Bytes(bytes.begin(), bytes.end()));
  return image ? *image : vel::Image();
}

inline vel::Vec2 worldCentre(const vel::Node* n) {
  const vel::Size s = n->getContentSize();
  return n->convertToWorldSpace(vel::Vec2(s.width / 2, s.height / 2));
}

// A point on screen inside `button` (a child of the card) that `under` (a node of the scene's
// layer, at the origin) also covers, or none.
inline std::optional<vel::Vec2> pointOverBoth(const vel::Node* button, const vel::Node* under) {
  const vel::Rect box = button->getBoundingBox();
  for (float fx = 0.05f; fx < 1.f; fx += 0.05f)
    for (float fy = 0.05f; fy < 1.f; fy += 0.05f) {
      const vel::Vec2 p = button->getParent()->convertToWorldSpace(
          box.origin + vel::Vec2(fx * box.size.width, fy * box.size.height));
      if (under->getBoundingBox().containsPoint(p)) return p;
    }
  return std::nullopt;
}
