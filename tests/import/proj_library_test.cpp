#include "import/proj_library.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>

namespace {

// The table holds the list's functions and nothing else, so that none is left unset.
#define PLOTTEX_PROJ_NAME(name) #name,
constexpr const char* k_listed[] = {PLOTTEX_PROJ_FUNCTIONS(PLOTTEX_PROJ_NAME)};
#undef PLOTTEX_PROJ_NAME
static_assert(sizeof(ProjLibrary) == std::size(k_listed) * sizeof(&::proj_trans));

TEST(ProjLibrary, EveryFunctionOfTheListIsSet) {
  std::string problem;
  const ProjLibrary* library = proj_library(problem);
  ASSERT_NE(library, nullptr) << problem;
#define PLOTTEX_PROJ_CHECK(name) EXPECT_NE(library->name, nullptr) << #name;
  PLOTTEX_PROJ_FUNCTIONS(PLOTTEX_PROJ_CHECK)
#undef PLOTTEX_PROJ_CHECK
}

}  // namespace
