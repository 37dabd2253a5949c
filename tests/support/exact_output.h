#pragma once
// What a death test's run wrote to standard error, compared byte for byte: no regular expression
// to escape, and a failure shows the expected text beside the actual one.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>

class OutputMatcher : public testing::MatcherInterface<const std::string&> {
 public:
  OutputMatcher(std::string text, bool whole) : text_(std::move(text)), whole_(whole) {}
  bool MatchAndExplain(const std::string& output, testing::MatchResultListener*) const override {
    if (whole_) return output == text_;
    return output.size() >= text_.size() &&
           output.compare(output.size() - text_.size(), text_.size(), text_) == 0;
  }
  void DescribeTo(std::ostream* os) const override {
    *os << (whole_ ? "is exactly " : "ends with ") << testing::PrintToString(text_);
  }

 private:
  std::string text_;
  bool whole_;
};

/// For EXPECT_EXIT: the run's standard error is exactly text.
inline testing::Matcher<const std::string&> exact_output(std::string text) {
  return testing::MakeMatcher(new OutputMatcher(std::move(text), true));
}

/// For EXPECT_EXIT: the run's standard error ends with text (what came before is not the test's).
inline testing::Matcher<const std::string&> output_ending_with(std::string text) {
  return testing::MakeMatcher(new OutputMatcher(std::move(text), false));
}
