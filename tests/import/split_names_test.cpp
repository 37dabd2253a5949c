/*
 * Checks that each code gets a file name of its own, built from a shared base and kept for the
 * life of one SplitNames object, and that a code is read as the first word of a description.
 */
#include "import/split_names.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

TEST(ImportSplitNames, BaseAndCodeInEightCharacters) {
  SplitNames names("topo0");
  // At most eight characters stand before the extension: the code keeps up to four and the base
  // fills the rest, so MH leaves room for TOPO0 but TREE only for TOP.
  EXPECT_EQ(names.name_for("MH"), "TOPO0_MH.xyz");
  EXPECT_EQ(names.name_for("tree"), "TOP_TREE.xyz");
  EXPECT_EQ(names.name_for("MH"), "TOPO0_MH.xyz");  // the same code, the same file
  EXPECT_EQ(names.name_for("fence-post"), "TOP_FENC.xyz");
  EXPECT_EQ(names.name_for(""), "TOP_NONE.xyz");
  SplitNames long_base("survey-2024-site");
  EXPECT_EQ(long_base.name_for("MH"), "SURVE_MH.xyz");
  // Both bytes of the accented letter become one underscore, then the code is cut to four
  // characters.
  EXPECT_EQ(long_base.name_for("K\xC3\xBC"
                               "che"),
            "SUR_K_CH.xyz");
}

TEST(ImportSplitNames, TheCodeIsTheFirstWord) {
  EXPECT_EQ(split_code("MH top of cover"), "MH");
  EXPECT_EQ(split_code("  TREE\toak 0.4"), "TREE");
  EXPECT_EQ(split_code("fence-post"), "fence-post");
  EXPECT_EQ(split_code(" \t "), "");
}

TEST(ImportSplitNames, CodesThatLookAlikeGetNamesOfTheirOwn) {
  SplitNames names("site");
  std::set<std::string> seen;
  // Cut to four characters, all seven codes would read TREE.
  for (const char* code : {"TREE1", "tree1", "TREE-1", "TREE 1", "TREE_1", "TREE12", "TREE13"}) {
    std::string name = names.name_for(code);
    EXPECT_LE(name.size(), 12u) << name;
    std::string upper;
    for (char c : name) upper += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    EXPECT_TRUE(seen.insert(upper).second) << name;
  }
}

// Thousands of codes of one stem: each its own name of eight characters at most, kept.
TEST(ImportSplitNames, ThousandsOfCodesOfOneStem) {
  SplitNames names("survey");
  std::set<std::string> seen;
  std::vector<std::string> given;
  for (int i = 0; i < 20000; ++i) {
    // A plain cut clashes from i = 100 on: MH100 would become MH10, already given for i = 10.
    given.push_back(names.name_for("MH" + std::to_string(i)));
    ASSERT_LE(given.back().size(), 12u) << given.back();
    ASSERT_TRUE(seen.insert(given.back()).second) << given.back();
  }
  for (int i : {0, 9, 10, 19999}) EXPECT_EQ(names.name_for("MH" + std::to_string(i)), given[i]);
}

}  // namespace
