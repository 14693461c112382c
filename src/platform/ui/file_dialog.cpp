// While the name field has the focus, the arrow keys that it has no use for move through the list,
// so one can type, or pick, and press Return. Tab moves the focus to the buttons, and a click in the
// list brings it back.

#include "platform/ui/file_dialog.h"

#include "platform/files/file_types.h"
#include "platform/files/paths.h"
#include "platform/graphics/text_drawing.h"
#include "platform/text/text_services.h"
#include "platform/ui/control_painters.h"
#include "platform/ui/internal/dialog_state.h"
#include "platform/ui/internal/layer_dialog.h"
#include "platform/ui/internal/theme.h"
#include "platform/ui/list_box.h"
#include "platform/ui/menus.h"

namespace zq {
namespace {

namespace fs = std::filesystem;

// These are the dialog's item numbers, counted from 1, and they follow the order of the list that
// MakeItems returns. An item added or moved there must be added or moved here too.
enum Item : int {
  kAccept = 1,
  kCancel,
  kExtra,
  kFolderLine,
  kFileList,
  kNameLabel,
  kNameField,
  kTypeLabel,
  kTypeButton,
  kMessageLine,
};

constexpr Point kDialogSize{560, 404};
constexpr int kRowHeight = 22;
// Ten whole rows of 22 pixels, so the view runs from 39 to 259. The scroll bar lies outside it, to
// the right of 528.
constexpr Rect kListView{39, 17, 39 + 10 * kRowHeight, 528};
constexpr int kIconColumn = 30;
constexpr int kTypeMenuId = -100;
constexpr char kParentName[] = "..";

// Good for one dialog: TbxSFGetFile and TbxSFPutFile each take it and put 0 back.
FourCC gNextFileType = 0;

std::string Quoted(std::string_view name) { return '\xD2' + std::string(name) + '\xD3'; }

std::string ExtensionOf(std::string_view name) {
  // The search stops at a slash as well, so that a dot in a folder's name does not count:
  // "notes.txt" gives "txt", while "v1.2/notes" finds the slash first and gives nothing. "notes."
  // gives nothing either.
  const size_t dot = name.find_last_of("./");
  return std::string(dot != name.npos && name[dot] == '.' ? name.substr(dot + 1) : "");
}

bool Accepts(const FileFilter& filter, std::string_view name) {
  const std::string extension = ExtensionOf(name);
  return filter.extensions.empty() ||
         std::any_of(filter.extensions.begin(), filter.extensions.end(),
                     [&](const std::string& listed) { return TbxEqualString(listed, extension); });
}

bool Exists(const FileSpec& file) { return TbxGetFInfo(file.name, file.volume).Ok(); }

// A path that cannot be examined counts as no folder; the error code keeps is_directory from
// throwing.
bool IsFolder(const fs::path& path) {
  std::error_code ignored;
  return fs::is_directory(path, ignored);
}

DialogItem Button(std::string_view title, const Rect& rect) {
  return {.type = DialogItemType::kButton, .rect = rect, .text = std::string(title)};
}

DialogItem Label(std::string_view text, const Rect& rect) {
  return {.type = DialogItemType::kStaticText,
          .enabled = false,
          .rect = rect,
          .text = std::string(text)};
}

void PaintFolderIcon(Point centre, Pixel colour) {
  theme::FillRounded(Rect::FromSize(centre - Point{7, 6}, 7, 5), 2, colour);
  theme::FillRounded(Rect::FromSize(centre - Point{7, 4}, 15, 10), 2, colour);
}

// A sheet of 11 by 14 pixels, filled with the row's own background so that it also suits a
// selected row, with three lines of text on it.
void PaintFileIcon(Point centre, Pixel colour, Pixel background) {
  theme::FillRounded(Rect::FromSize(centre - Point{5, 7}, 11, 14), 2, background, colour);
  for (const int line : {-3, 0, 3})
    theme::Fill(Rect::FromSize(centre + Point{-2, line}, 5, 1), colour);
}

bool AskToReplace(std::string_view name) {
  const std::string text = Quoted(TbxTruncString(300, name, Truncation::kMiddle)) +
                           " already exists.\rIf you replace it, what it holds now will be lost.";
  std::vector<DialogItem> items{Button("Replace", {78, 300, 106, 392}),
                                Button("Cancel", {78, 200, 106, 292}),
                                Label(text, {18, 18, 70, 392})};
  // Cancel is both the default and the cancel item, so a Return pressed too quickly replaces
  // nothing. Replace stands first in the list, which makes it kOkItem.
  layer::LayerDialog question("Replace the File?", {408, 122}, std::move(items), kCancelItem,
                              kCancelItem);
  return question.Run() == kOkItem;
}

// Runs one dialog from its construction to its reply. The list, the typed name and the title of
// the accept button are kept in step by FollowSelection. Callbacks given to the dialog and the
// list hold this object's address, so it must stay where it was built.
class FileDialog {
 public:
  explicit FileDialog(FileDialogRequest request);
  // The list lives in the dialog's window, and this body runs before dialog_ is destroyed, so the
  // window is still there.
  ~FileDialog() { TbxLDispose(list_); }

