// What a package may ask of the program, through the one entry that it is handed when it describes
// itself: a service number and a block, whose fields each service reads and answers in (their
// offsets are those of zq_modules.h). The services are three tables by role (this file's: the
// program, its structure, lists, menus and controls); a number outside them is refused.
// A handle, list or file goes to the package as an id of the registry of package_handles.h, and
// comes back as one: a service looks it up at each use, and one that is stale or was never handed
// out is nil to it, so that it changes nothing.

#include <algorithm>
#include <cstring>

#include "formruntime/dialogs/modal_registry.h"
#include "language/language_error.h"
#include "platform/files/paths.h"
#include "platform/resources/resources.h"
#include "platform/ui/controls.h"
#include "platform/ui/menus.h"
#include "platform/ui/windows.h"
#include "routines/install.h"
#include "routines/method_lists.h"
#include "routines/package_service_block.h"
#include "routines/selection_arrays.h"
#include "shell/plugins/plugin_packages.h"
#include "shell/reporting/alerts.h"
#include "shell/windows/program_window.h"
#include "shell/windows/tool_bar.h"
#include "storage/structure/custom_titles.h"
#include "storage/structure/structure.h"

namespace zq {
namespace {

constexpr int16_t kServiceDone = ZQ_SERVICE_DONE;
constexpr int16_t kNoSuchService = -1;

void NotAvailable(ZqPluginCallBlock& block) {
  block.second = 0;
  block.first = -1;
}

enum ToolBarMode : int32_t { kHideToolBar = 0, kShowToolBar = 1, kToggleToolBar = 2 };
void SetToolBar(ZqPluginCallBlock& block) {
  switch (block.first) {
    case kHideToolBar: return HideToolBar();
    case kShowToolBar: return ShowToolBar();
    case kToggleToolBar: return gToolBarWindow ? HideToolBar() : ShowToolBar();
    default: return;
  }
}

void Alert(ZqPluginCallBlock& block) { ShowAlert(TextOf(block)); }

void HasTitles(ZqPluginCallBlock& block) { block.first = HasCustomTitles() ? 1 : 0; }

void TitledTable(ZqPluginCallBlock& block) {
  if (!HasCustomTitles()) return;
  const TitleRecord* titles = TitleRecordAt(block.wordA);
  if (!titles) {
    block.result = ZQ_SERVICE_NO_SUCH_TITLE;
    return;
  }
  block.wordA = int16_t(FindTableOfFieldList(titles->table));
}

// A title that lists no fields of its own shows them all, in their order.
void TitledField(ZqPluginCallBlock& block) {
  if (!HasCustomTitles()) return;
  const TitleRecord* titles = TitleRecordAt(block.wordA);
  if (!titles || !titles->table) {
    block.result = ZQ_SERVICE_NO_SUCH_TITLE;
    return;
  }
  const int count = titles->fields ? int(titles->fields->size()) : titles->table->Count();
  if (block.wordB < 1 || block.wordB > count) {
    block.result = ZQ_SERVICE_NO_SUCH_FIELD;
    return;
  }
  block.wordB = int16_t(titles->fields ? (*titles->fields)[block.wordB - 1].field : block.wordB);
}

void ProgramPath(ZqPluginCallBlock& block) { SetText(block, PathToText(ProgramFile())); }

// The resource services answer the manager's result.
void CountOfType(ZqPluginCallBlock& block) {
  block.third = CountResourcesOfType(TypeOf(block.first));
  block.result = int16_t(gResResult);
}
void IndexedType(ZqPluginCallBlock& block) {
  block.first = int32_t(uint32_t(GetIndexedResourceType(block.third)));
  block.result = int16_t(gResResult);
}
void CountTypes(ZqPluginCallBlock& block) {
  block.third = CountResourceTypes();
  block.result = int16_t(gResResult);
}
void UniqueId(ZqPluginCallBlock& block) {
  block.second = UniqueResourceID(TypeOf(block.first));
  block.result = int16_t(gResResult);
}

// A table or field whose hide flag is set is not listed to the user.
void TableListed(ZqPluginCallBlock& block) { block.flag = IsTableEntryUnflagged(block.wordA); }
void FieldListed(ZqPluginCallBlock& block) {
  block.flag = IsFieldEntryUnflagged(block.wordA, block.wordB);
}

// ---- Alerts, lists and menus ----

void ConfirmService(ZqPluginCallBlock& block) { block.flag = ConfirmAlert(TextOf(block)); }

// The lists that packages asked for; each goes when the package disposes of it.
std::vector<ObjectId>& PackageLists() {
  static std::vector<ObjectId> lists;
  return lists;
}

ListObject& NewPackageList() {
  ListObject& list = MakeMethodList();
  PackageLists().push_back(list.id);
  return list;
}

void AddNamedItem(ListObject& list, std::string_view name, int32_t number) {
  ListItem item;
  item.text = Str255(name);
  item.reference = number;
  AddListItem(list, std::move(item));
}

void TableListService(ZqPluginCallBlock& block) {
  ListObject& list = NewPackageList();
  for (int table = 1; table <= TableCount(); ++table) {
    if (IsTableEntryUnflagged(table)) AddNamedItem(list, TableName(table).View(), table);
  }
  block.handle = list.id;
}

void FieldListService(ZqPluginCallBlock& block) {
  const FieldArray* fields = TableFields(block.wordA);
  if (!fields) {
    block.result = ZQ_SERVICE_NO_SUCH_FIELD;
    return;
  }
  ListObject& list = NewPackageList();
  for (int field = 1; field <= fields->Count(); ++field) {
    if (IsFieldEntryUnflagged(block.wordA, field)) {
      AddNamedItem(list, (*fields)[field].name.View(), field);
    }
  }
  block.handle = list.id;
}

void DisposeListService(ZqPluginCallBlock& block) {
  const ObjectId id = HandleIdOf(block);
  if (!IsPackageList(id)) {
    block.result = ZQ_SERVICE_NOT_HANDED_OUT;
    return;
  }
  DisposePackageList(id);
}

void MenuItemService(ZqPluginCallBlock& block) {
  Menu* menu = TbxGetMenuHandle(block.first);
  if (!menu) {
    block.result = int16_t(kErrResNotFound);
    return;
  }
  SetMenuItemEnabled(menu, block.second, block.flag == 1);
}

// ---- Fields to arrays ----

// Every pair is checked before any array is filled: its count against the handle, its name, and
// its table and field against the structure.
void FieldsToArrays(ZqPluginCallBlock& block) {
  const RawHandle entries = HandleOf(block);
  if (!entries) {
    block.result = ZQ_SERVICE_NOT_HANDED_OUT;
    return;
  }
  if (block.third < 1 ||
      int64_t(block.third) * sizeof(ZqFieldArrayEntry) > size_t(entries.Size())) {
    block.result = int16_t(kErrBadParameter);
    return;
  }
  std::vector<ArrayPair> pairs;
  for (int32_t i = 0; i < block.third; ++i) {
    ZqFieldArrayEntry entry;
    std::memcpy(&entry, entries.Data() + i * sizeof entry, sizeof entry);
    const bool named = entry.arrayName[0] >= 1 && entry.arrayName[0] < sizeof entry.arrayName;
    const FieldArray* fields = TableFields(entry.table);
    if (!named || !fields || (entry.field != 0 && !fields->Has(entry.field)) ||
        (i > 0 && entry.table != pairs.front().table)) {
      block.result = int16_t(kErrNotAField);
      return;
    }
    const VariableRef variable{
        .name = Str31(std::string_view(reinterpret_cast<const char*>(entry.arrayName + 1),
                                       entry.arrayName[0])),
        .scope = entry.scope == 2 ? VariableScope::kInterprocess : VariableScope::kProcess};
    pairs.push_back({entry.table, entry.field, variable, ValueArray(ValueKind::kLongintArray)});
  }
  const Error before = gLanguageError;
  gLanguageError = kNoErr;
  CopyFieldsToArrays(pairs, 0, kWholeSelectionEnd);
  block.result = int16_t(gLanguageError);
  if (before) gLanguageError = before;
}

// ---- Controls and pop-up menus ----

// Vertical in the high word, as the block's interface gives it.
Point PointOf(int32_t packed) {
  return {.h = int16_t(packed & 0xFFFF), .v = int16_t(packed >> 16)};
}

// The idle routine at 280 would be an address of outside code: it is never called.
void TrackControlService(ZqPluginCallBlock& block) {
  Control* control = FindById<Control>(block.first);
  if (!control) {
    block.result = ZQ_SERVICE_NOT_HANDED_OUT;
    return;
  }
  // The point comes in global; the control is tracked in its window's coordinates.
  const Point local = control->owner->ToLocal(PointOf(block.second));
  block.reference = int16_t(TbxTrackControl(control, local));
}

// A pop-up menu of names, each item standing for its number; 0 when none was chosen.
int PopUpNames(const std::vector<std::pair<Str31, int>>& names, Point where) {
  if (names.empty()) return 0;
  int id = TbxUniqueID("MENU"_cc);
  while (TbxGetMenuHandle(id)) ++id;
  Menu* menu = TbxNewMenu(id, "");
  if (!menu) return 0;
  for (const auto& [name, number] : names) {
    TbxAppendMenu(menu, " ");
    TbxSetMenuItemText(menu, TbxCountMItems(menu), name.View());
  }
  TbxInsertMenu(menu, kAsSubmenu);
  const MenuChoice choice = TbxPopUpMenuSelect(menu, where.v, where.h, 1);
  TbxDeleteMenu(id);
  TbxDisposeMenu(menu);
  return choice.item >= 1 && choice.item <= int(names.size()) ? names[choice.item - 1].second : 0;
}

void TableMenuService(ZqPluginCallBlock& block) {
  std::vector<std::pair<Str31, int>> names;
  for (int table = 1; table <= TableCount(); ++table) {
    if (IsTableEntryUnflagged(table)) names.emplace_back(TableName(table), table);
  }
  block.wordA = int16_t(PopUpNames(names, PointOf(block.second)));
}

void FieldMenuService(ZqPluginCallBlock& block) {
  const FieldArray* fields = TableFields(block.wordA);
  if (!fields) {
    block.result = ZQ_SERVICE_NO_SUCH_FIELD;
    return;
  }
  std::vector<std::pair<Str31, int>> names;
  for (int field = 1; field <= fields->Count(); ++field) {
    if (IsFieldEntryUnflagged(block.wordA, field)) names.emplace_back((*fields)[field].name, field);
  }
  block.wordB = int16_t(PopUpNames(names, PointOf(block.second)));
}

void Nothing(ZqPluginCallBlock&) {}

constexpr ServiceEntry kServices[] = {
    {ZQ_SERVICE_NOTHING, Nothing},
    {ZQ_SERVICE_NOT_AVAILABLE, NotAvailable},
    {ZQ_SERVICE_TOOL_BAR, SetToolBar},
    {ZQ_SERVICE_ALERT, Alert},
    {ZQ_SERVICE_HAS_TITLES, HasTitles},
    {ZQ_SERVICE_PROGRAM_PATH, ProgramPath},
    {ZQ_SERVICE_COUNT_TYPES, CountTypes},
    {ZQ_SERVICE_INDEXED_TYPE, IndexedType},
    {ZQ_SERVICE_COUNT_OF_TYPE, CountOfType},
    {ZQ_SERVICE_UNIQUE_ID, UniqueId},
    {ZQ_SERVICE_TITLED_TABLE, TitledTable},
    {ZQ_SERVICE_TITLED_FIELD, TitledField},
    {ZQ_SERVICE_TABLE_LISTED, TableListed},
    {ZQ_SERVICE_FIELD_LISTED, FieldListed},
    {ZQ_SERVICE_CONFIRM, ConfirmService},
    {ZQ_SERVICE_TABLE_LIST, TableListService},
    {ZQ_SERVICE_FIELD_LIST, FieldListService},
    {ZQ_SERVICE_DISPOSE_LIST, DisposeListService},
    {ZQ_SERVICE_MENU_ITEM, MenuItemService},
    {ZQ_SERVICE_FIELDS_TO_ARRAYS, FieldsToArrays},
    {ZQ_SERVICE_TRACK_CONTROL, TrackControlService},
    {ZQ_SERVICE_TABLE_MENU, TableMenuService},
    {ZQ_SERVICE_FIELD_MENU, FieldMenuService},
};

const ServiceEntry* FindService(int32_t number) {
  for (const std::span<const ServiceEntry> table :
       {std::span<const ServiceEntry>(kServices), ResourceServices(), DialogServices()}) {
    const auto found = std::ranges::find(table, number, &ServiceEntry::number);
    if (found != table.end()) return &*found;
  }
  return nullptr;
}

int32_t ServePackage(int32_t service, ZqPluginCallBlock* block) {
  const ServiceEntry* found = FindService(service);
  if (!block || !found) return kNoSuchService;
  block->result = kServiceDone;
  found->serve(*block);
  return block->result;
}

}  // namespace

bool IsPackageList(ObjectId id) {
  return std::ranges::find(PackageLists(), id) != PackageLists().end() && FindList(id);
}

void DisposePackageList(ObjectId id) {
  std::erase(PackageLists(), id);
  if (ListObject* list = FindList(id)) DisposeListObject(*list);
}

void InstallPackageServices() {
  gPackageServices = ServePackage;
  gPackagesUnloaded = [] {
    LeavePackageDialogContexts();
    while (!PackageLists().empty()) DisposePackageList(PackageLists().back());
  };
}

}  // namespace zq
