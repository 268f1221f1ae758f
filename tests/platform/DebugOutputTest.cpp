/*
 * Checks that a DebugOutputCapture records debugOutput lines from any thread, in arrival order,
 * and only while the capture object exists.
 */
#include "platform/system/DebugOutput.h"

#include <gtest/gtest.h>

#include <thread>

using namespace folion::platform;

namespace {

TEST(DebugOutput, CapturesLinesFromAllThreadsWhileAlive) {
  debugOutput("before capture");
  std::vector<std::string> lines;
  {
    DebugOutputCapture capture;
    std::thread worker([] { debugOutput("[TPDFInterface] from worker"); });
    // Joining the worker first fixes the order, so the worker's line is recorded before the main
    // thread's.
    worker.join();
    debugOutput("cannot innitialize");
    lines = capture.lines();
    EXPECT_TRUE(capture.contains("from worker"));
  }
  debugOutput("after capture");
  EXPECT_EQ(lines, (std::vector<std::string>{"[TPDFInterface] from worker", "cannot innitialize"}));
}

}  // namespace
