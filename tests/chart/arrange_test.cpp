#include <gtest/gtest.h>

#include "chart/objects/arrange.h"

namespace zq {
namespace {

// A list of lines named by their tags 'P', 'Q'...; the upper-case ones of `selected` selected.
ObjectList Named(std::string_view names, std::string_view selected) {
  ObjectList list;
  for (const char name : names) {
    list.push_back(NewLineObject({}, {1, 1}, name));
    list.back()->Set(kObjectSelected, selected.find(name) != selected.npos);
  }
  return list;
}

std::string Names(const ObjectList& list) {
  std::string names;
  for (const auto& object : list) names += char(object->tag);
  return names;
}

TEST(Arrange, MovesTheSelectionALayerOrToAnEnd) {
  struct Case {
    const char* what;
    std::string_view selected;
    bool (*move)(ObjectList&);
    const char* result;
    bool moved;
  };
  const Case cases[] = {
      {"one layer forward", "QR", [](ObjectList& l) { return StepSelectedForward(l); }, "PSQR", true},
      {"one layer backward", "QR", [](ObjectList& l) { return StepSelectedBackward(l); }, "QRPS", true},
      {"to the front", "PR", [](ObjectList& l) { return MoveSelectedToEnd(l, true); }, "QSPR", true},
      {"to the back", "QS", [](ObjectList& l) { return MoveSelectedToEnd(l, false); }, "QSPR", true},
      {"already at the front", "RS", [](ObjectList& l) { return MoveSelectedToEnd(l, true); }, "PQRS", false},
      {"already at the back", "P", [](ObjectList& l) { return StepSelectedBackward(l); }, "PQRS", false},
      {"nothing selected", "", [](ObjectList& l) { return StepSelectedForward(l); }, "PQRS", false},
  };
  for (const Case& c : cases) {
    ObjectList list = Named("PQRS", c.selected);
    EXPECT_EQ(c.move(list), c.moved) << c.what;
    EXPECT_EQ(Names(list), c.result) << c.what;
  }
  ObjectList list = Named("PQRS", "Q");
  EXPECT_TRUE(StepSelectedForward(list, true));
  EXPECT_EQ(Names(list), "PQRS") << "a test changes nothing";
}

}  // namespace
}  // namespace zq
