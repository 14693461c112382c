#include "support/engine/dialog_fixture.h"

#include "formruntime/entry/display/list_layout.h"
#include "forms/object_queries.h"
#include "platform/files/paths.h"
#include "platform/resources/resources.h"
#include "platform/ui/windows.h"

namespace zq {

std::optional<Rect> FindFormObjectRect(Window* window, std::string_view name) {
  const EntryState* entry = GetWindowEntryState(window);
  if (!entry || !entry->entryRunning()) return std::nullopt;
  const FormObjectRecord* object = FindVariableObject(entry->pageObjects, name);
  if (!object) object = FindObjectByName(entry->pageObjects, name);
  if (!object || object->hidden) return std::nullopt;
  return window->ToGlobal(ShownObjectRect(*entry, *object));
}

FormUser::Target FormUser::At(std::string name, Point offset) {
  return [name, offset]() -> std::optional<Point> {
    const std::optional<Rect> rect = FindFormObjectRect(TbxFrontWindow(), name);
    return rect ? std::optional(rect->TopLeft() + offset) : std::nullopt;
  };
}

void DialogTest::EnterProcess() {
  const Result<FileSpec> file =
      TbxPathToFileSpec(TbxApplicationResFilePath().replace_filename("test_forms.rsr"));
  ASSERT_TRUE(file);
  ASSERT_NE(TbxOpenRFPerm(file->name, file->volume, FilePermission::kRead), kNoResFile);
}

}  // namespace zq
