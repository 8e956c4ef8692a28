/*
 * Looks for fixed phrases anywhere in the line, so a reworded log message stops being recognised.
 */
#include "AssetProblems.h"

namespace velmora {

bool isAssetProblem(const std::string& errorLine) {
  for (const char* what : {"picture \"", "font \"", "particle file \"", "sound \"", "cannot play "})
    if (errorLine.find(what) != std::string::npos) return true;
  return false;
}

}  // namespace velmora
