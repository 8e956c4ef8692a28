/*
 * Logs an asset problem once per file name, using a process-wide set that also supplies the count.
 */
#include "base/AssetProblem.h"

#include <set>

#include "base/Log.h"

namespace vel {

namespace {

std::set<std::string>& named() {
  static std::set<std::string> files;
  return files;
}

}  // namespace

void reportAssetProblem(const char* kind, const std::string& file, const std::string& problem) {
  // The kind is not part of the key, so a second kind for one file stays silent.
  if (!named().insert(file).second) return;
  logError("%s \"%s\" %s", kind, file.c_str(), problem.c_str());
}

int assetProblemCount() { return int(named().size()); }

void forgetAssetProblems() { named().clear(); }

}  // namespace vel
