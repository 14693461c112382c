/*
 * Carries out the File menu: new, open, insert, save, export, page setup and print.
 * DoFileMenuCommand asks about unsaved changes, lets the user choose a file and passes the work
 * on, then shows the error that comes back. Opening and resetting both end in SettleNewDocument,
 * which brings links, view and menus in line with the new contents. The area's hasDocumentFile,
 * documentVolume and documentName say where a plain Save writes, and modified says whether there
 * are changes to save.
 */
#include "chart/documents/file_menu.h"

#include <string>

#include "chart/documents/area_printing.h"
#include "chart/documents/chart_document.h"
#include "chart/documents/page_setup.h"
#include "chart/documents/save_question.h"
#include "chart/editor/chart_menus.h"
#include "chart/editor/view_options.h"
#include "chart/host/host_dialogs.h"
#include "chart/host/host_services.h"
#include "chart/host/module_alerts.h"
#include "chart/links/linked_data.h"
#include "chart/links/linked_objects.h"
#include "chart/links/published_items.h"
#include "chart/module/chart_globals.h"
#include "chart/module/module_resources.h"
#include "chart/objects/clipboard.h"
#include "chart/objects/selection.h"
#include "chart/objects/undo.h"
#include "chart/view/coordinates.h"
#include "chart/view/view_layout.h"
#include "foundation/drawing/print_pages.h"
#include "platform/graphics/port.h"
#include "platform/resources/resources.h"
#include "platform/ui/windows.h"

