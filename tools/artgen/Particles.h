// Particle lists in the usual property-list XML of particle emitters (gravity mode), each naming
// its own texture picture.
#pragma once

#include <string>

namespace artgen::particles {

inline const char* kSparkleTexture = "particle_sparkle.png";
inline const char* kPetalTexture = "particle_petal.png";
inline const char* kStarTexture = "particle_star.png";
inline const char* kDropTexture = "particle_drop.png";
inline const char* kSmokeTexture = "particle_smoke.png";
inline const char* kBlossomTexture = "particle_blossom.png";
inline const char* kGlitterTexture = "particle_glitter.png";

std::string titleSparkles();
std::string dressup();
std::string backgroundStars();
std::string showerWater();
std::string smoke();
std::string toolComplete();
std::string hint();

}  // namespace artgen::particles
