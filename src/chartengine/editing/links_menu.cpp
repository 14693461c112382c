/*
 * Carries out the Links menu's commands and the menu items that ask for a line width, font size,
 * corner radius or alignment. InstallLinksMenu puts the handlers into the editor's call table, and
 * the two dispatchers then route an item to a helper that runs a dialog, changes the area and
 * shows errors itself. Each dispatcher commits the undo state before the command and refreshes the
 * view and the menus after it. Helpers return early when a dialog is cancelled, which leaves the
 * selection's attributes as they were.
 */
#include "chartengine/editing/links_menu.h"

#include "chart/editor/area_clicks.h"
#include "chart/editor/chart_menus.h"
#include "chart/editor/common_attributes.h"
#include "chart/editor/links.h"
#include "chart/editor/menu_dispatch.h"
#include "chart/editor/selection_setters.h"
#include "chart/host/host_services.h"
#include "chart/host/module_alerts.h"
#include "chart/links/linked_data.h"
#include "chart/links/linked_objects.h"
#include "chart/objects/arrange.h"
#include "chart/objects/selection.h"
#include "chart/objects/undo.h"
#include "chartengine/dialogs/chart_dialogs.h"
#include "chartengine/dialogs/object_dialogs.h"
#include "chartengine/editing/chart_editing.h"
#include "chartengine/editing/linked_objects_data.h"
#include "platform/resources/resources.h"

