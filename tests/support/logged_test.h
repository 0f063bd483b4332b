// SPDX-License-Identifier: GPL-2.0-or-later
// A test run in a fresh scratch folder with the clock fixed at 15 Mar 1995 14:30, and a run
// log whose lines it can take back.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "common/date_stamp.h"
#include "common/run_log.h"
#include "support/scratch_dir.h"
#include "support/test_switches.h"

namespace testing_support {

class LoggedTest : public ScratchTest {
 protected:
  void SetUp() override {
    ScratchTest::SetUp();
    testing_support::UseFixedClock(&date, &time);
  }
  void TearDown() override {
    testing_support::UseFixedClock(nullptr, nullptr);
    ScratchTest::TearDown();
  }

  // A run log, opened anew in the scratch folder.
  common::RunLog OpenLog() {
    common::RunLog log;
    EXPECT_NE(platform::OpenForAppend(log.file, kLogFile), platform::AppendOpen::failed);
    return log;
  }

  // Closes the log and returns what was written to it; the next OpenLog starts empty.
  std::string TakeLog(common::RunLog& log) {
    common::CloseRunLog(log);
    std::string text = ReadFile(kLogFile);
    ::unlink(kLogFile);
    return text;
  }

  static constexpr const char* kStamp = "15 Mar 1995 @ 14:30: ";
  static constexpr const char* kLogFile = "LOG";
  platform::LocalDate date{1995, 3, 15};
  platform::LocalTime time{14, 30};
};

}  // namespace testing_support
