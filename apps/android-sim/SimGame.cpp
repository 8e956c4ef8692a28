#include "SimGame.h"

#include "HeadlessHost.h"
#include "core/Director.h"

namespace velmora {

void SimGame::launch() {
  _run = Run::start(_options, _makeApp, _error);
  if (_run && _backend) _run->host().setFrameBackend(_backend);
  if (!_run) return;
  for (const std::string& what : _early) _run->note("android", what);
  _early.clear();
}

void SimGame::background() {
  if (!_run) return;
  Command c;
  c.kind = CommandKind::Background;
  _run->play(c);
}

void SimGame::foreground() {
  if (!_run) return;
  Command c;
  c.kind = CommandKind::Foreground;
  _run->play(c);
}

// The run's own fixed step: the host's driven step is the same.
void SimGame::step(float) {
  if (_run) _run->steps(1);
}

const vel::Image& SimGame::frame() { return _run ? _run->host().frame() : _none; }

// The run's steps draw every frame with the backend already; this only draws one not drawn yet.
void SimGame::render() {
  if (_run) vel::Director::getInstance()->render();
}

// Every frame drawn after each step, as velmora-headless --renderer gl draws them.
void SimGame::drawWith(vel::FrameBackend* backend) {
  _backend = backend;
  if (_run) _run->host().setFrameBackend(backend);
}

void SimGame::end() {
  if (!_run) return;
  _summary = _run->finish(_error);
  _run.reset();
}

void SimGame::lifecycle(const std::string& what) {
  if (_run)
    _run->note("android", what);
  else if (!_summary)
    _early.push_back(what);
}

}  // namespace velmora
