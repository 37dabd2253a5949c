/*
 * Runs show_usage against scripted keys and a captured console, checking where it pauses, how many
 * key codes it takes and how its text ends.
 */
#include "cli/usage.h"

#include <gtest/gtest.h>

#include <string>

#include "support/capture.h"

namespace {

TEST(ShowUsage, PausesAfterTheOptionsAndTakesAnExtendedKeyWhole) {
  CapturedConsole console;
  ScriptedKeys keys({0, 0x48, 'n'});
  show_usage();
  EXPECT_EQ(keys.reads_, 2);
  const std::string pause = "\n\nPress any key to continue..." + std::string(29, '\b') +
                            std::string(29, ' ') + "\n \xE2\x88\x99 if options are used";
  EXPECT_NE(console.out_.find("by the number #" + pause), std::string::npos) << console.out_;
  // The text sought is 16 characters long, so this position means nothing follows it.
  EXPECT_EQ(console.out_.rfind("with -x option\n\n"), console.out_.size() - 16);
  EXPECT_EQ(console.out_.find('%'), std::string::npos);
}

}  // namespace
