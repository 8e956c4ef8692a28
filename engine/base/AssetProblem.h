// Missing and damaged assets. A picture, sound, font or particle list that is missing or cannot be
// used is named once, in one error line that says what is wrong —
//   error: picture "ms_bg.jpg" does not decode (damaged or cut short); showing a placeholder
// — however often the game asks for it; the fallback is used every time it is asked. The files
// named so far belong to the running engine and go with it (base/BaseState.h).
#pragma once

#include <string>

namespace vel {

// Logs "<kind> "<file>" <problem>" as an error the first time `file` is reported; later reports of
// the same file are counted as repeats and not logged.
void reportAssetProblem(const char* kind, const std::string& file, const std::string& problem);

// How many different files have been named since the last forgetAssetProblems().
int assetProblemCount();

void forgetAssetProblems();

}  // namespace vel
