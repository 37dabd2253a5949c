/*
 * Checks that only the whole name "dumb", an empty type or an unset one rules out drawing:
 * "dumber" passes.
 */
#include "platform/terminal.h"

#include <gtest/gtest.h>

namespace {

TEST(TerminalTypeCanDraw, UnsetEmptyAndDumbCannotDraw) {
  const struct {
    const char* type;
    bool can_draw;
  } cases[] = {
      {nullptr, false}, {"", false},     {"dumb", false},          {"xterm", true},
      {"linux", true},  {"vt100", true}, {"xterm-256color", true}, {"dumber", true},
  };
  for (const auto& c : cases) {
    // A null type gets a printable label.
    EXPECT_EQ(terminal_type_can_draw(c.type), c.can_draw) << (c.type ? c.type : "(unset)");
  }
}

}  // namespace
