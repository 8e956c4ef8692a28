/*
 * Translates one Android motion event into the view's touch calls, with positions converted
 * through the letterbox. The action picks the handler and whether it gets one finger or all of
 * them.
 */
#include "MotionInput.h"

#include <cstdint>
#include <vector>

#include "core/View.h"

namespace vel {

bool deliverMotion(const AInputEvent* event, const Letterbox& box, View& view) {
  if (AInputEvent_getType(event) != AINPUT_EVENT_TYPE_MOTION) return false;
  const int32_t action = AMotionEvent_getAction(event);
  const int32_t kind = action & AMOTION_EVENT_ACTION_MASK;
  // The action packs the kind in its low byte and the pointer index in the next one: 0x0105 is a
  // POINTER_DOWN for index 1.
  const size_t index =
      size_t((action & AMOTION_EVENT_ACTION_POINTER_INDEX_MASK) >> AMOTION_EVENT_ACTION_POINTER_INDEX_SHIFT);
  const size_t count = AMotionEvent_getPointerCount(event);
  if (count == 0) return false;
  auto one = [&](size_t i, void (View::*handle)(int, const intptr_t[], const float[], const float[])) {
    if (i >= count) return;
    // An index can change when another finger lifts, while the id stays with its finger, so the
    // view is given the id.
    const intptr_t id = AMotionEvent_getPointerId(event, i);
    const float x = box.frameX(AMotionEvent_getX(event, i));
    const float y = box.frameY(AMotionEvent_getY(event, i));
    (view.*handle)(1, &id, &x, &y);
  };
  // Moves and cancels do not name one finger, so all are sent in one call. The arrays live only
  // until the handler returns.
  auto all = [&](void (View::*handle)(int, const intptr_t[], const float[], const float[])) {
    std::vector<intptr_t> ids(count);
    std::vector<float> xs(count), ys(count);
    for (size_t i = 0; i < count; ++i) {
      ids[i] = AMotionEvent_getPointerId(event, i);
      xs[i] = box.frameX(AMotionEvent_getX(event, i));
      ys[i] = box.frameY(AMotionEvent_getY(event, i));
    }
    (view.*handle)(int(count), ids.data(), xs.data(), ys.data());
  };
  switch (kind) {
    case AMOTION_EVENT_ACTION_DOWN:
      one(0, &View::handleTouchesBegin);
      return true;
    case AMOTION_EVENT_ACTION_POINTER_DOWN:
      one(index, &View::handleTouchesBegin);
      return true;
    case AMOTION_EVENT_ACTION_MOVE:
      all(&View::handleTouchesMove);
      return true;
    case AMOTION_EVENT_ACTION_UP:
      one(0, &View::handleTouchesEnd);
      return true;
    case AMOTION_EVENT_ACTION_POINTER_UP:
      one(index, &View::handleTouchesEnd);
      return true;
    case AMOTION_EVENT_ACTION_CANCEL:
      all(&View::handleTouchesCancel);
      return true;
    default:
      return false;
  }
}

}  // namespace vel
