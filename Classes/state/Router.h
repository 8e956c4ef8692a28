// Which scene comes next. A scene asks here for the scene it leaves to; the answers are made in
// app/Router.cpp, the one file that knows every scene, so that no scene includes another's header
// and no include points up from a scene to app/.
#pragma once

namespace vel {
class Scene;
}

// A new scene for a LEVEL value: title, selection, spa, makeup, and the dress-up for any other.
vel::Scene* sceneForLevel(int level);
// A new loading screen, which leads on to the scene LEVEL names when its bar is full.
vel::Scene* loadingScene();
// A new title screen.
vel::Scene* titleScene();