  FileReply Run();

 private:
  std::vector<DialogItem> MakeItems();
  Window* GetWindow() const { return dialog_.GetWindow(); }
  Control* ControlOf(int item) const { return TbxGetDialogItem(GetWindow(), item).control; }
  std::string TypedName() const { return TbxGetDialogItemText(GetWindow(), kNameField); }
  // Null when no row is selected. The pointer leads into entries_ and is dead once EnterFolder has
  // filled that anew.
  const FolderEntry* SelectedEntry() const;

  void PaintFolderLine() const;
  void PaintList() const;
  void PaintEntry(int row, const Rect& cell) const;
  void PaintMessage() const;
  void Say(std::string message);

  bool EnterFolder(const fs::path& folder);
  void ChooseFilter();
  void FollowSelection();
  // True when the event is used up here, with item set to what the dialog should report for it.
  bool FilterEvent(const EventRecord& event, int& item);

  fs::path PathOf(std::string_view name) const;
  std::optional<FileSpec> FindFileToOpen(const std::string& name);
  std::optional<FileSpec> FindFileToSave(const std::string& name);
  std::optional<FileSpec> Accept();

  // The order of these members matters: dialog_ is built from request_, and list_ needs the window
  // of dialog_.
  FileDialogRequest request_;
  layer::LayerDialog dialog_;
  ListBox* const list_;
  // An index into request_.filters, which must hold at least one filter.
  int filter_;
  fs::path folder_;
  // Row n of the list shows entries_[n], so the two must change together.
  std::vector<FolderEntry> entries_;
  std::string message_;
};

FileDialog::FileDialog(FileDialogRequest request)
    : request_(std::move(request)),
      dialog_(request_.title, kDialogSize, MakeItems(), kAccept, kCancel),
      list_(TbxLNew(kListView, kRowHeight, GetWindow(), true)),
      filter_(std::clamp(request_.firstFilter, 0, int(request_.filters.size()) - 1)) {
  // Must be set before the first EnterFolder, because the cells themselves hold empty strings and
  // a row's content comes from here.
  list_->drawCell = [this](const ListBox&, int row, const Rect& cell) { PaintEntry(row, cell); };
  ControlOf(kTypeButton)->opensMenu = true;
  TbxSetControlTitle(ControlOf(kTypeButton), request_.filters[filter_].name);
  // When the default volume's folder cannot be read the dialog starts at the root, and entering
  // that clears the message about the failure.
  if (!EnterFolder(TbxVolumeFolder(TbxGetVol()))) EnterFolder("/");
}

// Runs while dialog_ is still being built, so it may read request_ but none of the members after
// it.
std::vector<DialogItem> FileDialog::MakeItems() {
  const DialogItem extra = Button(request_.extraTitle, {360, 16, 388, 136});
  // The inner function copies paint, which is a parameter and gone by the time the item is drawn.
  const auto painted = [this](const Rect& rect, void (FileDialog::*paint)() const) {
    return DialogItem{
        .enabled = false, .rect = rect, .draw = [=, this](Window*, int) { (this->*paint)(); }};
  };
  // The order is that of Item. Without a title for the extra button an empty item keeps its place,
  // so that the folder line is still number 4.
  return {
      Button(request_.saves ? "Save" : "Open", {360, 452, 388, 544}),
      Button(request_.cancelTitle.empty() ? "Cancel" : request_.cancelTitle, {360, 352, 388, 444}),
      request_.extraTitle.empty() ? DialogItem{} : extra,
      painted({12, 16, 32, 544}, &FileDialog::PaintFolderLine),
      painted(kListView, &FileDialog::PaintList),
      Label("Name", {276, 16, 292, 60}),
      {.type = DialogItemType::kEditText,
       .rect = {276, 69, 292, 539},
       .text = request_.defaultName},
      Label("Type", {308, 16, 324, 60}),
      Button("", {304, 64, 328, 544}),
      painted({334, 16, 354, 544}, &FileDialog::PaintMessage),
  };
}

const FolderEntry* FileDialog::SelectedEntry() const {
  return list_->selectedRow == kNoRow ? nullptr : &entries_[list_->selectedRow];
}

void FileDialog::PaintFolderLine() const {
  const Rect rect = TbxGetDialogItem(GetWindow(), kFolderLine).rect;
  // The line is redrawn in place when the folder changes, so the old text has to be wiped first.
  theme::Fill(rect, theme::Face());
  theme::DrawLabel(TbxTruncString(rect.Width(), PathToText(folder_), Truncation::kMiddle), rect,
                   theme::kSecondaryText);
}

void FileDialog::PaintList() const {
  if (gControlPainters.paintWell) {
    // Round the scroll bar too, as the program's own lists have it.
    gControlPainters.paintWell({kListView.top, kListView.left, kListView.bottom,
                                kListView.right + kScrollBarWidth});
  } else {
    // The outline runs one pixel outside the view and so leaves the rows whole.
    theme::Outline(kListView.Inset(-1), theme::kOutline);
  }
  TbxLUpdate(kWideOpenRect, list_);
}

void FileDialog::PaintEntry(int row, const Rect& cell) const {
  const FolderEntry& entry = entries_[row];
  const bool selected = row == list_->selectedRow;
  const bool isParent = entry.name == kParentName;
  // The colours are read from the port at the time of drawing, so the icon and the name go with
  // whatever the row was prepared with, selected or not.
  const Pixel ink = TbxGetForeColor().ToPixel();
  const Pixel quiet = selected ? ink : theme::kSecondaryText;
  const Point icon{cell.left + kIconColumn / 2, cell.Centre().v};
  if (isParent) {
    theme::DrawChevron(icon, {0, -1}, quiet);
  } else if (entry.isFolder) {
    PaintFolderIcon(icon, selected ? ink : theme::AccentTint(150));
  } else {
    PaintFileIcon(icon, selected ? ink : theme::kStrongOutline, TbxGetBackColor().ToPixel());
  }
  const Rect label{cell.top, cell.left + kIconColumn, cell.bottom, cell.right - 4};
  // Names that differ only at their end, as "Accounts_.ZQD" and "Accounts_2.ZQD", keep their ends.
  const std::string name =
      isParent ? "Parent folder" : TbxTruncString(label.Width(), entry.name, Truncation::kMiddle);
  theme::DrawLabel(name, label, isParent ? quiet : ink);
}

void FileDialog::PaintMessage() const {
  const Rect rect = TbxGetDialogItem(GetWindow(), kMessageLine).rect;
  theme::Fill(rect, theme::Face());
  theme::DrawLabel(TbxTruncString(rect.Width(), message_, Truncation::kMiddle), rect,
                   theme::kWarning);
}

// The text is stored before the item is drawn, because PaintMessage reads it from message_. An
// empty message wipes the line.
void FileDialog::Say(std::string message) {
  message_ = std::move(message);
  layer::DrawDialogItem(GetWindow(), kMessageLine);
}

// Shows the folder and gives true, or reports that it cannot be read and gives false. On failure
// folder_, entries_ and the list stay as they were, so the user remains in the old folder.
bool FileDialog::EnterFolder(const fs::path& folder) {
  std::error_code failure;
  // The canonical path has no dots or links left in it: from "/data/maps", the parent row asks for
  // "/data/maps/./.." and arrives at "/data".
  const fs::path place = fs::canonical(folder, failure);
  const auto listing =
      failure ? Result<std::vector<FolderEntry>>(kErrFolderNotFound) : TbxListFolder(place);
  Say(listing ? "" : "The folder " + Quoted(PathToText(folder)) + " cannot be read.");
  if (!listing) return false;

  folder_ = place;
  entries_.clear();
  // The root has no parent to go to, so it gets no such row.
  if (folder_ != folder_.root_path()) entries_.push_back({kParentName, true});
  std::copy_if(listing->begin(), listing->end(), std::back_inserter(entries_),
               [&](const auto& entry) {
                 // Names that begin with a dot are left out, so the parent row is the one entry
                 // called "..". Folders pass whatever the filter says, or one could not walk
                 // through them.
                 return !entry.name.starts_with('.') &&
                        (entry.isFolder || Accepts(request_.filters[filter_], entry.name));
               });
  // Just the number of cells matters here, since PaintEntry takes what it draws from entries_.
  TbxLSetCells(std::vector<std::string>(entries_.size()), list_);
  layer::DrawDialogItem(GetWindow(), kFolderLine);
  FollowSelection();
  return true;
}

void FileDialog::ChooseFilter() {
  Menu menu{.id = kTypeMenuId};
  for (const FileFilter& filter : request_.filters) menu.items.push_back({filter.name});
  // Menu items count from 1 and filters from 0, hence the 1 added here and taken off again below.
  TbxCheckItem(&menu, filter_ + 1, true);
  const Rect button = GetWindow()->ToGlobal(ControlOf(kTypeButton)->rect);
  const MenuChoice choice = TbxPopUpMenuSelect(&menu, button.top, button.left, filter_ + 1);
  if (!choice) return;
  filter_ = choice.item - 1;
  TbxSetControlTitle(ControlOf(kTypeButton), request_.filters[filter_].name);
  // Reads the same folder again, now through the new filter.
  EnterFolder(folder_);
  layer::SetDialogFocus(GetWindow(), kNameField);
}

// A selected file gives the name; a selected folder leaves it alone, and is what Return opens.
void FileDialog::FollowSelection() {
  const FolderEntry* entry = SelectedEntry();
  const bool onFolder = entry && entry->isFolder;
  // While saving, the button says "Open" as long as a folder is selected, because pressing it then
  // enters the folder and saves nothing.
  TbxSetControlTitle(ControlOf(kAccept), request_.saves && !onFolder ? "Save" : "Open");
  if (entry && !onFolder) TbxSetDialogItemText(GetWindow(), kNameField, entry->name);
}

bool FileDialog::FilterEvent(const EventRecord& event, int& item) {
  const Point local = GetWindow()->ToLocal(event.where);
  Rect listWithBar = kListView;
  listWithBar.right += kScrollBarWidth;
  const char key = event.Character();
  if (event.what == kMouseDown && listWithBar.Contains(local)) {
    layer::SetDialogFocus(GetWindow(), kNameField);
    const bool doubleClick = TbxLClick(local, event.modifiers, list_);
    // A click in the scroll bar selects nothing, so it must not write the selected file's name
    // over what was typed.
    if (kListView.Contains(local)) FollowSelection();
    // A double click counts as the accept button, so it opens a folder or takes a file by the same
    // path as Return.
    item = doubleClick ? kAccept : kFileList;
    return true;
  }
  // On a button the keys are the button's: Return presses it, and the arrows leave the list alone.
  if (!event.IsKey() || GetWindow()->dialog->focusItem != kNameField) return false;
  // Home and End are kept from the list so that they can move within the typed name. A key that
  // TbxLKey does not use goes on to the name field as well.
  if (key == kHomeKey || key == kEndKey || !TbxLKey(key, list_)) return false;
  FollowSelection();
  item = kFileList;
  return true;
}

// Turns a typed name into a path: "~" and "~/maps" start from the home folder, "maps/a.txt" from
// the folder shown, and an absolute path replaces that folder, as the path operator does.
fs::path FileDialog::PathOf(std::string_view name) const {
  const char* home = std::getenv("HOME");
  if (home && (name == "~" || name.starts_with("~/"))) {
    // For "~" alone the 2 is cut down to the length 1, since substr throws when it starts beyond
    // the end.
    return home / TextToPath(name.substr(std::min<size_t>(2, name.size())));
  }
  return folder_ / TextToPath(name);
}

// The name as typed comes first, then the one with the default extension, then those of the
// current filter. With "txt" as default and a filter of "txt" and "log", "plan" is tried as plan,
// plan.txt and plan.log, and the first that exists is taken.
std::optional<FileSpec> FileDialog::FindFileToOpen(const std::string& name) {
  std::vector<std::string> candidates{name};
  if (ExtensionOf(name).empty()) {
    if (!request_.defaultExtension.empty())
      candidates.push_back(name + '.' + request_.defaultExtension);
    for (const std::string& extension : request_.filters[filter_].extensions) {
      candidates.push_back(name + '.' + extension);
    }
  }
  for (const std::string& candidate : candidates) {
    const Result<FileSpec> file = TbxPathToFileSpec(PathOf(candidate));
    if (file && Exists(*file)) return *file;
  }
  Say("There is no file " + Quoted(name) + '.');
  return {};
}

std::optional<FileSpec> FileDialog::FindFileToSave(const std::string& name) {
  // With the default "txt", both "plan" and "plan." become "plan.txt", while "plan.old" stays as
  // it is.
  const bool completes = ExtensionOf(name).empty() && !request_.defaultExtension.empty();
  const fs::path path = PathOf(
      completes ? name + (name.ends_with('.') ? "" : ".") + request_.defaultExtension : name);
  const Result<FileSpec> file = TbxPathToFileSpec(path);
  // The order of the tests picks the message and keeps the last one valid, for it reads *file. The
  // path is tested for a folder here although Accept did so, because the added extension may have
  // made it a different path. When the user declines to replace, no message is given and the
  // dialog goes on.
  if (!IsFolder(path.parent_path())) {
    Say("There is no folder " + Quoted(PathToText(path.parent_path())) + '.');
  } else if (!file || IsFolder(path)) {
    Say("A file cannot have the name " + Quoted(name) + '.');
  } else if (!Exists(*file) || AskToReplace(file->name)) {
    return *file;
  }
  return {};
}

// Gives a file when the dialog may end, and nothing when it has to go on. A selected folder goes
// before the typed name; typing drops the selection, so the folder was picked last.
std::optional<FileSpec> FileDialog::Accept() {
  const FolderEntry* entry = SelectedEntry();
  const std::string name = TypedName();
  if (entry && entry->isFolder) {
    // The "./" makes a folder that is really called "~" mean itself and not the home folder. For
    // opening, the name field is emptied because its name belonged to the folder just left; for
    // saving, the name is kept.
    if (EnterFolder(PathOf("./" + entry->name)) && !request_.saves) {
      TbxSetDialogItemText(GetWindow(), kNameField, "");
    }
    return {};
  }
  // Must come before the test for a folder, since an empty name would lead to the current folder
  // itself.
  if (name.empty()) return {};
  if (IsFolder(PathOf(name))) {
    if (EnterFolder(PathOf(name)))
      TbxSetDialogItemText(GetWindow(), kNameField, request_.defaultName);
    return {};
  }
  return request_.saves ? FindFileToSave(name) : FindFileToOpen(name);
}

FileReply ReplyFor(const FileSpec& file) {
  return {
      .good = true, .type = TbxFileTypeOfName(file.name), .volume = file.volume, .name = file.name};
}

FileReply FileDialog::Run() {
  const auto filter = [this](Window*, EventRecord& event, int& item) {
    return FilterEvent(event, item);
  };
  // name is what the field held when the round began, and it is read again after each round. A
  // name that FollowSelection put there is thus not taken for typing later.
  for (std::string name = TypedName();; name = TypedName()) {
    const int item = dialog_.Run(filter);
    if (item == kCancel) return {};
    if (item == kExtra) {
      // The extra button needs no usable name: if the path gives no file, the reply carries an
      // empty one and is still good.
      FileReply reply = ReplyFor(TbxPathToFileSpec(PathOf(TypedName())).ValueOr({}));
      reply.extraButton = true;
      return reply;
    }
    if (item == kTypeButton) ChooseFilter();
    if (item == kFileList) Say("");
    if (item == kNameField && TypedName() != name) {
      Say("");
      // The selection must go before FollowSelection runs, or a selected file's name would
      // overwrite the typing. It also makes Return take the typed name and not a folder selected
      // earlier.
      if (SelectedEntry()) TbxLSetSelect(kNoRow, list_);
      FollowSelection();
    }
    if (item != kAccept) continue;
    if (const std::optional<FileSpec> file = Accept()) return ReplyFor(*file);
    layer::SetDialogFocus(GetWindow(), kNameField);
  }
}

// One filter for all the extensions that the types have.
std::vector<FileFilter> FiltersFor(std::span<const FourCC> types) {
  FileFilter filter;
  std::string patterns;
  for (const FourCC type : types) {
    for (const FileTypeEntry& entry : TbxListFileType(type)) {
      // The list of extensions is empty just for the first entry, so that one's description names
      // the whole filter, as in "Text (*.txt;*.log)".
      if (filter.extensions.empty()) filter.name = entry.description;
      patterns += (patterns.empty() ? "*." : ";*.") + entry.extension;
      filter.extensions.push_back(entry.extension);
    }
  }
  filter.name += " (" + patterns + ')';
  // With no extension found there is no filter at all, and RunFileDialog then adds "All files".
  return patterns.empty() ? std::vector<FileFilter>() : std::vector{filter};
}

}  // namespace

FileReply RunFileDialog(const FileDialogRequest& request) {
  FileDialogRequest complete = request;
  const auto showsAll = [](const FileFilter& filter) { return filter.extensions.empty(); };
  // This also makes sure that there is at least one filter, which FileDialog relies on. The new
  // one goes to the end, so firstFilter still means the same filter.
  if (std::none_of(request.filters.begin(), request.filters.end(), showsAll)) {
    complete.filters.push_back({"All files"});
  }
  if (complete.title.empty()) complete.title = request.saves ? "Save As" : "Open";
  return FileDialog(std::move(complete)).Run();
}

FileReply TbxSFGetFile(std::string_view prompt, std::span<const FourCC> types) {
  // Taken out before the dialog runs, so it cannot affect a later one. When set, it replaces the
  // caller's types.
  const FourCC only = std::exchange(gNextFileType, 0);
  return RunFileDialog(
      {.title = std::string(prompt), .filters = FiltersFor(only ? std::span(&only, 1) : types)});
}

FileReply TbxSFPutFile(std::string_view prompt, std::string_view defaultName) {
  const FourCC type = std::exchange(gNextFileType, 0);
  // Without an entry for the type there is no default extension, and a name is saved as typed.
  const FileTypeEntry* entry = TbxFindFileType(type);
  return RunFileDialog({.saves = true,
                        .title = std::string(prompt),
                        .filters = FiltersFor({&type, 1}),
                        .defaultName = std::string(defaultName),
                        .defaultExtension = entry ? entry->extension : ""});
}

void SetDialogFileType(FourCC type) { gNextFileType = type; }

}  // namespace zq
