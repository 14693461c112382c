#include "hostile/trial.h"

#include <set>

#include "foundation/memory/zone.h"
#include "foundation/resources/resource_manager.h"
#include "hostile/patches.h"
#include "language/dispatch/routine_syntax.h"
#include "language/interpreter.h"
#include "language/interpreter/error_alert.h"
#include "language/tokens/detokenizer.h"
#include "language/tokens/method_code.h"
#include "language/tokens/tokenizer.h"
#include "language/values/variables.h"
#include "maintenance/copy/copy.h"
#include "maintenance/record_reader.h"
#include "maintenance/rebuild/rebuild.h"
#include "maintenance/sort_table.h"
#include "maintenance/texts.h"
#include "maintenance/verify/verify.h"
#include "platform/files/open_file.h"
#include "platform/files/paths.h"
#include "platform/system/fault_seam.h"
#include "routines/table_argument.h"
#include "sample_database/sample_database.h"
#include "selection/sort/sort.h"
#include "shell/settings/program_settings.h"
#include "storage/access/data_access.h"
#include "storage/open/open_database.h"
#include "storage/records/table_descriptor.h"
#include "storage/structure/structure.h"
#include "storage/structure/structure_files.h"
#include "support/engine/packed_values.h"
#include "support/engine/process_fixture.h"
#include "support/engine/scripted_questions.h"

namespace zq::hostile {
namespace {

namespace fs = std::filesystem;

constexpr uintmax_t kLargestFile = 8 << 20;  // a specimen's files are below 300 KB
constexpr int32_t kLargestZone = 100 << 20;
constexpr size_t kMostAlerts = 2000;
constexpr FourCC kMethodType = "CCZQ"_cc;

class Trial : Pinned {
 public:
  Trial(const fs::path& folder, ByteSpan header)
      : folder_(folder),
        choices_(header[1]),
        operations_(header.subspan(2, 4)),
        sort_(header.subspan(6)) {
    questions_.converts = true;
    questions_.reindexes = !Chooses(Trials::kRefusesToReindex);
    for (size_t n = 0; n < kMostAlerts && Chooses(Trials::kAcceptsErrorAlerts); ++n) {
      user_.WillAccept();
    }
  }

  int Run(const std::vector<SpecimenFile>& files) {
    // The trial's folder does not outlive it, so the default volume goes back as it was.
    const ScopedDefaultVolume restored(TbxGetVol());
    for (const auto& [name, content] : files) test::WriteWholeFile(folder_ / name, content);
    if (Chooses(Trials::kLosesDataSibling)) fs::remove(folder_ / "Sample.ZQR");
    if (Chooses(Trials::kRenamesDataFile)) {
      fs::rename(folder_ / kDataFileName, folder_ / "Sample moved.ZQD");
    }
    given_ = &files;
    const size_t openFiles = files::Table().open.size();
    int begun = 0;
    if (Open()) {
      EXPECT_LE(GetZoneSize(), kLargestZone);
      ReadMethods();
      for (const uint8_t code : operations_) {
        // The program offers nothing else for a file that did not open properly.
        const auto wanted = Operation(code % int(Operation::kCount));
        if (wanted == Operation::kNone) continue;
        Perform(DataFileInUse().rebuildNeeded ? Operation::kRebuild : wanted);
        ++begun;
        CheckSizes();
        if (DataFileInUse().rebuildNeeded) break;
      }
    }
    IgnoreError(CloseDatabase());
    CheckSizes();
    EXPECT_LT(Told(), kMostAlerts);
    EXPECT_EQ(user_.openProgressCount, 0);
    EXPECT_EQ(files::Table().open.size(), openFiles);
    for (const auto& entry : fs::directory_iterator(folder_)) fs::remove(entry);
    return begun;
  }

