#include "platform/exit.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <optional>

#include "support/exact_output.h"

namespace {

// Steps that say on standard error that they ran: a death test sees only that.
char first = 'a';
char second = 'b';
char dropped = 'x';

void say(void* name) {
  ssize_t written = write(2, static_cast<const char*>(name), 1);
  (void)written;
}

void say_then_end_the_run(void* name) {
  say(name);
  end_run(ExitCode::file_error);
}

void end_with_a_step_dropped() {
  EndOfRunStep kept_first(say, &first);
  { EndOfRunStep gone(say, &dropped); }
  EndOfRunStep kept_second(say, &second);
  end_run(ExitCode::problem);
}

void end_with_a_step_that_ends_the_run() {
  EndOfRunStep kept_first(say, &first);
  EndOfRunStep failing(say_then_end_the_run, &second);
  end_run(ExitCode::ok);
}

void end_with_a_guard_made_again() {
  std::optional<EndOfRunStep> step;
  step.emplace(say, &first);
  step.emplace(say, &second);
  end_run(ExitCode::ok);
}

// The steps kept now run newest first, each once; a step whose guard went is not taken.
TEST(EndOfRunStepDeathTest, StepsRunNewestFirstWhileTheirGuardsLive) {
  EXPECT_EXIT(end_with_a_step_dropped(), testing::ExitedWithCode(8), exact_output("ba"));
}

// A step that ends the run itself (a failed write of the script while it is written out) is not
// taken again, and the steps kept before it still are; its exit code is the run's.
TEST(EndOfRunStepDeathTest, AStepThatEndsTheRunIsTakenOnce) {
  EXPECT_EXIT(end_with_a_step_that_ends_the_run(), testing::ExitedWithCode(2), exact_output("ba"));
}

// A guard made again in the same place (a script attached twice) keeps one step, not two.
TEST(EndOfRunStepDeathTest, AGuardMadeAgainKeepsOneStep) {
  EXPECT_EXIT(end_with_a_guard_made_again(), testing::ExitedWithCode(0), exact_output("b"));
}

}  // namespace
