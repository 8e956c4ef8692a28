/*
 * Deduplicates reports through a set of names in BaseState, so every call here needs a running
 * engine.
 */
#include "base/AssetProblem.h"

#include "base/BaseState.h"
#include "base/Log.h"

namespace vel {

void reportAssetProblem(const char* kind, const std::string& file, const std::string& problem) {
  // Keyed by file alone, so a different problem with the same file stays silent.
  if (!BaseState::get().assetProblems.insert(file).second) return;
  logError("%s \"%s\" %s", kind, file.c_str(), problem.c_str());
}

int assetProblemCount() { return int(BaseState::get().assetProblems.size()); }

void forgetAssetProblems() { BaseState::get().assetProblems.clear(); }

}  // namespace vel
