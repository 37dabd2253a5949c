#include "screens/help.h"

#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "platform/keys.h"
#include "screens/help_pages.h"
#include "support/recording_display.h"
#include "support/screen_compare.h"
#include "support/watching_keys.h"
#include "window_kit/window_kit.h"

namespace {

// The page a screen shows, read from the footer on the page window's bottom border (0: none).
int shown_page(const TextScreen& screen) {
  std::string footer = screen_text(screen, 21, 66, 1, 13);
  for (int page = 1; page <= 4; ++page) {
    if (footer == " Page " + std::to_string(page) + " of 4 ") return page;
  }
  return 0;
}

// Runs the pager over keys and gives the page shown at each key wait.
std::vector<int> pages_seen(std::deque<int> keys, WatchingKeys* keep = nullptr) {
  RecordingDisplay display;
  WatchingKeys local(std::move(keys));
  WatchingKeys& snapshot = keep ? *keep : local;
  show_help(snapshot, display);
  std::vector<int> pages;
  for (const TextScreen& screen : snapshot.screens_) pages.push_back(shown_page(screen));
  return pages;
}

constexpr int k_ext = 0;  // announces an extended key; its scan code follows

TEST(HelpPager, PagesAsTheKeysSay) {
  using Pages = std::vector<int>;
  // Each wait is counted once per key read, so an extended key shows its page twice.
  EXPECT_EQ(pages_seen({k_key_enter, k_key_enter, k_key_enter, k_key_enter}), (Pages{1, 2, 3, 4}));
  EXPECT_EQ(pages_seen({k_ext, k_scan_page_down, k_ext, k_scan_down, k_ext, k_scan_up, k_ext,
                        k_scan_page_up, k_key_escape}),
            (Pages{1, 1, 2, 2, 3, 3, 2, 2, 1}));
  // Ignored on page 1: PgUp, letters, a function key; Esc leaves.
  EXPECT_EQ(pages_seen({k_ext, k_scan_page_up, 'q', 224, k_scan_f1, k_key_escape}),
            (Pages{1, 1, 1, 1, 1, 1}));
  // A scan code equal to Esc's code is no Esc, one equal to Enter's no Enter.
  EXPECT_EQ(pages_seen({k_ext, k_key_escape, k_ext, k_key_enter, k_key_enter, k_key_escape}),
            (Pages{1, 1, 1, 1, 1, 2}));
  // On page 4 every key but PgUp and Up leaves, plain letters included.
  EXPECT_EQ(pages_seen({k_key_enter, k_key_enter, k_key_enter, k_ext, k_scan_up, k_key_enter, 'x'}),
            (Pages{1, 2, 3, 4, 4, 3, 4}));
  EXPECT_EQ(pages_seen({k_key_enter, k_key_enter, k_key_enter, k_ext, k_scan_f1}),
            (Pages{1, 2, 3, 4, 4}));
}

// The cells of text at an interior position of the page window, as the kit's character codes.
void expect_text_at(const TextScreen& screen, int row, int column, const char* text,
                    int attribute) {
  for (size_t i = 0; i < std::strlen(text); ++i) {
    const Cell& cell = screen.at(row, column + static_cast<int>(i));
    ASSERT_EQ(cell.code, static_cast<unsigned char>(text[i])) << text << " at " << i;
    ASSERT_EQ(cell.attribute, attribute) << text << " at " << i;
  }
}

TEST(HelpPager, EveryPageAsListed) {
  WatchingKeys keys({k_key_enter, k_key_enter, k_key_enter, k_key_escape});
  pages_seen({}, &keys);
  ASSERT_EQ(keys.screens_.size(), 4u);
  for (int index = 0; index < k_help_page_count; ++index) {
    const TextScreen& screen = keys.screens_[static_cast<size_t>(index)];
    const HelpPage& page = help_page(index);
    SCOPED_TRACE(page.footer);
    // The page window: a white-on-blue double border around rows 3-20, interior in 0x17.
    EXPECT_EQ(screen.at(2, 0), (Cell{0xC9, 0x1F}));
    EXPECT_EQ(screen.at(21, 79), (Cell{0xBC, 0x1F}));
    EXPECT_EQ(screen.at(20, 78).attribute, 0x17);
    // Title centred on the top border in yellow, footer ending at column 78.
    int title_length = static_cast<int>(std::strlen(page.title));
    expect_text_at(screen, 2, 40 - title_length / 2, page.title, 0x1E);
    expect_text_at(screen, 21, 79 - 13, page.footer, 0x17);
    int rows_written[18] = {};
    for (const HelpSpan& span : page.spans) {
      expect_text_at(screen, 3 + span.row, 1 + span.column, span.text, span.attribute);
      rows_written[span.row] = 1;
    }
    for (int row = 0; row < 18; ++row) {
      if (!rows_written[row]) {
        EXPECT_EQ(screen_text(screen, 3 + row, 1, 1, 78), std::string(78, ' '));
      }
    }
    // The key-hint window below, its text filling the interior from the left.
    expect_text_at(screen, 23, page.hint.column + 1, page.hint.text, 0x4F);
    EXPECT_EQ(screen.at(22, page.hint.column), (Cell{0xC9, 0x47}));
    EXPECT_EQ(screen.at(24, page.hint.column + page.hint.width + 1), (Cell{0xBC, 0x47}));
    // The banner stays on rows 0-1.
    for (const HelpSpan& span : help_banner_spans()) {
      expect_text_at(screen, span.row, span.column, span.text, span.attribute);
    }
    EXPECT_EQ(screen.at(1, 79), (Cell{' ', 0x57}));
  }
}

TEST(HelpPager, HintTextsFitTheirWindows) {
  for (int index = 0; index < k_help_page_count; ++index) {
    const KeyHint& hint = help_page(index).hint;
    EXPECT_LE(static_cast<int>(std::strlen(hint.text)), hint.width) << index;
  }
  EXPECT_EQ(std::strlen(help_page(0).hint.text), 37u);
  EXPECT_EQ(std::strlen(help_page(1).hint.text), 62u);
  EXPECT_EQ(std::strlen(help_page(3).hint.text), 55u);
}

TEST(HelpPager, PagingBackShowsThePageAsTheFirstTime) {
  WatchingKeys keys({k_key_enter, k_key_enter, k_ext, k_scan_up, k_ext, k_scan_up, k_key_escape});
  pages_seen({}, &keys);
  ASSERT_EQ(keys.screens_.size(), 7u);
  EXPECT_PRED_FORMAT2(same_screen, keys.screens_[0], keys.screens_[6]);  // page 1 again
  EXPECT_PRED_FORMAT2(same_screen, keys.screens_[1], keys.screens_[5]);  // page 2 again
}

TEST(HelpPager, LeavingPutsTheScreenBack) {
  RecordingDisplay display;
  TextScreen before = wn_screen();
  WatchingKeys keys({k_key_enter, k_key_escape});
  show_help(keys, display);
  EXPECT_PRED_FORMAT2(same_screen, wn_screen(), before);
  EXPECT_EQ(display.begins_, 1);
  EXPECT_EQ(display.ends_, 1);
}

}  // namespace
