/*
 * Checks where variables live and how setting them treats what is already there. Named variables
 * sit in sorted tables, with one table for each process and another scope shared between
 * processes. Under a host, names and direct references lead to cells that the host owns instead,
 * and the process table stays empty. Changes are noted in an entry's changeMask, which the tests
 * clear first so that a new mark can be seen.
 */
#include "language/values/variables.h"

#include "language/language_error.h"
#include "language/values/arrays.h"
#include "language/values/host.h"
#include "support/engine/process_fixture.h"

namespace zq {
namespace {

using V = TypedValue;
using Variables = ProcessTest;

TEST(VariableTable, IsSortedByNameWhateverTheCase) {
  VariableTable table;
  EXPECT_EQ(table.FindVariableIndex("a"), -1);
  VariableEntry* c = table.FindOrCreate("c");
  table.FindOrCreate("a");
  // A missing name gives minus its insertion position, minus 1: b belongs at position 1, between a
  // and c, hence -2.
  EXPECT_EQ(table.FindVariableIndex("b"), -2);
  table.FindOrCreate("b");
  // The pointer taken before a and b were inserted must still be good, so entries may not move
  // when the table grows.
  EXPECT_EQ(table.FindOrCreate("C"), c);
  VariableEntry* cut = table.FindOrCreate(std::string(40, 'x'));
  // Names count up to 31 characters, so the y in position 32 is cut off and the same entry is
  // found.
  EXPECT_EQ(cut, table.Find(std::string(31, 'x') + "y"));
  EXPECT_EQ(table.FindOrCreate(""), nullptr);
  EXPECT_EQ(table.Count(), 4);
}

PROCESS_TEST(Variables, EachScopeAndProcessHasItsOwn) {
  SetVariable("x", V::Longint(1));
  SetVariableInProcess("x", V::Longint(2));
  SetLocalVariable("x", V::Longint(3));
  EXPECT_TRUE(FindLocalVariable("x").IsUndefined());
  // The body must have run by the time CreateProcess returns, since the 4 that it sets is expected
  // right after. The other process does not see this one's x by name, but can reach its table by
  // process number; an unknown number gives null.
  EXPECT_TRUE(CreateProcess(
                  [first = gCurrentProcessNumber] {
                    EXPECT_TRUE(FindVariableInProcess("x").IsUndefined());
                    EXPECT_NE(GetProcessVariableTable(first)->Find("x"), nullptr);
                    EXPECT_EQ(GetProcessVariableTable(99), nullptr);
                    SetNumericVariable({"x", VariableScope::kInterprocess}, 4);
                  },
                  {.name = "other"})
                  .Ok());
  EXPECT_TRUE(FindVariable("x") == V::Longint(4));
  EXPECT_TRUE(FindVariableInProcess("x") == V::Longint(2));
}

PROCESS_TEST(Variables, ElementsAreChangedInPlaceOrFallBackOnNumberedNames) {
  SetVariableInProcess("list", V(ValueArray(ValueKind::kTextArray, 2)));
  FindVariableEntry("list")->changeMask = 0;
  SetStringVariable({.name = "list", .elementIndex = 2}, "two");
  EXPECT_EQ(GetTextElement(FindVariableInProcess("list"), 2), "two");
  EXPECT_EQ(FindVariableEntry("list")->changeMask, kAllChangeBits);

  SetVariableInProcess("x3", V::Real(3));
  // Without an array x, element 3 of x leads to the variable x3. Its value comes back in both
  // modes, but with the mode off an error is raised too. The case without an error goes first, as
  // gLanguageError is not cleared in between.
  for (const bool numbered : {true, false}) {
    gNumberedVariableMode = numbered;
    EXPECT_TRUE(GetVariableWithElement({.name = "x", .elementIndex = 3}) == V::Real(3));
    EXPECT_EQ(gLanguageError, numbered ? kNoErr : kErrNotAnArray);
  }
}

PROCESS_TEST(Variables, SystemVariablesKeepTheirKind) {
  gCurrentProcess->okValue = 1;
  PublishOKVariable();
  EXPECT_TRUE(FindVariableInProcess("OK") == V::Real(1));
  // Assigning OK changes the variable and its kind but not okValue, so publishing again brings
  // back the 1, now as a longint.
  SetVariableInProcess("OK", V::Longint(0));
  EXPECT_FALSE(IsOKVariableSet());
  PublishOKVariable();
  EXPECT_TRUE(FindVariableInProcess("OK") == V::Longint(1));

  SetVariableInProcess("FLDdelimit", V::Real(44));
  EXPECT_EQ(GetDelimiterVariables().field, ',');
  EXPECT_EQ(GetDelimiterVariables().record, '\r');
  SetDelimiterVariables({';', '\n'});
  // The field delimiter stays a real because the variable was one; RECdelimit did not exist and is
  // made as a string of one character.
  EXPECT_TRUE(FindVariableInProcess("FLDdelimit") == V::Real(';'));
  EXPECT_TRUE(FindVariableInProcess("RECdelimit") == V::String("\n", 1));
}

PROCESS_TEST(Variables, AHostKeepsItsOwnCells) {
  VariableEntry cells[] = {{.name = {}, .value = V::Real(0)},
                           {.name = {}, .value = NewStringArray(9)}};
  const ScopedValue area(gHostCells, cells);
  const ScopedValue mode(gCompiledMode, true);
  // Stands in for the host: "total" is cell 0, and string arrays are 9 wide.
  const ScopedValue hook(gTraceHook, [](HostHookBlock& block) {
    if (block.name == "total") block.answer = 0;
    if (block.request == HostRequest::kStringArrayWidth) block.answer = 9;
  });
  // Process offsets are added to this base, so -1 leads to cell 0 and 0 to cell 1.
  gProcessBase = 1;
  const auto direct = [](int32_t offset) {
    return DirectReference{DirectReference::Base::kProcess, offset}.ToName();
  };

  cells[0].changeMask = 0;
  SetVariableInProcess("total", V::Longint(5));
  EXPECT_TRUE(cells[0].value == V::Real(5));
  EXPECT_EQ(cells[0].changeMask, kAllChangeBits);  // what shows the cell is drawn again
  // A direct reference tells its own scope: by its base, or as stored when it is absolute.
  const std::pair<DirectReference::Base, VariableScope> scopes[] = {
      {DirectReference::Base::kProcess, VariableScope::kProcess},
      {DirectReference::Base::kInterprocess, VariableScope::kInterprocess},
      {DirectReference::Base::kAbsolute, VariableScope::kLocal},
  };
  for (const auto& [base, scope] : scopes) {
    // The stored scope is local in all three cases, so a process or interprocess answer can come
    // only from the base.
    const VariableRef reference{.name = DirectReference{base, 0}.ToName(),
                                .scope = VariableScope::kLocal};
    EXPECT_EQ(GetVariableRefScope(reference), scope) << int(base);
  }
  EXPECT_TRUE(SameVariableRef({"total"}, {direct(-1)}));
  SetVariableInProcess(direct(0), {});
  ResetTextArray(cells[1].value);
  EXPECT_TRUE(cells[1].value == NewStringArray(9));
  // The base plus this offset does not fit in 32 signed bits; the lookup must give undefined and
  // not wrap round to some cell.
  EXPECT_TRUE(FindVariableInProcess(direct(INT32_MAX)).IsUndefined());
  EXPECT_EQ(CurrentVariables().processTable->Count(), 0);
}

// Under a host, emptying a value as an array makes a new array only of the kind that an undefined
// value remembers, when that kind suits; any other value is left as it is.
PROCESS_TEST(Variables, UnderAHostAnArrayIsMadeOnlyOfTheKindThatAValueRemembers) {
  const ScopedValue mode(gCompiledMode, true);
  // The hook answers nothing, so the kind and width can come only from the value itself.
  const ScopedValue hook(gTraceHook, [](HostHookBlock&) {});
  const V rememberedStrings = V::Undefined({ValueKind::kStringArray, 12});
  const V rememberedReals = V::Undefined({ValueKind::kRealArray});
  const struct {
    V value;
    V asText;     // after ResetTextArray
    V asNumbers;  // after ResetNumericArray
  } cases[] = {
      {rememberedStrings, NewStringArray(12), rememberedStrings},
      {rememberedReals, rememberedReals, NewRealArray()},
      {V(), V(), V()},
      {V::Real(3), V::Real(3), V::Real(3)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(int(c.value.Kind()));
    V text = c.value;
    ResetTextArray(text);
    EXPECT_TRUE(text == c.asText);
    V numbers = c.value;
    ResetNumericArray(numbers);
    EXPECT_TRUE(numbers == c.asNumbers);
  }
}

}  // namespace
}  // namespace zq
