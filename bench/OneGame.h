// One game at a time in a benchmark program (the engine is process-wide): made for a pixel scale
// on first use, and made again when a benchmark asks for another scale.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdlib>

#include "render/TextureCache.h"

namespace bench {

template <typename Game>
Game& oneGame(float scale) {
  static Game* game = nullptr;
  if (!game || game->scale != scale) {
    delete game;
    game = new Game(scale);
    // Ended at exit before the engine's own statics, which the first game brought to life.
    static const bool ends = (std::atexit([] {
                                delete game;
                                game = nullptr;
                              }),
                              true);
    (void)ends;
  }
  return *game;
}

// The pixels of every picture the texture cache holds, as a benchmark counter (the 2x pack's cost).
inline void countPictureBytes(benchmark::State& state) {
  // The pictures in memory at the heaviest moment: those shown, and those kept for reuse.
  state.counters["picture_mb"] = double(vel::TextureCache::getInstance()->bytes()) / double(1 << 20);
}

}  // namespace bench
