#include <algorithm>
#include <charconv>
#include <cstdio>
#include <limits>
#include <set>

#include "app/engine_seams.h"
#include "platform/resources/resources.h"
#include "sample_database/sample_database.h"

namespace zq {
namespace {

constexpr char kUsage[] =
    "usage: zq_sample_database FILE.ZQB [--records N] [--big-endian] [--segments N]\n"
    "                          [--password TEXT] [--damage KIND]\n"
    "N is at most 6000000. Without --segments, the records are spread over as many segments\n"
    "as they need.\n"
    "KIND is checksum, record-header, shared-block, index-page or file-header.\n"
    "With a password the users are Designer, Administrator and Guest. The password has at most\n"
    "15 characters, each of which Mac Roman has.\n";

// "Orders" has twice as many records, and each of its three indexes a key for each. An index has
// at most kMaxIndexPages pages, which a build fills to about three quarters: 12 000 000 keys fit,
// 13 500 000 do not.
constexpr int kMostRecords = 6'000'000;

// What the standard tables take in the data file for each record asked for, indexes included, with
// room to spare: 1 500 000 records make 1 212 768 768 bytes.
constexpr int64_t kBytesPerRecord = 1024;
// What a segment is given of the most that it can hold, so that the index pages, which go
// wherever there is room, find some.
constexpr int64_t kSegmentShare = int64_t{kMaxSegmentSize} / 8 * 7;

int SegmentsNeeded(int32_t recordCount) {
  return int(
      std::max<int64_t>(1, (recordCount * kBytesPerRecord + kSegmentShare - 1) / kSegmentShare));
}

// In the order of SampleDamage.
constexpr std::array<std::string_view, 6> kDamageNames = {
    "none", "checksum", "record-header", "shared-block", "index-page", "file-header"};

struct Request {
  std::filesystem::path structure;
  int recordCount = 2000;
  bool segmentsChosen = false;
  SampleOptions options;
};

bool ParseNumber(std::string_view text, int least, int most, int& number) {
  const auto [end, error] = std::from_chars(text.begin(), text.end(), number);
  return error == std::errc() && end == text.end() && number >= least && number <= most;
}

bool ParseOption(std::string_view name, std::string_view value, Request& request) {
  SampleOptions& options = request.options;
  if (name == "--records") {
    return ParseNumber(value, 0, std::numeric_limits<int>::max(), request.recordCount);
  }
  if (name == "--segments") {
    request.segmentsChosen = true;
    return ParseNumber(value, 1, kMaxSegments, options.segmentCount);
  }
  if (name == "--password") {
    const std::optional<std::string> password = SamplePasswordFromUtf8(value);
    options.password = password.value_or("");
    return password.has_value();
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

// The files of the folder whose names begin with the database's own: all that the maker may write.
std::set<std::filesystem::path> FilesOf(const std::filesystem::path& structure) {
  const std::filesystem::path folder = std::filesystem::absolute(structure).parent_path();
  const std::string stem = structure.stem().string();
  std::set<std::filesystem::path> files;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    if (entry.path().filename().string().starts_with(stem)) files.insert(entry.path());
  }
  return files;
}

// A maker that fails takes away what it wrote, and only that.
void RemoveNewFiles(const std::set<std::filesystem::path>& before,
                    const std::filesystem::path& structure) {
  for (const std::filesystem::path& file : FilesOf(structure)) {
    std::error_code ignored;
    if (!before.contains(file)) std::filesystem::remove(file, ignored);
  }
}

int Run(std::span<char*> arguments) {
  std::optional<Request> request = Parse(arguments);
  if (!request) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  if (request->recordCount > kMostRecords) {
    std::fprintf(stderr,
                 "zq_sample_database: at most %d records: the indexes of Orders, which has twice "
                 "as many, would need more pages than an index may have; nothing was made\n",
                 kMostRecords);
    return 2;
  }
  const int needed = SegmentsNeeded(request->recordCount);
  if (!request->segmentsChosen) request->options.segmentCount = needed;
  if (request->options.segmentCount < needed) {
    std::fprintf(stderr,
                 "zq_sample_database: %d records need at least %d segments of at most %d bytes; "
                 "nothing was made\n",
                 request->recordCount, needed, kMaxSegmentSize);
    return 2;
  }
  const std::set<std::filesystem::path> before = FilesOf(request->structure);
  InstallEngineSeams();
  TbxOpenApplicationResFile(TbxApplicationResFilePath());
  const Error error = MakeSampleDatabase(
      request->structure, StandardSampleTables(request->recordCount), request->options);
  IgnoreError(TbxCloseAllResFiles());
  if (!error) return 0;
  if (error != kErrFileExists) RemoveNewFiles(before, request->structure);
  std::fprintf(stderr, "zq_sample_database: cannot make %s: %s (%d); nothing was left behind\n",
               request->structure.c_str(),
               error == kErrFileExists ? "one of its files exists" : "error", error);
  return 1;
}

}  // namespace
}  // namespace zq

int main(int argc, char** argv) { return zq::Run({argv + 1, argv + argc}); }
