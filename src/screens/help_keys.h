#pragma once
// What a key does on a help page.

enum class PagerAction { stay, next_page, previous_page, leave };

/// The action of a key on page (1 to 4). extended is true when code is the scan code that
/// followed a 0 or 224; a scan code is never taken for Enter or Esc.
PagerAction pager_action(int page, int code, bool extended);
