/*
 * Feeds invented frame start times to the engine's statistics and checks the averages they give,
 * then reads the figures through their type information. No real clock is asked, so the results do
 * not depend on the machine's speed. The figures are class-wide, which is why the fixture resets
 * the context on both sides of a test.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "engine/core/EngineContext.h"
#include "engine/core/EngineStats.h"

using namespace engine;
using Clock = std::chrono::steady_clock;

namespace {

struct Stats : ::testing::Test {
  void SetUp() override { EngineContext::Reset(); }
  void TearDown() override { EngineContext::Reset(); }
  // This many frames of ms milliseconds each after the one started at t.
  static Clock::time_point Run(Clock::time_point t, int frames, int ms) {
    for (int i = 0; i < frames; ++i) {
      t += std::chrono::milliseconds(ms);
      EngineStats::FrameStarted(t);
    }
    return t;
  }
};

TEST_F(Stats, FiguresFollowTheLastWindowOfFrames) {
  EXPECT_EQ(EngineStats::Fps(), 0) << "nothing measured before a second frame";
  // One start marks no length yet; a frame is measured from one start to the next.
  EngineStats::FrameStarted(Clock::time_point{});
  EXPECT_EQ(EngineStats::FrameMs(), 0);

  // The cases build on each other in this order. In the last one half the window is 20 ms frames
  // and half 10 ms, so the mean is 15 ms and the rate 1000 / 15 = 66.7, not the mean of 50 and
  // 100.
  struct Case {
    int frames, ms;
    float fps, frameMs;
  } cases[] = {
      {3, 10, 100, 10},                       // three whole frames so far, all of 10 ms
      {EngineStats::kWindow, 20, 50, 20},     // a full window of slower frames pushes the fast ones out
      {EngineStats::kWindow / 2, 10, 200.f / 3, 15},  // half and half
  };
  // This is the same instant as the first start above, so the first frame of the run is a plain 10
  // ms.
  Clock::time_point t{};
  for (const Case& c : cases) {
    t = Run(t, c.frames, c.ms);
    EXPECT_NEAR(EngineStats::Fps(), c.fps, 0.05f) << c.frames << " frames of " << c.ms << " ms";
    EXPECT_NEAR(EngineStats::FrameMs(), c.frameMs, 0.01f) << c.frames << " frames of " << c.ms << " ms";
  }
}

TEST_F(Stats, TheConsoleReadsThemByNameAndCannotSetThem) {
  EngineStats::SetDraws(42);
  const TypeInfo& type = EngineStats::StaticType();
  EXPECT_EQ(type.name, "engine");
  for (const char* name : {"fps", "frameMs", "draws"}) {
    const FieldInfo* f = type.FindField(name);
    ASSERT_NE(f, nullptr) << name;
    EXPECT_TRUE(f->IsProperty() && (f->flags & kFieldClassWideValue)) << name << " is a read-only value";
  }
  int draws = 0;
  // The value belongs to the class, so no object is passed. The reader hands out an untyped
  // pointer, which is cast to the field's real type and copied within the callback.
  type.FindField("draws")->read(nullptr, [&](const void* v) { draws = *static_cast<const int*>(v); });
  EXPECT_EQ(draws, 42);
}

}  // namespace
