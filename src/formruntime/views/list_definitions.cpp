/*
 * Holds the drawing procedures in one table that lives for the whole program, where a lookup walks
 * the entries and a missing id gives an empty procedure or a count of 0. Each registration needs
 * its own unregistration.
 */
#include "formruntime/views/list_definitions.h"

#include <algorithm>
#include <vector>

namespace zq::views {
namespace {

struct Definition {
  int16_t id;
  ListCellProc draw;
  int uses;
};

std::vector<Definition>& Definitions() {
  static std::vector<Definition> definitions;
  return definitions;
}

Definition* Find(int16_t id) {
  // The pointer is good only until the table next grows or shrinks.
  auto& all = Definitions();
  const auto found = std::ranges::find(all, id, &Definition::id);
  return found == all.end() ? nullptr : &*found;
}

}  // namespace

void RegisterListDefinition(int16_t id, ListCellProc draw) {
  if (Definition* known = Find(id)) {
    // The procedure first installed stays; the new one is ignored.
    ++known->uses;
    return;
  }
  Definitions().push_back({id, std::move(draw), 1});
}

void UnregisterListDefinition(int16_t id) {
  Definition* known = Find(id);
  if (!known || --known->uses > 0) return;
  std::erase_if(Definitions(), [id](const Definition& entry) { return entry.id == id; });
}

ListCellProc ListDefinition(int16_t id) {
  const Definition* known = Find(id);
  return known ? known->draw : ListCellProc();
}

int ListDefinitionUseCount(int16_t id) {
  const Definition* known = Find(id);
  return known ? known->uses : 0;
}

}  // namespace zq::views
