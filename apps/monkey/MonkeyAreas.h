// What the monkey knows of the game: for each scene (named by the class of its layer), the places
// worth touching and the ways out. Design points, origin bottom left, y up. Teaching the monkey a
// new scene is adding its rows to the tables in MonkeyAreas.cpp.
#pragma once

#include <span>
#include <string_view>

namespace velmora {

enum class AreaKind {
  Button,  // tapped
  Tool,    // a drag starts here (a shelf tool, a tool on the panel) and ends on the face
  Face,    // long drags wander across it (rubbing, washing)
  Grid,    // a scrolling grid: drags and flings start here, cells are tapped
  Camera,  // the camera button; a photo card may follow
  Card,    // the photo card's buttons, while a card is up
};

struct HotArea {
  std::string_view scene;
  AreaKind kind;
  float x, y;          // centre
  float w, h;          // size
  float weight = 1.f;  // how often it is chosen among the areas of its kind
};

// A way out of a scene: script lines (the headless script's "tap X Y", "wait S", ';' between
// lines) that a player would play to leave it, and the scene it leads to (through a loading
// screen or not), so the monkey can head for the scenes it has seen least.
struct SceneExit {
  std::string_view scene;
  std::string_view name;
  std::string_view to;
  std::string_view steps;
};

// How long (game seconds) the monkey plays in a scene before it takes a way out.
struct SceneStay {
  std::string_view scene;
  float minSeconds, maxSeconds;
};

std::span<const HotArea> hotAreas();
std::span<const SceneExit> sceneExits();
std::span<const SceneStay> sceneStays();

// The stay of a scene the tables do not name.
inline constexpr SceneStay kUnknownSceneStay{"", 10.f, 40.f};

}  // namespace velmora
