/*
 * Lets a routine open a test form as if it belonged to a table of the database. The start of the
 * process opens the file of test forms, and it has to come first, since installing a form looks it
 * up by id among the open resource files. Installing then copies the form into the structure's own
 * file and hangs a hand-made list of one entry on the field array. The fixture owns these lists,
 * so they last as long as it does.
 */
#include "routines/form_host.h"

#include "formruntime/dialogs/dialog_record.h"
#include "forms/format/form_record.h"
#include "forms/object_queries.h"
#include "foundation/resources/resource_manager.h"
#include "platform/files/paths.h"
#include "platform/memory/byte_writer.h"
#include "platform/resources/resources.h"
#include "platform/ui/windows.h"
#include "storage/structure/structure.h"
#include "storage/structure/structure_files.h"

namespace zq {
namespace {

// A form list: the count and the two default forms, then an entry of 270 bytes a form.
constexpr size_t kListHeader = 6;
constexpr size_t kEntrySize = 270;
constexpr size_t kMethodIdOffset = 40;
constexpr size_t kZonesOffset = 224;

}  // namespace

void FormRoutineTest::EnterProcess() {
  DataRoutineTest::EnterProcess();
  const Result<FileSpec> file =
      TbxPathToFileSpec(TbxApplicationResFilePath().replace_filename("test_forms.rsr"));
  ASSERT_TRUE(file);
  ASSERT_NE(TbxOpenRFPerm(file->name, file->volume, FilePermission::kRead), kNoResFile);
}

void FormRoutineTest::InstallEntryForm(int table, int16_t formId, int16_t methodId,
                                       FormZones zones) {
  InstallEntryForm(TableFields(table), formId, methodId, zones);
}

void FormRoutineTest::InstallEntryForm(FieldArray* fields, int16_t formId, int16_t methodId,
                                       FormZones zones) {
  // The copy is needed because a handle that already belongs to a resource file can't be added to
  // another one.
  const RawHandle form = TbxHandToHand(TbxGetResource(kFormResourceType, formId));
  {
    const ScopedResourceFile structure(StructureInUse().structureResFile);
    ASSERT_EQ(AddResource(form, kFormResourceType, formId), kNoErr);
  }
  ByteWriter list(kNativeOrder);
  for (const int word : {1, 1, 1}) list.I16(int16_t(word));
  list.PTextField("Entry", 32);
  list.I16(formId);
  // Offsets count from the start of the entry, after the 6 bytes of the header: the method id
  // lands at byte 46, the three zones start at 230, and the whole list is 276 bytes.
  list.PadTo(kListHeader + kMethodIdOffset);
  list.I16(methodId);
  list.PadTo(kListHeader + kZonesOffset);
  for (const int16_t bottom : {zones.headerBottom, zones.rowBottom, zones.footerBottom})
    list.I16(bottom);
  list.PadTo(kListHeader + kEntrySize);
  // The field array gets a bare handle and doesn't own it. A second form for the same fields takes
  // the place of the first, whose list stays allocated until the fixture ends.
  formLists_.emplace_back(TbxNewHandleFrom(list.View()));
  fields->formList = formLists_.back().Get();
}

FormObjectRecord* FormRoutineTest::FrontFormObject(std::string_view name) {
  const EntryState* entry = GetWindowEntryState(TbxFrontWindow());
  return entry && entry->formRecord ? FindObjectByName(entry->formRecord->AllObjects(), name)
                                    : nullptr;
}

}  // namespace zq
