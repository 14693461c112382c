// The fuzz target of whole databases, zq_fuzz_databases: its inputs are patches of the sound
// specimens (patches.h), and it runs the tool's operations on what they make.

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>

#include "hostile/patches.h"
#include "hostile/trial.h"

using zq::hostile::kPatchSize;
using zq::hostile::Trials;

extern "C" size_t LLVMFuzzerMutate(uint8_t* data, size_t size, size_t maxSize);

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static auto* trials = new Trials;
  trials->Run({data, size});
  if (testing::Test::HasFailure()) std::abort();
  return 0;
}

// Bytes that are inserted or removed would garble every later patch, so patches come and go whole.
extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t maxSize,
                                          unsigned seed) {
  static_assert(Trials::kHeaderSize == kPatchSize);
  std::mt19937 random(seed);
  const size_t count = size / kPatchSize;
  size = count * kPatchSize;
  const unsigned choice = random() % 8;
  if ((count < 2 || choice < 4) && size + kPatchSize <= maxSize) {
    const zq::Bytes fresh = count ? zq::hostile::RandomPatch(random) : zq::Bytes(kPatchSize);
    std::ranges::copy(fresh, data + size);
    return size + kPatchSize;
  }
  if (count > 1 && choice == 4) {
    std::memmove(data + (1 + random() % (count - 1)) * kPatchSize, data + size - kPatchSize,
                 kPatchSize);
    return size - kPatchSize;
  }
  if (count > 0) LLVMFuzzerMutate(data + random() % count * kPatchSize, kPatchSize, kPatchSize);
  return size;
}
