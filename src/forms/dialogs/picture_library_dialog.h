#pragma once

#include <optional>
#include <vector>

#include "formruntime/dialogs/form_dialog.h"
#include "forms/library/picture_library.h"
#include "forms/lists/list_object.h"

namespace zq {

// The picture library in a form-based dialog: a list of the pictures' names, and the selected
// picture with its number in the objects "vPict2" and "vIndex". It keeps the library's index for as
// long as it lives.
class PictureLibraryBrowser {
 public:
  // Fills the list and selects its first row.
  PictureLibraryBrowser(DialogRecord& dialog, ListObject& list);

  std::optional<int16_t> SelectedPictureId() const;
  // Does nothing unless that is the selected picture. One that is missing shows as empty.
  void ShowPictureIfSelected(int16_t id) const;

 private:
  DialogRecord& dialog_;
  ListObject& list_;
  std::vector<PictureLibraryEntry> entries_;
};

}  // namespace zq
