#pragma once

#include <filesystem>
#include <string_view>

namespace zq::bench {

// The rows of ./bench on values rather than databases:
//
//   zq_bench mixed FILE BYTES                     writes text and binary data, mixed
//   zq_bench lzss-pack|lz3a-pack FILE             prints SECONDS SIZE of reading it, compressing it
//                                                 as a BLOB and writing that to FILE.packed
//   zq_bench lzss-unpack|lz3a-unpack FILE         the same for reading FILE.packed, expanding it
//                                                 and writing that to /dev/null
//   zq_bench array-sort COUNT                     prints SECONDS of the routine, then of std::sort
bool IsValueBench(std::string_view command);
bool RunValueBench(std::string_view command, std::string_view argument, std::string_view size);

}  // namespace zq::bench
