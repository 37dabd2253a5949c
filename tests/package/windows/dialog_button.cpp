// Presses a button of an installer's dialog as a user would, and prints what the dialog shows:
//   dialog_button TITLE BUTTON [SECONDS]
// Waits up to SECONDS (60 when not given) for a window titled TITLE that holds a button whose
// text is BUTTON, prints the text of each of its visible controls (a line each, in UTF-8), then
// presses the button. Exits with 0 once pressed, 1 when no such dialog came in time, 2 on bad
// usage.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

struct Search {
  std::wstring title;
  std::wstring button_text;
  HWND dialog = nullptr;
  HWND button = nullptr;
  std::vector<std::wstring> texts;
};

// The text a control holds now: asked of the control itself, since GetWindowTextW gives only
// the name a window of another process was made with.
std::wstring window_text(HWND window) {
  DWORD_PTR length = 0;
  SendMessageTimeoutW(window, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 5000, &length);
  std::wstring text(length + 1, L'\0');
  DWORD_PTR copied = 0;
  SendMessageTimeoutW(window, WM_GETTEXT, length + 1, reinterpret_cast<LPARAM>(text.data()),
                      SMTO_ABORTIFHUNG, 5000, &copied);
  text.resize(copied);
  return text;
}

std::wstring widened(const char* text) {
  int length = MultiByteToWideChar(CP_UTF8, 0, text, -1, nullptr, 0);
  std::wstring wide(static_cast<size_t>(length), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text, -1, wide.data(), length);
  wide.resize(wide.size() - 1);
  return wide;
}

void print_utf8(const std::wstring& text) {
  int length = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
  std::string narrow(static_cast<size_t>(length), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, narrow.data(), length, nullptr, nullptr);
  std::printf("%s\n", narrow.c_str());
}

BOOL CALLBACK visit_control(HWND control, LPARAM search_address) {
  auto* search = reinterpret_cast<Search*>(search_address);
  // What the dialog shows: a control it hides (a text for another case) is not looked at.
  if (!IsWindowVisible(control)) return TRUE;
  std::wstring text = window_text(control);
  search->texts.push_back(text);
  if (text == search->button_text) search->button = control;
  return TRUE;
}

BOOL CALLBACK visit_window(HWND window, LPARAM search_address) {
  auto* search = reinterpret_cast<Search*>(search_address);
  if (window_text(window) != search->title) return TRUE;
  search->texts.clear();
  search->button = nullptr;
  EnumChildWindows(window, visit_control, search_address);
  if (search->button == nullptr) return TRUE;
  search->dialog = window;
  return FALSE;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3 || argc > 4) {
    std::fprintf(stderr, "usage: dialog_button TITLE BUTTON [SECONDS]\n");
    return 2;
  }
  Search search;
  search.title = widened(argv[1]);
  search.button_text = widened(argv[2]);
  // A deadline of the clock, not a count of rounds: a round waits for every window's answer,
  // up to 5 seconds for a busy one.
  ULONGLONG seconds = static_cast<ULONGLONG>(argc == 4 ? std::atoi(argv[3]) : 60);
  ULONGLONG deadline = GetTickCount64() + seconds * 1000;
  while (search.dialog == nullptr) {
    if (GetTickCount64() >= deadline) return 1;
    Sleep(100);
    EnumWindows(visit_window, reinterpret_cast<LPARAM>(&search));
  }
  for (const std::wstring& text : search.texts) print_utf8(text);
  std::fflush(stdout);
  // What a click on the button tells its dialog.
  PostMessageW(search.dialog, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(search.button), BN_CLICKED),
               reinterpret_cast<LPARAM>(search.button));
  return 0;
}
