// The command line the script-playing programs share (velmora-headless, velmora-android-sim):
// the options, the script (or the built-in tour) and the asset folder's checks.
#pragma once

#include <optional>
#include <string>

#include "Runner.h"
#include "Script.h"

namespace velmora {

struct CommandLine {
  Script script;
  RunOptions options;
  std::string renderer = "software";  // --renderer: software or gl
  std::string countsPath;             // --gl-counts
};

// Reads the options and the script; nullopt to go on, or the status to exit with (0 after
// --help, 2 after one message on standard error naming `program`).
std::optional<int> readCommandLine(int argc, char** argv, const char* program,
                                   const std::string& defaultAssets, CommandLine& out);

// Prints the summary and what went wrong; the program's exit status.
int reportRun(const char* program, const std::optional<RunSummary>& summary, const std::string& error);

}  // namespace velmora
