/*
 * Checks which action the help pager takes for a key, as a full table of keys against the four
 * pages. The first page has nothing before it, so paging up stays there, and on the last page
 * whatever does not page up leaves.
 */
#include "screens/help_keys.h"

#include <gtest/gtest.h>

#include "platform/keys.h"

namespace {

TEST(PagerAction, TheKeyTable) {
  using A = PagerAction;
  const struct {
    // The number alone does not name a key: the flag below tells whether it is a plain code or a
    // scan code.
    int code;
    bool extended;
    // Expected actions for pages 1 to 4, at indexes 0 to 3.
    A on_page[4];
  } rows[] = {
      {k_key_enter, false, {A::next_page, A::next_page, A::next_page, A::leave}},
      {k_scan_page_down, true, {A::next_page, A::next_page, A::next_page, A::leave}},
      {k_scan_down, true, {A::next_page, A::next_page, A::next_page, A::leave}},
      {k_scan_page_up, true, {A::stay, A::previous_page, A::previous_page, A::previous_page}},
      {k_scan_up, true, {A::stay, A::previous_page, A::previous_page, A::previous_page}},
      {k_key_escape, false, {A::leave, A::leave, A::leave, A::leave}},
      {'a', false, {A::stay, A::stay, A::stay, A::leave}},
      {k_scan_f1, true, {A::stay, A::stay, A::stay, A::leave}},
      // Scan codes that equal the codes of Enter and Esc are neither.
      {k_key_enter, true, {A::stay, A::stay, A::stay, A::leave}},
      {k_key_escape, true, {A::stay, A::stay, A::stay, A::leave}},
      // Plain codes that equal the scan codes of the paging keys do not page.
      {k_scan_page_down, false, {A::stay, A::stay, A::stay, A::leave}},
      {k_scan_up, false, {A::stay, A::stay, A::stay, A::leave}},
  };
  for (const auto& row : rows) {
    for (int page = 1; page <= 4; ++page) {
      // Pages count from 1 and the array from 0, hence the shift.
      EXPECT_EQ(pager_action(page, row.code, row.extended), row.on_page[page - 1])
          << "code " << row.code << (row.extended ? " (scan)" : "") << " on page " << page;
    }
  }
}

}  // namespace
