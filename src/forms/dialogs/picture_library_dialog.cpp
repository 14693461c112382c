/*
 * Connects the picture library's index with a dialog's list: each row carries its position in the
 * index, through which a selection leads back to a picture's number.
 */
#include "forms/dialogs/picture_library_dialog.h"

#include "formruntime/dialogs/dialog_commands.h"
#include "formruntime/dialogs/dialog_variables.h"
#include "forms/drawing/value_display.h"
#include "language/values/typed_value.h"

namespace zq {

PictureLibraryBrowser::PictureLibraryBrowser(DialogRecord& dialog, ListObject& list)
    : dialog_(dialog), list_(list), entries_(LoadPictureLibraryIndex()) {
  ClearListItems(list_);
  for (int index = 0; index < std::ssize(entries_); ++index) {
    AddListItem(list_, {.text = entries_[index].name, .reference = index, .enabled = true});
  }
  RebuildListRows(list_);
  // Row 1, or 0 when the library is empty.
  list_.selectedRow = std::min(1, list_.RowCount());
}

std::optional<int16_t> PictureLibraryBrowser::SelectedPictureId() const {
  const ListItem* item = CurrentListItem(list_);
  // The cast turns a negative reference into a huge number, so one comparison rejects both ends.
  if (!item || size_t(item->reference) >= entries_.size()) return std::nullopt;
  return entries_[item->reference].id;
}

void PictureLibraryBrowser::ShowPictureIfSelected(int16_t id) const {
  // An empty optional differs from every id, so this also returns when nothing is selected.
  if (SelectedPictureId() != id) return;
  const ByteSpan stored = GetStructurePicture(id).Span();
  Bytes picture(stored.begin(), stored.end());
  // Only a real picture gets a trailer; a missing one must stay empty.
  if (!picture.empty()) AppendPictureTrailer(picture, {.place = {}, .mode = TransferMode::kSrcOr});

  const ScopedDialogUpdate update(dialog_);
  SetDialogLong(dialog_, "vIndex", id);
  SetDialogArray(dialog_, "vPict2", TypedValue::Picture(std::move(picture)));
}

}  // namespace zq
