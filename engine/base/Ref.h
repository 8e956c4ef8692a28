// Intrusive reference counting with an autorelease pool.
//
// Ownership rules:
// - A new Ref starts with a count of 1, owned by whoever called `new`.
// - `create` functions return an object that has been autoreleased: the pool gives up that first
//   reference when it is drained, which the scene manager does once per frame at the end of
//   step(). Whoever wants to keep the object (a parent node, a scene member) retains it.
// - A parent retains its children; removing a child releases it.
// - An object whose count reaches 0 is deleted at once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vel {

class Ref {
 public:
  Ref();
  Ref(const Ref&) = delete;
  Ref& operator=(const Ref&) = delete;
  virtual ~Ref();

  void retain();
  void release();
  // Hands one reference to the current autorelease pool; returns this.
  Ref* autorelease();
  unsigned getReferenceCount() const { return _referenceCount; }

  // Number of Ref objects alive in the process; tests use it to prove scenes are destroyed.
  static int64_t liveCount();

 private:
  unsigned _referenceCount = 1;
};

class AutoreleasePool {
 public:
  static AutoreleasePool& getInstance();
  void addObject(Ref* object);
  // Releases every object added since the last drain (objects added while draining are kept
  // for the next drain).
  void clear();
  bool contains(const Ref* object) const;
  size_t size() const { return _objects.size(); }

 private:
  std::vector<Ref*> _objects;
};

// Retains in a typed way: `auto* s = retained(Sprite::create(...));`
template <typename T>
T* retained(T* object) {
  if (object) object->retain();
  return object;
}

}  // namespace vel
