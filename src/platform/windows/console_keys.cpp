#include "platform/windows/console_keys.h"

#include "platform/keys.h"
#include "platform/sys.h"
#include "platform/terminal.h"
#include "platform/windows/console_handles.h"

namespace {

struct VirtualKey {
  unsigned virtual_key;
  int code;  // the character code, or the scan code of an extended key
  bool extended;
};

// Keys known by their virtual key, whatever character (if any) the event carries: Esc, for one,
// comes with none.
constexpr VirtualKey k_virtual_keys[] = {
    {VK_RETURN, k_key_enter, false},
    {VK_ESCAPE, k_key_escape, false},
    {VK_BACK, 8, false},
    {VK_TAB, 9, false},
    {VK_UP, k_scan_up, true},
    {VK_DOWN, k_scan_down, true},
    {VK_LEFT, k_scan_left, true},
    {VK_RIGHT, k_scan_right, true},
    {VK_PRIOR, k_scan_page_up, true},
    {VK_NEXT, k_scan_page_down, true},
    {VK_HOME, k_scan_home, true},
    {VK_END, k_scan_end, true},
    {VK_INSERT, k_scan_insert, true},
    {VK_DELETE, k_scan_delete, true},
    {VK_F1, k_scan_f1, true},
    {VK_F2, k_scan_f1 + 1, true},
    {VK_F3, k_scan_f1 + 2, true},
    {VK_F4, k_scan_f1 + 3, true},
    {VK_F5, k_scan_f1 + 4, true},
    {VK_F6, k_scan_f1 + 5, true},
    {VK_F7, k_scan_f1 + 6, true},
    {VK_F8, k_scan_f1 + 7, true},
    {VK_F9, k_scan_f1 + 8, true},
    {VK_F10, k_scan_f1 + 9, true},
    {VK_F11, k_scan_f11, true},
    {VK_F12, k_scan_f12, true},
};

// A typed character beyond ASCII: no prompt of the program asks for one, and any key that is
// not Esc, Enter or an extended key acts alike, so one code stands for them all.
constexpr int k_other_character = '?';

}  // namespace

int pc_key_codes(unsigned virtual_key, wchar_t character, int codes[2]) {
  for (const VirtualKey& key : k_virtual_keys) {
    if (key.virtual_key != virtual_key) continue;
    if (!key.extended) {
      codes[0] = key.code;
      return 1;
    }
    codes[0] = 0;
    codes[1] = key.code;
    return 2;
  }
  if (character == 0) return 0;
  codes[0] = character < 0x80 ? character : k_other_character;
  return 1;
}

namespace {

class ConsoleKeys : public KeySource {
 public:
  int read_key() override {
    if (queued_ >= 0) {
      int code = queued_;
      queued_ = -1;
      return code;
    }
    if (terminal_enter_raw()) return read_console_event_key();
    unsigned char byte = 0;
    return sys.read(0, &byte, 1) == 1 ? byte : k_key_escape;
  }

 private:
  int read_console_event_key() {
    for (;;) {
      INPUT_RECORD record;
      DWORD count = 0;
      if (!ReadConsoleInputW(console_input(), &record, 1, &count) || count == 0) {
        return k_key_escape;  // the console is gone
      }
      if (record.EventType != KEY_EVENT || !record.Event.KeyEvent.bKeyDown) continue;
      const KEY_EVENT_RECORD& key = record.Event.KeyEvent;
      int codes[2];
      int found = pc_key_codes(key.wVirtualKeyCode, key.uChar.UnicodeChar, codes);
      if (found == 0) continue;
      if (found == 2) queued_ = codes[1];
      return codes[0];
    }
  }

  int queued_ = -1;  // the scan code that follows a 0
};

}  // namespace

KeySource& system_key_source() {
  static ConsoleKeys keys;
  return keys;
}
