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
// - strokeBrush: a touch move rubs the whole way from the stroke's last stamp to the brush's new
//   place, so a stroke is continuous at any speed: stamps at most a quarter of the brush's smaller
//   side apart, the last one exactly at the new place. A stroke's first move stamps only there.
#pragma once

#include <initializer_list>
#include <optional>
#include <span>
#include <vector>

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

// The most stamps one move makes; a longer jump spaces them wider, so a move's cost stays bounded.
inline constexpr int kMaxStampsPerMove = 128;

// Where one move of a stroke stamps: evenly from `from` (the last stamp, itself not repeated) to
// `to`, at most `spacing` apart, ending at `to`; only `to` without `from` or a spacing > 0.
std::vector<vel::Vec2> strokeStamps(std::optional<vel::Vec2> from, const vel::Vec2& to, float spacing);

// The spacing of a brush's stamps: a quarter of the smaller side of its bounding box.
float stampSpacing(const vel::Node* brush);

// One move of a stroke: stamps `brush` at strokeStamps(from, to, stampSpacing(brush)) and leaves it
// at `to`. `from` is where the stroke's last stamp fell, none on its first move.
void strokeBrush(vel::RenderTexture* overlay, vel::Node* brush, std::optional<vel::Vec2> from,
                 const vel::Vec2& to);

}  // namespace kit
