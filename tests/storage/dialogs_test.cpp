/*
 * Plays scripted mouse and keyboard input into the storage dialogs and then checks what the engine
 * did with the answers. A script is queued before the call that shows the dialog, because that
 * call returns only when the dialog is done. Its Do steps run while a window is up and can look
 * inside it. Alerts and question forms are answered through user instead, which also records what
 * was asked. Where a choice has to last, the database is reopened before the check, so that the
 * file is read and not what memory held.
 */
#include "formruntime/dialogs/dialog_variables.h"
#include "forms/lists/list_object.h"
#include "language/values/arrays.h"
#include "platform/files/paths.h"
#include "platform/system/fault_seam.h"
#include "platform/ui/frame.h"
#include "platform/ui/windows.h"
#include "storage/access/data_access.h"
#include "storage/access/record_errors.h"
#include "storage/cache/flush.h"
#include "storage/format/data_file_format.h"
#include "storage/open/open_data_file.h"
#include "storage/open/open_database.h"
#include "storage/storage_errors.h"
#include "support/engine/dialog_fixture.h"

namespace zq {
namespace {

class StorageDialogs : public DialogTest {
 protected:
  // While this is null the storage questions appear as windows that the script can work; the value
  // it had before comes back when the fixture is destroyed.
  ScopedValue<StorageQuestions*> realDialogs{gStorageQuestions, nullptr};
};

PROCESS_TEST(StorageDialogs, AWrongPasswordKeepsTheDialogOpen) {
  MakeSample(StandardSampleTables(3), {.password = "sesame"});
  // The right password is typed in two parts around a click in the user list. "ses" and "ame" make
  // "sesame" only if the rejected "wrong" is gone from the field and the click leaves the typed
  // text alone.
  script.WaitForWindow("Password").Type("wrong\n").Type("ses").Screenshot("password_list");
  script.ClickAt(FormUser::At("listpass", {20, 24})).Type("ame").Click("bOK");
  ASSERT_EQ(Open(), kNoErr);
  EXPECT_EQ(gCurrentUserId, kAdministratorUser);
  Close();

  // After a wrong login has been handed over, no names are given away.
  gHandedOverLogin = Login{"Designer", "wrong"};
  // Here the name is typed, with a tab between it and the password. A login refused in this form
  // ends the opening, unlike the wrong password above, after which the dialog stayed for another
  // try.
  script.WaitForWindow("Password").Type("Guest\tsesame").Screenshot("password_name").Type("\n");
  EXPECT_EQ(Open(), kErrOpenRefused);
  EXPECT_EQ(user.alerts.size(), 1u);

  // Cancelling returns the same error as a refused login, so callers that must know about it have
  // to look at gPasswordCancelled.
  script.WaitForWindow("Password").Click("bCancel");
  EXPECT_EQ(Open(), kErrOpenRefused);
  EXPECT_TRUE(gPasswordCancelled);
}

// The sample maker is given its password in UTF-8, and stores it as the dialog compares it.
PROCESS_TEST(StorageDialogs, APasswordOfLettersBeyondASCIIOpensAsTyped) {
  const std::optional<std::string> password = SamplePasswordFromUtf8("Gr\u00FC\u00DFe");
  // In Mac Roman \x9F is u with diaeresis and \xA7 is sharp s. The literal is split because a hex
  // escape takes every hex digit that follows, and the "e" would be read as part of \xA7.
  ASSERT_EQ(password,
            "Gr\x9F\xA7"
            "e");
  MakeSample(StandardSampleTables(3), {.password = *password});
  script.WaitForWindow("Password")
      .Type(
          "Gr\x9F\xA7"
          "e\n");
  ASSERT_EQ(Open(), kNoErr);
  EXPECT_EQ(gCurrentUserId, 1);

  EXPECT_EQ(SamplePasswordFromUtf8("\u65E5\u672C"), std::nullopt);  // no Mac Roman form
  EXPECT_EQ(SamplePasswordFromUtf8("\xFF"), std::nullopt);          // no UTF-8
  // Fifteen characters is the longest password taken; a sixteenth makes it refused, not cut short.
  EXPECT_EQ(SamplePasswordFromUtf8(std::string(15, 'x')), std::string(15, 'x'));
  EXPECT_EQ(SamplePasswordFromUtf8(std::string(16, 'x')), std::nullopt);
}

PROCESS_TEST(StorageDialogs, TheListSaysWhoMayNotOpenTheDatabaseWithThisTool) {
  MakeSample(StandardSampleTables(3), {.password = "sesame"});
  script.WaitForWindow("Password").Do([] {
    const ListObject* list =
        FindList(GetDialogLong(*GetWindowDialog(TbxFrontWindow()), "listpass"));
    // A failed assertion here leaves only the lambda, which is enough to keep the loop from
    // reading a missing list; the script still goes on to type the password.
    ASSERT_TRUE(list && list->RowCount() == 3);
    for (int row = 1; row <= 3; ++row) {
      const ListItem& item = *list->ItemAt(row);
      // The rows are told apart by the user's id and not by position: only user 3 is disabled and
      // carries the note.
      EXPECT_EQ(item.enabled, item.id != 3) << item.text.ToString();
      EXPECT_EQ(item.text.View().ends_with("(not with this tool)"), item.id == 3);
    }
  });
  script.Type("sesame\n");
  ASSERT_EQ(Open(), kNoErr);
  EXPECT_EQ(gCurrentUserId, 1);
}

PROCESS_TEST(StorageDialogs, TheUserIsChosenWithTheKeyboardAlone) {
  MakeSample(StandardSampleTables(3), {.password = "sesame"});
  // Shift-Tab goes back from the password to the list, the arrows move the choice both ways, and
  // the Tab typed next returns to the password field.
  script.WaitForWindow("Password").Key(kTabKey, kShiftKey).Key(kDownArrowKey).Key(kDownArrowKey);
  script.Key(kUpArrowKey).Screenshot("password_keys").Type("\tsesame\n");
  ASSERT_EQ(Open(), kNoErr);
  EXPECT_EQ(gCurrentUserId, kAdministratorUser);
}

PROCESS_TEST(StorageDialogs, TheFlushIndicatorShowsOnlyWhileTheFileIsWritten) {
  OpenSample(3);
  // Leaves something unwritten in the cache, without which the flush would have nothing to write
  // and the indicator no reason to show.
  ASSERT_EQ(ChangeRecord(1, 1, 3, FieldValue::Alpha("Oslo")), kNoErr);
  // Reads a pixel near the bottom left corner of the composed screen, where the indicator appears;
  // the window opened below lies clear of it.
  const auto corner = [] { return ComposedFrame().GetPixel({14, GetScreenRect().bottom - 14}); };
  const Pixel desktop = corner();
  // It stands in front without being the front window that the program works with.
  Window* own = TbxNewWindow({.bounds = {100, 100, 200, 300}});
  int writes = 0;
  {
    // The hook sees the system calls of the flush and returns kNoErr to let them go on, so the
    // screen is examined at the very moment of a write.
    const ScopedValue watch(gFaultHook, [&](SystemCall call, std::string_view) {
      if (call != SystemCall::kWrite) return kNoErr;
      ++writes;
      EXPECT_NE(corner(), desktop);
      EXPECT_EQ(TbxFrontWindow(), own);
      return kNoErr;
    });
    ASSERT_EQ(FlushCache(), kNoErr);
  }
  // The checks in the hook prove nothing if it never ran for a write.
  EXPECT_GT(writes, 0);
  EXPECT_EQ(corner(), desktop);
  TbxCloseWindow(own);
}

PROCESS_TEST(StorageDialogs, SegmentsAreAddedRemovedAndLimited) {
  OpenSample(3);
  // Gone.ZQS is added and removed again before OK, so it must end neither in the segment list nor
  // on the disk.
  script.WaitForWindow("Data Segments").Click("badd").ChooseFile(folder / "Gone.ZQS");
  script.Click("bdelete").Click("badd").ChooseFile(folder / "More.ZQS");
  // The backspace clears the field before the number is typed. The limit is given in kilobytes and
  // kept in bytes, so 500 becomes 512000.
  script.Click("blocksize").Type("\b500").Click("bset").Screenshot("segments").Click("bOK");
  ASSERT_TRUE(AddSegmentsToDataFile());
  Reopen();
  ASSERT_EQ(DataFileInUse().file->segments.Count(), 2);
  EXPECT_EQ(DataFileInUse().file->segments[2].name, "More.ZQS");
  EXPECT_EQ(DataFileInUse().file->segments[2].maximumSize, 500 * 1024);
  EXPECT_FALSE(std::filesystem::exists(folder / "Gone.ZQS"));
}

// The list shows each segment by its path, and its limit only where it has one.
PROCESS_TEST(StorageDialogs, ASegmentIsListedWithItsLimitOnlyWhereItHasOne) {
  OpenSample(3);
  SegmentPlan plan(SegmentPlan::Mode::kCreate, "Sample");
  ASSERT_TRUE(plan.Add(*TbxPathToFileSpec(folder / "New.ZQD")));
  ASSERT_TRUE(plan.Add(*TbxPathToFileSpec(folder / "New.ZQS")));
  plan.SetMaximum(2, 500);
  // Entries are numbered from 1, as segments are. The path must not be empty, or the comparison of
  // the first label could pass with nothing shown.
  const std::string first = plan.Entries()[1].path.ToString();
  ASSERT_FALSE(first.empty());
  EXPECT_EQ(plan.SegmentLabel(1), first);
  EXPECT_EQ(plan.SegmentLabel(2), plan.Entries()[2].path.ToString() + "  (at most 500 KB)");
}

// A limit of 0 is none. One smaller than the segment with a kilobyte to spare is raised to that,
// and none goes past the most that a segment can hold.
PROCESS_TEST(StorageDialogs, ASegmentsLimitIsNoneRaisedToLeaveRoomOrCutToTheMost) {
  OpenSample(3);
  SegmentPlan plan(SegmentPlan::Mode::kCreate, "Sample");
  ASSERT_TRUE(plan.Add(*TbxPathToFileSpec(folder / "New.ZQD")));
  const int32_t size = plan.Entries()[1].size;
  // The 1 KB case below tests raising only if the segment is already larger than that.
  ASSERT_GT(size, 1024);
  // 600 KB is kept as 614400 bytes. A limit of size / 1024 is rounded down and so is at most the
  // present size, which leaves no spare kilobyte and gives size + 1024. The last two cases stand
  // at the maximum and one kilobyte past it.
  const struct {
    int32_t kilobytes;
    int32_t limit;
  } cases[] = {{600, 600 * 1024},
               {0, 0},
               {1, size + 1024},
               {size / 1024, size + 1024},
               {kMaxSegmentSize / 1024, kMaxSegmentSize},
               {kMaxSegmentSize / 1024 + 1, kMaxSegmentSize}};
  for (const auto& c : cases) {
    // The same entry is used throughout, so each limit must replace the one before; the 0 after
    // 600 also shows that a limit can be taken away.
    plan.SetMaximum(1, c.kilobytes);
    EXPECT_EQ(plan.Entries()[1].maximumSize, c.limit) << c.kilobytes;
  }
}

// The file named in the file dialog is the first of the new data file's segments; one added comes
// after it, offered a segment's name; a limit typed counts without Set; the button says Start.
PROCESS_TEST(StorageDialogs, TheSegmentsOfANewDataFileStartWithTheFileNamed) {
  OpenSample(3);
  // Looks in whichever window is in front, so it may be called only while the segments dialog is
  // there.
  const auto rows = [] {
    return ArrayCount(GetDialogArray(*GetWindowDialog(TbxFrontWindow()), "listbase"));
  };
  // Command-A selects the name already offered, so that the typed path replaces it. The \xC9 in
  // the button's name is the Mac Roman ellipsis.
  script.WaitForWindow("Create a Data File").Key('a', kCommandKey);
  script.Type(PathToText(folder / "New.ZQD")).Click("Segments\xC9");
  script.WaitForWindow("Data Segments").Screenshot("segments_new");
  script.Do([&] { EXPECT_EQ(rows(), 1); });
  // With the only segment removed there is neither a size to type nor a file to start with.
  script.Click("bdelete").Screenshot("segments_empty").Do([&] {
    EXPECT_EQ(rows(), 0);
    EXPECT_FALSE(FindFormObjectRect(TbxFrontWindow(), "blocksize"));
  });
  // The list is empty now, so this file becomes segment 1 again. For the next one the script only
  // presses Return, which accepts the name that the file dialog offers.
  script.Click("badd").ChooseFile(folder / "New.ZQD");
  script.Click("badd").WaitUntil(
      [] { return TbxFrontWindow()->windowKind == kFileDialogWindowKind; }, "the file dialog");
  script.Screenshot("segments_add").Type("\n");
  script.WaitForWindow("Data Segments").Do([&] { EXPECT_EQ(rows(), 2); });
  script.Click("blocksize").Type("\b600").Screenshot("segments_typed").Click("bOK");
  // Other.ZQD is only the name passed in; the file made takes the name chosen in the dialog.
  const auto made = CreateNewDataFile("Other.ZQD", *DataFileInUse().file);
  ASSERT_TRUE(made);
  ASSERT_EQ((*made)->Publish(), kNoErr);
  const DataFile& file = *(*made)->file;
  ASSERT_EQ(file.segments.Count(), 2);
  EXPECT_EQ(file.segments[1].name, "New.ZQD");
  EXPECT_EQ(file.segments[2].name, "New.ZQS");
  // The typed limit belongs to the segment that was selected, and the first one stays without any.
  EXPECT_EQ(file.segments[1].maximumSize, 0);
  EXPECT_EQ(file.segments[2].maximumSize, 600 * 1024);
}

PROCESS_TEST(StorageDialogs, TheAlertOfAFullDataFileAddsASegment) {
  OpenSample(3);
  user.WillAnswer({.otherButton = "bAdd"});
  script.WaitForWindow("Data Segments").Click("badd").ChooseFile(folder / "More.ZQS").Click("bOK");
  // The error is reported directly, so the file need not really be full for the alert and its Add
  // button to be tried.
  ReportRecordError(ErrorClassIndex::kWriteRecord, kErrNoRoomForRecord, 1, kNoRecord);
  Reopen();
  EXPECT_EQ(DataFileInUse().file->segments.Count(), 2);
}

PROCESS_TEST(StorageDialogs, AMovedSegmentIsFoundWithTheFileDialog) {
  MakeSample(StandardSampleTables(3), {.segmentCount = 2});
  // Renamed before the database is opened, so the opening finds nothing under the name it has for
  // segment 2.
  std::filesystem::rename(folder / "Sample.ZQS", folder / "Moved.ZQS");
  script.Screenshot("find_segment").ChooseFile(folder / "Moved.ZQS");
  ASSERT_EQ(Open(), kNoErr);
  EXPECT_EQ(DataFileInUse().file->segments[2].name, "Moved.ZQS");
}

// A data file that is not where it was is looked for with the file dialog, which names it; when
// the user cancels, nothing opens.
PROCESS_TEST(StorageDialogs, AMissingDataFileIsChosenWithTheFileDialogOrNotAtAll) {
  MakeSample(StandardSampleTables(3));
  std::filesystem::rename(DataPath(), folder / "Moved.ZQD");
  const auto fileDialog = [] {
    const Window* window = TbxFrontWindow();
    return window && window->windowKind == kFileDialogWindowKind;
  };
  // Filled in by the script during Open(), so it can be checked only after that returns.
  std::string title;
  script.WaitUntil(fileDialog).Do([&] { title = TbxFrontWindow()->title; });
  script.ChooseFile(folder / "Moved.ZQD");
  ASSERT_EQ(Open(), kNoErr);
  EXPECT_THAT(title, testing::HasSubstr("Sample.ZQD"));
  EXPECT_EQ(DataFileInUse().file->segments[1].name, "Moved.ZQD");
  EXPECT_EQ(DataFileInUse().file->LiveRecords(1), 3);
  Close();

  std::filesystem::rename(folder / "Moved.ZQD", folder / "Gone.ZQD");
  script.WaitUntil(fileDialog).Do([&] { title = TbxFrontWindow()->title; }).Key(kEscapeKey);
  EXPECT_EQ(Open(), kErrOpenCancelled);
  // The dialog now asks for Moved.ZQD and not Sample.ZQD, which shows that the earlier choice was
  // remembered across the closing.
  EXPECT_THAT(title, testing::HasSubstr("Moved.ZQD"));
  EXPECT_FALSE(DataFileInUse().file);
}

// The file at the segment's place says it is segment 3: looked for again, the same file is chosen,
// and then used as it is.
PROCESS_TEST(StorageDialogs, ASegmentFileThatSaysItIsAnotherIsOfferedForWhatItIs) {
  MakeSample(StandardSampleTables(3), {.segmentCount = 2});
  Bytes second = test::ReadWholeFile(folder / "Sample.ZQS");
  // The segment's number stands in the first two bytes of its file; only that is changed, and the
  // rest remains a good segment 2.
  StoreInteger<uint16_t>(second.data(), 3, kNativeOrder);
  test::WriteWholeFile(folder / "Sample.ZQS", second);
  // The first offer is answered with Find, which brings up the file dialog, and the second is
  // accepted. Both offers must name the same mismatch, since the same file was chosen again.
  user.WillAnswer({.otherButton = "bFind"});
  script.ChooseFile(folder / "Sample.ZQS");
  user.WillAccept();
  ASSERT_EQ(Open(), kNoErr);
  // The segment is opened in spite of its number, but the data file is marked as needing a
  // rebuild.
  EXPECT_TRUE(DataFileInUse().rebuildNeeded && DataFileInUse().file->segments[2].IsOpen());
  ASSERT_EQ(user.questions.size(), 2u);
  for (const Question& offer : user.questions) {
    EXPECT_EQ(offer.form, "UseSegmentFile");
    EXPECT_THAT(offer.TextOf("mess0"), testing::HasSubstr("segment 3, not segment 2"));
  }
}

PROCESS_TEST(StorageDialogs, ConvertingAndReindexingNeedConsent) {
  script.WaitForWindow("Convert the Data File").Screenshot("convert").Click("bCancel");
  EXPECT_FALSE(Questions().AskConvertDatabase());
  script.WaitForWindow("Re-index").Screenshot("reindex").Click("Re-index");
  EXPECT_TRUE(Questions().AskReindex(true));
  script.WaitForWindow("Re-index").Click("bCancel");
  EXPECT_FALSE(Questions().AskReindex(true));
  // With false, clicking Re-index is not yet consent: a Cancel after it still makes the answer no,
  // whereas with true the one click was enough.
  script.WaitForWindow("Re-index").Click("Re-index").Click("bCancel");
  EXPECT_FALSE(Questions().AskReindex(false));
}

}  // namespace
}  // namespace zq