 private:
  struct Questions : ScriptedQuestions {
    std::optional<FileSpec> ChooseDataFile(std::string_view) override {
      return FileSpec{"Sample moved.ZQD"};
    }
    // A user offers the file of that name once; when it does not open either, the segment is
    // skipped, as asking again would only get the same answer.
    FileAnswer FindSegment(std::string_view name) override {
      if (skipsSegments || std::ranges::count(offered, name) > 0) return {.extraButton = true};
      offered.emplace_back(name);
      return {FileSpec{name, TbxGetVol()}};
    }

    MisnumberedSegmentAnswer OfferMisnumberedSegment(std::string_view) override {
      return takesMisnumbered ? MisnumberedSegmentAnswer::kUseIt
                              : MisnumberedSegmentAnswer::kFindAnother;
    }

    // A copy or a rebuild asks again for a new data file that cannot hold the original; a user
    // gives up after a few answers, as the trial's four operations never need more.
    FileAnswer ChooseNewDataFile(std::string_view defaultName) override {
      constexpr int kMostNewDataFiles = 8;
      if (++newDataFiles > kMostNewDataFiles) return {};
      return ScriptedQuestions::ChooseNewDataFile(defaultName);
    }

    bool skipsSegments = false;
    bool takesMisnumbered = false;
    std::vector<std::string> offered;
    int newDataFiles = 0;
  };

  bool Chooses(Trials::Choice choice) const { return choices_ & choice; }

  // The structure's methods, as the language loads them: a method that passes the code check
  // prints, and what it prints tokenizes again, without reading outside any line. Then each line
  // runs once, as an expression and as a statement, in table 1's current record.
  static void ReadMethods() {
    const ScopedResourceFile structure(StructureInUse().structureResFile);
    for (const ResourceId id : GetResourceIdList(kMethodType)) {
      const RawHandle resource = Get1Resource(kMethodType, id);
      const std::optional<StoredMethod> method = DecodeMethodCode(resource.Span(), kNativeOrder);
      if (!method) continue;
      for (const TokenizedCode& line : method->lines) {
        const TokenizedCode again = TokenizeLine(DetokenizeLine(line).text);
        EXPECT_EQ(ValidateTokenizedCode(again), kNoErr);
      }
      RunLines(method->lines, method->linked);
    }
  }

  // Lines that call nothing, since a call may run a loop of another method or a routine that
  // waits: each alone, and then a keyword method of them without its loops, whose other
  // structures only ever jump forward. The alert is composed, with the failing token marked, and
  // answered at once.
  static void RunLines(const std::vector<TokenizedCode>& lines, bool linked) {
    const ScopedValue<ErrorAlertRunner> answer(
        gErrorAlertRunner, [](const ErrorAlert&) { return ErrorAlertChoice::kNone; });
    const LineContext context{.fieldArray = TableFields(1),
                              .record = IsTableNumber(1)
                                            ? TableState(1).currentRecordBuffer.get()
                                            : nullptr,
                              .table = 1};
    MethodCode straight;
    for (const TokenizedCode& line : lines) {
      if (CallsAnything(line)) continue;
      for (const LineMode mode : {LineMode::kExpression, LineMode::kStatement}) {
        gLanguageError = kNoErr;
        static_cast<void>(ExecuteLine(line, mode, context));
      }
      if (!Loops(line)) straight.lines.push_back(line);
    }
    gLanguageError = kNoErr;
    // Linked lines name the lines that follow them, backwards too.
    if (!linked) static_cast<void>(CallMethodChecked(straight, context));
    gLanguageError = kNoErr;
  }

  static bool Loops(const TokenizedCode& line) {
    size_t offset = 0;
    switch (ReadToken(line, offset).kind) {
      case TokenKind::kFor:
      case TokenKind::kEndFor:
      case TokenKind::kWhile:
      case TokenKind::kEndWhile:
      case TokenKind::kRepeat:
      case TokenKind::kUntil: return true;
      default: return false;
    }
  }

  static bool CallsAnything(const TokenizedCode& line) {
    for (size_t offset = 0; offset < line.tokens.size();) {
      switch (ReadToken(line, offset).kind) {
        case TokenKind::kCommand:
        case TokenKind::kProjectMethod:
        case TokenKind::kExternalRoutine: return true;
        default: break;
      }
    }
    return false;
  }
  size_t Told() const { return user_.errors.size() + user_.alerts.size() + user_.notes.size(); }

