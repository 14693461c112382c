/*
 * Runs the form in which the user edits a segment plan. Each pass of the dialog first stores a
 * typed size in the plan, then carries out the button or click, and FillSegmentList then redraws
 * the list and sets the controls from the plan. The plan is the only source of what is shown;
 * `shownRow_` and `shownLimit_` merely remember what the size entry was last filled with.
 */
#include "storage/dialogs/segments_dialog.h"

#include "formruntime/dialogs/dialog_commands.h"
#include "formruntime/dialogs/dialog_record.h"
#include "formruntime/dialogs/dialog_variables.h"
#include "formruntime/dialogs/named_objects.h"
#include "forms/drawing/wrapped_text.h"
#include "foundation/text/value_text.h"
#include "platform/graphics/port_guards.h"
#include "platform/ui/file_dialog.h"
#include "platform/ui/windows.h"
#include "storage/storage_texts.h"

namespace zq {
namespace {

constexpr std::string_view kList = "listbase";
constexpr std::string_view kLimit = "blocksize";
constexpr int kLabelMargin = 16;

class SegmentsDialog {
 public:
  explicit SegmentsDialog(SegmentPlan& plan) : plan_(plan) {}

  bool Run() {
    ClearDialogTextArray(dialog_, kList);
    SetDialogText(dialog_, kLimit, "");
    if (!OpenDialog(dialog_, "selectsegs")) return false;
    // For a new data file, confirming starts the operation that makes it; the button says so.
    if (plan_.IsForNewFile()) {
      SetNamedButtonTitle(dialog_, "bOK", GetIndexedString(kStartMakingFileText).View());
    }
    // With an empty plan the row becomes 0, which means that no segment is selected.
    FillSegmentList(1);
    for (;;) {
      const DialogPass pass = RunModalDialog(dialog_);
      // A size typed counts as soon as the user turns to anything else, as if Set had been pressed.
      if (!pass.cancelled) TakeTypedLimit();
      if (pass.ended) return pass.Accepted();
      if (pass.Is("badd")) {
        Add();
      } else if (pass.Is("bdelete")) {
        plan_.Delete(SelectedRow());
        // The row number stays, so the segment that followed the deleted one is selected. After
        // deleting the last of three, row 3 is lowered to 2.
        FillSegmentList(SelectedRow());
      } else if (pass.Is("bset") || pass.Is(kList) || pass.Is(kDialogResized)) {
        FillSegmentList(SelectedRow());
      }
    }
  }

 private:
  int SelectedRow() { return GetDialogLong(dialog_, kList); }

  FileReply AskForFile() const {
    const std::string prompt = GetIndexedString(kAddSegmentPromptText).ToString();
    // A plan that describes existing files picks one that is there; otherwise a new file is named.
    // The first segment then gets another file type than those after it.
    if (plan_.GetMode() == SegmentPlan::Mode::kDescribe) {
      return TbxSFGetFile(prompt, std::array{"dax5"_cc, "dat5"_cc});
    }
    SetDialogFileType(plan_.Entries().Count() == 0 ? "dat5"_cc : "dax5"_cc);
    return TbxSFPutFile(prompt, plan_.NextDefaultName());
  }

  void Add() {
    const FileReply reply = AskForFile();
    if (reply.good && plan_.Add({reply.name, reply.volume}))
      FillSegmentList(plan_.Entries().Count());
  }

  // Into the segment whose limit the entry shows, when the text has changed.
  void TakeTypedLimit() {
    ValidateDialogEntry(dialog_);
    const Str255 typed = GetDialogText(dialog_, kLimit);
    // The size belongs to `shownRow_`, not to the selected row: when the user types 500 for row 1
    // and clicks row 2, the list has already moved on, and the 500 must still go to row 1.
    // Comparing the texts also keeps an untouched maximum exact, since the entry shows it rounded
    // down: 5000 appears as 4.
    if (!plan_.Entries().Has(shownRow_) || typed == shownLimit_) return;
    plan_.SetMaximum(shownRow_, TextToLong(typed));
    shownLimit_ = typed;
  }

  void FillSegmentList(int row) {
    const Numbered<SegmentPlan::Entry>& entries = plan_.Entries();
    row = std::min(row, entries.Count());
    const ScopedDialogUpdate update(dialog_);
    const int width = GetDialogVariableRect(dialog_, kList).Width() - kLabelMargin;
    const ScopedPort port(dialog_->window);
    ClearDialogTextArray(dialog_, kList);
    for (int number = 1; number <= entries.Count(); ++number) {
      SetDialogTextElement(dialog_, kList, number,
                           TruncateWithEllipsis(plan_.SegmentLabel(number), width));
    }
    SetDialogLong(dialog_, kList, row);
    shownRow_ = row;
    shownLimit_ = entries.Has(row) ? std::to_string(entries[row].maximumSize >> 10) : "";
    SetDialogText(dialog_, kLimit, shownLimit_);
    // The buttons follow the plan after each change, so Delete and Set are judged for the row now
    // selected.
    EnableNamedObject(dialog_, "badd", plan_.CanAdd());
    EnableNamedObject(dialog_, "bdelete", plan_.CanDelete(row));
    EnableNamedObject(dialog_, "bset", entries.Has(row));
    // Without a segment to limit the entry is not shown, since it would look as if it took a size.
    EnableNamedObject(dialog_, kLimit, entries.Has(row));
    ShowNamedObjects(dialog_, kLimit, entries.Has(row));
    // A new data file needs at least one segment before OK can be pressed; a plan for existing
    // files may be confirmed empty.
    EnableNamedObject(dialog_, "bOK", entries.Count() > 0 || !plan_.IsForNewFile());
  }

  // The caller's own plan, changed while the dialog runs. Run's result tells only whether the user
  // confirmed.
  SegmentPlan& plan_;
  FormDialog dialog_;
  int shownRow_ = 0;
  Str255 shownLimit_;
};

}  // namespace

bool RunSegmentsDialog(SegmentPlan& plan) { return SegmentsDialog(plan).Run(); }

}  // namespace zq
