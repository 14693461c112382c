// What a package may ask of the program, through the one entry that it is handed when it describes
// itself: a service number and a block, whose fields each service reads and answers in (their
// offsets are those of zq_modules.h). The services are one table; a number outside it is refused.
// A handle, list or file goes to the package as an id of the registry of package_handles.h, and
// comes back as one: a service looks it up at each use, and one that is stale or was never handed
// out is nil to it, so that it changes nothing.

#include <algorithm>
#include <cstring>
#include <iterator>

#include "formruntime/dialogs/dialog_commands.h"
#include "formruntime/dialogs/dialog_record.h"
#include "formruntime/dialogs/dialog_variables.h"
#include "formruntime/dialogs/modal_registry.h"
#include "formruntime/dialogs/named_objects.h"
#include "formruntime/entry/entry_dispatch.h"
#include "formruntime/entry/entry_process.h"
#include "foundation/resources/resource_manager.h"
#include "foundation/text/date_record.h"
#include "language/language_error.h"
#include "language/values/typed_value.h"
#include "platform/graphics/port_guards.h"
#include "platform/ui/windows.h"
#include "platform/files/paths.h"
#include "platform/resources/resources.h"
#include "platform/ui/controls.h"
#include "platform/ui/menus.h"
#include "routines/install.h"
#include "routines/method_lists.h"
#include "routines/selection_arrays.h"
#include "shell/plugins/package_handles.h"
#include "shell/plugins/plugin_packages.h"
#include "shell/reporting/alerts.h"
#include "shell/windows/program_window.h"
#include "shell/windows/tool_bar.h"
#include "storage/structure/custom_titles.h"
#include "storage/structure/structure.h"
#include "storage/structure/structure_files.h"

