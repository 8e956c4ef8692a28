// Intrusive reference counting with an autorelease pool.
//
// Ownership rules:
// - A new Ref starts with a count of 1, owned by whoever called `new`.
// - `create` functions return an object that has been autoreleased: the pool gives up that first
//   reference when it is drained, which the scene manager does once per frame at the end of
//   step(). Whoever wants to keep the object (a parent node, a scene member, an engine list)
//   holds it in a RefPtr (below); retain and release are called nowhere else.
// - A parent holds its children; removing a child lets it go.
// - An object whose count reaches 0 is deleted at once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <new>
#include <utility>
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

  // Number of Ref objects of the running engine alive (0 with none running); tests use it to
  // prove scenes are destroyed.
  static int64_t liveCount();

 private:
  unsigned _referenceCount = 1;
};

class AutoreleasePool {
 public:
  // The running engine's pool (base/BaseState.h).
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

// Hands an object's first reference to the pool: `return autoreleased(new (std::nothrow) Show());`
// for the objects whose constructor does all the work.
template <typename T>
T* autoreleased(T* object) {
  if (object) object->autorelease();
  return object;
}

// The two-stage creation every `create` uses, written once: new T(), the init call, autorelease; null, with
// nothing left behind, when allocation or the init call fails.
//   vel::create<Sprite>()                                 calls init()
//   vel::create<Sprite>(&Sprite::initWithFile, file)      calls initWithFile(file)
// Call it qualified (vel::create) inside a class that has a static create of its own.
template <typename T, typename Init, typename... Args>
T* create(Init init, Args&&... args) {
  T* object = new (std::nothrow) T();
  if (object && std::invoke(init, *object, std::forward<Args>(args)...)) return autoreleased(object);
  delete object;
  return nullptr;
}

template <typename T>
T* create() {
  return create<T>(&T::init);
}

// A holder of one reference: a member that keeps an object the node tree also holds (a scene's
// overlay render texture, its brush sprite), an element of an owning container (a node's
// children, the running actions), or a local that keeps an object alive through a call-back that
// may let go of it. It retains what it is given and releases it when it is given something else
// or goes away, so no destructor has to remember to.
template <typename T>
class RefPtr {
 public:
  RefPtr() = default;
  RefPtr(T* object)
      : _object(vel::retained(object)) {}  // NOLINT: implicit, like the plain pointer it replaces
  RefPtr(const RefPtr& other) : _object(vel::retained(other._object)) {}
  RefPtr(RefPtr&& other) noexcept : _object(std::exchange(other._object, nullptr)) {}
  RefPtr& operator=(RefPtr other) noexcept {
    std::swap(_object, other._object);
    return *this;
  }
  ~RefPtr() {
    if (_object) _object->release();
  }

  // Takes over the reference `new` gave, without adding one.
  static RefPtr adopt(T* object) {
    RefPtr held;
    held._object = object;
    return held;
  }
  // Gives this holder's reference to the pool and lets go: the object lives on until the pool
  // drains, so a caller keeps it by holding it in a RefPtr meanwhile.
  T* toPool() {
    T* object = std::exchange(_object, nullptr);
    return autoreleased(object);
  }

  T* get() const { return _object; }
  T* operator->() const { return _object; }
  T& operator*() const { return *_object; }
  operator T*() const { return _object; }  // NOLINT: reads like the plain pointer it replaces
  explicit operator bool() const { return _object != nullptr; }

 private:
  T* _object = nullptr;
};

}  // namespace vel
