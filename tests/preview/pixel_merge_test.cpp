/*
 * Checks the two ways a picture is thinned to what its pixels can show. VertexMerger takes a
 * polyline vertex by vertex and appends those worth keeping to an output vector; finish must
 * follow the last add, as the end of a run is known only then. MarkTally instead gathers marks
 * that fall in one pixel into a single mark with counts. Both take the whole part of a coordinate
 * as its pixel, so 1.999 and 2.0 are apart.
 */
#include "preview/pixel_merge.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

namespace {

std::vector<PicturePoint> merged(const std::vector<PicturePoint>& vertices) {
  VertexMerger merger;
  std::vector<PicturePoint> out;
  for (PicturePoint vertex : vertices) merger.add(vertex, out);
  merger.finish(out);
  return out;
}

// Points are compared as text, which makes a failure readable. %g gives six significant digits, so
// smaller differences do not show.
std::string shown(const std::vector<PicturePoint>& points) {
  std::string text;
  for (PicturePoint p : points) {
    char pair[64];
    std::snprintf(pair, sizeof pair, " %g,%g", p.x, p.y);
    text += pair;
  }
  return text;
}

struct MergeCase {
  const char* what;
  // An empty kept list means that all vertices are expected back.
  std::vector<PicturePoint> vertices, kept;
};

TEST(VertexMerger, KeepsFirstLastAndExtremesOfEachRun) {
  const MergeCase cases[] = {
      {"no two in one column or row", {{1.5, 1.5}, {3.5, 7.5}, {9.5, 2.5}}, {}},
      {"one pixel: all six extremes, in order",
       {{5.5, 5.5}, {5.1, 5.4}, {5.6, 5.9}, {5.9, 5.2}, {5.3, 5.05}, {5.4, 5.45}, {5.45, 5.5}},
       {{5.5, 5.5}, {5.1, 5.4}, {5.6, 5.9}, {5.9, 5.2}, {5.3, 5.05}, {5.45, 5.5}}},
      {"down one column: its top and bottom",
       {{10.2, 5.5}, {10.7, 30.1}, {10.1, 2.0}, {10.9, 40.3}, {10.5, 20.0}, {50, 50}},
       {{10.2, 5.5}, {10.1, 2.0}, {10.9, 40.3}, {10.5, 20.0}, {50, 50}}},
      {"along one row: its left and right",
       {{5.5, 3.2}, {30.1, 3.7}, {2.0, 3.1}, {40.3, 3.9}, {20.0, 3.5}},
       {{5.5, 3.2}, {2.0, 3.1}, {40.3, 3.9}, {20.0, 3.5}}},
      {"a column run ends where the column does",
       {{1.5, 1.5}, {1.5, 9.5}, {1.5, 4.5}, {1.5, 6.5}, {2.5, 1.5}, {2.5, 3.5}},
       {{1.5, 1.5}, {1.5, 9.5}, {1.5, 6.5}, {2.5, 1.5}, {2.5, 3.5}}},
      {"a column run does not go on along the first vertex's row",
       {{1.5, 1.5}, {1.5, 4.5}, {1.5, 2.5}, {7.5, 1.5}},
       {}},
      {"a middle vertex goes",
       {{1.5, 1.5}, {1.6, 1.6}, {1.999, 1.999}},
       {{1.5, 1.5}, {1.999, 1.999}}},
      {"2.0 is the next pixel", {{1.5, 1.5}, {1.6, 1.6}, {2.0, 2.0}}, {}},
  };
  for (const MergeCase& c : cases) {
    const std::vector<PicturePoint>& kept = c.kept.empty() ? c.vertices : c.kept;
    EXPECT_EQ(shown(merged(c.vertices)), shown(kept)) << c.what;
  }
}

TEST(VertexMerger, DenseWalkKeepsItsEndsAndShrinks) {
  // A random walk of small steps across a 100 x 100 pixel area.
  std::mt19937 random(7);
  std::uniform_real_distribution<double> step(-0.05, 0.05);
  std::vector<PicturePoint> walk{{50, 50}};
  for (int i = 0; i < 200000; ++i) {
    // The extra 0.002 carries the walk to the right, by some 400 pixels over 200000 steps, so it
    // passes through many columns.
    PicturePoint p{walk.back().x + step(random) + 0.002, walk.back().y + step(random)};
    walk.push_back(p);
  }
  std::vector<PicturePoint> out = merged(walk);
  ASSERT_GE(out.size(), 2u);
  EXPECT_EQ(shown({out.front(), out.back()}), shown({walk.front(), walk.back()}));
  // At most about 10000 of the 200001 vertices may stay.
  EXPECT_LT(out.size(), walk.size() / 20);
  // What is kept is a subsequence of the walk.
  size_t at = 0;
  // The search position only moves forward, so a vertex kept out of order runs it to the end of
  // the walk. Exact comparison works because vertices are passed on unaltered.
  for (PicturePoint p : out) {
    while (at < walk.size() && (walk[at].x != p.x || walk[at].y != p.y)) ++at;
    ASSERT_LT(at, walk.size()) << "kept a vertex out of order";
  }
}

TEST(MarkTally, OneMarkAPixelWithItsCounts) {
  MarkTally tally;
  tally.add({10.2, 20.7}, "TREE");
  tally.add({3.0, 3.0}, "PUMP");
  tally.add({10.9, 20.1}, "TREE");
  tally.add({10.5, 20.5}, "PUMP");
  tally.add({11.0, 20.5}, "TREE");  // the next pixel
  tally.add({10.0, 20.0}, "TREE");
  const std::vector<MarkTally::Mark>& marks = tally.marks();
  ASSERT_EQ(marks.size(), 3u);
  // A mark stays at the first point added in its pixel, and marks come in the order their pixels
  // were first met.
  EXPECT_EQ(shown({marks[0].point, marks[1].point, marks[2].point}), " 10.2,20.7 3,3 11,20.5");
  EXPECT_EQ(marks[0].count, 4u);
  using Names = std::vector<std::pair<std::string, size_t>>;
  EXPECT_EQ(marks[0].names, (Names{{"TREE", 3}, {"PUMP", 1}}));
  EXPECT_EQ(marks[1].names, (Names{{"PUMP", 1}}));
  EXPECT_EQ(marks[2].count, 1u);

  MarkTally nodes;
  // x runs from 0.5 to 0.95, all within pixel 0. An empty name raises the count but is not listed.
  for (int i = 0; i < 1000; ++i) nodes.add({0.5 + (i % 10) * 0.05, 7.25}, {});
  ASSERT_EQ(nodes.marks().size(), 1u);
  EXPECT_EQ(nodes.marks()[0].count, 1000u);
  EXPECT_TRUE(nodes.marks()[0].names.empty());
}

}  // namespace
