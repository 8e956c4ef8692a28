/*
 * Turns a level number into a newly created scene, with separate entry points for the loading and
 * title scenes that ignore the number.
 */
#include "state/Router.h"

#include "dressup/DressupView.h"
#include "front/HelloWorld.h"
#include "front/Level_Screen.h"
#include "front/LoadingScreen.h"
#include "makeup/MakeUp_Girl.h"
#include "spa/Spa_Girl.h"
#include "state/Globals.h"

vel::Scene* sceneForLevel(int level) {
  switch (level) {
    case kLevelTitle:
      return HelloWorld::createScene();
    case kLevelSelection:
      return Level_Screen::createScene();
    case kLevelSpa:
      return Spa_Girl::createScene();
    case kLevelMakeup:
      return MakeUp_Girl::createScene();
    default:
      // Any number without its own case, negative ones included, opens this scene.
      return DressupView::createScene();
  }
}

vel::Scene* loadingScene() { return LoadingScreen::createScene(); }

vel::Scene* titleScene() { return HelloWorld::createScene(); }
