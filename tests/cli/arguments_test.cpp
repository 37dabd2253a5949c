#include "cli/arguments.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "support/exact_output.h"
#include "support/temp_dir.h"

namespace {

// Each argument as [text] followed by its marks: q quoted, * expand, " escaped quote, and + when
// it is to be expanded.
std::string render(const std::vector<CommandLineArgument>& arguments) {
  std::string result;
  for (const CommandLineArgument& argument : arguments) {
    if (!result.empty()) result += ' ';
    result += '[' + argument.text + ']';
    if (argument.quoted) result += 'q';
    if (argument.expand) result += '*';
    if (argument.escaped_quote) result += '"';
    if (argument.wants_expansion()) result += '+';
  }
  return result;
}

TEST(SplitCommandLine, RulesAndEdges) {
  const struct {
    const char* text;
    const char* arguments;
  } cases[] = {
      {"", ""},
      {" \t\r ", ""},
      {"  a \t\t b\r\n ", "[a] [b] [\n]"},  // a line feed is not a blank
      {"-3 *.TXT data\\p?.dat", "[-3] [*.TXT]*+ [data\\p?.dat]*+"},
      {"-? /h", "[-?]*+ [/h]"},
      {R"("*.TXT")", "[*.TXT]q*"},
      {"\"a b\t c\"", "[a b\t c]q"},
      {R"("" "")", "[]q []q"},
      {R"("ab"cd)", "[ab]q [cd]"},
      {R"("ab""cd")", "[ab]q [cd]q"},
      {R"(one"two three")", "[one] [two] [three]"},
      {R"(a""b)", "[a] [b]q"},  // the second quote opens a quoted argument
      {R"(ab")", "[ab]"},
      {R"(a ")", "[a] []q"},  // an unclosed quote runs to the end of the text
      {R"("a b)", "[a b]q"},
      {R"(a\"b*)", R"([a"b*]")"},
      {R"(a*\"b)", R"([a*"b]*")"},
      {R"(\"*.txt)", R"(["*.txt]")"},
      {R"("a\"b c" d)", R"([a"b c]q" [d])"},
      {R"("\"")", R"(["]q")"},
      {R"(a\b c\ \)", R"([a\b] [c\] [\])"},
      {R"(a\\"b)", R"([a\"b]")"},
      {R"("x\\" y)", R"([x\" y]q")"},  // the escaped quote does not close the argument
  };
  for (const auto& c : cases) {
    EXPECT_EQ(render(split_command_line(c.text)), c.arguments) << "text: " << c.text;
  }
}

// A command line handed over as one text: the marks of its reading decide what is expanded.
TEST(ExpandCommandLine, OnlyUnquotedPatternsWithoutEscapedQuotesAreExpanded) {
  ScopedTempDir dir;
  dir.write("a.txt", "1 2\n");
  dir.write("b.txt", "1 2\n");
  ArgumentVector arguments =
      expand_command_line({"C:\\bin\\plottex.exe", " -3 \"*.txt\" x\\\"*.txt nothing*.dat  "});
  std::vector<std::string> got(arguments.argv(), arguments.argv() + arguments.argc());
  EXPECT_EQ(arguments.argv()[arguments.argc()], nullptr);
  ASSERT_EQ(got.size(), 5u);
  EXPECT_EQ(got[0], "C:\\bin\\plottex.exe");
  EXPECT_EQ(got[1], "-3");
  EXPECT_EQ(got[2], "*.txt");
  EXPECT_EQ(got[3], "x\"*.txt");
  EXPECT_EQ(got[4], "nothing*.dat");

  ArgumentVector expanded = expand_command_line({"plottex", "*.TXT"});
  std::set<std::string> names(expanded.argv() + 1, expanded.argv() + expanded.argc());
  EXPECT_EQ(names, (std::set<std::string>{"a.txt", "b.txt"}));
}

class BudgetMemory : public std::pmr::memory_resource {
 public:
  explicit BudgetMemory(size_t budget) : budget_(budget) {}
  size_t spent_ = 0;
  size_t last_ = 0;  // the size of the latest allocation

 private:
  void* do_allocate(size_t bytes, size_t alignment) override {
    if (spent_ + bytes > budget_) throw std::bad_alloc();
    spent_ += bytes;
    last_ = bytes;
    return std::pmr::new_delete_resource()->allocate(bytes, alignment);
  }
  void do_deallocate(void* p, size_t bytes, size_t alignment) override {
    std::pmr::new_delete_resource()->deallocate(p, bytes, alignment);
  }
  bool do_is_equal(const std::pmr::memory_resource& other) const noexcept override {
    return this == &other;
  }
  size_t budget_;
};

#ifdef _WIN32
// GoogleTest reads a child's standard error back in text mode there, CR LF as "\n".
constexpr const char* k_abnormal_termination = "Abnormal program termination\n";
#else
constexpr const char* k_abnormal_termination = "Abnormal program termination\r\n";
#endif

TEST(ExpandArgumentsDeathTest, RunningOutOfMemoryEndsTheRunWithCode3) {
  std::string words[] = {"plottex", "first.txt", "second.txt", "-3", "third.txt"};
  char* argv[] = {words[0].data(), words[1].data(), words[2].data(),
                  words[3].data(), words[4].data(), nullptr};
  BudgetMemory enough(1 << 20);
  EXPECT_EQ(expand_arguments(5, argv, &enough).argc(), 5);
  // Nothing at all; the first block of the area but no growth; all but the last block (the
  // vector of pointers).
  for (size_t budget : {size_t{0}, size_t{8}, enough.spent_ - enough.last_}) {
    BudgetMemory memory(budget);
    EXPECT_EXIT(expand_arguments(5, argv, &memory), ::testing::ExitedWithCode(3),
                exact_output(k_abnormal_termination))
        << "budget " << budget;
  }
}

}  // namespace
