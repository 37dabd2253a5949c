/*
 * Decides what a key does on a help page in two steps: the key is sorted into a kind, then kind
 * and page give the action.
 */
#include "screens/help_keys.h"

#include "platform/keys.h"

namespace {

enum class KeyKind { enter, forward, back, escape, other };

KeyKind classify(int code, bool extended) {
  // Plain codes and scan codes are compared separately, as the same number can mean different
  // keys.
  if (!extended) {
    if (code == k_key_enter) return KeyKind::enter;
    if (code == k_key_escape) return KeyKind::escape;
    return KeyKind::other;
  }
  if (code == k_scan_page_down || code == k_scan_down) return KeyKind::forward;
  if (code == k_scan_page_up || code == k_scan_up) return KeyKind::back;
  return KeyKind::other;
}

}  // namespace

PagerAction pager_action(int page, int code, bool extended) {
  bool last_page = page == 4;
  switch (classify(code, extended)) {
    case KeyKind::enter:
    case KeyKind::forward:
      return last_page ? PagerAction::leave : PagerAction::next_page;
    case KeyKind::back:
      return page == 1 ? PagerAction::stay : PagerAction::previous_page;
    case KeyKind::escape:
      return PagerAction::leave;
    case KeyKind::other:
      break;
  }
  // On the last page a key without a role of its own also leaves the help; on pages 1 to 3 it is
  // ignored.
  return last_page ? PagerAction::leave : PagerAction::stay;
}
