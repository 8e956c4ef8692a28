// The ownership helpers: create() with an init call, and the retaining holder.
#include <gtest/gtest.h>

#include "base/Ref.h"
#include "core/EngineState.h"

namespace vel {
namespace {

// Checks reference ownership by comparing counts: each test notes how many objects are live once
// the engine state exists, makes probes, and expects the same number after the pool is cleared and
// the holders are gone. The probe's two init calls let a test choose between a plain start and one
// that stores a value and can be told to fail.
struct Probe : Ref {
  bool init() { return true; }
  bool initWith(int value, bool succeed) {
    this->value = value;
    return succeed;
  }
  int value = 0;
};

TEST(Create, RunsTheInitCallAndAutoreleasesOrLeavesNothingBehind) {
  vel::EngineState engine;
  const int64_t before = Ref::liveCount();
  Probe* made = vel::create<Probe>(&Probe::initWith, 7, true);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->value, 7);
  EXPECT_TRUE(AutoreleasePool::getInstance().contains(made));
  EXPECT_EQ(vel::create<Probe>(&Probe::initWith, 7, false), nullptr);
  // The one extra object is the first probe, which the pool still holds.
  EXPECT_EQ(Ref::liveCount(), before + 1) << "a failed init deletes its object";
  AutoreleasePool::getInstance().clear();
  EXPECT_EQ(Ref::liveCount(), before);
}

TEST(RefPtr, HoldsOneReferenceAcrossCopiesMovesAndReassignment) {
  vel::EngineState engine;
  const int64_t before = Ref::liveCount();
  Probe* a = vel::create<Probe>();
  Probe* b = vel::create<Probe>();
  {
    RefPtr<Probe> held = a;
    // One reference is the pool's from create(), the other the holder's.
    EXPECT_EQ(a->getReferenceCount(), 2u);
    RefPtr<Probe> copy = held;
    EXPECT_EQ(a->getReferenceCount(), 3u);
    RefPtr<Probe> moved = std::move(copy);
    EXPECT_EQ(a->getReferenceCount(), 3u);
    EXPECT_EQ(copy.get(), nullptr);
    RefPtr<Probe>& same = held;
    held = same;  // giving it what it holds keeps the reference
    EXPECT_EQ(a->getReferenceCount(), 3u);
    held = b;
    // The pool and moved still hold a, so reassigning held takes it from 3 to 2.
    EXPECT_EQ(a->getReferenceCount(), 2u);
    EXPECT_EQ(b->getReferenceCount(), 2u);
    AutoreleasePool::getInstance().clear();  // the pool's references go; the holders keep theirs
    EXPECT_EQ(Ref::liveCount(), before + 2);
  }
  EXPECT_EQ(Ref::liveCount(), before) << "the holders gave both up";
}

TEST(RefPtr, AdoptsTheFirstReferenceAndHandsItsOwnToThePool) {
  vel::EngineState engine;
  const int64_t before = Ref::liveCount();
  // A new object already counts 1; constructing the holder from the raw pointer, as with a above,
  // would add a second reference that nothing gives up.
  auto held = RefPtr<Probe>::adopt(new Probe());
  EXPECT_EQ(held->getReferenceCount(), 1u) << "adopting adds no reference";
  // The raw pointer stays usable only until the pool is cleared, since held is now empty.
  Probe* object = held.toPool();
  EXPECT_EQ(held.get(), nullptr);
  EXPECT_TRUE(AutoreleasePool::getInstance().contains(object));
  EXPECT_EQ(object->getReferenceCount(), 1u) << "the pool has the holder's reference now";
  AutoreleasePool::getInstance().clear();
  EXPECT_EQ(Ref::liveCount(), before);
}

}  // namespace
}  // namespace vel
