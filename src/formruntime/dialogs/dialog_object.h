#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "formruntime/dialogs/form_dialog.h"
#include "formruntime/dialogs/named_objects.h"

namespace zq {

// A form-based dialog as a class: an editor derives from it and overrides the hooks.
class DialogObject : Pinned {
 public:
  explicit DialogObject(std::string_view formName);
  virtual ~DialogObject();

  // What the last ItemHit returned; 0 when the dialog was cancelled or could not be opened.
  int32_t OpenAndRunDialog();

  virtual bool OpenDialogByName(std::string_view formName);
  virtual bool OpenFromForm(std::string_view formName, const DialogWindowOptions& options);
  virtual int32_t RunModal();
  void Close();

  DialogRecord& Record() const { return dialog_; }
  void EnableDialogObjects(std::string_view name, bool enable);
  void SetDialogObjectHidden(std::string_view name, NameKind kind, bool hide);

 protected:
  virtual void BeforeOpen() {}
  virtual void AfterOpen() {}  // inside an update bracket
  virtual Rect GetDialogRect() { return {}; }

  // Called when an object has acted or the dialog has ended. Changing `pass.ended` ends the loop
  // or keeps it going.
  virtual int32_t ItemHit(int page, DialogPass& pass);
  virtual void AfterItem(bool /*cancelled*/) {}
  // By default a keystroke is kept from being reported as a hit.
  virtual bool FilterEvent(const DialogFilterEvent& event);

  // Whether this object is the one whose hit is being handled.
  bool ItemNameIs(std::string_view name) const;

  // The usual filter of a dialog in which the user moves items from a source list to a target list.
  static constexpr int32_t kAppendItem = -1;  // a double click in the source list
  static constexpr int32_t kDeleteItem = -2;  // a delete key in the target list
  struct ListRequest {
    int32_t item;     // one of the two above, or the row of a drop
    bool fromTarget;  // it concerns an item of the target list
  };
  std::optional<ListRequest> FilterDialogEvent(const DialogFilterEvent& event,
                                               std::string_view sourceName,
                                               std::string_view targetName);

 private:
  // The modal loop's filter: every event goes to FilterEvent.
  void DialogFilterProc(DialogRecord& dialog, const DialogFilterEvent& event);

  FormDialog dialog_;
  Str31 formName_;
  const DialogPass* currentPass_ = nullptr;
  bool keystrokeSeen_ = false;
};

// A rectangle of this size in the upper middle of the frame window.
// Nothing here calls this: form dialogs are placed by PlaceDialogWindow.
Rect CenteredDialogRect(int width, int height);

}  // namespace zq
