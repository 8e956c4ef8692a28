#include "base/Ref.h"

#include <algorithm>

#include "base/BaseState.h"
#include "base/Log.h"

namespace vel {

namespace {
int64_t g_liveRefs = 0;
}

Ref::Ref() { ++g_liveRefs; }

Ref::~Ref() { --g_liveRefs; }

int64_t Ref::liveCount() { return g_liveRefs; }

void Ref::retain() { ++_referenceCount; }

void Ref::release() {
  if (_referenceCount == 0) {
    logError("release of an object whose reference count is already 0");
    return;
  }
  if (--_referenceCount == 0) delete this;
}

Ref* Ref::autorelease() {
  AutoreleasePool::getInstance().addObject(this);
  return this;
}

AutoreleasePool& AutoreleasePool::getInstance() { return BaseState::get().pool; }

void AutoreleasePool::addObject(Ref* object) { _objects.push_back(object); }

void AutoreleasePool::clear() {
  std::vector<Ref*> draining;
  draining.swap(_objects);
  for (Ref* object : draining) object->release();
}

bool AutoreleasePool::contains(const Ref* object) const {
  return std::find(_objects.begin(), _objects.end(), object) != _objects.end();
}

}  // namespace vel
