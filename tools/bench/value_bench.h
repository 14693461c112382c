#pragma once

#include <filesystem>
#include <string_view>

namespace zq::bench {

// The rows of ./bench on values rather than databases:
//
//   zq_bench mixed FILE BYTES                     writes text and binary data, mixed
//   zq_bench lzss-pack|lz3a-pack FILE             prints SECONDS SIZE of compressing it as a BLOB
//   zq_bench lzss-unpack|lz3a-unpack FILE         the same for expanding what that made
//   zq_bench array-sort COUNT                     prints SECONDS of the routine, then of std::sort
bool IsValueBench(std::string_view command);
bool RunValueBench(std::string_view command, std::string_view argument, std::string_view size);

}  // namespace zq::bench
