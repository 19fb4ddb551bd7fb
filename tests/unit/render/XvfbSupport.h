#pragma once
// GL picture tests: without a display a test runs itself again in a child under xvfb-run and reports the
// child's outcome; it skips when no X server can start.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "RenderTestSupport.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/Render.h"
#include "engine/render/RenderSettings.h"

namespace rendertest {

inline bool HasDisplay() {
  const char* d = std::getenv("DISPLAY");
  return d && *d;
}

// Runs just this test again in a child under xvfb-run and reports its outcome here.
inline void RunUnderXvfb() {
  if (std::getenv("TARNEL_XVFB_CHILD")) GTEST_SKIP() << "no display even under xvfb-run";
  if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
  char self[PATH_MAX] = {0};
  const ssize_t n = readlink("/proc/self/exe", self, sizeof(self) - 1);
  ASSERT_GT(n, 0);
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  // The system's display libraries (D-Bus, the GL driver) keep a few allocations until exit, which the
  // leak checker of a sanitizer build would report as this test's.
  std::string asan = std::getenv("ASAN_OPTIONS") ? std::getenv("ASAN_OPTIONS") : "";
  asan += (asan.empty() ? "" : ":") + std::string("detect_leaks=0");
  const std::string cmd =
      "ASAN_OPTIONS='" + asan + "' TARNEL_XVFB_CHILD=1 xvfb-run -a -s '-screen 0 1280x800x24' '" +
      std::string(self) + "' --gtest_filter=" + info->test_suite_name() + "." + info->name() + " 2>&1";
  std::string output;
  int status = 0;
  // xvfb-run -a can race another test for the same server number; a second try gets another one.
  for (int attempt = 0; attempt < 3; ++attempt) {
    output.clear();
    FILE* p = popen(cmd.c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::array<char, 4096> buf{};
    while (size_t got = fread(buf.data(), 1, buf.size(), p)) output.append(buf.data(), got);
    status = pclose(p);
    if (output.find("[==========]") != std::string::npos) break;
  }
  if (output.find("[==========]") == std::string::npos) GTEST_SKIP() << "Xvfb could not start:\n" << output;
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << output;
  if (output.find("[  SKIPPED ]") != std::string::npos) GTEST_SKIP() << output;
}

// A scene drawn by the GL renderer in a real window. Without a display the test runs again in a child
// under xvfb-run and this run only reports it (delegated_: the body returns at once); where no window
// opens the test skips. The renderer's settings go back to their defaults afterwards.
class GLWindowTest : public SceneTest {
 protected:
  // configure runs on the default quality settings before the window opens. False when the body must
  // not run (delegated or skipped).
  bool OpenWindow(int width, int height, void (*configure)() = nullptr) {
    if (!HasDisplay()) {
      delegated_ = true;
      RunUnderXvfb();
      return false;
    }
    SceneTest::SetUp();
    ready_ = true;
    engine::QualitySettings::ResetDefaults();
    if (configure) configure();
    if (engine::Render::Initialize(false, width, height)) return true;
    [] { GTEST_SKIP() << "no GL window here: " << engine::Render::LastError(); }();  // the body is not run
    return false;
  }
  void TearDown() override {
    if (!ready_) return;
    engine::Render::Shutdown();
    engine::RenderSettings::ResetDefaults();
    engine::QualitySettings::ResetDefaults();
    SceneTest::TearDown();
  }
  bool delegated_ = false;
  bool ready_ = false;
};

}  // namespace rendertest
