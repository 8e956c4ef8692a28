// Which log lines report a damaged or missing asset (a picture, font, particle list or sound the
// game asked for by name), so a run can say at its end how many it met.
#pragma once

#include <string>

namespace velmora {

bool isAssetProblem(const std::string& errorLine);

}  // namespace velmora
