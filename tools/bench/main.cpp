// The tool's side of ./bench:
//
//   zq_bench make FOLDER RECORDS        makes the database and prints its rows
//   zq_bench OPERATION FOLDER RECORDS   runs and checks it, and prints SECONDS PEAK_MB SECONDS_DEAF
//   zq_bench method-loop FOLDER RECORDS PASSES   the loop with fewer passes, for counting
//   zq_bench VALUE-ROW ARGUMENT SIZE    the rows on values, bench/value_bench.h
//   zq_bench print-pdf FOLDER PAGES     the row on printing, bench/print_bench.h
//
// An operation runs as in the tool: in a process of the real scheduler, beside the flush process,
// with the thermometer drawn in its window. Only the desktop and the user are missing.

#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "app/engine_seams.h"
#include "app/startup.h"
#include "bench/bench_table.h"
#include "bench/print_bench.h"
#include "bench/value_bench.h"
#include "language/interpreter.h"
#include "language/tokens/tokenizer.h"
#include "language/values/variables.h"
#include "maintenance/copy/copy.h"
#include "maintenance/rebuild/rebuild.h"
#include "maintenance/sort_table.h"
#include "maintenance/texts.h"
#include "maintenance/verify/verify.h"
#include "platform/backends/headless_backend.h"
#include "platform/files/paths.h"
#include "platform/resources/resources.h"
#include "platform/system/numerics.h"
#include "platform/ui/frame.h"
#include "selection/search/search.h"
#include "selection/sort/sort.h"
#include "shell/dialogs/window_presenter.h"
#include "shell/process/process.h"
#include "shell/process/scheduler.h"
#include "shell/settings/program_settings.h"
#include "storage/access/data_access.h"
#include "storage/cache/flush.h"
#include "storage/open/open_database.h"
#include "storage/open/storage_questions.h"
#include "storage/structure/structure.h"
#include "storage/structure/structure_files.h"

namespace zq::bench {
namespace {

constexpr std::string_view kStructureName = "Bench.ZQB";
constexpr Point kFrameSize{1024, 700};

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// Shows the progress for real, and only notes the alerts.
class Onlooker : public Presenter {
 public:
  Answer Ask(const Question& question) override {
    alerts.push_back(question.Summary());
    return {};
  }
  void ShowNote(int16_t, std::string_view text) override { alerts.emplace_back(text); }
  void OpenProgress(std::string_view title, ThermometerKind kind) override {
    lastHeard_ = Clock::now();
    WindowPresenter().OpenProgress(title, kind);
  }
  bool UpdateProgress(int32_t count, int32_t total) override {
    Listen();
    return WindowPresenter().UpdateProgress(count, total);
  }
  void CloseProgress() override {
    Listen();
    WindowPresenter().CloseProgress();
  }

  std::vector<std::string> alerts;
  double secondsDeaf = 0;  // the longest that a press of Stop would have waited

 private:
  void Listen() {
    secondsDeaf = std::max(secondsDeaf, SecondsSince(std::exchange(lastHeard_, Clock::now())));
  }

