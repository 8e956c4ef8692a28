// Plays a script against the game on the headless host's fixed clock and writes what a player
// would have seen and heard: DIR/events.log, DIR/shots/NAME.png, and the game's writable folder
// DIR/writable/ (or the folder given as writableDir). events.log names the writable folder's files
// relative to it, so the same script gives the same bytes whatever the folders.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Script.h"
#include "core/Application.h"
#include "services/Services.h"

namespace vel {
class FrameBackend;
class HeadlessHost;
}  // namespace vel

namespace velmora {

struct RunOptions {
  std::string assetDir;
  std::string outDir = "tour";
  // The game's writable folder, used as it stands (nothing in it is cleared; one that takes no files
  // is played against, with RunSummary::warning); empty: OUT/writable/, cleared of an earlier run's
  // files, which must take files.
  std::string writableDir;
  double dt = 1.0 / 60.0;
  // Frame pixels per design point (shots of scale × 768 by scale × 1024); the game's behaviour
  // and so the events log never depend on it.
  float scale = 1.f;
  // Files, pictures, fonts and property lists of the host's own backend (the browser's); null
  // slots take the native ones (vel::HeadlessConfig::platform).
  vel::Services platform{};
  std::string readsPath;  // when set, the names of the assets the run read are written here
  // Called after every step of the game (tests that look at every frame).
  std::function<void()> afterStep;
  // Threads that write the shots beside the game; -1 picks by the machine's cores, 0 writes each
  // shot when it is taken (the browser, which runs the game on its one thread).
  int shotThreads = -1;
  // Asked between steps; once it says true the run plays nothing more, and finish() writes the
  // shots and log so far (a signal to stop, say).
  std::function<bool()> stopRequested;
  // When set, every frame is drawn through it (the GPU), a frame a step, and the shots are its
  // frames read back; null draws with the software renderer at each shot.
  vel::FrameBackend* frameBackend = nullptr;
  bool frameEveryStep = true;  // false: the backend draws only the frames the shots ask for
  // The photos and other picture saves are encoded between frames by the driver (the browser,
  // through vel::Director::workOnQueuedSaves) and written before the next step, or before a shot,
  // a note or the app leaving or coming back: the files and the log stay the same.
  bool savesBetweenFrames = false;
};

struct RunSummary {
  int scenes = 0;  // scenes handed to the scene manager
  int shots = 0;
  int lostShots = 0;      // shots that could not be written; the run then fails after it ends
  int files = 0;          // files the game wrote into its writable folder
  int events = 0;         // lines of events.log
  int assetProblems = 0;  // assets named as missing or damaged
  std::string outDir;
  bool stoppedEarly = false;  // stopRequested cut the script short
  // What the run played on without (a writable folder given that refuses files), or empty.
  std::string warning;
};

using AppFactory = std::function<std::unique_ptr<vel::Application>()>;

// What a command does, one elementary action at a time: a touch in design points, a number of
// fixed steps, a shot, the app going to the background or coming back. The runner carries these
// out on the headless host; the browser's test driver turns them into real pointer events and
// steps, so both play a command alike.
struct Action {
  enum class Kind { Down, Move, Up, Steps, Shot, Background, Foreground };
  Kind kind = Kind::Steps;
  float x = 0.f, y = 0.f;
  int64_t steps = 0;
  int finger = 1;  // of a touch, as the script numbers them (1 the first)
};
void expandCommand(const Command& command, float dt, const std::function<void(const Action&)>& out);

// A run in progress on the headless host, its event log and output folder, for a driver that
// picks its commands one at a time (runScript below; the browser's test driver, which sends real
// pointer events between steps).
class Run {
 public:
  // Makes the output folders and launches the app; null with `error` set when the output cannot
  // be written.
  static std::unique_ptr<Run> start(const RunOptions& options, const AppFactory& makeApp, std::string& error);
  ~Run();
  Run(const Run&) = delete;
  Run& operator=(const Run&) = delete;

  // Whether RunOptions::stopRequested has stopped the run: play() and steps() then do nothing.
  bool stopped();
  // One script command, exactly as a script plays it.
  void play(const Command& command);
  // `count` fixed steps, each stamping what happened in it.
  void steps(int64_t count);
  // Takes the frame as it is now for shots/NAME.png; a shot that cannot be written is counted as
  // lost by finish(), with one line on standard error naming `source`:`line`.
  void shot(const std::string& name, const std::string& source, int line);
  float dt() const;
  // A line of the host's own in events.log, stamped like the game's ("android onResume").
  void note(const std::string& kind, const std::string& what);
  vel::HeadlessHost& host();
  // Lets the last touches reach the game and writes events.log; nullopt with `error` set when it
  // cannot be written.
  std::optional<RunSummary> finish(std::string& error);

 private:
  struct State;
  explicit Run(std::unique_ptr<State> state);
  std::unique_ptr<State> _state;
};

// Returns the summary, or nullopt with `error` set when the output cannot be written.
std::optional<RunSummary> runScript(const Script& script, const RunOptions& options,
                                    const AppFactory& makeApp, std::string& error);

// "4 scenes visited, 3 shots, 1 file, 57 events; output in tour/"
std::string describe(const RunSummary& summary);

}  // namespace velmora
