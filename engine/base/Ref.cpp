/*
 * Deletes an object when its count reaches zero; the pool holds raw pointers and puts their
 * release off until clear(). Both the live count and the pool sit in BaseState, but only the pool
 * demands a running engine.
 */
#include "base/Ref.h"

#include <algorithm>

#include "base/BaseState.h"
#include "base/Log.h"

namespace vel {

// Counted by the running engine; an object made or let go with none running is nobody's count.
Ref::Ref() {
  if (BaseState* base = BaseState::current()) ++base->liveRefs;
}

Ref::~Ref() {
  if (BaseState* base = BaseState::current()) --base->liveRefs;
}

int64_t Ref::liveCount() {
  const BaseState* base = BaseState::current();
  return base ? base->liveRefs : 0;
}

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

// Neither retains nor checks for duplicates: an object added twice is released twice.
void AutoreleasePool::addObject(Ref* object) { _objects.push_back(object); }

void AutoreleasePool::clear() {
  std::vector<Ref*> draining;
  // Swapped out first, because a destructor run by release() may autorelease more and grow
  // _objects during the loop.
  draining.swap(_objects);
  for (Ref* object : draining) object->release();
}

bool AutoreleasePool::contains(const Ref* object) const {
  return std::find(_objects.begin(), _objects.end(), object) != _objects.end();
}

}  // namespace vel
