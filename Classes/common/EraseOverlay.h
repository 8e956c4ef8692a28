// The erase overlay of the spa and makeup faces: a full-screen render texture holding a snapshot
// of the layers beneath it, and a brush stamped into it that only lowers its alpha, so whatever
// lies under the overlay shows through exactly where the player rubbed.
//
// - refillOverlay: drops the textures nothing holds, clears to opaque black, draws the nodes in
//   the order given with their current transforms. The result is opaque wherever the nodes or the
//   black cover it, so everything under the overlay is hidden again.
// - stampBrush: drops unused textures, flushes the renderer, then draws the brush once into the
//   overlay with only the alpha channel writable. With the brush's blend (zero, one minus source
//   alpha) the overlay keeps its colour and its alpha becomes alpha × (1 − brush alpha).
#pragma once

#include <initializer_list>
#include <span>

#include "base/Types.h"

namespace vel {
class Node;
class RenderTexture;
class Sprite;
}  // namespace vel

namespace kit {

// The blend that makes a brush erase: the destination keeps (1 − brush alpha) of itself.
constexpr vel::BlendFunc kEraseBlend{vel::BlendFactor::Zero, vel::BlendFactor::OneMinusSrcAlpha};

// A render texture of the visible size truncated to whole pixels, anchored at its centre; null
// (with the engine's log line) when the size is unusable.
vel::RenderTexture* createOverlay(const vel::Size& visibleSize);

// A brush sprite of `file` at a uniform `scale` with the erase blend, not yet added anywhere.
vel::Sprite* createEraseBrush(const char* file, float scale);

// Makes the overlay an opaque snapshot of `layers` (null entries are skipped).
void refillOverlay(vel::RenderTexture* overlay, std::span<vel::Node* const> layers);
void refillOverlay(vel::RenderTexture* overlay, std::initializer_list<vel::Node*> layers);

// One stamp of `brush` at its current place. Safe with a null overlay or brush.
void stampBrush(vel::RenderTexture* overlay, vel::Node* brush);

}  // namespace kit
