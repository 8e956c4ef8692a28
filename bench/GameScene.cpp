/*
 * Runs the game in a headless host over a scratch folder and turns parsed script commands into
 * host calls. The constructor launches before it plays, and a later script continues from the
 * state the earlier one left. Drawing goes through the shared Director rather than the host held
 * here.
 */
#include "GameScene.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "Script.h"
#include "app/GameApplication.h"
#include "core/Director.h"
#include "scene/Scene.h"

namespace bench {

using vel::AffineTransform;
using vel::DrawCommand;
using vel::Image;
using vel::Renderer;

namespace {

std::string scratchFolder() {
  // The process id keeps concurrent runs apart; the slash added below lets callers append a file
  // name directly.
  const auto dir =
      std::filesystem::temp_directory_path() / ("velmora-bench-writable-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  return dir.string() + "/";
}

}  // namespace

GameScene::GameScene(const std::string& script, float pixelScale) {
  vel::HeadlessConfig config{VELMORA_ASSET_DIR, scratchFolder()};
  config.pixelScale = pixelScale;
  _host = std::make_unique<vel::HeadlessHost>(config);
  _host->launch(std::make_unique<GameApplication>());
  play(script);
}

GameScene::~GameScene() {
  // Copied first, because the host holding the path is destroyed before the folder is removed.
  const std::string writable = _host->config().writableDir;
  _host.reset();
  std::error_code ec;
  std::filesystem::remove_all(writable, ec);
}

void GameScene::play(const std::string& text) {
  velmora::Script script;
  // The whole script is parsed before its first command runs, so a malformed one exits with status
  // 2 without playing any touch.
  if (auto bad = script.append(text, "bench")) {
    std::fprintf(stderr, "velmora-bench: %s\n", bad->describe().c_str());
    std::exit(2);
  }
  vel::HeadlessHost& h = *_host;
  for (const velmora::Command& c : script.commands()) {
    using K = velmora::CommandKind;
    switch (c.kind) {
      case K::Wait:
        h.advance(c.seconds);
        break;
      case K::Tap:
        h.tap(c.x1, c.y1);
        break;
      case K::Down:
        h.down(c.x1, c.y1);
        // One step per touch event, so a down and the move after it fall in separate steps.
        h.step();
        break;
      case K::Move:
        h.move(c.x1, c.y1);
        h.step();
        break;
      case K::Up:
        h.up(c.x1, c.y1);
        h.step();
        break;
      case K::Drag:
        h.drag(c.x1, c.y1, c.x2, c.y2, c.seconds);
        break;
      case K::Background:
        h.background();
        break;
      case K::Foreground:
        h.foreground();
        break;
      case K::Shot:
        break;
    }
  }
}

const Image& GameScene::drawWhole() {
  vel::Director* d = vel::Director::getInstance();
  // Tracking is off for this one render only, so later drawChanges calls are partial again.
  d->setDamageTracking(false);
  const Image& frame = d->render();
  d->setDamageTracking(true);
  return frame;
}

const Image& GameScene::drawChanges() { return vel::Director::getInstance()->render(); }

}  // namespace bench
