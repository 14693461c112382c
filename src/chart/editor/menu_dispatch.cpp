/*
 * Turns menu choices and key strokes into actions on a chart area. DispatchMenuCommand is the
 * centre: it tells the host's event procedure of the choice and then calls the handler of the
 * menu, some of them through the optional hooks in gEngineMenuCalls. HandleAreaKeyDown tries
 * scrolling, help, text editing, nudging and function keys before it looks for a menu item with a
 * command key, which leads back to the dispatcher. Handlers that change something redraw the view
 * and update the menus afterwards; leaving early usually means that there was nothing to show.
 */
#include "chart/editor/menu_dispatch.h"

#include <array>
#include <cctype>
#include <string>

#include "chart/documents/file_menu.h"
#include "chart/editor/area_clicks.h"
#include "chart/editor/area_window.h"
#include "chart/editor/chart_menus.h"
#include "chart/editor/common_attributes.h"
#include "chart/editor/selection_setters.h"
#include "chart/editor/tracking.h"
#include "chart/editor/view_options.h"
#include "chart/host/host_services.h"
#include "chart/module/chart_globals.h"
#include "chart/module/module_resources.h"
#include "chart/module/new_area.h"
#include "chart/objects/arrange.h"
#include "chart/objects/chart_calls.h"
#include "chart/objects/chart_objects.h"
#include "chart/objects/clipboard.h"
#include "chart/objects/duplication.h"
#include "chart/objects/selection.h"
#include "chart/objects/undo.h"
#include "chart/text/text_objects.h"
#include "chart/view/coordinates.h"
#include "chart/view/scrolling.h"
#include "chart/view/view_layout.h"
#include "platform/files/paths.h"
#include "platform/graphics/palette.h"
#include "platform/resources/resources.h"
#include "platform/system/four_cc.h"
#include "platform/system/help_files.h"
#include "platform/ui/events.h"
#include "platform/ui/menus.h"
#include "platform/ui/sound.h"

