// The built-in tour: the script files of apps/tour/, in the order of their names, built into the
// program so it needs nothing beside it. Each activity adds its own file there.
#pragma once

#include <string_view>
#include <vector>

namespace velmora {

struct TourPart {
  std::string_view name;  // "tour/10-front.txt", used in messages
  std::string_view text;
};

const std::vector<TourPart>& builtInTour();

}  // namespace velmora
