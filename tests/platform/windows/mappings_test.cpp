// The Windows facts turned into the program's own: error codes, device names, keys, CR LF.
#include <windows.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "platform/console.h"
#include "platform/files.h"
#include "platform/keys.h"
#include "platform/windows/console_keys.h"
#include "platform/windows/console_text.h"
#include "platform/windows/errors.h"

namespace {

// Several Windows codes may share one errno text: a sharing violation reads "Permission denied",
// just as a denied access does.
TEST(WindowsErrors, MapToErrnoWithLinuxTexts) {
  const struct {
    unsigned long code;
    const char* text;
  } cases[] = {
      {ERROR_FILE_NOT_FOUND, "No such file or directory"},
      {ERROR_PATH_NOT_FOUND, "No such file or directory"},
      {ERROR_ACCESS_DENIED, "Permission denied"},
      {ERROR_SHARING_VIOLATION, "Permission denied"},
      {ERROR_FILE_EXISTS, "File exists"},
      {ERROR_DISK_FULL, "No space left on device"},
      {ERROR_HANDLE_DISK_FULL, "No space left on device"},
      {ERROR_FILENAME_EXCED_RANGE, "File name too long"},
      {ERROR_WRITE_PROTECT, "Read-only file system"},
      {ERROR_CRC, "Input/output error"},  // and every code without a mapping of its own
  };
  for (const auto& c : cases) {
    // Two mappings in one check, Windows code to errno and errno to text, so a wrong step in
    // either one shows here.
    EXPECT_STREQ(error_text(errno_from_windows_error(c.code)), c.text) << c.code;
  }
  // These two errno values have no row in the table, so their texts are checked directly.
  EXPECT_STREQ(error_text(EISDIR), "Is a directory");
  EXPECT_STREQ(error_text(ENXIO), "No such device or address");
}

// Only the last component counts, after any drive prefix, up to its first point and without spaces
// before it: "nul .scr" and "NUL.TAR.GZ" are devices, "nul\\pts.txt" is not. COM and LPT need
// exactly one digit, and not 0, so COM10 is an ordinary name.
TEST(WindowsDevices, ReservedNamesInAnyCaseWithAnyExtension) {
  const struct {
    const char* path;
    bool device;
  } cases[] = {
      {"NUL", true},
      {"nul.scr", true},
      {"NUL.SCR", true},
      {"Con.txt", true},
      {"prn", true},
      {"AUX.DAP", true},
      {"COM1", true},
      {"com9.scr", true},
      {"LPT1.SCR", true},
      {"lpt9", true},
      {"sub\\NUL.SCR", true},
      {"C:nul", true},
      {"a/b/CON.X", true},
      {"nul .scr", true},
      {"NUL.TAR.GZ", true},
      {"COM0", false},
      {"COM10", false},
      {"LPT", false},
      {"NULL.SCR", false},
      {"XNUL", false},
      {"CONSOLE", false},
      {"nul\\pts.txt", false},
      {"", false},
      {"PTS.SCR", false},
  };
  for (const auto& c : cases) EXPECT_EQ(is_device_name(c.path), c.device) << c.path;
}

// A key with a character gives one code, an extended key gives 0 and its scan code, and a modifier
// pressed alone gives none.
TEST(WindowsKeys, KeyEventsGiveThePcCodes) {
  const struct {
    unsigned virtual_key;
    wchar_t character;
    std::vector<int> codes;
  } cases[] = {
      {'A', L'a', {'a'}},
      {'A', L'A', {'A'}},
      {'7', L'7', {'7'}},
      {VK_SPACE, L' ', {' '}},
      {VK_RETURN, L'\r', {k_key_enter}},
      {VK_ESCAPE, 0, {k_key_escape}},  // Esc may come without its character
      {VK_BACK, L'\b', {8}},
      {VK_UP, 0, {0, k_scan_up}},
      {VK_DOWN, 0, {0, k_scan_down}},
      {VK_LEFT, 0, {0, k_scan_left}},
      {VK_RIGHT, 0, {0, k_scan_right}},
      {VK_PRIOR, 0, {0, k_scan_page_up}},
      {VK_NEXT, 0, {0, k_scan_page_down}},
      {VK_HOME, 0, {0, k_scan_home}},
      {VK_END, 0, {0, k_scan_end}},
      {VK_INSERT, 0, {0, k_scan_insert}},
      {VK_DELETE, 0, {0, k_scan_delete}},
      {VK_F1, 0, {0, 0x3B}},
      {VK_F10, 0, {0, 0x44}},
      {VK_F11, 0, {0, 0x85}},
      {VK_F12, 0, {0, 0x86}},
      {VK_SHIFT, 0, {}},
      {VK_CONTROL, 0, {}},
      {'E', L'\u00e9', {'?'}},  // beyond ASCII: one code for any such character
  };
  for (const auto& c : cases) {
    // No key here gives more than two codes. The -1 matches no expected code, so a count larger
    // than the codes really written fails the comparison.
    int codes[2] = {-1, -1};
    // The count says how much of the array is valid; 0, as for VK_SHIFT, makes an empty list.
    int count = pc_key_codes(c.virtual_key, c.character, codes);
    EXPECT_EQ(std::vector<int>(codes, codes + count), c.codes) << c.virtual_key;
  }
}

// A line feed gets a CR only when none stands right before it, so text that already ends in CR LF
// goes out unchanged.
TEST(WindowsConsoleText, LineFeedsGoOutAsCrLfOnce) {
  const struct {
    std::vector<const char*> writes;
    std::string bytes;
  } cases[] = {
      {{"a\nb\n"}, "a\r\nb\r\n"},
      {{"\n\n"}, "\r\n\r\n"},
      {{"Abnormal program termination\r\n"}, "Abnormal program termination\r\n"},
      {{"x\r", "\ny\n"}, "x\r\ny\r\n"},  // a CR at the end of one write still counts
      {{"\r\r\n"}, "\r\r\n"},
      {{"no line end"}, "no line end"},
  };
  for (const auto& c : cases) {
    std::string out;
    // Carried from write to write within a case and reset for the next one. After "x\r" it must be
    // true, so that the "\n" opening the next write gets no second CR. In "\n\n" it must be false
    // again after the first line feed, or the second would lose its CR.
    bool after_cr = false;
    for (const char* text : c.writes) append_text_mode(out, text, after_cr);
    EXPECT_EQ(out, c.bytes) << c.writes.front();
  }
}

}  // namespace