  bool Open() {
    questions_.skipsSegments = Chooses(Trials::kSkipsMissingSegments);
    questions_.takesMisnumbered = Chooses(Trials::kTakesMisnumberedSegments);
    for (const std::string_view name : kSampleUsers) questions_.logins.push_back({name, kPassword});
    EXPECT_EQ(TbxSetVol(*TbxOpenVolume(folder_)), kNoErr);
    const Error error = OpenStructureFile(kStructureName);
    EXPECT_TRUE(!error || Told() > 0 || !questions_.asked.empty())
        << "the open failed in silence: " << testing::PrintToString(error);
    return !error;
  }

  void Perform(Operation operation) {
    const size_t told = Told();
    bool mustTell = true;
    switch (operation) {
      case Operation::kVerify: VerifyDataFile(VerifyMode::kVerify); break;
      case Operation::kRepair: VerifyDataFile(VerifyMode::kRepair); break;
      case Operation::kRebuild: mustTell = Failed(SalvageIntoNewDataFile()); break;
      case Operation::kCopy: mustTell = Failed(Copy()); break;
      case Operation::kLoadSet: mustTell = !LoadSet(); break;
      default: mustTell = Failed(Sort());
    }
    EXPECT_TRUE(!mustTell || Told() > told) << "operation " << int(operation) << " was silent";
    const bool madeFile = operation == Operation::kRebuild || operation == Operation::kCopy;
    if (madeFile && Told() == told && !declined_) {
      ExpectClean();
      ExpectOnlyStoredRecords();
    }
  }

  // The forms of what each place of the files given, or of those that a trial made, holds where a
  // record header seems to begin, by table: a rebuild may have found any of them.
  void NoteStoredRecords(const std::vector<SpecimenFile>& files) {
    for (const auto& [name, content] : files) {
      for (size_t at = 0; at + RecordHeader::kSize <= content.size(); at += kSmallestBlock) {
        const RecordHeader header = RecordHeader::Decode(ByteSpan(content).subspan(at));
        if (!header.HasKnownMarker() || header.length <= 0 ||
            header.length > int64_t(content.size() - at - RecordHeader::kSize)) {
          continue;
        }
        const ByteSpan data = ByteSpan(content).subspan(at + RecordHeader::kSize, header.length);
        if (const auto values = test::ReadPackedValues(data, header.Order())) {
          stored_.emplace(header.table, values->Form(data));
        }
      }
    }
  }

  // No operation writes a value that was not stored: each record of a new data file holds what
  // some record of the given files held, each value in its own byte order.
  void ExpectOnlyStoredRecords() {
    if (stored_.empty()) NoteStoredRecords(*given_);
    RecordReader reader(*DataFileInUse().file);
    std::vector<SpecimenFile> made;
    for (int table = 1; table <= DataFileInUse().file->tables.Count(); ++table) {
      for (int32_t number = 0; number < DataFileInUse().file->tables[table].recordCount; ++number) {
        const Result<AddressEntry> entry = DataFileInUse().file->RecordAddress(table, number);
        ASSERT_TRUE(entry);
        if (entry->address < 0) continue;
        StoredRecord record;
        reader.ReadRecord(entry->address, table, number, record);
        ASSERT_EQ(record.state, RecordState::kSound);
        const ByteSpan data = reader.ReadStored(record)->subspan(RecordHeader::kSize);
        const auto values = test::ReadPackedValues(data, record.header.Order());
        ASSERT_TRUE(values) << "record " << number << " of table " << table << " cannot be read";
        EXPECT_TRUE(stored_.contains({table, values->Form(data)}))
            << "record " << number << " of table " << table << " holds values never stored";
      }
    }
    // What a later operation copies from this file is what it holds.
    for (const Segment& segment : DataFileInUse().file->segments) {
      made.push_back({"", test::ReadWholeFile(TextToPath(segment.path))});
    }
    NoteStoredRecords(made);
  }

