#include <gmock/gmock.h>

#include <fstream>

#include "foundation/memory/handles.h"
#include "foundation/resources/indexed_strings.h"
#include "platform/files/paths.h"
#include "platform/system/clock.h"
#include "platform/ui/events.h"
#include "platform/ui/windows.h"
#include "shell/reporting/alerts.h"
#include "shell/reporting/errors.h"
#include "shell/reporting/log.h"
#include "shell/reporting/progress.h"
#include "shell/windows/program_window.h"
#include "storage/access/record_errors.h"
#include "storage/access/transactions.h"
#include "storage/records/record_load.h"
#include "storage/users/users.h"
#include "support/engine/database_fixture.h"
#include "support/scoped_fault.h"

namespace zq {
namespace {

using enum ErrorClassIndex;
using Reporting = DatabaseTest;

PROCESS_TEST(Reporting, AnAlertSaysWhatFailedWhereAndWhy) {
  OpenSample(0);
  ReportNamedError(kOpenFile, kErrFileNotFound, "Shop.ZQD");
  ReportErrorWithContext(kWriteRecord, Error{-7}, 1, 12, "Name");
  ASSERT_EQ(user.errors.size(), 2u);
  EXPECT_EQ(user.errors[0].TextOf("Mess1"), "File: Shop.ZQD");
  EXPECT_EQ(user.errors[0].TextOf("Mess2"), GetIndexedString(90, 9).View());
  EXPECT_EQ(user.errors[1].TextOf("Mess1"), "Table: Customers, record 12, field Name");
  EXPECT_TRUE(user.errors[1].TextOf("Mess2").ends_with(" -7"));
}

// Those that store the code show nothing when the process has an error method; the one for a
// number only shows.
PROCESS_TEST(Reporting, EachReporterGivesItsDetailAndStoresOnlyWhereItShould) {
  OpenSample(0);
  struct Case {
    const char* name;
    void (*report)();
    std::string detail;
    bool offersAction;
    bool stores;
  };
  const Case cases[] = {
      {"number", [] { ReportNumberedError(kOpenFile, kErrIo, 42); },
       GetIndexedString(92, 6).ToString() + "42", false, false},
      {"record address", [] { ReportRecordAddressError(kReadRecord, kErrIo, 1, 12); },
       "Table: Customers, record 12", true, true},
      {"language text", [] { ReportLanguageErrorWithText(kAllocateBlocks, kErrIo, "Prices"); },
       "Prices", false, true},
  };
  for (const bool errorMethod : {false, true}) {
    gCurrentProcess->errorMethodInstalled = errorMethod;
    for (const Case& test : cases) {
      gLanguageError = kNoErr;
      gCurrentProcess->errorMethodCode = kNoErr;
      const size_t shown = user.errors.size();
      test.report();
      EXPECT_EQ(gLanguageError, test.stores ? kErrIo : kNoErr) << test.name;
      EXPECT_EQ(gCurrentProcess->errorMethodCode, test.stores && errorMethod ? kErrIo : kNoErr)
          << test.name;
      if (errorMethod && test.stores) {
        EXPECT_EQ(user.errors.size(), shown) << test.name;
        continue;
      }
      ASSERT_EQ(user.errors.size(), shown + 1) << test.name;
      const Question& alert = user.errors.back();
      EXPECT_EQ(alert.TextOf("Mess1"), test.detail) << test.name;
      EXPECT_EQ(alert.code, kErrIo) << test.name;
      EXPECT_EQ(alert.form, test.offersAction ? "ErrorRuntime" : "ErrorAction") << test.name;
      EXPECT_EQ(alert.TextOf("Mess3"), test.offersAction ? GetIndexedString(144, 6).View() : "")
          << test.name;
    }
  }
}

PROCESS_TEST(Reporting, TheListAndNumberAlertsShowWhatTheyAreGiven) {
  ShowStringListAlert(92, 6, 0, 1);
  ShowNumberAlert(-5);
  ASSERT_EQ(user.questions.size(), 2u);
  EXPECT_EQ(user.questions[0].form, "attention2");
  EXPECT_EQ(user.questions[0].TextOf("mess0"), GetIndexedString(92, 6).View());
  EXPECT_EQ(user.questions[0].TextOf("mess1"), "");
  EXPECT_EQ(user.questions[0].TextOf("mess2"), "File: ");
  EXPECT_EQ(user.questions[1].form, "attention3");
  EXPECT_EQ(user.questions[1].TextOf("mess0"), "-5");
}

// The note of a message takes the start-up picture away first; the note that waits reports the
// operation as interrupted, in both error words, whether it was clicked away or the process asked
// to stop.
PROCESS_TEST(Reporting, TheNotesCloseTheSplashAndTheWaitIsAnInterruption) {
  gSplashWindow = TbxNewWindow({.bounds = {100, 100, 200, 300}});
  const Window* splash = gSplashWindow;
  ShowMessageNote("The database is being opened.");
  EXPECT_EQ(gSplashWindow, nullptr);
  EXPECT_FALSE(IsLiveWindow(splash));
  for (const bool aborted : {false, true}) {
    gCurrentProcess->marks.Set(ProcessMark::kAbortRequested, aborted);
    gLanguageError = gLayerError = kNoErr;
    EXPECT_EQ(ShowWaitNote(), kErrInterrupted) << aborted;
    EXPECT_EQ(gLanguageError, kErrInterrupted) << aborted;
    EXPECT_EQ(gLayerError, kErrInterrupted) << aborted;
  }
  gCurrentProcess->marks.Remove(ProcessMark::kAbortRequested);
  // Asked to stop, the process is not shown the note.
  EXPECT_THAT(user.notes, testing::ElementsAre(301, 999));
  EXPECT_EQ(user.noteTexts.front(), "The database is being opened.");
}

PROCESS_TEST(Reporting, TheErrorsOfADatabaseInTroubleAreExplained) {
  const std::pair<int, std::string_view> cases[] = {
      {-34, "disk is full"},      {-36, "read or write"},     {-39, "ends too soon"},
      {-45, "file is read-only"}, {-46, "disk is read-only"}, {-49, "in use"},
      {-54, "permission"},        {-61, "reading only"},      {-199, "damaged"},
      {-9950, "segment"},         {-9952, "block size"},      {-9986, "record is read-only"},
      {-9989, "structure file"},  {-10501, "index"},          {-10502, "record is damaged"},
      {-10505, "Rebuild"}};
  for (const auto& [code, words] : cases) {
    ReportError(kOpenFile, Error(code));
    EXPECT_THAT(std::string(user.errors.back().TextOf("Mess2")), testing::HasSubstr(words)) << code;
  }
}

PROCESS_TEST(Reporting, OnlyMembersOfTheStructuresGroupMayAddASegment) {
  OpenSample(0);
  for (const bool member : {true, false}) {
    const ScopedValue access(gAllAccess, member);
    const ScopedValue group(gTableAccess.structureGroup, 1);
    ReportRecordError(kWriteRecord, kErrNoRoomForRecord, 1, kNoRecord);
    EXPECT_EQ(user.errors.back().form, member ? "ErrorAction1" : "ErrorAction");
    EXPECT_EQ(user.errors.back().otherButtons.size(), member);
    EXPECT_EQ(gLanguageError, kErrNoRoomForIndex);
  }
}

PROCESS_TEST(Reporting, WithAnErrorMethodTheCodeIsOnlyStored) {
  gCurrentProcess->errorMethodInstalled = true;
  ReportLanguageError(kAllocateBlocks, kErrIo);
  EXPECT_TRUE(user.errors.empty());
  EXPECT_EQ(gCurrentProcess->errorMethodCode, kErrIo);
  EXPECT_EQ(gLanguageError, kErrIo);
}

// A process that runs a dialog, or that is asked to stop, is shown no alert; the storing
// reporters still leave the code.
PROCESS_TEST(Reporting, NoAlertInADialogOrWhenAskedToStop) {
  for (const ProcessMark mark : {ProcessMark::kInDialogContext, ProcessMark::kAbortRequested}) {
    const ScopedMember marked(gCurrentProcess->marks, mark);
    gLanguageError = kNoErr;
    ReportError(kOpenFile, kErrIo);
    EXPECT_FALSE(ShowErrorOfClass(kOpenFile, kErrIo));
    ReportLanguageError(kAllocateBlocks, kErrDiskFull);
    EXPECT_TRUE(user.errors.empty()) << int(mark);
    EXPECT_EQ(gLanguageError, kErrDiskFull) << int(mark);
  }
  ReportError(kOpenFile, kErrIo);
  EXPECT_EQ(user.errors.size(), 1u);
}

PROCESS_TEST(Reporting, ADamagedRecordIsDeletedOnlyInsideATransaction) {
  OpenSample(5, {.damage = SampleDamage::kChecksum});
  for (const bool inTransaction : {false, true}) {
    if (inTransaction) StartTransaction();
    user.WillAccept();
    EXPECT_EQ(LoadRecord(1, 1).error, kErrDamagedRecord);
    CancelTransaction();
    EXPECT_EQ(user.errors.back().TextOf("Mess3") == GetIndexedString(144, 5).View(), inTransaction);
    EXPECT_EQ(GetRecordAddress(1, 1).address < 0, inTransaction);
  }
}

PROCESS_TEST(Reporting, OnlyTheOutermostThermometerShows) {
  std::vector<int32_t> totals;
  user.onProgress = [&](int32_t count, int32_t total) {
    totals.push_back(total);
    return count == 2;
  };
  {
    const ScopedThermometer outer("Outer");
    {
      const ScopedThermometer inner("Inner");
      UpdateThermometer(2, 7);
    }
    UpdateThermometer(0, 0);
    EXPECT_FALSE(gOperationInterrupted);
    UpdateThermometer(2, 9);
    EXPECT_TRUE(gOperationInterrupted);
  }
  CloseThermometer();
  EXPECT_EQ(totals, (std::vector{0, 9}));
  EXPECT_EQ(user.progressTitles, std::vector<std::string>{"Outer"});
  EXPECT_EQ(user.openProgressCount, 0);
  // The close that had nothing to close leaves the nesting at none: the next one shows and goes.
  {
    const ScopedThermometer again("Again");
    EXPECT_EQ(user.openProgressCount, 1);
  }
  EXPECT_EQ(user.progressTitles, (std::vector<std::string>{"Outer", "Again"}));
  EXPECT_EQ(user.openProgressCount, 0);
}

PROCESS_TEST(Reporting, TheThermometerKeepsUpWhenQuickStepsTurnSlow) {
  const ScopedThermometer thermometer("Working");
  int32_t count = 0;
  while (++count < 1'000'000) UpdateThermometer(count, INT32_MAX);
  gCurrentProcess->marks.Add(ProcessMark::kAbortRequested);
  while (!gOperationInterrupted) UpdateThermometer(++count, INT32_MAX);
  EXPECT_LE(count, 1'001'024);
}

// The redraw mask starts at 31; steps that follow one another at once widen it (63, 127 ...) so
// that the clock is read less often, and steps that turn slow narrow it down to every step.
PROCESS_TEST(Reporting, TheRedrawMaskWidensForQuickStepsAndNarrowsForSlowOnes) {
  const ScopedThermometer thermometer("Working");
  const uint32_t& mask = gCurrentProcess->thermometerStep;
  EXPECT_EQ(mask, 31u);
  std::vector<uint32_t> masks;
  for (int32_t count = 0; count < 3; ++count) {
    RedrawThermometer(count, 100);
    masks.push_back(mask);
  }
  EXPECT_EQ(masks, (std::vector<uint32_t>{63, 127, 255}));
  masks.clear();
  for (int32_t count = 3; count < 10 && mask > 0; ++count) {
    AdvanceVirtualClock(1000);
    RedrawThermometer(count, 100);
    masks.push_back(mask);
  }
  EXPECT_TRUE(std::ranges::is_sorted(masks, std::greater{})) << testing::PrintToString(masks);
  EXPECT_EQ(mask, 0u);
}

// A stop that ended one operation does not carry over into the next; an operation begun inside
// one that is being stopped does not undo the stop.
PROCESS_TEST(Reporting, OnlyTheOutermostOperationClearsAStop) {
  gOperationInterrupted = true;
  const OperationThermometer operation("Verifying");
  EXPECT_FALSE(gOperationInterrupted);
  gOperationInterrupted = true;
  {
    const OperationThermometer nested("Sorting");
    EXPECT_TRUE(gOperationInterrupted);
  }
  EXPECT_TRUE(gOperationInterrupted);
}

// A stage shows its name and what it counts in the operation's window, ends showing where it got
// to, and leaves the operation's own steps to be drawn again after it.
PROCESS_TEST(Reporting, AStageOfAnOperationShowsItselfAndHandsTheWindowBack) {
  using Frame = RecordingPresenter::Frame;
  user.onProgress = [](int32_t, int32_t) { return false; };
  {
    const OperationThermometer operation("Verifying");
    EXPECT_TRUE(InOperation());
    {
      const ScopedThermometer stage("Records", ThermometerKind::kForeground, "records", 40);
      UpdateThermometer(3, 40);
    }
    UpdateThermometer(5, 6);
  }
  EXPECT_FALSE(InOperation());
  EXPECT_EQ(user.progressTitles, (std::vector<std::string>{"Verifying", "Records"}));
  EXPECT_EQ(user.progressUnits, (std::map<std::string, std::string>{{"Records", "records"}}));
  EXPECT_EQ(user.frames, (std::vector<Frame>{{"Records", 0, 40}, {"Records", 3, 40},
                                             {"Records", 3, 40}, {"Records", 5, 6}}));
  EXPECT_EQ(user.openProgressCount, 0);
}

// A process that may have no thermometer, or whose messages are off, shows nothing, and only the
// first knows of its operations.
PROCESS_TEST(Reporting, AThermometerThatMayNotShowShowsNothing) {
  user.onProgress = [](int32_t, int32_t) { return false; };
  for (const bool allowed : {false, true}) {
    const ScopedValue allow(gCurrentProcess->settings.thermometerAllowed, allowed);
    const ScopedValue quiet(gCurrentProcess->settings.messagesOff, true);
    {
      const OperationThermometer operation("Copying");
      const ScopedThermometer stage("Records", ThermometerKind::kForeground, "records", 10);
      UpdateThermometer(4, 10);
      EXPECT_EQ(InOperation(), allowed) << allowed;
    }
    EXPECT_FALSE(InOperation()) << allowed;
  }
  EXPECT_TRUE(user.progressTitles.empty());
  EXPECT_TRUE(user.frames.empty());
}

// A process that may have no thermometer hears of no stop through it either: its updates, those
// that an operation has drawn whatever the step included, do nothing.
PROCESS_TEST(Reporting, AProcessWithoutAThermometerIsNotStoppedThroughIt) {
  const ScopedValue allow(gCurrentProcess->settings.thermometerAllowed, false);
  const ScopedMember abort(gCurrentProcess->marks, ProcessMark::kAbortRequested);
  gOperationInterrupted = false;
  const ScopedThermometer thermometer("Copying");
  for (int32_t count = 0; count < 64; ++count) UpdateThermometer(count, 64);
  RedrawThermometer(64, 64);
  EXPECT_FALSE(gOperationInterrupted);
  EXPECT_TRUE(user.frames.empty());
}

// A process asked to stop stops its operation at the next look, unless it is past the point of
// no return; outside an operation there is nothing to stop.
PROCESS_TEST(Reporting, AnOperationStopsWhenItsProcessIsAskedTo) {
  EXPECT_FALSE(OperationStopRequested());
  {
    const OperationThermometer operation("Sorting");
    EXPECT_FALSE(OperationStopRequested());
    const ScopedMember abort(gCurrentProcess->marks, ProcessMark::kAbortRequested);
    EXPECT_TRUE(OperationStopRequested());
    FinishOperationAlone();
    EXPECT_FALSE(OperationStopRequested());
  }
  const ScopedMember abort(gCurrentProcess->marks, ProcessMark::kAbortRequested);
  EXPECT_FALSE(OperationStopRequested());
}

// Before an operation goes on, the input that waits is read, but at most three looks: input that
// is no Stop does not hold the operation up.
PROCESS_TEST(Reporting, TheLastLookForAStopEndsWhileInputStillWaits) {
  for (const bool stopAtSecond : {false, true}) {
    int looks = 0;
    user.onProgress = [&](int32_t, int32_t) { return ++looks == 2 && stopAtSecond; };
    const OperationThermometer operation("Sorting");
    { const ScopedThermometer stage("Records", ThermometerKind::kForeground, "records", 10); }
    looks = 0;
    TbxPostKey('a');
    EXPECT_EQ(OperationStopRequested(), stopAtSecond);
    EXPECT_EQ(looks, stopAtSecond ? 2 : 3);
    TbxFlushEvents(kEveryEvent);
  }
}

PROCESS_TEST(Reporting, TheLogIsContinuedUnderANewHeading) {
  const ScopedDefaultVolume volume(*TbxOpenVolume(folder / ""));
  const std::string longest(255, 'x');
  LogLine("lost");
  for (const std::string& line : {std::string("caf\x8E"), longest}) {
    OpenLogFile();
    LogLine(line);
    CloseLogFile();
  }
  std::string text;
  std::getline(std::ifstream(folder / "ZQTool.log"), text, '\0');
  const std::string heading = "  \r\n  \r\nZQ [^\r]+ [0-9:]+[^\r]*\r\n  \r\n";
  EXPECT_THAT(text,
              testing::MatchesRegex(heading + "caf\xC3\xA9\r\n" + heading + longest + "\r\n"));
}

PROCESS_TEST(Reporting, ALineOutlastsAPassingFaultOfTheDisk) {
  const ScopedDefaultVolume volume(*TbxOpenVolume(folder / ""));
  OpenLogFile();
  {
    const test::ScopedFault fault({.calls = {SystemCall::kWrite}, .pathHolds = "ZQTool.log"});
    LogLine("first");
    EXPECT_TRUE(fault.Fired());
  }
  LogLine("second");
  CloseLogFile();
  std::string text;
  std::getline(std::ifstream(folder / "ZQTool.log"), text, '\0');
  EXPECT_THAT(text, testing::EndsWith("  \r\nfirst\r\nsecond\r\n"));
}

}  // namespace
}  // namespace zq