namespace zq {
namespace {

inline constexpr int kNewTitleText = 1;             // of kChartMessages: "Untitled"
inline constexpr int kReplaceDocumentQuestion = 3;  // of the module's questions
inline constexpr std::string_view kDocumentSuffix = "_.ZCT";

void InvalidateArea(ChartArea& area) {
  // The rectangle is invalidated in the current port, so without a port there is nothing to mark.
  if (TbxGetPort()) TbxInvalRect(area.hostRect);
}

// The area's document as the area, its window and the host know it.
void BindToDocument(ChartArea& area, VolumeRef volume, std::string_view name) {
  // SaveAreaToItsFile writes to this volume and name without asking. Bind only after the file was
  // read or written successfully, or the next Save would go to the wrong place.
  area.hasDocumentFile = true;
  area.documentVolume = volume;
  area.documentName = name;
}

// The title also becomes the document name, which the save and export dialogs later propose.
void TitleArea(ChartArea& area, std::string_view title) {
  area.documentName = title;
  if (area.ownWindow) TbxSetWTitle(area.ownWindow, title);
}

void SetAreaTitleSuffix(ChartArea& area, std::string_view title) {
  // An area bound to a file keeps its plain title, so this has an effect only while no file is
  // bound.
  if (area.hasDocumentFile) return;
  std::string full(title);
  full += ' ';
  full += gChart ? gChart->preferences.titleSuffix.View() : std::string_view();
  const ChartArea* current = gChart && gChart->currentArea ? gChart->currentArea : &area;
  HostSetAreaTitle(full, current->id);
}

// A new document starts at the document's origin at 100 %; an opened one shows again the position
// and zoom that it was saved with, from the area's own origin.
enum class StartView : bool { kDefault, kAsSaved };

void StartDocumentView(ChartArea& area, StartView view) {
  // Position and zoom are taken before the reset so that the values that came with the document
  // survive it and can be set again below.
  const DocPoint position = GetDocumentOrigin(area);
  const Fixed zoom = area.settings.zoom;
  ResetAreaCoordinates(area);
  if (view == StartView::kDefault) return;
  SetDocumentOrigin(area, position);
  SetAreaZoom(area, zoom);
  UpdateAreaOrigin(area);
}

// What an area does after it took in a new document: its links go to the host, its linked data
// is read again, and it is drawn and its menus follow.
void SettleNewDocument(ChartArea& area, StartView view) {
  StartDocumentView(area, view);
  if (area.displayMode == AreaDisplayMode::kInteractive ||
      area.displayMode == AreaDisplayMode::kOwnWindow)
    ApplyAreaViewOptions(area);
  RegisterLinkedObjects(area, area.objects);
  AnnouncePublishedItems(area, true);
  IgnoreError(RegisterAreaLinks(area));
  // Linked data that changed makes the new document modified at once. Callers must therefore clear
  // the modified flag before they call this, not after.
  if (RefreshLinkedData(area, false, area.objects)) MarkAreaModified(area);
  InvalidateArea(area);
  UpdateAreaMenus(area);
}

// An area named Sales gives Sales_.ZCT, the name that LoadInitialDocument tries first.
std::string AreaDocumentName(const ChartArea& area) {
  return std::string(area.name.View()) + std::string(kDocumentSuffix);
}

void ShowFailure(ChartArea& area, Error error, std::string_view words = {}) {
  // A cancelled dialog is not a failure to the user, so it passes without an alert.
  if (error && error != kErrCancelledByUser) ShowModuleError(&area, error, words);
}

// The objects to export: copies of the selected ones, or of all.
ObjectList ObjectsToExport(const ChartArea& area, bool selectionOnly) {
  // The list owns its copies, so the area keeps its own objects. Asking for the selection when
  // there is none gives an empty list.
  ObjectList copies;
  if (!selectionOnly) {
    for (const auto& object : area.objects) copies.push_back(DuplicateObject(*object));
  } else if (area.selection) {
    for (const DrawObject* object : area.selection->members)
      copies.push_back(DuplicateObject(*object));
  }
  return copies;
}

}  // namespace

// Only the flag goes; the name and volume stay, and the name still serves as the proposal in the
// save dialogs.
void CloseAreaFile(ChartArea& area) { area.hasDocumentFile = false; }

void SetAreaWindowTitle(ChartArea& area, bool keepTitle) {
  if (area.hasDocumentFile) return;
  if (!area.options.inWindow) {
    TitleArea(area, area.name.View());
    return;
  }
  std::string title = area.ownWindow ? area.ownWindow->title : std::string(area.documentName);
  const Str255 newTitle = TbxGetIndString(kChartMessages, kNewTitleText);
  // With the counter at 3 the title becomes Untitled3. keepTitle preserves a title such as Sales
  // plan, but one that starts with the new-document word is numbered afresh. The size test matters
  // because every title starts with an empty string, so an empty resource would otherwise replace
  // them all.
  if (!keepTitle || (newTitle.size() && title.starts_with(newTitle.View()))) {
    title = std::string(newTitle.View());
    if (gChart) title += std::to_string(gChart->newWindowCounter);
  }
  TitleArea(area, title);
  SetAreaTitleSuffix(area, title);
}

void ResetAreaToNew(ChartArea& area) {
  // The file must be let go first, since SetAreaWindowTitle does nothing for an area that is bound
  // to one. The counter is raised before that call too, so the title gets the new number.
  CloseAreaFile(area);
  if (area.options.inWindow && gChart) ++gChart->newWindowCounter;
  CommitUndoState(area);
  // The selection points at the area's objects without owning them, so it has to go before the
  // list is cleared.
  area.selection.reset();
  area.editedText = nullptr;
  area.objects.clear();
  area.publishedItems.clear();
  area.zoomHistory.clear();
  SetAreaWindowTitle(area, false);
  // The template must not be copied onto itself when it is the area being reset.
  if (gChart && gChart->templateArea && gChart->templateArea != &area)
    IgnoreError(CopyAreaToArea(*gChart->templateArea, area, kCopyBoth));
  area.modified = false;
  // The emptied area still has to reach its field, so the next automatic save must not skip it.
  area.autoSavePending = true;
  SettleNewDocument(area, StartView::kDefault);
}

// Takes the document from memory when one is given, otherwise from the file. With keepFile the
// area is bound to that file and Save writes back to it; without it only the name is kept, and
// Save asks for a place.
Error OpenDocumentIntoArea(ChartArea& area, bool setTitle, bool keepFile,
                           std::optional<ByteSpan> document, VolumeRef volume,
                           std::string_view name) {
  // Read aside: the area takes the document only when all of it was read.
  Error error =
      document ? LoadChartDocument(area, *document) : ReadDocumentFile(area, volume, name);
  if (error) return error;
  // Cleared before the document settles, so that a mark made by refreshed linked data is not lost.
  area.modified = false;
  if (keepFile)
    BindToDocument(area, volume, name);
  else
    CloseAreaFile(area), area.documentName = name;
  if (setTitle) {
    TitleArea(area, name);
    if (area.options.inWindow) SetAreaTitleSuffix(area, name);
  }
  SettleNewDocument(area, StartView::kAsSaved);
  return kNoErr;
}

Error ImportFile(ChartArea& area, FourCC type, VolumeRef volume, std::string_view name) {
  if (!gChart || type != gChart->importFileType) return kErrWrongFileType;
  Result<std::optional<Bytes>> picture = ReadPictureFile(volume, name);
  if (!picture) return picture.GetError();
  // A picture file with nothing after its header imports nothing and counts as success.
  if (!*picture) return kNoErr;
  if (const Error error = PasteBlobOrPicture(area, false, **picture)) return error;
  MarkAreaModified(area);
  UpdateAreaMenus(area);
  return kNoErr;
}

Error OpenChartFileByType(ChartArea& area, bool keep, FourCC type, VolumeRef volume,
                          std::string_view name) {
  if (type == kChartDocumentType) {
    if (keep) {
      // Inserting: the document's objects join those of the area.
      ChartArea aside;
      aside.settings = area.settings;
      // The document is read into an area of its own, so a failed read leaves the user's area as
      // it was.
      if (const Error error = ReadDocumentFile(aside, volume, name)) return error;
      ObjectList inserted = std::move(aside.objects);
      PasteObjectList(area, true, true, std::move(inserted));
      MarkAreaModified(area);
      return kNoErr;
    }
    const Error error = OpenDocumentIntoArea(area, true, true, std::nullopt, volume, name);
    // The opened document differs from what the area's field holds, so a bound area has to be
    // stored again.
    if (!error) area.autoSavePending = true;
    return error;
  }
  // The type is tested before the reset, so a file of the wrong type does not cost the user the
  // current contents. ImportFile tests it again for callers that go there directly.
  if (!gChart || type != gChart->importFileType) return kErrWrongFileType;
  if (!keep) ResetAreaToNew(area);
  return ImportFile(area, type, volume, name);
}

Error SaveAreaToFile(ChartArea& area, bool setTitle, bool selectionOnly, FourCC type,
                     VolumeRef volume, std::string_view name) {
  // Any type but the document's is an export. It returns before the lines that bind the file and
  // clear the modified flag, so an exported area still counts as unsaved.
  if (type != kChartDocumentType) {
    if (selectionOnly && !area.selection) return kErrNothingToExport;
    ObjectList objects = ObjectsToExport(area, selectionOnly);
    if (objects.empty()) return kErrNothingSelectedToExport;
    if (!gChart || type != gChart->saveFileType) return kErrWrongFileType;
    return SavePictureFile(area, 0, volume, name, objects);
  }
  if (const Error error = SaveDocumentToFile(area, volume, name)) return error;
  // Reached only after a successful write: a failed Save As leaves the area bound to its former
  // file and still modified.
  BindToDocument(area, volume, name);
  area.modified = false;
  if (setTitle) TitleArea(area, name);
  RefreshPublishedItemsForFile(area, 0, name);
  return kNoErr;
}

std::optional<ChosenFile> ChooseDocumentName(ChartArea& area) {
  return AskSaveDocumentFile(area, area.documentName.View());
}

Error SaveAreaToFileAs(ChartArea& area, bool setTitle) {
  const std::optional<ChosenFile> chosen = ChooseDocumentName(area);
  if (!chosen) return kErrCancelledByUser;
  // Waits for the user's choice, so cancelling the dialog leaves the undo state alone.
  CommitUndoState(area);
  return SaveAreaToFile(area, setTitle, false, chosen->type, chosen->volume, chosen->name.View());
}

// Shows its own failure besides returning it, so a caller that also showed the error would alert
// twice.
Error SaveAreaToItsFile(ChartArea& area) {
  CommitUndoState(area);
  if (const Error error = SaveDocumentToFile(area, area.documentVolume, area.documentName.View())) {
    ShowFailure(area, error);
    return error;
  }
  area.modified = false;
  RefreshPublishedItemsForFile(area, 0, area.documentName.View());
  return kNoErr;
}

Error ExportArea(ChartArea& area, bool selectionOnly) {
  const std::optional<ChosenFile> chosen =
      AskSavePictureFile(area, area.documentName.View(), selectionOnly);
  if (!chosen) return kErrCancelledByUser;
  CommitUndoState(area);
  return SaveAreaToFile(area, false, selectionOnly, chosen->type, chosen->volume,
                        chosen->name.View());
}

// Declining to replace an existing document returns kNoErr, so the menu shows no alert. The
// binding and the modified flag are left alone, as in SaveAreaToNamedFile: this is a further copy,
// not the area's own document.
Error SaveAreaToHostDocument(ChartArea& area) {
  const std::string name = AreaDocumentName(area);
  if (HostDocumentExists(name, kChartCreator, kChartDocumentType) &&
      ShowModuleMessage(&area, kConfirmAlert, kReplaceDocumentQuestion) != kAnswerGoOn)
    return kNoErr;
  CommitUndoState(area);
  Result<Bytes> document = WriteDocumentContents(area);
  if (!document) return document.GetError();
  return HostSaveDocument(name, kChartCreator, kChartDocumentType, *document);
}

Error SaveAreaToNamedFile(ChartArea& area) {
  const std::string name = AreaDocumentName(area);
  // Only an existing file needs the question, and the undo state is committed only once the user
  // agrees.
  if (TbxGetFInfo(name, VolumeRef::kDefault) &&
      ShowModuleMessage(&area, kConfirmAlert, kReplaceDocumentQuestion) != kAnswerGoOn)
    return kNoErr;
  CommitUndoState(area);
  return SaveDocumentToFile(area, VolumeRef::kDefault, name);
}

// Once HostBeginPrinting succeeded, HostEndPrinting has to run on every path, so nothing returns
// between the two and the outcomes are judged afterwards.
Result<PrintDestination> DoPrintJobDialog(ChartArea& area) {
  if (const Error error = HostBeginPrinting()) return error;
  PrintRecord record = AreaPrintRecord(area);
  const bool confirmed = TbxPrJobDialog(record);
  // The queue or the file that the user chose, which the job's end forgets.
  const PrintDestination destination = TbxPrDestination();
  // Read before HostEndPrinting, like the destination, so that the value belongs to this dialog.
  const Error printError = Error(TbxPrError());
  HostEndPrinting();
  if (!confirmed) return kErrCancelledByUser;
  if (printError) return printError;
  // The area keeps the new print settings only when the dialog was confirmed and printing reported
  // no error.
  StoreAreaPrintRecord(area, record);
  return destination;
}

void DoFileMenuCommand(ChartArea& area, int item) {
  Error error = kNoErr;
  switch (item) {
    case kFileNewItem:
      if (AskToSaveChanges(area, true)) ResetAreaToNew(area);
      break;
    case kFileOpenItem:
    case kFileInsertItem: {
      const std::optional<ChosenFile> chosen = AskNewDocumentFile(area);
      if (!chosen) break;
      const bool keep = item == kFileInsertItem;
      // Inserting adds to the area and loses nothing, so only Open asks about unsaved changes. The
      // question comes after the file is chosen, so cancelling the dialog asks nothing.
      if (!keep && !AskToSaveChanges(area, true)) break;
      error = OpenChartFileByType(area, keep, chosen->type, chosen->volume, chosen->name.View());
      break;
    }
    case kFileSaveItem:
      if (area.hasDocumentFile) {
        IgnoreError(SaveAreaToItsFile(area));  // shows its own failure
        return;
      }
      error = SaveAreaToFileAs(area, true);
      break;
    case kFileSaveAsItem: error = SaveAreaToFileAs(area, true); break;
    case kFileExportItem: error = ExportArea(area, false); break;
    case kFileExportSelectionItem: error = ExportArea(area, true); break;
    case kFileSaveToDocumentItem:
      // The host takes the document only when both settings are on; otherwise it becomes a file in
      // the default folder.
      error = gChart && gChart->hostDocuments && gChart->documentsByHost
                  ? SaveAreaToHostDocument(area)
                  : SaveAreaToNamedFile(area);
      break;
    case kFilePageSetupItem: DoPageSetupDialog(area); return;
    case kFilePrintItem:
    case kFilePrintWithRecordsItem: {
      // Table 0 is passed on for a plain print. Printing with records starts from the area's table
      // and lets ChooseMergeTable change it or call the printing off.
      int16_t table = 0;
      if (item == kFilePrintWithRecordsItem) {
        table = area.tableNumber;
        if (!ChooseMergeTable(area, table)) break;
      }
      Result<PrintDestination> destination = DoPrintJobDialog(area);
      error = destination ? PrintArea(area, true, table, *destination) : destination.GetError();
      // Printing returns from here because its alert carries extra words about a refusal by the
      // queue, which the shared call at the end does not pass.
      return ShowFailure(area, error, PrintQueueRefusal(error));
    }
    default: return;
  }
  ShowFailure(area, error);
}

}  // namespace zq