namespace zq {
namespace {

constexpr int16_t kServiceDone = ZQ_SERVICE_DONE;
constexpr int16_t kNoSuchService = -1;

std::string_view TextOf(const ZqPluginCallBlock& block) {
  return {reinterpret_cast<const char*>(block.text + 1), block.text[0]};
}

void SetText(ZqPluginCallBlock& block, std::string_view text) {
  const size_t length = std::min<size_t>(text.size(), sizeof block.text - 1);
  block.text[0] = uint8_t(length);
  std::copy_n(text.begin(), length, block.text + 1);
}

FourCC TypeOf(int32_t word) { return FourCC(uint32_t(word)); }
ResourceId IdOf(int32_t word) { return ResourceId(std::clamp<int32_t>(word, INT16_MIN, INT16_MAX)); }

ObjectId HandleIdOf(const ZqPluginCallBlock& block) {
  return ObjectId(std::clamp<intptr_t>(block.handle, 0, INT32_MAX));
}
RawHandle HandleOf(const ZqPluginCallBlock& block) { return HandedOutHandle(HandleIdOf(block)); }
// A resource handle as the manager should see it: nil unless the manager still holds it.
RawHandle ResourceOf(const ZqPluginCallBlock& block) {
  return IsHandedOutResource(HandleIdOf(block)) ? HandleOf(block) : nullptr;
}

void AnswerResResult(ZqPluginCallBlock& block) { block.result = int16_t(gResResult); }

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

// ---- Resources ----

// Opening it is the package's business, so any path is taken; only a file that a package opened
// may be closed by one.
void OpenResourceFileService(ZqPluginCallBlock& block) {
  const FileSpec spec{.name = Str255(TextOf(block))};
  const FileRef file = OpenResourceFileFromSpec(spec, block.flag == 1);
  block.reference = file == kNoResourceFile ? 0 : int16_t(file);
  if (file != kNoResourceFile) NotePackageResourceFile(file);
  AnswerResResult(block);
}

void CloseResourceFileService(ZqPluginCallBlock& block) {
  const FileRef file = FileRef(block.reference);
  if (!OpenedByPackage(file)) {
    block.result = ZQ_SERVICE_NOT_HANDED_OUT;
    return;
  }
  ForgetPackageResourceFile(file);
  block.result = int16_t(CloseResourceFile(file));
}

// The manager takes the package's handle over when the add succeeds; the id then names the
// resource.
void AddResourceService(ZqPluginCallBlock& block) {
  const ObjectId id = HandleIdOf(block);
  if (IsHandedOutResource(id) || !HandleOf(block)) {
    block.result = ZQ_SERVICE_NOT_HANDED_OUT;
    return;
  }
  const FourCC type = TypeOf(block.first);
  const ResourceId resourceId = block.second ? IdOf(block.second) : UniqueResourceID(type);
  if (AddResource(HandleOf(block), type, resourceId)) return AnswerResResult(block);
  HandOverToManager(id);
  block.second = resourceId;
  if (block.text[0] != 0) (void)SetResourceName(type, resourceId, TextOf(block));
  AnswerResResult(block);
}

void GetResourceService(ZqPluginCallBlock& block) {
  block.handle = HandOutResource(GetResource(TypeOf(block.first), IdOf(block.second)));
  AnswerResResult(block);
}

void IndexedResourceService(ZqPluginCallBlock& block) {
  block.handle = HandOutResource(GetIndexedResource(TypeOf(block.first), block.second));
  AnswerResResult(block);
}

void MarkChangedService(ZqPluginCallBlock& block) {
  (void)MarkResourceChanged(ResourceOf(block));
  AnswerResResult(block);
}

// The loaded data stay with the package, under the same id.
void RemoveResourceService(ZqPluginCallBlock& block) {
  if (block.handle != 0) {
    if (!RemoveResource(ResourceOf(block))) HandBackToPackage(HandleIdOf(block));
    return AnswerResResult(block);
  }
  const FourCC type = TypeOf(block.first);
  const ResourceId id =
      block.second ? IdOf(block.second) : GetResourceIdByName(type, TextOf(block));
  if (id != 0 || block.second != 0) (void)DetachResourceById(type, id);
  AnswerResResult(block);
}

// The resource of the handle, else of the type with the id, else with the name.
std::optional<ResourceKey> DescribedResource(const ZqPluginCallBlock& block) {
  if (block.handle != 0) {
    const RawHandle resource = ResourceOf(block);
    const ResourceKey key = GetResourceInfo(resource);
    return resource ? std::optional(key) : std::nullopt;
  }
  const FourCC type = TypeOf(block.first);
  if (block.second != 0) return ResourceKey{type, IdOf(block.second)};
  const ResourceId id = GetResourceIdByName(type, TextOf(block));
  return id ? std::optional(ResourceKey{type, id}) : std::nullopt;
}

void DescribeResourceService(ZqPluginCallBlock& block) {
  const std::optional<ResourceKey> key = DescribedResource(block);
  if (!key) return AnswerResResult(block);
  const Str31 name = GetResourceName(key->type, key->id);
  block.first = int32_t(uint32_t(key->type));
  block.second = key->id;
  SetText(block, name.View());
  block.third = GetResourceDataSize(key->type, key->id);
  AnswerResResult(block);
}

void NameResourceService(ZqPluginCallBlock& block) {
  ResourceKey key{TypeOf(block.first), IdOf(block.second)};
  if (block.handle != 0) {
    const RawHandle resource = ResourceOf(block);
    if (!resource) {
      block.result = int16_t(kErrResNotLoaded);
      return;
    }
    key = GetResourceInfo(resource);
  }
  (void)SetResourceName(key.type, key.id, TextOf(block));
  AnswerResResult(block);
}

void LockResourceService(ZqPluginCallBlock& block) {
  const RawHandle resource = ResourceOf(block);
  block.flag == 1 ? LockResource(resource) : UnlockResource(resource);
  AnswerResResult(block);
}

void ResourceLoadService(ZqPluginCallBlock& block) {
  SetResourceLoad(block.flag != 0);
  AnswerResResult(block);
}

// A list goes out as a new handle of the package's own, in native order.
template <class T>
void HandOutList(ZqPluginCallBlock& block, const std::vector<T>& entries) {
  const Error listed = gResResult;
  OwnedHandle list(TbxNewHandleFrom(
      ByteSpan(reinterpret_cast<const uint8_t*>(entries.data()), entries.size() * sizeof(T))));
  if (!list && !entries.empty()) {
    block.result = int16_t(kErrMemoryFull);
    return;
  }
  if (!list) list = OwnedHandle(TbxNewHandle(0));
  block.handle = HandOutOwnedHandle(std::move(list));
  block.third = int32_t(entries.size());
  block.result = int16_t(listed);
}

void ResourceIdsService(ZqPluginCallBlock& block) {
  HandOutList(block, GetResourceIdList(TypeOf(block.first)));
}

struct ListedName {
  uint8_t text[32]{};
};
void ResourceNamesService(ZqPluginCallBlock& block) {
  std::vector<ListedName> names;
  for (const Str31& name : ListResourceNamesOfType(TypeOf(block.first))) {
    ListedName& entry = names.emplace_back();
    entry.text[0] = uint8_t(name.size());
    std::copy_n(name.View().begin(), name.size(), entry.text + 1);
  }
  HandOutList(block, names);
}

void ResourceTypesService(ZqPluginCallBlock& block) {
  std::vector<uint32_t> types;
  for (const FourCC type : ListResourceTypes()) types.push_back(uint32_t(type));
  HandOutList(block, types);
}

// The manager forgets the resource; its data are the package's from now on.
void ResetResourceService(ZqPluginCallBlock& block) {
  const RawHandle resource = ResourceOf(block);
  if (!resource) {
    block.result = int16_t(kErrResNotLoaded);
    return;
  }
  ResetResourceReference(resource);
  HandBackToPackage(HandleIdOf(block));
  AnswerResResult(block);
}

// ---- Handles of the package's own ----

// More than a package can have a reason to ask through one block.
constexpr int32_t kMostHandleSize = 16 << 20;

void NewHandleService(ZqPluginCallBlock& block) {
  const size_t start = std::min<size_t>(block.text[0], size_t(std::max(block.third, 0)));
  if (block.third < 0 || block.third > kMostHandleSize) {
    block.result = int16_t(kErrMemoryFull);
    return;
  }
  OwnedHandle handle(TbxNewHandle(block.third));
  if (!handle) {
    block.result = int16_t(kErrMemoryFull);
    return;
  }
  std::copy_n(block.text + 1, start, handle.Span().data());
  block.handle = HandOutOwnedHandle(std::move(handle));
}

void ReadHandleService(ZqPluginCallBlock& block) {
  const RawHandle handle = HandleOf(block);
  if (!handle) {
    block.result = ZQ_SERVICE_NOT_HANDED_OUT;
    return;
  }
  const int32_t size = handle.Size();
  const int32_t offset = std::clamp(block.second, 0, size);
  const auto length = size_t(std::min(size - offset, int32_t(sizeof block.text - 1)));
  block.text[0] = uint8_t(length);
  std::copy_n(handle.Data() + offset, length, block.text + 1);
  block.third = size;
}

// A write past the end grows the handle; one of a resource marks nothing changed by itself.
void WriteHandleService(ZqPluginCallBlock& block) {
  const RawHandle handle = HandleOf(block);
  if (!handle) {
    block.result = ZQ_SERVICE_NOT_HANDED_OUT;
    return;
  }
  const int64_t end = int64_t(block.second) + block.text[0];
  if (block.second < 0 || end > kMostHandleSize) {
    block.result = int16_t(kErrBadParameter);
    return;
  }
  if (end > handle.Size()) {
    TbxSetHandleSize(handle, end);
    if (const Error error = TbxMemError()) {
      block.result = int16_t(error);
      return;
    }
  }
  std::copy_n(block.text + 1, block.text[0], handle.Data() + block.second);
}

void DisposeHandleService(ZqPluginCallBlock& block) {
  if (!HandleOf(block)) {
    block.result = ZQ_SERVICE_NOT_HANDED_OUT;
    return;
  }
  TakeBackHandle(HandleIdOf(block));
}

// ---- Files and code ----

// The structure's resource file stays open as long as its database: opening gives it, closing
// leaves it open.
void StructureFileService(ZqPluginCallBlock& block) {
  if (block.flag != 1) return;
  block.first = gStructureResFile == kNoResourceFile ? 0 : int32_t(gStructureResFile);
}

// Code from a resource is never run, so none is handed out.
void CodeResourceService(ZqPluginCallBlock& block) {
  block.handle = 0;
  block.result = ZQ_SERVICE_REFUSED;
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

bool IsPackageList(ObjectId id) {
  return std::ranges::find(PackageLists(), id) != PackageLists().end() && FindList(id);
}

void DisposePackageList(ObjectId id) {
  std::erase(PackageLists(), id);
  if (ListObject* list = FindList(id)) DisposeListObject(*list);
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
  block.flag == 1 ? TbxEnableItem(menu, block.second) : TbxDisableItem(menu, block.second);
}

// ---- Form-based dialogs ----

// The dialog of the window whose id is in first, or of the front window.
DialogRecord* DialogOf(const ZqPluginCallBlock& block) {
  Window* window = block.first ? FindById<Window>(block.first) : FrontVisibleWindow();
  return window ? GetWindowDialog(window) : nullptr;
}

std::string_view NameOf(const ZqPluginCallBlock& block) {
  return {reinterpret_cast<const char*>(block.name + 1),
          std::min<size_t>(block.name[0], sizeof block.name - 1)};
}

void SetName(ZqPluginCallBlock& block, std::string_view name) {
  const size_t length = std::min<size_t>(name.size(), sizeof block.name - 1);
  block.name[0] = uint8_t(length);
  std::copy_n(name.begin(), length, block.name + 1);
}

using DialogService = void (*)(ZqPluginCallBlock& block, DialogRecord& dialog);

template <DialogService service>
void WithDialog(ZqPluginCallBlock& block) {
  DialogRecord* dialog = DialogOf(block);
  if (!dialog) {
    block.result = ZQ_SERVICE_NOT_HANDED_OUT;
    return;
  }
  service(block, *dialog);
}

// The caller's filter at 276 would be an address, which is never called.
void DialogRound(ZqPluginCallBlock& block, DialogRecord& dialog) {
  const DialogPass pass = RunModalDialog(dialog);
  SetName(block, pass.objectName.View());
  block.flag = pass.ended;
  block.answer = pass.Accepted();
}

void GetLong(ZqPluginCallBlock& block, DialogRecord& dialog) {
  block.longResult = GetDialogLong(dialog, NameOf(block));
}
void SetLong(ZqPluginCallBlock& block, DialogRecord& dialog) {
  SetDialogLong(dialog, NameOf(block), block.longResult);
}
void GetReal(ZqPluginCallBlock& block, DialogRecord& dialog) {
  block.real = GetDialogReal(dialog, NameOf(block));
}
void SetReal(ZqPluginCallBlock& block, DialogRecord& dialog) {
  SetDialogReal(dialog, NameOf(block), block.real);
}
void GetDate(ZqPluginCallBlock& block, DialogRecord& dialog) {
  const DateRecord date = GetDialogDate(dialog, NameOf(block));
  block.date[0] = date.day;
  block.date[1] = date.month;
  block.date[2] = date.year;
}
void SetDate(ZqPluginCallBlock& block, DialogRecord& dialog) {
  SetDialogDate(dialog, NameOf(block),
                DateRecord{.day = block.date[0], .month = block.date[1], .year = block.date[2]});
}
void GetTime(ZqPluginCallBlock& block, DialogRecord& dialog) {
  block.longResult = GetDialogTime(dialog, NameOf(block));
}
void SetTime(ZqPluginCallBlock& block, DialogRecord& dialog) {
  SetDialogTime(dialog, NameOf(block), block.longResult);
}
void GetText(ZqPluginCallBlock& block, DialogRecord& dialog) {
  SetText(block, GetDialogText(dialog, NameOf(block)).View());
}
void SetDialogTextService(ZqPluginCallBlock& block, DialogRecord& dialog) {
  SetDialogText(dialog, NameOf(block), TextOf(block));
}

// The variable gets a copy: the package keeps its handle.
void SetPicture(ZqPluginCallBlock& block, DialogRecord& dialog) {
  const RawHandle picture = HandleOf(block);
  if (!picture) {
    block.result = ZQ_SERVICE_NOT_HANDED_OUT;
    return;
  }
  const RawHandle copy = TbxNewHandleFrom(picture.Span());
  if (!copy) {
    block.result = int16_t(kErrMemoryFull);
    return;
  }
  SetDialogPicture(dialog, NameOf(block), copy);
}

// A copy of the picture that the variable holds, as a handle of the package's own.
void GetPicture(ZqPluginCallBlock& block, DialogRecord& dialog) {
  const TypedValue value = GetDialogArray(dialog, NameOf(block));
  block.handle = 0;
  if (!value.Is(ValueKind::kPicture) || value.AsBytes().empty()) return;
  OwnedHandle copy(TbxNewHandleFrom(value.AsBytes()));
  if (!copy) {
    block.result = int16_t(kErrMemoryFull);
    return;
  }
  block.handle = HandOutOwnedHandle(std::move(copy));
}

void SetPictureElement(ZqPluginCallBlock& block, DialogRecord& dialog) {
  const RawHandle picture = HandleOf(block);
  if (!picture) {
    block.result = ZQ_SERVICE_NOT_HANDED_OUT;
    return;
  }
  if (block.second < 1) {
    block.result = int16_t(kErrBadParameter);
    return;
  }
  const RawHandle copy = TbxNewHandleFrom(picture.Span());
  if (!copy) {
    block.result = int16_t(kErrMemoryFull);
    return;
  }
  SetDialogPictureElement(dialog, NameOf(block), block.second, copy);
}

void SetTextElement(ZqPluginCallBlock& block, DialogRecord& dialog) {
  if (block.second < 1) {
    block.result = int16_t(kErrBadParameter);
    return;
  }
  SetDialogTextElement(dialog, NameOf(block), block.second, TextOf(block));
}
void SetLongElement(ZqPluginCallBlock& block, DialogRecord& dialog) {
  if (block.second < 1) {
    block.result = int16_t(kErrBadParameter);
    return;
  }
  SetDialogLongElement(dialog, NameOf(block), block.second, block.longResult);
}
void SetRealElement(ZqPluginCallBlock& block, DialogRecord& dialog) {
  if (block.second < 1) {
    block.result = int16_t(kErrBadParameter);
    return;
  }
  SetDialogRealElement(dialog, NameOf(block), block.second, block.real);
}
void SetHash(ZqPluginCallBlock& block, DialogRecord& dialog) {
  SetDialogHashVariable(dialog, NameOf(block), block.longResult);
}
void SetFormat(ZqPluginCallBlock& block, DialogRecord& dialog) {
  SetNamedObjectsFormat(dialog, NameOf(block), TextOf(block));
}
void SetEnterable(ZqPluginCallBlock& block, DialogRecord& dialog) {
  SetNamedObjectsEnterable(dialog, NameOf(block), block.flag != 0);
}
void SetEnabled(ZqPluginCallBlock& block, DialogRecord& dialog) {
  EnableNamedObject(dialog, NameOf(block), block.flag != 0);
}
void SetShown(ZqPluginCallBlock& block, DialogRecord& dialog) {
  ShowNamedObjects(dialog, NameOf(block), block.flag != 0);
}

void AnswerRect(ZqPluginCallBlock& block, const Rect& rect) {
  block.second = rect.top;
  block.third = rect.left;
  block.fourth = rect.bottom;
  block.longResult = rect.right;
}
void ObjectRect(ZqPluginCallBlock& block, DialogRecord& dialog) {
  const Rect rect = GetDialogObjectRect(dialog, NameOf(block));
  AnswerRect(block, rect);
  if (dialog.window && !rect.IsEmpty()) {
    const ScopedPort port(dialog.window);
    TbxInvalRect(rect);
  }
}
void VariableRect(ZqPluginCallBlock& block, DialogRecord& dialog) {
  AnswerRect(block, GetDialogVariableRect(dialog, NameOf(block)));
}

void FocusInfo(ZqPluginCallBlock& block, DialogRecord& dialog) {
  const DialogFocusInfo focus = GetDialogFocusInfo(dialog);
  block.second = focus.targetRow;
  block.third = focus.sourceRow;
  block.fourth =
      focus.sourceDialog && focus.sourceDialog->window ? ObjectId(focus.sourceDialog->window->id) : 0;
  SetText(block, focus.targetName.View());
}

void BeginUpdate(ZqPluginCallBlock&, DialogRecord& dialog) { BeginDialogUpdate(dialog); }
void EndUpdate(ZqPluginCallBlock&, DialogRecord& dialog) { EndDialogUpdate(dialog); }

// The contexts that packages entered, innermost last: only that one may be left. A dialog is kept
// by its window's id, which no later dialog can have.
struct EnteredContext {
  ObjectId window;
  std::unique_ptr<DialogContextSave> save;
};
ObjectId WindowIdOf(const DialogRecord& dialog) { return dialog.window ? dialog.window->id : 0; }
std::vector<EnteredContext>& EnteredContexts() {
  static std::vector<EnteredContext> entered;
  return entered;
}

void EnterContext(ZqPluginCallBlock&, DialogRecord& dialog) {
  auto& entered = EnteredContexts().emplace_back(
      EnteredContext{WindowIdOf(dialog), std::make_unique<DialogContextSave>()});
  EnterDialogContext(dialog, *entered.save);
}

void LeaveContext(ZqPluginCallBlock& block, DialogRecord& dialog) {
  auto& entered = EnteredContexts();
  if (entered.empty() || entered.back().window != WindowIdOf(dialog)) {
    block.result = ZQ_SERVICE_NOT_HANDED_OUT;
    return;
  }
  LeaveDialogContext(dialog, *entered.back().save);
  entered.pop_back();
}

// The contexts that the package left entered in it are left first.
void CloseDialogService(ZqPluginCallBlock&, DialogRecord& dialog) {
  auto& entered = EnteredContexts();
  while (!entered.empty() && entered.back().window == WindowIdOf(dialog)) {
    LeaveDialogContext(dialog, *entered.back().save);
    entered.pop_back();
  }
  CloseDialog(dialog);
}

void CompareNames(ZqPluginCallBlock& block) { block.flag = NameEquals(NameOf(block), TextOf(block)); }

void DisposeNamedList(ZqPluginCallBlock& block, DialogRecord& dialog) {
  const ObjectId id = GetDialogLong(dialog, NameOf(block));
  if (!IsPackageList(id)) {
    block.result = ZQ_SERVICE_NOT_HANDED_OUT;
    return;
  }
  DisposePackageList(id);
  SetDialogLong(dialog, NameOf(block), 0);
}

// ---- The running process's form ----

// The object's name goes where the entry keeps the name of the object that acted.
void FormEvent(ZqPluginCallBlock& block) {
  EntryState* state = EntryProcess().currentEntry ? EntryProcess().currentEntry
                                                  : EntryProcess().processWindowEntry;
  if (!state) {
    block.result = ZQ_SERVICE_NOT_HANDED_OUT;
    return;
  }
  state->currentObjectName = Str31(TextOf(block));
  EventRecord event{.what = int16_t(kEntryOutsideCallEvent)};
  (void)DispatchEntryEvent(*state, event);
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
  if (block.third < 1 || int64_t(block.third) * sizeof(ZqFieldArrayEntry) > size_t(entries.Size())) {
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

Point PointOf(int32_t packed) { return {int16_t(packed >> 16), int16_t(packed & 0xFFFF)}; }

// The idle routine at 280 would be an address of outside code: it is never called.
void TrackControlService(ZqPluginCallBlock& block) {
  Control* control = FindById<Control>(block.first);
  if (!control) {
    block.result = ZQ_SERVICE_NOT_HANDED_OUT;
    return;
  }
  block.reference = int16_t(TbxTrackControl(control, PointOf(block.second)));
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

using Service = void (*)(ZqPluginCallBlock& block);
constexpr std::pair<int32_t, Service> kServices[] = {
    {ZQ_SERVICE_NOTHING, Nothing},           {ZQ_SERVICE_NOT_AVAILABLE, NotAvailable},
    {ZQ_SERVICE_TOOL_BAR, SetToolBar},       {ZQ_SERVICE_ALERT, Alert},
    {ZQ_SERVICE_HAS_TITLES, HasTitles},      {ZQ_SERVICE_PROGRAM_PATH, ProgramPath},
    {ZQ_SERVICE_COUNT_TYPES, CountTypes},    {ZQ_SERVICE_INDEXED_TYPE, IndexedType},
    {ZQ_SERVICE_COUNT_OF_TYPE, CountOfType}, {ZQ_SERVICE_UNIQUE_ID, UniqueId},
    {ZQ_SERVICE_TITLED_TABLE, TitledTable},  {ZQ_SERVICE_TITLED_FIELD, TitledField},
    {ZQ_SERVICE_TABLE_LISTED, TableListed},  {ZQ_SERVICE_FIELD_LISTED, FieldListed},
    {ZQ_SERVICE_OPEN_RESOURCE_FILE, OpenResourceFileService},
    {ZQ_SERVICE_CLOSE_RESOURCE_FILE, CloseResourceFileService},
    {ZQ_SERVICE_ADD_RESOURCE, AddResourceService},
    {ZQ_SERVICE_GET_RESOURCE, GetResourceService},
    {ZQ_SERVICE_MARK_CHANGED, MarkChangedService},
    {ZQ_SERVICE_REMOVE_RESOURCE, RemoveResourceService},
    {ZQ_SERVICE_DESCRIBE_RESOURCE, DescribeResourceService},
    {ZQ_SERVICE_NAME_RESOURCE, NameResourceService},
    {ZQ_SERVICE_INDEXED_RESOURCE, IndexedResourceService},
    {ZQ_SERVICE_LOCK_RESOURCE, LockResourceService},
    {ZQ_SERVICE_RESOURCE_LOAD, ResourceLoadService},
    {ZQ_SERVICE_RESOURCE_IDS, ResourceIdsService},
    {ZQ_SERVICE_RESOURCE_NAMES, ResourceNamesService},
    {ZQ_SERVICE_RESOURCE_TYPES, ResourceTypesService},
    {ZQ_SERVICE_RESET_RESOURCE, ResetResourceService},
    {ZQ_SERVICE_NEW_HANDLE, NewHandleService},
    {ZQ_SERVICE_READ_HANDLE, ReadHandleService},
    {ZQ_SERVICE_WRITE_HANDLE, WriteHandleService},
    {ZQ_SERVICE_DISPOSE_HANDLE, DisposeHandleService},
    {ZQ_SERVICE_STRUCTURE_FILE, StructureFileService},
    {ZQ_SERVICE_CODE_RESOURCE, CodeResourceService},
    {ZQ_SERVICE_CONFIRM, ConfirmService},
    {ZQ_SERVICE_TABLE_LIST, TableListService},
    {ZQ_SERVICE_FIELD_LIST, FieldListService},
    {ZQ_SERVICE_DISPOSE_LIST, DisposeListService},
    {ZQ_SERVICE_MENU_ITEM, MenuItemService},
    {ZQ_SERVICE_DIALOG_ROUND, WithDialog<DialogRound>},
    {ZQ_SERVICE_GET_DIALOG_LONG, WithDialog<GetLong>},
    {ZQ_SERVICE_SET_DIALOG_LONG, WithDialog<SetLong>},
    {ZQ_SERVICE_GET_DIALOG_REAL, WithDialog<GetReal>},
    {ZQ_SERVICE_SET_DIALOG_REAL, WithDialog<SetReal>},
    {ZQ_SERVICE_GET_DIALOG_DATE, WithDialog<GetDate>},
    {ZQ_SERVICE_SET_DIALOG_DATE, WithDialog<SetDate>},
    {ZQ_SERVICE_GET_DIALOG_TIME, WithDialog<GetTime>},
    {ZQ_SERVICE_SET_DIALOG_TIME, WithDialog<SetTime>},
    {ZQ_SERVICE_GET_DIALOG_TEXT, WithDialog<GetText>},
    {ZQ_SERVICE_SET_DIALOG_TEXT, WithDialog<SetDialogTextService>},
    {ZQ_SERVICE_SET_DIALOG_PICTURE, WithDialog<SetPicture>},
    {ZQ_SERVICE_SET_TEXT_ELEMENT, WithDialog<SetTextElement>},
    {ZQ_SERVICE_SET_LONG_ELEMENT, WithDialog<SetLongElement>},
    {ZQ_SERVICE_SET_REAL_ELEMENT, WithDialog<SetRealElement>},
    {ZQ_SERVICE_SET_HASH_VARIABLE, WithDialog<SetHash>},
    {ZQ_SERVICE_SET_DIALOG_FORMAT, WithDialog<SetFormat>},
    {ZQ_SERVICE_SET_ENTERABLE, WithDialog<SetEnterable>},
    {ZQ_SERVICE_SET_ENABLED, WithDialog<SetEnabled>},
    {ZQ_SERVICE_SET_SHOWN, WithDialog<SetShown>},
    {ZQ_SERVICE_OBJECT_RECT, WithDialog<ObjectRect>},
    {ZQ_SERVICE_VARIABLE_RECT, WithDialog<VariableRect>},
    {ZQ_SERVICE_FOCUS_INFO, WithDialog<FocusInfo>},
    {ZQ_SERVICE_BEGIN_DIALOG_UPDATE, WithDialog<BeginUpdate>},
    {ZQ_SERVICE_END_DIALOG_UPDATE, WithDialog<EndUpdate>},
    {ZQ_SERVICE_ENTER_DIALOG, WithDialog<EnterContext>},
    {ZQ_SERVICE_LEAVE_DIALOG, WithDialog<LeaveContext>},
    {ZQ_SERVICE_CLOSE_DIALOG, WithDialog<CloseDialogService>},
    {ZQ_SERVICE_COMPARE_NAMES, CompareNames},
    {ZQ_SERVICE_DISPOSE_NAMED_LIST, WithDialog<DisposeNamedList>},
    {ZQ_SERVICE_FORM_EVENT, FormEvent},
    {ZQ_SERVICE_FIELDS_TO_ARRAYS, FieldsToArrays},
    {ZQ_SERVICE_TRACK_CONTROL, TrackControlService},
    {ZQ_SERVICE_TABLE_MENU, TableMenuService},
    {ZQ_SERVICE_FIELD_MENU, FieldMenuService},
    {ZQ_SERVICE_GET_DIALOG_PICTURE, WithDialog<GetPicture>},
    {ZQ_SERVICE_SET_PICTURE_ELEMENT, WithDialog<SetPictureElement>},
};

int32_t ServePackage(int32_t service, ZqPluginCallBlock* block) {
  const auto found = std::ranges::find(kServices, service, &std::pair<int32_t, Service>::first);
  if (!block || found == std::end(kServices)) return kNoSuchService;
  block->result = kServiceDone;
  found->second(*block);
  return block->result;
}

}  // namespace

void InstallPackageServices() { gPackageServices = ServePackage; }

}  // namespace zq
