#include "MonkeyAreas.h"

#include <iterator>

namespace velmora {

namespace {

using enum AreaKind;

constexpr HotArea kAreas[] = {
    // The title: play spins in after a second; sound and more.
    {"HelloWorld", Button, 610, 436, 150, 110, 1.f},
    {"HelloWorld", Button, 697, 56, 80, 80, 2.f},
    {"HelloWorld", Button, 509, 199, 110, 80, 2.f},
    {"HelloWorld", Face, 300, 500, 500, 700, 1.f},

    // The loading screen takes no touches, but a player taps anyway.
    {"LoadingScreen", Button, 384, 512, 768, 1024, 1.f},

    // The activity selection: arrows, the picture in the middle, home and more.
    {"Level_Screen", Button, 700, 400, 80, 100, 3.f},
    {"Level_Screen", Button, 50, 400, 80, 100, 3.f},
    {"Level_Screen", Button, 384, 400, 420, 420, 0.3f},
    {"Level_Screen", Button, 692, 877, 90, 90, 1.f},
    {"Level_Screen", Button, 82, 877, 90, 90, 2.f},

    // The spa: the shelf along the bottom (whatever page is shown), its arrows, the settings and
    // their fan-out, more, next; the face between the hairline and the chin.
    // Left, middle and right places of the shelf's pages (scrubbers, plate, tweezers; shower;
    // towel, steamer, pimple remover).
    {"Spa_Girl", Tool, 205, 105, 110, 110, 3.f},
    {"Spa_Girl", Tool, 395, 160, 110, 100, 2.f},
    {"Spa_Girl", Tool, 570, 140, 120, 130, 3.f},
    {"Spa_Girl", Tool, 380, 110, 600, 150, 1.f},
    {"Spa_Girl", Button, 45, 121, 70, 90, 3.f},
    {"Spa_Girl", Button, 715, 121, 70, 90, 3.f},
    {"Spa_Girl", Button, 82, 800, 80, 80, 2.f},
    {"Spa_Girl", Button, 82, 700, 80, 80, 1.f},
    {"Spa_Girl", Button, 82, 890, 80, 70, 1.f},
    {"Spa_Girl", Button, 700, 800, 100, 80, 1.f},
    {"Spa_Girl", Face, 380, 480, 420, 460, 1.f},

    // The makeup table: the tool of the page shown, the arrows, the item grid on the right, the
    // settings with sound and replay, camera, more, next; the face close up.
    {"MakeUp_Girl", Tool, 380, 120, 220, 120, 4.f},
    {"MakeUp_Girl", Button, 70, 75, 80, 80, 2.f},  // eleven pages: mostly onwards
    {"MakeUp_Girl", Button, 700, 75, 80, 80, 5.f},
    {"MakeUp_Girl", Grid, 710, 529, 110, 550, 1.f},
    {"MakeUp_Girl", Button, 82, 800, 80, 80, 1.f},
    {"MakeUp_Girl", Button, 82, 700, 80, 80, 1.f},
    {"MakeUp_Girl", Button, 82, 890, 80, 70, 1.f},
    {"MakeUp_Girl", Button, 700, 855, 100, 80, 0.5f},
    {"MakeUp_Girl", Camera, 80, 250, 90, 90, 1.f},
    {"MakeUp_Girl", Face, 385, 560, 420, 520, 1.f},
    // The photo card, at 0.7 of the screen around its middle: share, home, cancel.
    {"MakeUp_Girl", Card, 296, 182, 70, 60, 2.f},
    {"MakeUp_Girl", Card, 471, 182, 70, 60, 1.f},
    {"MakeUp_Girl", Card, 639, 856, 60, 60, 3.f},

    // The dress-up: the eight category buttons down the left, the wardrobe grid on the right,
    // more, camera; the figure.
    {"DressupView", Button, 57, 752, 80, 80, 1.f},
    {"DressupView", Button, 57, 659, 80, 80, 1.f},
    {"DressupView", Button, 57, 566, 80, 80, 1.f},
    {"DressupView", Button, 57, 473, 80, 80, 1.f},
    {"DressupView", Button, 57, 380, 80, 80, 1.f},
    {"DressupView", Button, 57, 287, 80, 80, 1.f},
    {"DressupView", Button, 57, 194, 80, 80, 1.f},
    {"DressupView", Button, 57, 100, 80, 80, 1.f},
    {"DressupView", Button, 60, 875, 80, 80, 0.5f},
    {"DressupView", Grid, 725, 486, 110, 650, 1.f},
    {"DressupView", Camera, 692, 51, 90, 90, 1.f},
    {"DressupView", Face, 372, 480, 300, 860, 1.f},
    // The photo card, at 0.7 of the screen around its middle: share, home, cancel.
    {"DressupView", Card, 296, 182, 70, 60, 2.f},
    {"DressupView", Card, 471, 182, 70, 60, 1.f},
    {"DressupView", Card, 639, 856, 60, 60, 3.f},
};

constexpr SceneExit kExits[] = {
    {"HelloWorld", "play", "Level_Screen", "wait 2.2; tap 610 436"},
    {"Level_Screen", "spa", "Spa_Girl", "wait 1.6; tap 384 400"},
    {"Level_Screen", "makeup", "MakeUp_Girl", "wait 1.6; tap 700 400; wait 1.6; tap 384 400"},
    {"Level_Screen", "dress-up", "DressupView",
     "wait 1.6; tap 700 400; wait 1.6; tap 700 400; wait 1.6; tap 384 400"},
    {"Level_Screen", "home", "HelloWorld", "tap 692 877"},
    {"Spa_Girl", "home", "Level_Screen", "wait 2.1; tap 82 800; wait 1.2; tap 82 600"},
    {"Spa_Girl", "previous", "HelloWorld", "wait 2.1; tap 82 800; wait 1.2; tap 82 500"},
    // Four turns to the last page, a fifth past it brings the next button in.
    {"Spa_Girl", "next", "MakeUp_Girl",
     "wait 1.3; tap 715 121; wait 1.3; tap 715 121; wait 1.3; tap 715 121; wait 1.3; tap 715 121; "
     "wait 1.3; tap 715 121; wait 1.6; tap 700 800"},
    {"MakeUp_Girl", "home", "Level_Screen", "wait 2.1; tap 82 800; wait 1.2; tap 82 600"},
    {"MakeUp_Girl", "replay", "MakeUp_Girl", "wait 2.1; tap 82 800; wait 1.2; tap 82 500"},
    {"MakeUp_Girl", "next", "DressupView",
     "wait 1.3; tap 700 75; wait 1.3; tap 700 75; wait 1.3; tap 700 75; wait 1.3; tap 700 75; "
     "wait 1.3; tap 700 75; wait 1.3; tap 700 75; wait 1.3; tap 700 75; wait 1.3; tap 700 75; "
     "wait 1.3; tap 700 75; wait 1.3; tap 700 75; wait 1.6; tap 700 855"},
    {"MakeUp_Girl", "photo card home", "Level_Screen", "tap 80 250; wait 1.5; tap 471 182"},
    {"DressupView", "home", "Level_Screen", "wait 1.1; tap 692 875"},
    {"DressupView", "photo card home", "Level_Screen", "tap 692 51; wait 1.5; tap 471 182"},
};

// The activities hold the player longest; the front screens are passed through.
constexpr SceneStay kStays[] = {
    // clang-format off
    {"LoadingScreen", 12.f, 12.f},  // it has no way out of its own; it leaves by itself
    {"HelloWorld", 2.f, 12.f},
    {"Level_Screen", 2.f, 15.f},
    {"Spa_Girl", 25.f, 120.f},
    {"MakeUp_Girl", 25.f, 120.f},
    {"DressupView", 25.f, 120.f},
    // clang-format on
};

}  // namespace

std::span<const HotArea> hotAreas() { return kAreas; }
std::span<const SceneExit> sceneExits() { return kExits; }
std::span<const SceneStay> sceneStays() { return kStays; }

}  // namespace velmora
