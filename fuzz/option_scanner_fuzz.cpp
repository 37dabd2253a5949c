// Any argument vector (arguments split at NUL bytes), walked as the driver walks it: the
// scanner never crashes, never ends the run while the user keeps going at its prompt, returns
// only letters of the option string, '?' or -1, keeps arg_index within the vector and moving
// forward, and every value it gives lies inside one argument.

#include <memory>
#include <vector>

#include "cli/driver.h"
#include "cli/option_handlers.h"
#include "cli/option_scanner.h"
#include "fuzz_support.h"
#include "platform/keys.h"

namespace {

// A user who never presses Esc: plain keys, and now and then an extended key.
class NeverEscape : public KeySource {
 public:
  NeverEscape() { previous_ = set_key_source(this); }
  ~NeverEscape() override { set_key_source(previous_); }
  int read_key() override {
    static constexpr int k_keys[] = {'y', 0, 0x48, 13, 224, 0x50, ' '};
    return k_keys[reads_++ % (sizeof k_keys / sizeof k_keys[0])];
  }

 private:
  unsigned reads_ = 0;
  KeySource* previous_;
};

bool inside_an_argument(const char* value, const std::vector<std::unique_ptr<ExactCopy>>& args) {
  for (const auto& arg : args) {
    if (value >= arg->data() && value < arg->data() + arg->size()) return true;
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  bool normalise = data[0] & 1;
  std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);

  // Each argument an exact heap block with its NUL, so a read past its end is caught.
  std::vector<std::unique_ptr<ExactCopy>> args;
  args.push_back(std::make_unique<ExactCopy>(std::string_view("plottex\0", 8)));
  for (;;) {
    size_t nul = rest.find('\0');
    std::string arg(rest.substr(0, nul));
    arg += '\0';
    args.push_back(std::make_unique<ExactCopy>(arg));
    if (nul == std::string_view::npos) break;
    rest.remove_prefix(nul + 1);
  }
  std::vector<char*> argv;
  for (auto& arg : args) argv.push_back(arg->data());
  argv.push_back(nullptr);
  int argc = static_cast<int>(args.size());
  if (normalise) normalise_arguments(argc, argv.data());

  DiscardConsole console;
  NeverEscape keys;
  OptionScanner scanner;
  size_t steps = 0;
  while (scanner.arg_index < argc) {
    int letter;
    int previous_index = scanner.arg_index;
    while ((letter = scan_option(scanner, argc, argv.data(), k_option_letters)) != -1) {
      fuzz_check(letter == '?' || (letter != ':' && letter > 0 &&
                                   std::strchr(k_option_letters, letter) != nullptr),
                 "only letters of the option string, or '?'");
      const char* value = scanner.option_value;
      fuzz_check(!value || inside_an_argument(value, args), "a value lies inside an argument");
      fuzz_check(scanner.arg_index >= previous_index, "arg_index never moves back");
      fuzz_check(scanner.arg_index <= argc, "arg_index stays within the vector");
      previous_index = scanner.arg_index;
      fuzz_check(++steps <= size + static_cast<size_t>(argc), "the scan comes to an end");
    }
    fuzz_check(scanner.arg_index <= argc, "arg_index stays within the vector");
    fuzz_check(scanner.option_value == nullptr, "a stop leaves no value");
    const char* file = take_input_file(scanner, argc, argv.data());
    if (!file) break;
    fuzz_check(inside_an_argument(file, args), "a file is an argument");
  }
  return 0;
}