namespace zq {
namespace {

constexpr ResourceId kLinkMessages = 14532;
constexpr Error kErrNoAlignmentReference{23};
constexpr int32_t kMixedLineWidth = 1024;
constexpr int kLineWidthDialogItem = 6, kCornerRadiusItem = 10, kArrangeAlignItem = 6;
constexpr int16_t kMixedSizesDialogStart = 12;

void ShowLinkMessage(ChartArea& area, int16_t item) {
  ShowModuleAlert(&area, kNoticeAlert, TbxGetIndString(kLinkMessages, item).View());
}

// Returns a copy, empty without a selection, so a caller's list does not change if a later call
// alters the selection. The pointers still refer to the area's own objects.
std::vector<DrawObject*> SelectedMembers(const ChartArea& area) {
  return area.selection ? area.selection->members : std::vector<DrawObject*>{};
}

// A field into the text being typed, else a new object showing it at the default place.
void InsertFieldFromMenu(ChartArea& area) {
  int16_t table = 0, field = 0;
  if (!DoChooseFieldDialog(area, !area.editedText, table, field)) return;
  if (area.editedText) {
    InsertFieldIntoEditedText(area, table, field);
    return;
  }
  std::unique_ptr<DrawObject> object;
  if (const Error error = NewFieldObject(area, table, field, object)) {
    ShowModuleError(&area, error);
    return;
  }
  DrawObject* placed = nullptr;
  // Ownership passes to the call here; placed is only a plain pointer to the result.
  if (const Error error = CreateObjectAtDefaultPlace(area, 0, std::move(object), placed)) {
    ShowModuleError(&area, error);
    return;
  }
  // The field is already in the area by now, so a failure to register links does not undo the
  // insertion.
  IgnoreError(RegisterAreaLinks(area));
}

void FieldFormatFromMenu(ChartArea& area) {
  Str255 name;
  GetSelectionCommonLinkName(SelectedMembers(area), name);
  int16_t dateFormat = 0, timeFormat = 0;
  std::string format;
  if (!DoFieldFormatDialog(area, dateFormat, timeFormat, format)) return;
  ApplyFieldFormatToSelection(area, format, dateFormat, timeFormat);
  RecomputeSelectionBounds(area);
}

// The host sends the chosen link's data to the area, which shows it as a new object.
void SubscribeFromMenu(ChartArea& area) {
  const std::optional<LinkRecord> link = AnnounceLinkFormats(area);
  if (!link) return;
  // A nonzero result ends the command without a message, before an object is made.
  if (HostSendLinkUpdate(*link, int32_t(ObjectId(area.id)))) return;
  DrawObject* placed = nullptr;
  if (const Error error = PublishLinkedData(area, placed, 0, *link)) ShowModuleError(&area, error);
}

void PublishFromMenu(ChartArea& area) {
  if (!area.selection) return;
  PString<31> name;
  if (DoPublishDialog(area, name) != kNoErr) return;
  const LinkRecord link{kLinkPictureKind, name};
  // The name is checked before publishing, so a taken name gives its own message and
  // PublishSelection is not reached.
  if (HostLinkExists(link)) {
    ShowLinkMessage(area, kLinkNameTakenMessage);
    return;
  }
  if (const Error error = PublishSelection(area, link, SelectedMembers(area)))
    ShowModuleError(&area, error);
}

void LinkOptionsFromMenu(ChartArea& area) {
  if (!area.selection) return;
  LinkRecord link;
  if (ChooseSubscribeLink(area, kChooseItemForOptions, link) != kNoErr) return;
  const Error error = SetLinkOptions(area, SelectedMembers(area), link);
  // This one error has a text in the link messages; the others go through the general error alert.
  if (error == kErrLinkAlreadyUsed)
    ShowLinkMessage(area, kLinkAlreadyShownMessage);
  else if (error)
    ShowModuleError(&area, error);
}

void LineWidthFromMenu(ChartArea& area) {
  // The default pen's width stands when nothing is selected. With a selection the dialog starts
  // from the width the members share, or from kMixedLineWidth when they differ.
  int16_t current = area.settings.defaultPen.width;
  int32_t width = current;
  if (area.selection &&
      GetSelectionCommonLineWidth(SelectedMembers(area), current) == CommonValue::kMixed)
    width = kMixedLineWidth;
  else if (area.selection)
    width = current;
  if (!DoLineWidthDialog(area, width)) return;
  // The dialog works in 32 bits and the setter in 16, so the width is clamped before the cast:
  // 40000 becomes 32767 and -5 becomes 0. A bare cast would wrap 40000 to a negative width.
  SetSelectionLineWidth(area, int16_t(std::clamp<int32_t>(width, 0, INT16_MAX)));
}

// The size dialog starts from the size of the texts, or from 12 where they mix sizes.
void FontSizeFromMenu(ChartArea& area) {
  const uint16_t current = GetCurrentFontSize(area);
  // The mixed marker is tested before the cast to a signed size, so it does not reach the dialog
  // as a size.
  int16_t size = current == kMixedFontOrSize ? kMixedSizesDialogStart : int16_t(current);
  if (!DoFontSizeDialog(area, size)) return;
  SetSelectionFontSize(area, size);
}

void CornerRadiusFromMenu(ChartArea& area) {
  int32_t corner = area.settings.defaultCorner;
  if (area.selection &&
      GetSelectionCommonCornerRadius(SelectedMembers(area), corner) != CommonValue::kShared)
    corner = area.settings.defaultCorner;
  if (!DoRoundCornersDialog(area, corner)) return;
  SetSelectionCornerRadius(area, corner);
}

}  // namespace

void DoLinksMenuItem(ChartArea& area, int item) {
  // Done before the switch, so it also happens for an item that is then cancelled or not handled.
  CommitUndoState(area);
  switch (item) {
    case kInsertFieldItem: InsertFieldFromMenu(area); break;
    case kFieldFormatItem: FieldFormatFromMenu(area); break;
    case kTextToFieldItem: LinkSelectedTextToField(area); break;
    case kCancelFieldLinksItem: CancelSelectionLinks(area); break;
    case kFieldNamesItem:
      // The item is a toggle; the menu states are set again afterwards so that they follow the new
      // setting.
      SetFieldsShowNames(area, !area.settings.fieldsShowNames);
      SetAreaMenuItemStates(area);
      break;
    case kSubscribeItem: SubscribeFromMenu(area); break;
    case kPublishItem: PublishFromMenu(area); break;
    case kCancelSubscriptionItem: {
      LinkRecord link;
      if (ChooseLinkToCancel(area, kChooseSubscriptionToCancel, link) == kNoErr)
        SubscribeToLink(area, link);
      break;
    }
    case kUnpublishItem: {
      LinkRecord link;
      if (ChooseSubscribeLink(area, kChooseItemToUnpublish, link) == kNoErr)
        IgnoreError(UnpublishItem(area, link));
      break;
    }
    case kLinkOptionsItem: LinkOptionsFromMenu(area); break;
    // Positions without a command leave at once and skip the redraw and menu update below.
    default: return;
  }
  RedrawAreaView(area);
  UpdateAreaMenus(area);
}

void DoAlignFromMenu(ChartArea& area) {
  int16_t horizontal = 0, vertical = 0;
  if (!area.selection || !DoAlignObjectsDialog(area, horizontal, vertical)) return;
  // Zero in both directions means no alignment was asked for, so nothing moves.
  if (horizontal == 0 && vertical == 0) return;
  const std::vector<DrawObject*> members = SelectedMembers(area);
  // The point is worked out from the bounds of the whole selection, and the same members are
  // passed to the search for a reference. AlignSelection runs only when that search succeeds.
  const DocPoint point = GetAlignmentPoint(horizontal, vertical, GetObjectListBounds(members));
  if (!FindAlignmentReference(area, horizontal, vertical, point, members)) {
    ShowModuleError(&area, kErrNoAlignmentReference);
    return;
  }
  AlignSelection(area, horizontal, vertical, point);
}

void DoAttributeDialogItem(ChartArea& area, int menu, int item) {
  CommitUndoState(area);
  if (menu == kLineWidthMenu && item == kLineWidthDialogItem)
    LineWidthFromMenu(area);
  else if (menu == kSizeMenu)
    FontSizeFromMenu(area);
  else if (menu == kPaintMenu && item == kCornerRadiusItem)
    CornerRadiusFromMenu(area);
  else if (menu == kArrangeMenu && item == kArrangeAlignItem)
    DoAlignFromMenu(area);
  else
    return;
  RedrawAreaView(area);
  UpdateAreaMenus(area);
}

void EditChartObject(ChartArea& area, DrawObject& object) {
  CommitUndoState(area);
  if (object.type != DrawObjectType::kChart) return;
  // Redrawn only when the options run reports true, so a run that reports false costs no redraw.
  if (RunChartOptionsForObject(area, object)) RedrawAreaView(area);
}

void InstallLinksMenu() {
  // Assigns the whole table at once: a member not named here goes back to its default, so a
  // handler set earlier by other code would be lost.
  gEngineMenuCalls = {.linksMenuItem = DoLinksMenuItem,
                      .chartMenuItem = DoChartMenuItem,
                      .axisMenuItem = OpenAxisDialog,
                      .gridMenuItem = OpenGridDialog,
                      .titlesMenuItem = OpenTitlesDialog,
                      .aboutDialog = DoAboutDialog,
                      .preferencesDialog = DoPreferencesDialog,
                      .attributeDialog = DoAttributeDialogItem,
                      .editObject = EditChartObject};
}

}  // namespace zq
