#include "DrivenRun.h"

#include <emscripten.h>

#include <cstdio>
#include <memory>

#include "BuiltInTour.h"
#include "HeadlessHost.h"
#include "Script.h"
#include "core/EngineState.h"
#include "render/ImageSaveQueue.h"

extern "C" {
// web_library.js: shows the frame; `workMs` is what drawing it took.
void velweb_present(const uint8_t* rgba, int width, int height, double workMs);
// web_library.js: picture saves wait; velweb_save_work is called between frames until they are done.
void velweb_saves_waiting();
}

namespace velmora {

namespace {

std::unique_ptr<Run>& driven() {
  static std::unique_ptr<Run> run;
  return run;
}

// One action as a JSON array: ["down", x, y, finger], ["steps", n], ["shot", "name"], ["background"].
std::string actionJson(const Action& a, const Command& c) {
  char buf[96];
  switch (a.kind) {
    case Action::Kind::Down:
    case Action::Kind::Move:
    case Action::Kind::Up: {
      const char* name = a.kind == Action::Kind::Down ? "down" : a.kind == Action::Kind::Move ? "move" : "up";
      std::snprintf(buf, sizeof buf, "[\"%s\",%.9g,%.9g,%d]", name, double(a.x), double(a.y), a.finger);
      return buf;
    }
    case Action::Kind::Steps:
      std::snprintf(buf, sizeof buf, "[\"steps\",%lld]", static_cast<long long>(a.steps));
      return buf;
    case Action::Kind::Shot:
      return "[\"shot\",\"" + c.name + "\"]";  // shot names are plain file names, nothing to escape
    case Action::Kind::Background:
      return "[\"background\"]";
    case Action::Kind::Foreground:
      return "[\"foreground\"]";
  }
  return "[]";
}

std::string escapeJson(const std::string& text) {
  std::string out;
  for (char ch : text) {
    if (ch == '"' || ch == '\\') {
      out += '\\';
      out += ch;
    } else if (static_cast<unsigned char>(ch) < 0x20) {
      out += ' ';
    } else {
      out += ch;
    }
  }
  return out;
}

}  // namespace

bool startDrivenRun(const std::string& assetDir, const std::string& runDir, const vel::Services& platform,
                    const AppFactory& makeApp) {
  RunOptions options;
  options.assetDir = assetDir;
  options.outDir = runDir;
  options.platform = platform;
  options.shotThreads = 0;            // the page runs the game on its one thread
  options.savesBetweenFrames = true;  // as the page's own game loop does (WebHost.cpp)
  std::string error;
  driven() = Run::start(options, makeApp, error);
  if (!driven()) std::fprintf(stderr, "velmora: %s\n", error.c_str());
  return driven() != nullptr;
}

}  // namespace velmora

// The actions a script (null: the built-in tour) stands for, as a JSON array, so a test plays
// it with real pointer events exactly as the runner would; {"error": "..."} for a bad script.
// The text stays valid until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* velweb_drive_actions(const char* text) {
  static std::string json;
  velmora::Script script;
  std::optional<velmora::ScriptError> bad;
  if (!text) {
    for (const auto& part : velmora::builtInTour())
      if ((bad = script.append(part.text, std::string(part.name)))) break;
  } else {
    bad = script.append(text, "script");
  }
  if (bad) {
    json = "{\"error\":\"" + velmora::escapeJson(bad->describe()) + "\"}";
    return json.c_str();
  }
  const float dt = velmora::driven() ? velmora::driven()->dt() : 1.f / 60.f;
  json = "[";
  for (const velmora::Command& c : script.commands()) {
    velmora::expandCommand(c, dt, [&](const velmora::Action& a) {
      if (json.size() > 1) json += ',';
      json += velmora::actionJson(a, c);
    });
  }
  json += "]";
  return json.c_str();
}

extern "C" EMSCRIPTEN_KEEPALIVE void velweb_drive_steps(int count) {
  if (auto& run = velmora::driven()) run->steps(count);
  if (vel::EngineState::running() && vel::queuedImageSaves() > 0) velweb_saves_waiting();
}

// Draws the frame as it is now into the page's canvas, so a driven run can be watched.
extern "C" EMSCRIPTEN_KEEPALIVE void velweb_drive_show() {
  auto& run = velmora::driven();
  if (!run) return;
  const double start = emscripten_get_now();
  const vel::Image& frame = run->host().frame();
  if (!frame.empty())
    velweb_present(frame.pixels.data(), frame.width, frame.height, emscripten_get_now() - start);
}

// Takes the frame as it is now for shots/NAME.png: 1, or 0 for a name that is not a safe file
// name. A shot that cannot be written counts against the run when it ends, as in a script.
extern "C" EMSCRIPTEN_KEEPALIVE int velweb_drive_shot(const char* name) {
  auto& run = velmora::driven();
  if (!run || !name || !velmora::isSafeShotName(name)) return 0;
  run->shot(name, "drive", 0);
  return 1;
}

// The page hidden (1) or shown again (0): the script's background and foreground.
extern "C" EMSCRIPTEN_KEEPALIVE void velweb_drive_visibility(int hidden) {
  auto& run = velmora::driven();
  if (!run) return;
  velmora::Command c;
  c.kind = hidden ? velmora::CommandKind::Background : velmora::CommandKind::Foreground;
  run->play(c);
}

// Ends the run and writes events.log; 0 when it is written and no shot was lost.
extern "C" EMSCRIPTEN_KEEPALIVE int velweb_drive_finish() {
  auto& run = velmora::driven();
  if (!run) return 1;
  std::string error;
  auto summary = run->finish(error);
  run.reset();
  if (!summary) {
    std::fprintf(stderr, "velmora: %s\n", error.c_str());
    return 1;
  }
  std::printf("velmora: %s\n", velmora::describe(*summary).c_str());
  return summary->lostShots > 0 ? 1 : 0;
}
