#pragma once

#include <gmock/gmock.h>

#include "formruntime/entry/entry_dispatch.h"
#include "formruntime/entry/entry_process.h"
#include "formruntime/entry/record_entry.h"
#include "foundation/resources/indexed_strings.h"
#include "maintenance/texts.h"
#include "maintenance/verify/verify.h"
#include "selection/records/selection.h"
#include "shell/windows/program_window.h"
#include "foundation/resources/resource_manager.h"
#include "platform/memory/byte_writer.h"
#include "platform/memory/memory.h"
#include "platform/ui/windows.h"
#include "shell/process/events.h"
#include "storage/structure/structure_files.h"
#include "support/engine/dialog_fixture.h"

namespace zq {

// Drives a table's input form as a record entry would.
class TableFormTest : public DialogTest {
 public:
  void LeaveProcess() {
    SendEntryEvent(entry, kEntryCloseEvent);
    EXPECT_TRUE(entry.window->controls.empty());
    EXPECT_TRUE(EntryProcess().tablesInEntry.none());
    DialogTest::LeaveProcess();
  }

 protected:
  static constexpr int kZoneHeight = 20;  // of a subform's header and of each of its rows

  // Copies a test form into the structure, as the table's only one.
  void InstallForm(int table, int16_t formId) { InstallForm(*TableFields(table), formId); }
  // The same for a table's or a subtable's fields.
  void InstallForm(FieldArray& fields, int16_t formId) { InstallForms(fields, {{"Only", formId}}); }

  struct NamedForm {
    std::string name;
    int16_t formId;
  };
  // Gives the fields these forms, in this order, each copied into the structure unless it is there
  // already; the default forms are numbered from 1 in the list.
  void InstallForms(FieldArray& fields, const std::vector<NamedForm>& forms, int outputForm = 1,
                    int inputForm = 1) {
    for (const NamedForm& form : forms) {
      const RawHandle copy = TbxHandToHand(TbxGetResource(kFormResourceType, form.formId));
      const ScopedResourceFile structure(StructureInUse().structureResFile);
      if (Get1Resource(kFormResourceType, form.formId)) {
        TbxDisposeHandle(copy);
        continue;
      }
      ASSERT_EQ(AddResource(copy, kFormResourceType, form.formId), kNoErr);
    }

    // The list: its count and two default forms, then an entry a form, with its name and id at
    // the start and the bottoms of its zones further on.
    constexpr size_t kListHeaderSize = 6, kEntrySize = 270, kNameSize = 32, kZonesOffset = 224;
    ByteWriter list(kNativeOrder);
    for (const int word : {int(forms.size()), outputForm, inputForm}) list.I16(int16_t(word));
    for (size_t index = 0; index < forms.size(); ++index) {
      const size_t start = kListHeaderSize + index * kEntrySize;
      list.PTextField(forms[index].name, kNameSize);
      list.I16(forms[index].formId);
      list.PadTo(start + kZonesOffset);
      for (const int zones : {1, 2, 2}) list.I16(int16_t(zones * kZoneHeight));
      list.PadTo(start + kEntrySize);
    }
    formLists_.emplace_back(TbxNewHandleFrom(list.View()));
    fields.formList = formLists_.back().Get();
  }

  // For the table's current record, in the window given, else in a new one.
  void PrepareEntry(int table, Window* window = nullptr) {
    entry.window = window ? window : TbxNewWindow({.bounds = Rect::FromSize({100, 100}, 360, 220)});
    entry.tableNumber = table;
    entry.tableFields = TableFields(table);
    entry.recordHandle = TableState(table).currentRecordBuffer.get();
    entry.recordNumber = TableState(table).currentRecordNumber;
  }

  void RunScript() {
    if (!entry.entryStarted()) SendEntryEvent(entry, kEntryStartEvent);
    bool done = false;
    script.Do([&] { done = true; });
    while (!done) {
      EventRecord event;
      if (!GetProcessEvent(kEveryEvent, event)) event.what = kEntryIdleEvent;
      DispatchEntryEvent(entry, event);
    }
  }

  EntryState entry;

 private:
  std::vector<OwnedHandle> formLists_;
};

// Runs record entries as the language would, each in a window of its own.
class RecordEntryFixture : public TableFormTest {
 public:
  void LeaveProcess() {
    CloseProgramWindowsFrom(1);
    DialogTest::LeaveProcess();
  }

 protected:
  static bool Enter(int table, RecordEntryOptions options = {}) {
    const ScopedValue noWindow(gCurrentWindow, nullptr);
    return RunRecordEntry(table, options);
  }

  void ExpectCleanDataFile() {
    user.alerts.clear();
    VerifyDataFile(VerifyMode::kVerify);
    EXPECT_THAT(user.alerts,
                testing::Contains(GetIndexedString(maintenance_text::kVerdictClean).ToString()));
  }

  static std::vector<int32_t> Selected(int table) {
    std::vector<int32_t> records;
    for (int32_t i = 0; i < SelectionCount(table); ++i)
      records.push_back(GetSelectedRecord(i, table));
    return records;
  }
};

}  // namespace zq
