#pragma once

#include <filesystem>
#include <string_view>

namespace zq::bench {

// The row on printing:
//
//   zq_bench print-pdf FOLDER PAGES   prints SECONDS of printing a form on each of PAGES pages,
//                                     through the printing driver, into FOLDER/print.pdf
bool IsPrintBench(std::string_view command);
bool RunPrintBench(const std::filesystem::path& folder, int pages);

}  // namespace zq::bench
