/*
 * Each SDL event is reduced to a key, a phase and a position in drawable pixels, then checked
 * against the map of held touches. A press adds an entry and a release removes it, so the view
 * hears moves and ends only for touches it was told had begun. The observer is called after the
 * view, and only for the primary touch.
 */
#include "SdlTouchInput.h"

namespace vel {

namespace {
constexpr int64_t kMouseKey = -1;
}

void SdlTouchInput::send(View& view, TouchPhase phase, intptr_t id, Vec2 frame) {
  const float xs[] = {frame.x}, ys[] = {frame.y};
  const intptr_t ids[] = {id};
  switch (phase) {
    case TouchPhase::Began:
      view.handleTouchesBegin(1, ids, xs, ys);
      break;
    case TouchPhase::Moved:
      view.handleTouchesMove(1, ids, xs, ys);
      break;
    case TouchPhase::Ended:
      view.handleTouchesEnd(1, ids, xs, ys);
      break;
    case TouchPhase::Cancelled:
      view.handleTouchesCancel(1, ids, xs, ys);
      break;
  }
}

bool SdlTouchInput::handle(const SDL_Event& e, View& view, int windowWidth, int windowHeight,
                           float pixelsPerPoint) {
  int64_t key = 0;
  TouchPhase phase = TouchPhase::Began;
  Vec2 frame;
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      // SDL also reports fingers as a synthetic mouse with this id; without the check one tap
      // would begin two touches.
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return true;
      key = kMouseKey;
      phase = e.type == SDL_MOUSEBUTTONDOWN ? TouchPhase::Began : TouchPhase::Ended;
      frame = {float(e.button.x) * pixelsPerPoint, float(e.button.y) * pixelsPerPoint};
      break;
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID || !(e.motion.state & SDL_BUTTON_LMASK)) return true;
      key = kMouseKey;
      phase = TouchPhase::Moved;
      frame = {float(e.motion.x) * pixelsPerPoint, float(e.motion.y) * pixelsPerPoint};
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
      key = int64_t(e.tfinger.fingerId);
      if (key == kMouseKey) key = INT64_MIN;  // keep the mouse's key free
      phase = e.type == SDL_FINGERDOWN ? TouchPhase::Began
              : e.type == SDL_FINGERUP ? TouchPhase::Ended
                                       : TouchPhase::Moved;
      // Finger positions come normalised to the window.
      frame = {e.tfinger.x * float(windowWidth) * pixelsPerPoint,
               e.tfinger.y * float(windowHeight) * pixelsPerPoint};
      break;
    default:
      return false;
  }

  auto it = _held.find(key);
  if (phase == TouchPhase::Began) {
    if (it != _held.end()) return true;  // a second press of a held finger: keep the first
    intptr_t id = key == kMouseKey ? 0 : _nextId++;
    _held[key] = {id, frame};
    // A finger that joins others never becomes primary, even after the primary lifts: with A and B
    // down and A released, C makes the size 2, so the observer stays silent until all are up and a
    // new press comes.
    if (!_hasPrimary && _held.size() == 1) {
      _primary = key;
      _hasPrimary = true;
    }
    send(view, phase, id, frame);
  } else {
    if (it == _held.end()) return true;  // moves and releases of a touch that began outside
    it->second.last = frame;
    send(view, phase, it->second.id, frame);
    if (phase == TouchPhase::Ended) _held.erase(it);
  }
  if (_hasPrimary && key == _primary && _observer) _observer(phase, frame);
  // Cleared after the observer call, whose test needs the flag still set to report the release.
  if (_hasPrimary && key == _primary && phase == TouchPhase::Ended) _hasPrimary = false;
  return true;
}

void SdlTouchInput::cancelAll(View& view) {
  for (auto& [key, held] : _held) {
    send(view, TouchPhase::Cancelled, held.id, held.last);
    if (_hasPrimary && key == _primary && _observer) _observer(TouchPhase::Ended, held.last);
  }
  // A later release of a cancelled finger finds no entry in handle() and is ignored.
  _held.clear();
  _hasPrimary = false;
}

}  // namespace vel