  Clock::time_point lastHeard_;
};

// Takes the name offered for a new data file. Nothing else is asked about a sound database.
class DefaultAnswers : public StorageQuestions {
 public:
  FileAnswer ChooseNewDataFile(std::string_view name) override { return {FileSpec{name}}; }
};

bool Verify(Onlooker& user) {
  VerifyDataFile(VerifyMode::kVerify);
  const std::vector clean = {GetIndexedString(maintenance_text::kVerdictClean).ToString()};
  if (user.alerts != clean) return false;
  user.alerts.clear();
  return true;
}

// Ten million passes of a loop that adds, compares and assigns. The same loop in Python:
//   total = 0
//   for i in range(1, 10000001):
//       total = total + i
//       if total > 1000000:
//           total = total - 1000000
constexpr int64_t kLoopPasses = 10'000'000;
constexpr std::string_view kLoopStart = "total:=0\nFor (i; 1; ";
constexpr std::string_view kLoopBody = R"()
total:=total+i
If (total>1000000)
total:=total-1000000
End if
End for)";

// The passes of the loop; a count other than the row's serves for counting instructions.
int64_t gLoopPasses = kLoopPasses;

// The language's words and symbols come from the tool's resource file.
void OpenLanguage() {
  TbxOpenApplicationResFile(TbxApplicationResFilePath());
  LoadLanguageTables();
}

bool RunLoopMethod() {
  OpenLanguage();
  const std::string text =
      std::string(kLoopStart) + std::to_string(gLoopPasses) + std::string(kLoopBody);
  const MethodCode method{.lines = TokenizeMethodText(text)};
  gLanguageError = kNoErr;
  CallMethodChecked(method, {});
  int64_t total = 0;
  for (int64_t i = 1; i <= gLoopPasses; ++i) {
    total += i;
    if (total > 1'000'000) total -= 1'000'000;
  }
  return gLanguageError == kNoErr && FindVariableInProcess("total").AsReal() == double(total);
}

bool SortByFormula() {
  OpenLanguage();
  AddSortCriterion(kTable,
                   {.ascending = true,
                    .formula = TokenizeLine(kSortFormula, {.localFields = TableFields(kTable)})});
  return SortTable(kTable, SortOrder::kAsSet) == kNoErr;
}

// What the query found, to be checked once the clock has stopped.
int32_t gQueryCount = -1;

// The query as a search of fields without an index runs it: its sequential phase judges the lines
// on every record of the table, with the file's lengths held as the search holds them.
bool ScanQuery(int32_t recordCount) {
  const HeldFileLengths held(*DataFileInUse().file);
  std::vector<int32_t> found;
  const Error error =
      SearchSequentially(kTable, QueryLines(recordCount, true), RecordSet::AllOf(kTable), 0, found);
  gQueryCount = error ? -1 : static_cast<int32_t>(found.size());
  return !error;
}

bool Perform(std::string_view operation, int32_t recordCount, Onlooker& user) {
  if (operation == "verify") return Verify(user);
  if (operation == "query") {
    const Result<int32_t> found = ExecuteSearch(kTable, QueryLines(recordCount, false));
    gQueryCount = found ? *found : -1;
    return bool(found);
  }
  if (operation == "query-scan") return ScanQuery(recordCount);
  if (operation == "method-loop") return RunLoopMethod();
  if (operation == "formula-sort") return SortByFormula();
  if (operation == "rebuild") return SalvageIntoNewDataFile() == kNoErr;
  if (operation == "copy")
    return CopyDatabase({"Copy.ZQB", StructureInUse().structureVolume}, [](auto) {}) == kNoErr;
  AddSortCriterion(kTable, {.field = kNameField});
  return operation == "sort" && SortTable(kTable, SortOrder::kAsSet) == kNoErr;
}

bool Measure(std::string_view operation, int32_t recordCount, Onlooker& user) {
  if (OpenStructureFile(kStructureName) != kNoErr) return false;
  const Clock::time_point start = Clock::now();
  const bool done = Perform(operation, recordCount, user) && FlushCache() == kNoErr;
  const double seconds = SecondsSince(start);
  rusage usage;
  getrusage(RUSAGE_SELF, &usage);
  std::printf("%.4f %ld %.3f\n", seconds, usage.ru_maxrss / 1024, user.secondsDeaf);

  const bool right =
      done && Verify(user) && HoldsEveryRecord(recordCount) &&
      (operation != "sort" || IsInOrderOfName()) &&
      (operation != "formula-sort" || IsInOrderOfSortFormula()) &&
      (!operation.starts_with("query") || gQueryCount == CountQueryRows(recordCount));
  return CloseDatabase() == kNoErr && right;
}

bool RunOperation(std::string_view operation, int32_t recordCount) {
  Onlooker user;
  DefaultAnswers answers;
  const ScopedValue<Presenter*> presenter(gPresenter, &user);
  const ScopedValue<StorageQuestions*> questions(gStorageQuestions, &answers);
  TbxAttachFrame(std::make_unique<HeadlessBackend>(kFrameSize));
  InitScheduler();
  std::optional<bool> right;
  // A process that cannot be made fails the run rather than leaving the loop to wait for it.
  if (!CreateProcess([&] { right = Measure(operation, recordCount, user); },
                     {.waitForStart = false}))
    right = false;
  Scheduler().flushProcess =
      CreateProcess(FlushProcessMain, {.waitForStart = false}).ValueOr(kNoProcess);
  while (!right) EventLoopTick();
  DisposeSchedulerTables();
  TbxDetachFrame();
  for (const std::string& alert : user.alerts) std::fprintf(stderr, "%s\n", alert.c_str());
  return *right;
}

bool Run(std::string_view command, const std::filesystem::path& folder, int32_t recordCount) {
  LoadProgramSettings();
  if (command == "make") return MakeBenchDatabase(folder / kStructureName, recordCount) == kNoErr;
  const Result<VolumeRef> volume = TbxOpenVolume(folder);
  return volume && TbxSetVol(*volume) == kNoErr && RunOperation(command, recordCount);
}

}  // namespace
}  // namespace zq::bench

int main(int argc, char** argv) {
  zq::InstallEngineSeams();
  if (argc == 4 && zq::bench::IsPrintBench(argv[1]))
    return zq::bench::RunPrintBench(argv[2], zq::TbxStringToNum(argv[3])) ? 0 : 1;
  if (argc == 4 && zq::bench::IsValueBench(argv[1]))
    return zq::bench::RunValueBench(argv[1], argv[2], argv[3]) ? 0 : 1;
  const bool passesGiven = argc == 5 && std::string_view(argv[1]) == "method-loop";
  if (passesGiven) zq::bench::gLoopPasses = zq::TbxStringToNum(argv[4]);
  if ((argc == 4 || passesGiven) && zq::bench::Run(argv[1], argv[2], zq::TbxStringToNum(argv[3])))
    return 0;
  std::fputs(argc == 4 || passesGiven
                 ? "zq_bench: the operation failed, or its result is wrong\n"
                 : "usage: zq_bench make|verify|rebuild|copy|sort|formula-sort|method-loop|"
                   "query|query-scan FOLDER RECORDS\n",
             stderr);
  return 1;
}
