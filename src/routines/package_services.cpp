// What a package may ask of the program, through the one entry that it is handed when it describes
// itself: a service number and a block, whose fields each service reads and answers in (their
// offsets are those of zq_modules.h). The services are one table; a number outside it is refused.

#include <algorithm>
#include <iterator>

#include "foundation/resources/resource_manager.h"
#include "platform/files/paths.h"
#include "routines/install.h"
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

std::string_view TextOf(const ZqPluginCallBlock& block) {
  return {reinterpret_cast<const char*>(block.text + 1), block.text[0]};
}

void SetText(ZqPluginCallBlock& block, std::string_view text) {
  const size_t length = std::min<size_t>(text.size(), sizeof block.text - 1);
  block.text[0] = uint8_t(length);
  std::copy_n(text.begin(), length, block.text + 1);
}

FourCC TypeOf(int32_t word) { return FourCC(uint32_t(word)); }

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
