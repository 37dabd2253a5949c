#include "import/file_setup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "import/layout.h"

namespace {

// The sample is cut into records as the data are: a quoted field over two lines is one
// record, whose second line is no point of its own and no column count of its own.
TEST(ImportFileSetup, TheSampleIsReadByRecords) {
  const std::vector<SampleLine> sample = {{1, "E,N,Note"},
                                          {2, "500,600,\"first"},
                                          {3, "second, third, fourth\""},
                                          {4, "x,700,ok"},
                                          {5, "510,610,ok"}};
  ImportSettings settings;
  Layout layout;
  ASSERT_EQ(find_layout(sample, false, settings, layout), "");
  EXPECT_EQ(sample_columns(sample, layout), 3U);
  std::string fault;
  const PointExtent extent = sample_extent(sample, layout, fault);
  EXPECT_EQ(extent.points, 2);
  EXPECT_EQ(extent.min_x, 500);
  EXPECT_EQ(extent.max_x, 510);
  EXPECT_EQ(fault.substr(0, 8), "line 4: ") << fault;
}

}  // namespace