  // A new file's name is declined when it is that of the open one.
  bool Failed(Error error) {
    declined_ = error == kErrOpenCancelled;
    return error && !declined_;
  }

  Error Copy() {
    const std::string name = "Sample copy " + std::to_string(++copies_) + ".ZQB";
    return CopyDatabase({name, StructureInUse().structureVolume}, [](std::string_view) {});
  }

  // Reads the set document into a set of the first table and selects its records. False when the
  // document was refused.
  static bool LoadSet() {
    if (TableCount() == 0) return true;
    LoadRoutineSyntax();
    TableRoutines().defaultTable = 1;
    for (const char* line : {"Read a set from a document(\"Loaded\"; \"Sample.SET\")",
                             "Select the records of a set(\"Loaded\")"}) {
      gLanguageError = kNoErr;
      ExecuteLine(TokenizeLine(line), LineMode::kStatement, LineContext());
      if (gLanguageError) return FindVariableInProcess("OK").AsReal() != 0;
    }
    return true;
  }

  Error Sort() {
    if (TableCount() == 0) return kNoErr;
    const int table = 1 + sort_[0] % TableCount();
    const FieldArray* fields = TableFields(table);
    if (!fields || fields->Count() == 0) return kNoErr;
    ClearSortCriteria(table);
    for (const uint8_t code : sort_.subspan(1)) {
      const auto field = int16_t(1 + code / 2 % fields->Count());
      if (code != UINT8_MAX) AddSortCriterion(table, {.ascending = code % 2 == 0, .field = field});
    }
    return SortCriteria(table).empty() ? kNoErr : SortTable(table, SortOrder::kAsSet);
  }

  void ExpectClean() {
    const size_t told = Told();
    VerifyDataFile(VerifyMode::kVerify);
    ASSERT_EQ(Told(), told + 1) << "a new data file does not verify";
    EXPECT_EQ(user_.alerts.back(), GetIndexedString(maintenance_text::kVerdictClean).ToString());
  }

  void CheckSizes() const {
    for (const auto& entry : fs::directory_iterator(folder_)) {
      EXPECT_LT(entry.file_size(), kLargestFile) << entry.path();
    }
  }

  Error Guard(SystemCall call, const fs::path& path) const {
    using enum SystemCall;
    const bool changes =
        call == kCreate || call == kWrite || call == kResize || call == kRename || call == kDelete;
    const bool ours = path.parent_path() == folder_ && path.stem().native().starts_with("Sample");
    if (!changes || ours) return kNoErr;
    ADD_FAILURE() << "a change to " << path;
    return kErrPermissionDenied;
  }

  // Records begin on a block, and blocks are of 64 bytes or of 128.
  static constexpr size_t kSmallestBlock = 64;

  const fs::path folder_;
  const std::vector<SpecimenFile>* given_ = nullptr;
  std::set<std::pair<int, std::string>> stored_;
  const uint8_t choices_;
  const ByteSpan operations_;
  const ByteSpan sort_;
  int copies_ = 0;
  bool declined_ = false;
  RecordingPresenter user_;
  Questions questions_;
  const ScopedValue<decltype(gFaultHook)> guard_{
      gFaultHook, [this](SystemCall call, std::string_view path) {
        return call == SystemCall::kRead || path.empty() ? kNoErr : Guard(call, path);
      }};
};

}  // namespace

Trials::Trials() {
  LoadProgramSettings();
  RunAsProcess([this] { specimens_ = MakeSpecimens(folder_.Path()); });
}

int Trials::Run(ByteSpan input) {
  if (input.size() < kHeaderSize) return 0;
  const std::vector<SpecimenFile> files =
      ApplyPatches(specimens_[input[0] % specimens_.size()], input.subspan(kHeaderSize),
                   !(input[1] & kLeavesChecksumsWrong));
  int begun = 0;
  RunAsProcess([&] { begun = Trial(folder_.Path(), input.first(kHeaderSize)).Run(files); });
  return begun;
}

}  // namespace zq::hostile