namespace zq {
namespace {

// Stored in gChart->mode before a command key is looked up in the menus.
constexpr int16_t kModeMenuKey = 1;
constexpr int kArrangeAlignItem = 6, kArrangeUngroupItem = 9;
constexpr int kLineWidthDialogItem = 6, kCornerRadiusItem = 10;
// An upper bound for the loop in UngroupAllLevels, which normally ends when no group is left.
constexpr int kMostUngroupPasses = 32767;

// Function keys by key code.
constexpr int kF1KeyCode = 122, kF2KeyCode = 120, kF3KeyCode = 99, kF4KeyCode = 118;
// FunctionKey reports these as handled although nothing happens, so the caller does not treat them
// as unused keys.
constexpr std::array<int, 11> kSilentKeyCodes = {96,  97,  98,  100, 101, 103,
                                                 105, 107, 109, 111, 113};
// The help key: the layer gives it as its own character, or as a function key of this code.
constexpr int kHelpKeyCode = 114;

// The host's event procedure hears of a menu choice by its help id; without an answer it allows.
void NotifyMenuChoice(ChartArea& area, int32_t helpId) {
  // Nothing is sent in command mode or when no procedure has been named.
  if (!gChart || gChart->mode == kChartModeCommands || gChart->eventProcName.empty()) return;
  const int32_t procedure = HostFindProcedure(gChart->eventProcName);
  if (procedure <= 0) return;
  const Modifiers held = TbxGetModifiers();
  // Each held key has its own bit: Command 1, Shift 2, Option 4, Control 8. Command with Option
  // gives 5.
  const int32_t modifiers = (held & kCommandKey ? 1 : 0) | (held & kShiftKey ? 2 : 0) |
                            (held & kOptionKey ? 4 : 0) | (held & kControlKey ? 8 : 0);
  const std::array<int32_t, 3> arguments{area.id, helpId, modifiers};
  // The result is dropped, so the choice goes ahead whatever the call returns.
  IgnoreError(HostCallProcedure(procedure, arguments));
}

// One routine serves both the fill and the pen menu; only the two setters differ. Items 1 to 3 are
// fixed choices and the patterns start at item 4, which is pattern item 1. An item below 1 does
// nothing.
void DoPatternMenuItem(ChartArea& area, bool fill, int item) {
  const auto setItem = fill ? SetSelectionFillPatternItem : SetSelectionPenPatternItem;
  const auto setShade = fill ? SetSelectionFillShade : SetSelectionPenShade;
  if (item == 1)
    setItem(area, 0, -1);
  else if (item == 2 || item == 3)
    setShade(area, item == 2 ? 0 : kDefaultShade);
  else if (item >= 4)
    setItem(area, 2, item - 3);
}

bool ScrollVertically(ChartArea& area, char key) {
  const AreaScrollState state = ComputeScrollState(area);
  // At least one step, so that the page keys still move a view lower than kScrollStep.
  const int pageSteps = std::max(1, area.viewRect.Height() / kScrollStep);
  const ScrollBarState& bar = state.vertical;
  int target = bar.value;
  switch (key) {
    case kHomeKey: target = bar.minimum; break;
    case kEndKey: target = bar.maximum; break;
    case kPageUpKey: target -= pageSteps; break;
    case kPageDownKey: target += pageSteps; break;
    // Tells the caller that the key is not one of the four scrolling keys.
    default: return false;
  }
  target = std::clamp(target, bar.minimum, bar.maximum);
  const int change = target - bar.value;
  // At the end of the range the key still counts as handled, without a redraw.
  if (change == 0) return true;
  DocPoint position = area.settings.position;
  // The position runs against the scroll bar: a higher bar value makes position.v smaller. The
  // difference is taken in 64 bits and then saturated, so a far scroll cannot wrap round.
  position.v =
      Saturated(int64_t(position.v) - int64_t(ScreenToDocLengthWide(area, change * kScrollStep)));
  ScrollToPosition(area, false, false, position);
  RedrawAreaView(area);
  return true;
}

// Does nothing without a selection, so Backspace in an idle area costs no redraw.
void DeleteSelection(ChartArea& area) {
  if (!area.selection) return;
  ClearSelection(area);
  RedrawAreaView(area);
  UpdateAreaMenus(area);
}

// The first four keys count as handled even if the Edit item finds nothing to do.
bool FunctionKey(ChartArea& area, int keyCode) {
  switch (keyCode) {
    case kF1KeyCode: DoEditMenuItem(area, kEditUndoItem); return true;
    case kF2KeyCode: DoEditMenuItem(area, kEditCutItem); return true;
    case kF3KeyCode: DoEditMenuItem(area, kEditCopyItem); return true;
    case kF4KeyCode: DoEditMenuItem(area, kEditPasteItem); return true;
    default: return std::ranges::find(kSilentKeyCodes, keyCode) != kSilentKeyCodes.end();
  }
}

bool IsHelpKey(char key, int keyCode) {
  return key == kHelpKey || (key == kFunctionKey && keyCode == kHelpKeyCode);
}

// 'ZHLP' holds the name of the module's help file, beside the program, as a length-prefixed
// text. Without it (or with one whose length passes its end) the key only beeps and is left to
// the caller; a help file that the desktop cannot open beeps too.
bool OpenModuleHelp() {
  const RawHandle name = TbxGetResource("ZHLP"_cc, kChartHelpFile);
  // The size is tested before the length byte is read. The length must be less than the size, as
  // the byte itself takes one place: a name of 9 characters needs at least 10 bytes.
  if (!name || name.Size() < 1 || name.Data()[0] == 0 || int32_t(name.Data()[0]) >= name.Size()) {
    TbxSysBeep();
    return false;
  }
  const std::string_view text(reinterpret_cast<const char*>(name.Data() + 1), name.Data()[0]);
  // A failed opening still returns true, because the key has been dealt with by the beep.
  if (!OpenHelpFile(ProgramFolder() / TextToPath(text))) TbxSysBeep();
  return true;
}

// The module's own menus searched for an item with the key (display mode 0, Command-Shift).
bool ChooseByCommandKey(ChartArea& area, char key) {
  if (!gChart) return false;
  // The cast matters: tolower is undefined for a negative char, which characters above 127 can be.
  const char wanted = char(std::tolower(uint8_t(key)));
  for (int menu = 1; menu <= kChartMenuCount; ++menu) {
    const Menu* layer = gChart->menus[size_t(menu)];
    for (int item = 1; item <= TbxCountMItems(layer); ++item) {
      const char command = TbxGetItemCmd(layer, item);
      // Items without a key are passed over, as are those whose key field only marks a submenu.
      if (command == 0 || command == kSubmenuKey) continue;
      if (char(std::tolower(uint8_t(command))) != wanted) continue;
      // The first item with the key decides. If it is disabled nothing runs, but the key is still
      // used up and later menus are not searched.
      if (IsAreaMenuItemEnabled(area, menu, item))
        IgnoreError(DispatchMenuCommand(area, menu, item));
      return true;
    }
  }
  return false;
}

// File item 14: an area in a form opens in an editor window of its own until that is closed; in
// its window the item closes it.
void ToggleOwnWindow(ChartArea& area) {
  // This branch is reached from inside the loop started below. It only ends that loop; the outer
  // call then returns from RunAreaEventLoop and closes the window.
  if (area.ownWindow) {
    EndAreaEventLoop(area);
    return;
  }
  if (area.options.inWindow) return;
  OpenAreaInOwnWindow(area);
  RunAreaEventLoop(area);
  CloseAreaOwnWindow(area);
}

}  // namespace

// Turns a menu id into the module's index from 1 to kChartMenuCount; 0 means that the menu is not
// one of the module's.
int FindMenuIndex(int menuId) {
  const int index = menuId - int(kChartMenuBase);
  return index >= 1 && index <= kChartMenuCount ? index : 0;
}

// Most menus follow the rule at the end: menu index 3 with item 2 gives 2002. The About, File and
// Chart menus have numbers of their own, and 0 means that the item has none.
int32_t MenuItemHelpId(ChartArea& area, int menu, int item) {
  switch (menu) {
    case kAboutMenu: return 50000 + item;
    case kChartFileMenu: {
      // Indexed by item, with slot 0 unused: item 3 gives 1013 and item 4 gives 1003. Items past
      // the table give 0.
      constexpr std::array<int32_t, 15> kFileHelp = {0,    1001, 1002, 1013, 1003, 1004, 1015, 1014,
                                                     1006, 0,    1008, 1009, 1010, 0,    1012};
      return item >= 1 && item < int(kFileHelp.size()) ? kFileHelp[size_t(item)] : 0;
    }
    case kChartMenu:
      switch (item) {
        case 1:
        case 8: return 4017;
        case 5: return 4006;
        case 6: {
          // This item's number depends on the selection: it needs a single selected chart, and a
          // 2D chart has a different number from the others.
          const DrawObject* only = GetSingleSelectedObject(area, false);
          const auto* chart = only ? std::get_if<ChartRecord>(&only->data) : nullptr;
          if (!chart) return 0;
          return chart->Is2D() ? 4008 : 4012;
        }
        case 9: return 4010;
        case 11: return 4014;
        default: return 0;
      }
    default: return (menu - 1) * 1000 + item;
  }
}

// The only error is kNoMenuHandler, for a menu index out of range; an item that does nothing still
// returns kNoErr. The host is told before the handler runs, while the selection that the help id
// may depend on is still unchanged.
Error DispatchMenuCommand(ChartArea& area, int menu, int item) {
  if (menu < 1 || menu > kChartMenuCount) return kNoMenuHandler;
  NotifyMenuChoice(area, MenuItemHelpId(area, menu, item));
  switch (menu) {
    case kAboutMenu:
      // The other items name desk accessories, which this system does not have.
      if (item == 1 && gEngineMenuCalls.aboutDialog) gEngineMenuCalls.aboutDialog(area);
      break;
    case kChartFileMenu:
      if (item == kFileOwnWindowItem)
        ToggleOwnWindow(area);
      else
        DoFileMenuCommand(area, item);
      break;
    case kChartEditMenu: DoEditMenuItem(area, item); break;
    case kTextMenu: IgnoreMenuChoice(area, item); break;
    case kFontMenu: FontMenuChoice(area, item); break;
    case kSizeMenu: SizeMenuChoice(area, item); break;
    case kStyleMenu: StyleMenuChoice(area, item); break;
    case kTextColourMenu:
      // An item that yields no colour is passed over.
      if (PackedColour colour = 0; GetMenuItemColour(area, item, colour))
        ColourMenuChoice(area, item, colour);
      break;
    case kJustificationMenu: JustificationMenuChoice(area, item); break;
    case kArrangeMenu: DoArrangeMenuItem(area, item); break;
    case kViewMenu: DoViewMenuCommand(area, item); break;
    case kLinksMenu:
      if (gEngineMenuCalls.linksMenuItem) gEngineMenuCalls.linksMenuItem(area, item);
      break;
    case kPaintMenu:
    case kFillPatternMenu:
    case kFillColourMenu:
    case kPenPatternMenu:
    case kPenColourMenu:
    case kLineWidthMenu:
    case kLineEndsMenu: DoAttributeMenuItem(area, menu, item); break;
    case kChartMenu:
      if (gEngineMenuCalls.chartMenuItem) gEngineMenuCalls.chartMenuItem(area, int16_t(item));
      break;
    // These two submenus share the Chart menu's handler; the offset keeps their item numbers apart
    // from the items of that menu itself.
    case kChartSubmenu13:
    case kChartSubmenu14:
      if (gEngineMenuCalls.chartMenuItem)
        gEngineMenuCalls.chartMenuItem(area, int16_t(item + kChartSubmenuItemOffset));
      break;
    case kChartSubmenu15:
      if (gEngineMenuCalls.axisMenuItem) gEngineMenuCalls.axisMenuItem(area, int16_t(item));
      break;
    case kChartSubmenu16:
      if (gEngineMenuCalls.gridMenuItem) gEngineMenuCalls.gridMenuItem(area, int16_t(item));
      break;
    case kChartSubmenu17:
      if (gEngineMenuCalls.titlesMenuItem) gEngineMenuCalls.titlesMenuItem(area, int16_t(item));
      break;
    default: break;  // menu 4 only opens submenus
  }
  // The handlers of these menus leave the redraw to this place, whereas the Edit, Arrange and
  // attribute handlers do their own.
  if (menu >= kFontMenu && menu <= kJustificationMenu) {
    RedrawAreaView(area);
    UpdateAreaMenus(area);
  }
  // Takes the highlight off the menu title in the window's menu bar once the command is done.
  if (area.displayMode == AreaDisplayMode::kOwnWindow) TbxHiliteMenu(0);
  return kNoErr;
}

// Splits the packed choice into menu id and item. False means that the menu is not the module's,
// so that the caller can deal with it.
bool DispatchMenuKeyResult(ChartArea& area, int32_t choice) {
  const MenuChoice chosen = MenuChoice::FromPacked(choice);
  const int menu = FindMenuIndex(chosen.menu);
  if (menu == 0) return false;
  IgnoreError(DispatchMenuCommand(area, menu, chosen.item));
  return true;
}

// In the switch, `break` leads to the redraw and menu update at the end, while `return` skips both
// because nothing visible has changed.
void DoEditMenuItem(ChartArea& area, int item) {
  ChartClipboard* clipboard = gChart ? &gChart->clipboard : nullptr;
  switch (item) {
    case kEditUndoItem:
      if (area.undo.kind == UndoKind::kChartPartChange) {
        // The chart keeps the undo of its part's attributes itself.
        DrawObject* subject = area.undo.subjects.empty() ? nullptr : area.undo.subjects.front();
        ChartRecord* chart = subject ? ChartOf(*subject) : nullptr;
        // Without a chart, or when the chart has nothing to undo, the area stays unmarked.
        if (!chart || !UndoChartPartChange(area, *chart)) return;
        SetObjectChangedFlag(*subject, true);
        MarkAreaModified(area);
        UpdateChartRectFromObject(area, *subject);
        break;
      }
      if (!UndoLastAction(area)) return;
      break;
    case kEditCutItem:
      // Text being edited comes before the selection, here and for Copy.
      if (clipboard && area.editedText) {
        CutEditedText(*clipboard, area);
        break;
      }
      if (!clipboard || !area.selection) return;
      CutSelection(*clipboard, area);
      break;
    case kEditCopyItem:
      if (clipboard && area.editedText) {
        CopyEditedText(*clipboard, area);
        return;
      }
      if (!clipboard || !area.selection) return;
      CopySelectionToClipboard(*clipboard, area);
      // Copying changes nothing in the area, so there is no redraw.
      return;
    case kEditPasteItem:
      if (!clipboard) return;
      // With no text being edited, the paste is first offered to the chart part; if it is taken
      // there, the ordinary paste is skipped.
      if (!area.editedText && PastePictureIntoChartPart(area)) break;
      if (const Error error = area.editedText ? PasteIntoEditedText(*clipboard, area)
                                              : PasteFromClipboard(*clipboard, area);
          error != kNoErr) {
        // The error is left in the area for showing later, and the view is not redrawn.
        area.shownError = error;
        return;
      }
      break;
    case kEditClearItem:
      if (!area.selection) return;
      ClearSelection(area);
      break;
    case kEditDuplicateItem: DuplicateSelection(area); break;
    case kEditSelectAllItem: SelectAllObjects(area); break;
    case kEditPreferencesItem:
      if (gEngineMenuCalls.preferencesDialog) gEngineMenuCalls.preferencesDialog(area);
      break;
    default: return;  // item 12 has no handler
  }
  RedrawAreaView(area);
  UpdateAreaMenus(area);
}

void DoArrangeMenuItem(ChartArea& area, int item) {
  if (!area.selection) return;
  CommitUndoState(area);
  if (item == kArrangeAlignItem) {
    if (gEngineMenuCalls.attributeDialog)
      gEngineMenuCalls.attributeDialog(area, kArrangeMenu, item);
    return;
  }
  // UngroupAllLevels marks the area and rebuilds the selection itself, so only the redraw and the
  // menus remain to be done here.
  if (item == kArrangeUngroupItem && (TbxGetModifiers() & kOptionKey)) {
    UngroupAllLevels(area);
    RedrawAreaView(area);
    UpdateAreaMenus(area);
    return;
  }
  bool changed = false;
  switch (item) {
    case 1:
    case 2: changed = MoveSelectionToFrontOrBack(area, item == 1); break;
    case 3:
    case 4: changed = MoveSelectionOneLayer(area, item == 3); break;
    case 8: changed = GroupSelection(area); break;
    case 9: changed = UngroupSelection(area); break;
    default: return;
  }
  // If the order or grouping did not change, the area is not marked as modified.
  if (!changed) return;
  MarkAreaModified(area);
  RebuildSelection(area);
  RedrawAreaView(area);
  UpdateAreaMenus(area);
}

// One level a pass, every group of the selection at once, as long as the area can hold the
// members; no undo is kept.
void UngroupAllLevels(ChartArea& area) {
  MarkAreaModified(area);
  PickSelectedObjects(area);
  for (int pass = 0; pass < kMostUngroupPasses; ++pass) {
    // The state is taken afresh on every pass, since freed members may be groups themselves. For a
    // group within a group, two passes ungroup and the third check ends the loop.
    const SelectionGroupState state = GetSelectionGroupState(area);
    if (!state.anyPickedGroup || state.count > kMaxListObjects) break;
    RegroupSelection(area, true, false);
  }
  RebuildSelection(area);
  SetObjectListFlagRecursive(area.objects, false);
}

void DoAttributeMenuItem(ChartArea& area, int menu, int item) {
  CommitUndoState(area);
  // These two items ask for a value in a dialog and must be caught before the switch, which would
  // otherwise drop them.
  if ((menu == kLineWidthMenu && item == kLineWidthDialogItem) ||
      (menu == kPaintMenu && item == kCornerRadiusItem)) {
    if (gEngineMenuCalls.attributeDialog) gEngineMenuCalls.attributeDialog(area, menu, item);
    return;
  }
  switch (menu) {
    case kFillPatternMenu: DoPatternMenuItem(area, true, item); break;
    case kPenPatternMenu: DoPatternMenuItem(area, false, item); break;
    case kFillColourMenu:
    case kPenColourMenu: {
      PackedColour colour = 0;
      if (!GetMenuItemColour(area, item, colour)) return;
      (menu == kFillColourMenu ? SetSelectionFillColour : SetSelectionPenColour)(area, colour);
      break;
    }
    case kLineWidthMenu:
      // Items count from 1 and the table from 0, so item 1 takes the first width.
      if (item < 1 || item > int(kMenuLineWidths.size())) return;
      SetSelectionLineWidth(area, kMenuLineWidths[size_t(item - 1)]);
      break;
    case kLineEndsMenu:
      if (item < 1 || item > 4) return;
      // Items 1 to 4 become arrow kinds 0 to 3.
      SetSelectionArrowKind(area, uint8_t(item - 1));
      break;
    default: return;
  }
  RedrawAreaView(area);
  UpdateAreaMenus(area);
}

// Returns whether the key was used; on false the caller may do something else with it. The order
// of the tests matters, as the same key means different things during text editing, with a
// selection and with Command held.
bool HandleAreaKeyDown(ChartArea& area, int32_t message, uint16_t modifiers) {
  char key = char(message & 0xFF);
  // The low byte of the message is the character and the next one the key code: 0x7A10 gives
  // character 0x10 and code 122, which is F1.
  const int keyCode = (message >> 8) & 0xFF;
  // Tested ahead of the modifiers and the edited text, so these keys scroll in either case.
  if (key == kHomeKey || key == kEndKey || key == kPageUpKey || key == kPageDownKey)
    return ScrollVertically(area, key);
  if (IsHelpKey(key, keyCode)) return OpenModuleHelp();
  // From here on both delete keys act alike.
  if (key == kDeleteKey) key = kBackspaceKey;
  const bool command = modifiers & kCommandKey;
  const bool arrow = key >= kLeftArrowKey && key <= kDownArrowKey;
  if (!command) {
    // The cast keeps characters above 127 among the typed ones; as a signed char they would be
    // negative and fail the test.
    if (uint8_t(key) >= 32 || key == kReturnKey || key == kTabKey) {
      if (!area.editedText) return false;
      TypeKeyInEditedText(area, key);
      return true;
    }
    if (key == kEnterKey && area.editedText) {
      // Enter ends the typing by going back to the arrow tool, while Return goes into the text.
      SelectObjectAndScroll(area, kArrowTool);
      return true;
    }
    if (key == kBackspaceKey) {
      if (area.editedText) {
        DeleteInEditedText(area);
      } else {
        DeleteSelection(area);
      }
      return true;
    }
    // The caret comes first: arrows move the selected objects only when no text is being edited.
    if (arrow && area.editedText) {
      CaretKeyInEditedText(area, key);
      return true;
    }
    if (arrow && area.selection) {
      NudgeSelection(area, modifiers & kControlKey, key);
      RedrawAreaView(area);
      UpdateAreaMenus(area);
      return true;
    }
    return FunctionKey(area, keyCode);
  }
  // Command with Backspace is used up without deleting anything.
  if (key == kBackspaceKey) return true;
  if (arrow && area.selection) {
    // With Command the arrows resize the selection instead of moving it.
    NudgeResize(area, modifiers & kControlKey, key);
    RedrawAreaView(area);
    UpdateAreaMenus(area);
    return true;
  }
  if (FunctionKey(area, keyCode)) return true;
  // Command-Option combinations are left to the caller, except for the keys handled above.
  if (modifiers & kOptionKey) return false;
  if (gChart) gChart->mode = kModeMenuKey;
  // Outside interactive mode the menu bar is searched for the key; an empty choice leaves it
  // unused. In interactive mode the module searches its own menus, and only when Shift is held
  // too.
  if (area.displayMode != AreaDisplayMode::kInteractive) {
    const MenuChoice choice = TbxMenuKey(key);
    return choice && DispatchMenuKeyResult(area, choice.Packed());
  }
  if (modifiers & kShiftKey) return ChooseByCommandKey(area, key);
  return false;
}

// A zoom of zero or less is ignored before anything is marked.
void ZoomArea(ChartArea& area, bool recentre, DocPoint point, Fixed zoom) {
  if (zoom <= 0) return;
  MarkAreaModified(area);
  // Text is edited only at full size, so any other zoom ends the typing or leaves the text tool.
  if (zoom != kFixedOne && (area.editedText || area.settings.currentTool == kTextTool))
    SelectObjectAndScroll(area, kArrowTool);
  if (recentre) {
    const Rect& view = area.viewRect;
    // Replaces the point passed in by the middle of the view: a view from 0 to 400 across and 0 to
    // 300 down gives (200, 150), converted to document coordinates.
    point = ScreenToDocPoint(area, {(view.left + view.right) / 2, (view.top + view.bottom) / 2});
  }
  ZoomAbout(area, recentre, point, 0, zoom);
  UpdateZoomButton(area);
}

ObjectKind ObjectKindForHelp(const DrawObject& object) {
  // A named link outranks the type, so a linked picture is reported as linked; a link with an
  // empty name is passed over and the type decides.
  if (object.link && !object.link->name.empty()) return kKindLinked;
  switch (object.type) {
    case DrawObjectType::kText: return kKindText;
    case DrawObjectType::kPicture: return kKindPicture;
    case DrawObjectType::kChart: return kKindChart;
    case DrawObjectType::kBitmap: return kKindBitmap;
    case DrawObjectType::kRectangle: return kKindRectangle;
    case DrawObjectType::kPolygon: return kKindPolygon;
    case DrawObjectType::kArc: return IsOvalArc(object) ? kKindOval : kKindArc;
    case DrawObjectType::kLine: return kKindLine;
    case DrawObjectType::kGroup: return kKindGroup;
  }
  return kKindUnknown;  // a document reader refuses any other type
}

bool IsObjectShown(const DrawObject& object) { return !object.Has(kObjectHidden); }

}  // namespace zq
