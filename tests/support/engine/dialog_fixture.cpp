/*
 * Turns names of form objects and parts of window frames into global points for a scripted user,
 * and opens the resource file with the test forms. A target is a function that looks its place up
 * when it is called, not when it is made, so a script can name an object before its window is in
 * front. An empty result means that there is nothing to point at.
 */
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
  // A variable name wins over an object name. If the variable's object is hidden, no object of the
  // same name is tried instead.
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

FormUser::Target FormUser::FrontCloseBox() {
  return []() -> std::optional<Point> {
    const Window* front = TbxFrontWindow();
    if (!front) return std::nullopt;
    const Rect frame = front->StructureRect();
    // Tries the points above the content row by row and asks which part each one hits, so no box
    // position is assumed here.
    for (int v = frame.top; v < front->ContentRect().top; ++v) {
      for (int h = frame.left; h < frame.right; ++h) {
        if (TbxFindWindow({h, v}).part == WindowPart::kGoAway) return Point{h, v};
      }
    }
    return std::nullopt;
  };
}

FormUser::Target FormUser::TitleBarOf(Window* window) {
  return [window]() -> std::optional<Point> {
    const Rect frame = window->StructureRect();
    // A frame top of 20 and a content top of 40 give a height of 30.
    const Point middle{(frame.left + frame.right) / 2, (frame.top + window->ContentRect().top) / 2};
    if (TbxFindWindow(middle).part != WindowPart::kDrag) return std::nullopt;
    return middle;
  };
}

void DialogTest::EnterProcess() {
  const Result<FileSpec> file =
      TbxPathToFileSpec(TbxApplicationResFilePath().replace_filename("test_forms.rsr"));
  // Both checks are fatal, so PROCESS_TEST skips the body when the forms cannot be opened.
  ASSERT_TRUE(file);
  ASSERT_NE(TbxOpenRFPerm(file->name, file->volume, FilePermission::kRead), kNoResFile);
}

}  // namespace zq
