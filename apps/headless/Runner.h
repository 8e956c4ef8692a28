// Plays a script against the game on the headless host's fixed clock and writes what a player
// would have seen and heard: DIR/events.log, DIR/shots/NAME.png, and the game's writable folder
// DIR/writable/ (or the folder given as writableDir). events.log names the writable folder's files
// relative to it, so the same script gives the same bytes whatever the folders.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Script.h"
#include "core/Application.h"

namespace velmora {

struct RunOptions {
  std::string assetDir;
  std::string outDir = "tour";
  // The game's writable folder, used as it stands (nothing in it is cleared; one that takes no files
  // is played against, with RunSummary::warning); empty: OUT/writable/, cleared of an earlier run's
  // files, which must take files.
  std::string writableDir;
  double dt = 1.0 / 60.0;
  std::string readsPath;  // when set, the names of the assets the run read are written here
  // Called after every step of the game (tests that look at every frame).
  std::function<void()> afterStep;
};

struct RunSummary {
  int scenes = 0;  // scenes handed to the scene manager
  int shots = 0;
  int lostShots = 0;      // shots that could not be written; the run then fails after it ends
  int files = 0;          // files the game wrote into its writable folder
  int events = 0;         // lines of events.log
  int assetProblems = 0;  // assets named as missing or damaged
  std::string outDir;
  // What the run played on without (a writable folder given that refuses files), or empty.
  std::string warning;
};

using AppFactory = std::function<std::unique_ptr<vel::Application>()>;

// Returns the summary, or nullopt with `error` set when the output cannot be written.
std::optional<RunSummary> runScript(const Script& script, const RunOptions& options,
                                    const AppFactory& makeApp, std::string& error);

// "4 scenes visited, 3 shots, 1 file, 57 events; output in tour/"
std::string describe(const RunSummary& summary);

}  // namespace velmora
