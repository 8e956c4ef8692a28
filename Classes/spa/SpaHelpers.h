// Stand-ins for the scene kit until it lands: an effect played only with sound on, and the press
// pulse of a button.
#pragma once

#include "Globals.h"
#include "actions/ActionInterval.h"
#include "platform/Services.h"
#include "scene/Node.h"

namespace spa {

inline void playEffect(const char* file) {
  if (MUSIC == 0) vel::Services::get().audio->playEffect(file, false, 1.0f, 0.0f, 1.0f);
}

// Scale to 0.9 × the mean scale in 0.1 s and back in 0.1 s.
inline void pressPulse(vel::Node* button, float mean) {
  if (!button) return;
  button->runAction(vel::Sequence::create(std::vector<vel::FiniteTimeAction*>{
      vel::ScaleTo::create(0.1f, 0.9f * mean), vel::ScaleTo::create(0.1f, mean)}));
}

}  // namespace spa
