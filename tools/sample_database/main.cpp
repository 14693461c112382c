#include <algorithm>
#include <charconv>
#include <cstdio>

#include "app/engine_seams.h"
#include "platform/resources/resources.h"
#include "sample_database/sample_database.h"

namespace zq {
namespace {

constexpr char kUsage[] =
    "usage: zq_sample_database FILE.ZQB [--records N] [--big-endian] [--segments N]\n"
    "                          [--password TEXT] [--damage KIND]\n"
    "KIND is checksum, record-header, shared-block, index-page or file-header.\n"
    "With a password the users are Designer, Administrator and Guest.\n";

// In the order of SampleDamage.
constexpr std::array<std::string_view, 6> kDamageNames = {
    "none", "checksum", "record-header", "shared-block", "index-page", "file-header"};

struct Request {
  std::filesystem::path structure;
  int recordCount = 2000;
  SampleOptions options;
};

bool ParseNumber(std::string_view text, int least, int most, int& number) {
  const auto [end, error] = std::from_chars(text.begin(), text.end(), number);
  return error == std::errc() && end == text.end() && number >= least && number <= most;
}

bool ParseOption(std::string_view name, std::string_view value, Request& request) {
  SampleOptions& options = request.options;
  if (name == "--records") return ParseNumber(value, 0, kMaxRecords / 2, request.recordCount);
  if (name == "--segments") return ParseNumber(value, 1, kMaxSegments, options.segmentCount);
  if (name == "--password") {
    options.password = value;
    return value.size() <= 15;
  }
  const auto damage = std::ranges::find(kDamageNames, value);
  options.damage = static_cast<SampleDamage>(damage - kDamageNames.begin());
  return name == "--damage" && damage != kDamageNames.end();
}

std::optional<Request> Parse(std::span<char*> arguments) {
  Request request;
  for (size_t next = 0; next < arguments.size();) {
    const std::string_view argument = arguments[next++];
    if (argument == "--big-endian") {
      request.options.order = ByteOrder::kBig;
    } else if (!argument.starts_with("-") && request.structure.empty()) {
      request.structure = argument;
    } else if (next == arguments.size() || !ParseOption(argument, arguments[next++], request)) {
      return std::nullopt;
    }
  }
  return request.structure.has_extension() ? std::optional(request) : std::nullopt;
}

int Run(std::span<char*> arguments) {
  const std::optional<Request> request = Parse(arguments);
  if (!request) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  InstallEngineSeams();
  TbxOpenApplicationResFile(TbxApplicationResFilePath());
  const Error error = MakeSampleDatabase(
      request->structure, StandardSampleTables(request->recordCount), request->options);
  IgnoreError(TbxCloseAllResFiles());
  if (!error) return 0;
  std::fprintf(stderr, "zq_sample_database: cannot make %s: %s (%d)\n", request->structure.c_str(),
               error == kErrFileExists ? "one of its files exists" : "error", error);
  return 1;
}

}  // namespace
}  // namespace zq

int main(int argc, char** argv) { return zq::Run({argv + 1, argv + argc}); }
