// [[strings]] and [[string]], as resources/README.md describes them.

#include <charconv>

#include "compiler.h"

namespace zq {
namespace {

struct StringList {
  // This is the last table seen with the id. It and the pointers in items lead into the parsed
  // sources, which must stay alive and unmoved until AddStringLists has run.
  const Source* origin = nullptr;
  std::string name;
  std::map<int16_t, const Source*> items;
};

std::map<ResourceId, StringList> gLists;

void GatherStrings(const Source& entry, ResourceSet&) {
  // Tables that repeat an id add to one list. A later name replaces the earlier one, and a table
  // without a name keeps it.
  StringList& list = gLists[entry["id"].Int()];
  list.origin = &entry;
  list.name = entry.TextOr("name", list.name);
  for (const Source& item : entry.Items()) {
    const std::string& key = item.Key();
    if (key == "id" || key == "name") continue;
    int16_t number = 0;
    const char* end = key.data() + key.size();
    // For 40000, from_chars reads to the end but leaves number at 0, so the test against 1 also
    // catches overflow and an empty key.
    if (std::from_chars(key.data(), end, number).ptr != end || number < 1) {
      item.Fail("expected an item number, not '" + key + "'");
    }
    const auto [given, isNew] = list.items.emplace(number, &item);
    if (!isNew) item.Fail("this item is also given at " + given->second->Place());
  }
}

void AddStringLists(ResourceSet& resources) {
  for (const auto& [id, list] : gLists) {
    // Items 1 and 3 give a count of 3, with an empty text in place 2.
    const int16_t count = list.items.empty() ? 0 : list.items.rbegin()->first;
    ByteWriter writer(kNativeOrder);
    writer.I16(count);
    for (int number = 1; number <= count; ++number) {
      writer.PText(list.items.contains(number) ? list.items.at(number)->Text() : "");
    }
    resources.Add(*list.origin, "STR#"_cc, id, list.name, writer.Finish());
  }
}

void CompileString(const Source& entry, ResourceSet& resources) {
  ByteWriter writer(kNativeOrder);
  writer.PText(entry["text"].Text());
  resources.Add(entry, "STR "_cc, writer.Finish());
}

const ResourceKind kStrings("strings", GatherStrings, AddStringLists);
const ResourceKind kString("string", CompileString);

}  // namespace
}  // namespace zq
