/*
 * Makes test input and times the BLOB coders and the array sort routine, printing the seconds on
 * standard output. RunValueBench picks the path by command: "mixed" writes generated bytes to a
 * file, "array-sort" sets the dispatched routine against std::sort, and other commands go to
 * Coder. Fixed random seeds give the same input on each run, so timings can be compared. Sorting
 * and unpacking check their result before printing, so a wrong one returns false without figures.
 */
#include "bench/value_bench.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

#include "foundation/compression/compressed_blob.h"
#include "platform/memory/bytes.h"
#include "language/dispatch/routine_call.h"
#include "language/values/value_array.h"
#include "language/values/variables.h"
#include "platform/system/numerics.h"

namespace zq::bench {
namespace {

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

constexpr int kSortArrays = 229;

// Runs of words and numbers, as a document's text, between stretches of binary records.
Bytes MixedBytes(size_t size) {
  static constexpr std::string_view kWords[] = {
      "invoice ", "customer ", "total ", "paid\r", "Dupont & Fils ", "1999 ", "order ",
      "the ", "delivered ", "12.50 ", "Lyon ", "account "};
  std::mt19937 random(2026);
  Bytes out;
  out.reserve(size);
  while (out.size() < size) {
    // About two blocks in three are 40 words of text; the others are 32 records of 12 bytes.
    if (random() % 3 != 0) {
      for (int i = 0; i < 40; ++i) {
        const std::string_view word = kWords[random() % std::size(kWords)];
        out.insert(out.end(), word.begin(), word.end());
      }
    } else {
      // Records: a counter, a small number and a few random bytes each.
      for (uint32_t i = 0; i < 32; ++i) {
        // The counter is the output's length so far, so it grows by 12 from record to record.
        // Braces evaluate from left to right, which keeps the two random draws in a fixed order
        // and the output repeatable.
        const uint32_t fields[] = {static_cast<uint32_t>(out.size()), static_cast<uint32_t>(random() % 100),
                                   static_cast<uint32_t>(random())};
        // Low byte first on any machine: 300 is written as 2C 01 00 00.
        for (const uint32_t field : fields)
          for (int b = 0; b < 4; ++b) out.push_back(static_cast<uint8_t>(field >> (8 * b)));
      }
    }
  }
  // Blocks are added whole and may overshoot: a first block of records has 384 bytes, of which a
  // size of 100 keeps the first 100.
  out.resize(size);
  return out;
}

// The whole file, in large pages as the tool reads a large BLOB.
std::optional<Bytes> ReadFile(const std::filesystem::path& path) {
  // Opened at its end, so that tellg gives the size.
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) return std::nullopt;
  const auto size = static_cast<size_t>(in.tellg());
  Bytes bytes;
  ReserveBytes(bytes, size);
  bytes.resize(size);
  in.seekg(0);
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size));
  // A read that comes up short sets the stream's fail state, so a partial file is never returned.
  if (!in) return std::nullopt;
  return bytes;
}

bool WriteFile(const std::filesystem::path& path, ByteSpan bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // Closing flushes the buffer, so a write error that shows only then is still seen below.
  out.close();
  return !out.fail();
}

// Reads the file, packs it and writes the packed file: the BLOB's size, or 0.
size_t PackFile(CompressionMethod method, const std::filesystem::path& from,
                const std::filesystem::path& to) {
  std::optional<Bytes> blob = ReadFile(from);
  // The BLOB is packed in place, so what is written and measured is the packed form.
  if (!blob || CompressBlob(method, *blob) <= 0 || !WriteFile(to, *blob)) return 0;
  return blob->size();
}

// Timed as the peer's process works: from the file to the packed file, or from the packed file to
// /dev/null, the reads and the writes included; only the start of a process is not.
bool Coder(std::string_view command, const std::filesystem::path& path) {
  const CompressionMethod method =
      command.starts_with("lzss") ? CompressionMethod::kLZSS : CompressionMethod::kLZ3a;
  std::filesystem::path packedPath = path;
  packedPath += ".packed";
  Clock::time_point start = Clock::now();
  const size_t packed = PackFile(method, path, packedPath);
  if (packed == 0) return false;
  double seconds = SecondsSince(start);
  // Packing was only the preparation here, so its time is replaced by that of the unpacking.
  if (command.ends_with("unpack")) {
    start = Clock::now();
    std::optional<Bytes> blob = ReadFile(packedPath);
    if (!blob || ExpandBlob(*blob) <= 0 || !WriteFile("/dev/null", *blob)) return false;
    seconds = SecondsSince(start);
    // The comparison reads the original again, after the time is taken.
    if (*blob != ReadFile(path)) return false;
  }
  std::filesystem::remove(packedPath);
  std::printf("%.4f %zu\n", seconds, packed);
  return true;
}

bool ArraySort(int32_t count) {
  std::mt19937_64 random(7);
  std::uniform_real_distribution<double> uniform(-1e6, 1e6);
  std::vector<double> values(static_cast<size_t>(count));
  for (double& value : values) value = uniform(random);
  ValueArray array(ValueKind::kRealArray, count);
  // Array elements count from 1 and the vector from 0: element 1 takes values[0].
  for (int32_t i = 1; i <= count; ++i) (void)array.Set(i, TypedValue::Real(values[size_t(i - 1)]));
  SetVariableValue("values", TypedValue(array));

  std::vector<RoutineArgument> arguments{VariableRef{"values"}};
  TypedValue result;
  // The routine's number and the place for its result travel in globals, which must be set before
  // the dispatch.
  gRoutineNumber = kSortArrays;
  gRoutineResult = &result;
  Clock::time_point start = Clock::now();
  DispatchRoutine(std::span(arguments));
  const double routine = SecondsSince(start);

  start = Clock::now();
  // Sorted only after the array was filled from it, so both sorts start from the same order; the
  // result is then the expected answer.
  std::sort(values.begin(), values.end());
  const double standard = SecondsSince(start);

  const TypedValue sorted = GetVariableValue("values");
  const ValueArray* after = sorted.AsArray();
  if (!after || after->Count() != count) return false;
  // Exact equality is right for these reals, since sorting moves them without computing on them.
  for (int32_t i = 1; i <= count; ++i)
    if (after->Get(i).AsReal() != values[size_t(i - 1)]) return false;
  std::printf("%.4f %.4f\n", routine, standard);
  return true;
}

}  // namespace

// "unpack" ends with "pack" too, so the last test covers the four coder commands.
bool IsValueBench(std::string_view command) {
  return command == "mixed" || command == "array-sort" || command.ends_with("pack");
}

bool RunValueBench(std::string_view command, std::string_view argument, std::string_view size) {
  if (command == "mixed") {
    const Bytes bytes = MixedBytes(static_cast<size_t>(TbxStringToNum(size)));
    std::ofstream out(std::filesystem::path(argument), std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
  }
  if (command == "array-sort") return ArraySort(TbxStringToNum(argument));
  return Coder(command, argument);
}

}  // namespace zq::bench
