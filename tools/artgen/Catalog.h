// The one table of everything the game loads: every file name with its size and what it shows,
// and how it is made. main.cpp walks it; MANIFEST is its printed form.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "Canvas.h"

namespace artgen {

enum class Kind { Png, Jpeg, Sound, Particles, Copy };

struct Entry {
  std::string name;  // file name relative to the asset folder
  Kind kind = Kind::Png;
  std::string what;  // what it shows or plays

  // Pictures: the frame and the painter (called with the item number, 0 for a single picture).
  Frame frame;
  std::function<void(cairo_t*, int)> paint;
  int item = 0;

  // Sounds: length in seconds and whether it loops; the synth fills the samples.
  double seconds = 0;
  bool loops = false;
  std::function<void(std::vector<float>&)> synth;

  // Particle lists: the file's text.
  std::function<std::string()> text;

  // Copied files: where from.
  std::string source;
};

const std::vector<Entry>& catalogue();

// The size column of the table: "768x1024" for a fixed picture, "fit around (x, y)" for one
// fitted to its content, the duration for a sound.
std::string sizeSpec(const Entry& e);

}  // namespace artgen
