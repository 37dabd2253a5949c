// The conversion tests once more, with every input converted by three workers in chunks of one
// byte read a byte at a time.
#include <gtest/gtest.h>

#include "convert/parallel_conversion.h"

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  static const ParallelTuning k_tiny_chunks{
      .workers = 3, .chunk_bytes = 1, .read_bytes = 1, .min_input_bytes = 0};
  set_parallel_tuning(&k_tiny_chunks);
  return RUN_ALL_TESTS();
}
