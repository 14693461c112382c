#include <cstring>

#include "language/dispatch/routine_call.h"
#include "language/dispatch/routine_syntax.h"
#include "language/interpreter/evaluator.h"
#include "language/interpreter/language_state.h"
#include "language/interpreter/plugin_routines.h"
#include "language/language_error.h"
#include "language/tokens/method_table.h"
#include "language/values/host.h"
#include "language/values/variables.h"
#include "platform/files/files.h"
#include "platform/files/paths.h"
#include "platform/memory/byte_writer.h"
#include "platform/resources/resources.h"
#include "shell/plugins/plugin_packages.h"
#include "storage/access/transactions.h"
#include "storage/records/table_descriptor.h"
#include "storage/storage_errors.h"
#include "storage/structure/custom_titles.h"
#include "storage/structure/structure.h"
#include "storage/structure/structure_files.h"
#include "storage/users/users.h"
#include "support/engine/language_host.h"
#include "support/hex.h"

namespace zq {
namespace {

using V = TypedValue;
using Calls = LanguageTest;

// Runs a call of the routine with these tokens for its arguments, from a clean error, where the
// routine table has no names to tokenize a text by.
TypedValue CallBuiltByHand(int number, const std::vector<Token>& arguments) {
  TokenizedCode code;
  EXPECT_EQ(AppendTokenToCode(code, {.kind = TokenKind::kCommand, .number = uint16_t(number)}),
            kNoErr);
  for (const Token& token : arguments) EXPECT_EQ(AppendTokenToCode(code, token), kNoErr);
  gLanguageError = kNoErr;
  return ExecuteLine(code, LineMode::kExpression, LineContext());
}

// A package of the test's own: one routine doubles its variable and answers the sum of its two
// numbers.
bool DoubleAndAdd(std::span<PluginBuffer> parameters, PluginBuffer& result) {
  result.whole = parameters[1].whole + parameters[2].whole;
  parameters[0].extended = DoubleToExtended80(2 * Extended80ToDouble(parameters[0].extended));
  parameters[3].text += "!";
  return true;
}

PROCESS_TEST(Calls, APluginWritesBackItsVariables) {
  ClearPluginRoutines();
  RegisterPluginRoutines(7, 0,
                         {{.name = "Double and add",
                           .parameters = {PluginType::kVariable, PluginType::kLong,
                                          PluginType::kShort, PluginType::kText},
                           .result = PluginType::kLong,
                           .function = DoubleAndAdd}});
  OpenWithMethods({{"UsePlugin", "x:=1.5\nword:=\"hi\"\nanswer:=Double and add(x; 2; 3; word)"}});
  ASSERT_TRUE(Run("UsePlugin"));
  EXPECT_EQ(LanguageError(), kNoErr);
  EXPECT_EQ(Real("x"), 3);
  EXPECT_TRUE(Variable("answer") == V::Real(5));
  EXPECT_EQ(Text("word"), "hi!");
  ClearPluginRoutines();
}

// Gives back its one parameter as its result, of the same type.
bool Echo(std::span<PluginBuffer> parameters, PluginBuffer& result) {
  const PluginType type = result.type;
  result = parameters[0];
  result.type = type;
  return true;
}

// Each parameter type takes the kinds of value that it can hold, and an empty value of its own
// for any other; what it gives back is a language value again. The variables stand in
// parentheses, so that none gets its buffer back.
PROCESS_TEST(Calls, APluginParameterTakesOnlyTheKindsOfItsType) {
  ClearPluginRoutines();
  const std::pair<const char*, PluginType> types[] = {
      {"Echo short", PluginType::kShort},       {"Echo long", PluginType::kLong},
      {"Echo extended", PluginType::kExtended}, {"Echo double", PluginType::kDouble},
      {"Echo string", PluginType::kString},     {"Echo date", PluginType::kDate},
      {"Echo picture", PluginType::kPicture},   {"Echo blob", PluginType::kBlob},
      {"Echo pointer", PluginType::kPointer},   {"Echo wide", PluginType::kInt64},
  };
  std::vector<PluginRoutine> routines;
  for (const auto& [name, type] : types) {
    routines.push_back(
        {.name = Str31(name), .parameters = {type}, .result = type, .function = Echo});
  }
  RegisterPluginRoutines(7, 0, std::move(routines));
  OpenWithMethods({});
  SetVariableInProcess("long", V::Text(std::string(300, 'a')));
  SetVariableInProcess("picture", V::Picture({1, 2, 3}));
  SetVariableInProcess("stored", V::Blob({4, 5}));
  SetVariableInProcess("big", V::Int64(int64_t{1} << 40));
  const std::pair<const char*, V> cases[] = {
      {"Echo short(70000)", V::Real(70000 - 65536)},
      {"Echo short(1=1)", V::Real(1)},
      {"Echo short(\"9\")", V::Real(0)},
      {"Echo long(2.6)", V::Real(3)},
      {"Echo long(\xA0" "01:00:00\xA0)", V::Real(3600)},
      {"Echo long(!03/03/2001!)", V::Real(0)},
      {"Echo extended(0x0007)", V::Real(7)},
      {"Echo extended(\"7\")", V::Real(0)},
      {"Echo double(2.5)", V::Real(2.5)},
      {"Echo double((big))", V::Real(double(int64_t{1} << 40))},
      {"Echo double(1=1)", V::Real(0)},
      {"Echo string((long))", V::Text(std::string(255, 'a'))},
      {"Echo string(5)", V::Text("")},
      {"Echo date(!03/03/2001!)", V::Date({3, 3, 2001})},
      {"Echo date(5)", V::Date({})},
      {"Echo picture((picture))", V::Picture({1, 2, 3})},
      {"Echo picture((stored))", V::Picture({})},
      {"Echo blob((stored))", V::Blob({4, 5})},
      {"Echo blob((picture))", V::Blob({})},
      {"Echo pointer(->picture)", V::Pointer(VariableRef{"picture"})},
      {"Echo pointer(5)", V::Pointer(VariableRef())},
      {"Echo wide((big))", V::Int64(int64_t{1} << 40)},
      {"Echo wide(0x0007)", V::Int64(7)},
      {"Echo wide(\"7\")", V::Int64(0)},
  };
  for (const auto& [expression, value] : cases) {
    const V result = Evaluate(expression);
    EXPECT_EQ(LanguageError(), kNoErr) << expression;
    EXPECT_TRUE(result == value) << expression << " gives kind " << int(result.Kind()) << " "
                                 << result.AsReal() << " " << result.AsText();
  }
  ClearPluginRoutines();
}

// An argument that cannot be evaluated stops the call before the routine runs: its variables keep
// their values.
PROCESS_TEST(Calls, APluginArgumentInErrorRunsNothing) {
  ClearPluginRoutines();
  RegisterPluginRoutines(7, 0,
                         {{.name = "Double and add",
                           .parameters = {PluginType::kVariable, PluginType::kLong,
                                          PluginType::kShort, PluginType::kText},
                           .result = PluginType::kLong,
                           .function = DoubleAndAdd}});
  OpenWithMethods({{"Bad", "x:=1.5\nword:=\"hi\"\nanswer:=Double and add(x; 2**; 3; word)\n"
                           "after:=1"}});
  SetVariableInProcess("answer", V::Text("kept"));
  ASSERT_TRUE(Run("Bad"));
  EXPECT_EQ(LanguageError(), kErrOperandExpected);
  EXPECT_EQ(Real("x"), 1.5);
  EXPECT_EQ(Text("word"), "hi");
  EXPECT_EQ(Text("answer"), "kept");
  EXPECT_TRUE(Variable("after").IsUndefined());
  ClearPluginRoutines();
}

// A routine of a package loaded from the package folder: a method calls it by name, gets its
// answer and the variable it changed; once the package is unloaded, the call reaches nothing.
PROCESS_TEST(Calls, AMethodCallsTheRoutineOfALoadedPackage) {
  ClearPluginRoutines();
  ASSERT_TRUE(LoadPluginPackage(ZQ_TEST_PACKAGE));
  OpenWithMethods({{"UsePackage", "n:=3\nanswer:=Repeat(\"ab\"; n)"},
                   {"UseScale", "r:=Scale(wide; 5; 1.5; 2.25; 4)"}});
  ASSERT_TRUE(Run("UsePackage"));
  EXPECT_EQ(LanguageError(), kNoErr);
  EXPECT_EQ(Text("answer"), "ababab");
  EXPECT_EQ(Real("n"), 6);

  UnloadPluginPackages();
  SetVariableInProcess("answer", V::Text("kept"));
  ASSERT_TRUE(Run("UsePackage"));
  EXPECT_EQ(Real("n"), 3) << "nothing was written back";
  // Not even a variable that a short would not hold.
  SetVariableInProcess("wide", V::Real(70000));
  ASSERT_TRUE(Run("UseScale"));
  EXPECT_TRUE(Variable("wide") == V::Real(70000));
  ASSERT_FALSE(user.errors.empty());
  EXPECT_EQ(user.errors.back().code, kErrPackageNotLoaded);
  gLoadedPackages.clear();
  gPluginCommands.clear();
  ClearPluginRoutines();
}

// A routine that declares a parameter of a type that has no kind is known by its name, and a
// method that calls it runs nothing of the package.
PROCESS_TEST(Calls, APackageRoutineWithATypeOfNoKindRunsNothing) {
  ClearPluginRoutines();
  ASSERT_TRUE(LoadPluginPackage(ZQ_TEST_PACKAGE));
  OpenWithMethods({{"UseIt", "r:=Of no kind(3)"}});
  ASSERT_TRUE(Run("UseIt"));
  int32_t calls = 0;
  EXPECT_EQ(RunPluginCommandByName("Count calls", nullptr, calls), kNoErr);
  EXPECT_EQ(calls, 1) << "the first call that reached the package";
  UnloadPluginPackages();
  gLoadedPackages.clear();
  gPluginCommands.clear();
  ClearPluginRoutines();
}

// Shorts, 64-bit integers, extended and 8-byte reals go to a package's routine and come back: a
// boolean stays a boolean, a time a time, a declared longint keeps its kind, any other variable
// takes the kind of the slot.
PROCESS_TEST(Calls, APackageRoutineTakesAndGivesBackEachKindOfNumber) {
  ClearPluginRoutines();
  ASSERT_TRUE(LoadPluginPackage(ZQ_TEST_PACKAGE));
  OpenWithMethods({{"UseScale", "s:=The value true\nw:=5\ne:=1.5\nd:=2.25\n"
                                "sum:=Scale(s; w; e; d; t)\n"
                                "Make longint variables(kept)\nkept:=4\nn:=3\n"
                                "again:=Scale(n; w; e; d; kept)"}});
  SetVariableInProcess("t", V::Time(10));
  ASSERT_TRUE(Run("UseScale"));
  EXPECT_EQ(LanguageError(), kNoErr);
  EXPECT_TRUE(Variable("sum") == V::Real(1 + 5 + 1.5 + 2.25 + 10));
  EXPECT_TRUE(Variable("s") == V::Boolean(true));
  EXPECT_TRUE(Variable("t") == V::Time(20));
  EXPECT_TRUE(Variable("again") == V::Real(3 + 10 + 3 + 4.5 + 4));
  EXPECT_TRUE(Variable("n") == V::Longint(6));
  EXPECT_TRUE(Variable("w") == V::Int64(20));
  EXPECT_TRUE(Variable("e") == V::Real(6));
  EXPECT_TRUE(Variable("d") == V::Real(9));
  EXPECT_TRUE(Variable("kept") == V::Longint(8));
  UnloadPluginPackages();
  gLoadedPackages.clear();
  gPluginCommands.clear();
  ClearPluginRoutines();
}

// A package asks the program through its services: an alert, what is not available, the
// program's path; a number that names no service is refused.
PROCESS_TEST(Calls, APackageAsksTheProgramForItsServices) {
  ClearPluginRoutines();
  ASSERT_TRUE(LoadPluginPackage(ZQ_TEST_PACKAGE));
  OpenWithMethods({{"Ask", R"m(t:="Mind the step"
a:=5
c:=0
alerted:=Ask the program(3; t; a; c)
refused:=Ask the program(99; t; a; c)
unchanged:=a
none:=Ask the program(1; t; a; c)
missing:=a
path:=Ask the program(5; t; a; c))m"},
                   {"Titles", R"m(w:=1
f:=2
Ask the program(10; t; a; c; w; f)
table:=w
w:=1
Ask the program(11; t; a; c; w; f)
field:=f
f:=3
pastFields:=Ask the program(11; t; a; c; w; f)
w:=2
pastTitles:=Ask the program(10; t; a; c; w; f))m"},
                   {"Listed", R"m(w:=1
g:=2
lit:=7
Ask the program(12; t; a; c; w; g; lit)
tableListed:=lit
Ask the program(13; t; a; c; w; g; lit)
fieldListed:=lit
w:=9
Ask the program(12; t; a; c; w; g; lit)
noTable:=lit)m"}});
  ASSERT_TRUE(Run("Ask"));
  EXPECT_EQ(LanguageError(), kNoErr);
  EXPECT_EQ(Real("alerted"), ZQ_SERVICE_DONE);
  EXPECT_EQ(user.alerts, std::vector<std::string>{"Mind the step"});
  EXPECT_EQ(Real("refused"), -1);
  EXPECT_EQ(Real("unchanged"), 5) << "a refused number touches nothing";
  EXPECT_EQ(Real("missing"), -1);
  EXPECT_EQ(Text("t"), PathToText(ProgramFile()));

  // The table and field behind custom titles.
  AddTitleRecord(*TableFields(1)).fields = std::vector<FieldTitle>{{"Cost", 2}, {"Code", 1}};
  ASSERT_TRUE(Run("Titles"));
  EXPECT_EQ(Real("table"), 1);
  EXPECT_EQ(Real("field"), 1);
  EXPECT_EQ(Real("pastFields"), ZQ_SERVICE_NO_SUCH_FIELD);
  EXPECT_EQ(Real("pastTitles"), ZQ_SERVICE_NO_SUCH_TITLE);
  ClearTitleList();

  // A field whose hide flag is set is not listed; its table is.
  (*TableFields(1))[2].Set(kFieldInvisible);
  ASSERT_TRUE(Run("Listed"));
  EXPECT_EQ(Real("tableListed"), 1);
  EXPECT_EQ(Real("fieldListed"), 0);
  EXPECT_EQ(Real("noTable"), 0);
  UnloadPluginPackages();
  gLoadedPackages.clear();
  gPluginCommands.clear();
  ClearPluginRoutines();
}

// A host that runs compiled code: it answers each request it is sent and logs it.
std::vector<HostRequest> gRequests;
void FakeHost(HostHookBlock& block) {
  gRequests.push_back(block.request);
  if (block.request == HostRequest::kRunCode && block.result) {
    *block.result = V::Longint(static_cast<int32_t>(block.code[0] + block.code[1]));
  }
  if (block.request == HostRequest::kRunMethodWithParameters) {
    block.parameters->front() = V::Real(block.methodId);
  }
}

PROCESS_TEST(Calls, AHostRunsCompiledCode) {
  const ScopedValue hook(gTraceHook, FakeHost);
  gRequests.clear();
  const TokenizedCode compiled{.hostCode = std::array<uint32_t, 2>{40, 2}};
  EXPECT_TRUE(ExecuteLine(compiled, LineMode::kExpression, LineContext()) == V::Longint(42));
  std::vector<V> parameters(2);
  const V result = CallMethodChecked({.methodId = 12}, {.parameters = &parameters});
  EXPECT_TRUE(result == V::Real(12));
  EXPECT_EQ(gRequests, (std::vector{HostRequest::kRunCode, HostRequest::kRunMethodWithParameters}));
}

// The host of compiled code answers for "total" with its first cell, and keeps the parameters
// that a method was handed.
int gTotalAsked = 0;
std::vector<V> gHanded;
void CellHost(HostHookBlock& block) {
  if (block.request == HostRequest::kFindProcessVariable && block.name == "total") {
    ++gTotalAsked;
    block.answer = 0;
  }
  if (block.request == HostRequest::kRunMethodWithParameters) gHanded = *block.parameters;
}

// In compiled mode a method is handed a pointer that names the host's cell, so that its uses of
// the pointer need not ask the host again.
PROCESS_TEST(Calls, APointerHandedToAMethodNamesTheHostsCell) {
  OpenWithMethods({{"Take", ""}});
  VariableEntry cells[] = {{.name = {}, .value = V::Real(5)}};
  const ScopedValue area(gHostCells, cells);
  const ScopedValue mode(gCompiledMode, true);
  const ScopedValue hook(gTraceHook, CellHost);
  gTotalAsked = 0;
  gHanded.clear();
  Execute("Take(->total)");
  EXPECT_EQ(LanguageError(), kNoErr);
  ASSERT_EQ(gHanded.size(), 2u);
  const ValuePointer* pointer = gHanded[1].AsPointer();
  ASSERT_NE(pointer, nullptr);
  ASSERT_TRUE(std::holds_alternative<VariableRef>(*pointer));
  const VariableRef& variable = std::get<VariableRef>(*pointer);
  SetVariableWithElement(variable, V::Real(8));
  EXPECT_TRUE(GetVariableWithElement(variable) == V::Real(8));
  EXPECT_TRUE(cells[0].value == V::Real(8));
  EXPECT_EQ(gTotalAsked, 1) << "the host is asked once for the pointer";
}

void NamingHost(HostHookBlock& block) {
  if (block.request == HostRequest::kNameFailingMethod) {
    block.answerName = "Totals";
    block.answer = 12;
  }
}

// The failing line of compiled code is the host's: the alert asks it for the method and the line.
PROCESS_TEST(Calls, TheHostNamesWhereCompiledCodeFailed) {
  OpenWithMethods({});
  const ScopedValue hook(gTraceHook, NamingHost);
  RaiseRuntimeError(kErrIndexOutOfRange);
  EXPECT_EQ(LanguageError(), kErrIndexOutOfRange);
  ASSERT_EQ(alerts.size(), 1u);
  EXPECT_EQ(alerts[0].line, "The error is in the method Totals\rat its line 12");
  EXPECT_FALSE(alerts[0].editEnabled);
}

// The text of an error of 0 or below puts the table's name in place of its first mark, when a
// table is named. None of the program's texts has a mark, so a file of texts on top gives one.
PROCESS_TEST(Calls, TheErrorAlertNamesTheTableInPlaceOfTheMark) {
  OpenWithMethods({});
  const ScopedDefaultVolume scratch(VolumeRef::kTemporary);
  ASSERT_EQ(TbxCreateResFile("marked texts"), kNoErr);
  const ResFileRef texts = TbxOpenResFile("marked texts");
  ASSERT_NE(texts, kNoResFile);
  constexpr int kItem = 3;
  ByteWriter list(kNativeOrder);
  list.I16(kItem);
  for (const std::string_view text : {"", "Nothing to name.", "The table ^ is busy; ^ waits."}) {
    list.U8(uint8_t(text.size()));
    list.Text(text);
  }
  // The same texts as those of the positive errors, which name no table.
  const Bytes items = list.Finish();
  ASSERT_EQ(TbxAddResource(TbxNewHandleFrom(items), "STR#"_cc, 35), kNoErr);
  ASSERT_EQ(TbxAddResource(TbxNewHandleFrom(items), "STR#"_cc, 29), kNoErr);
  struct Case {
    int item, table;
    const char* message;
  };
  for (const Case& c : {Case{kItem, 1, "The table Items is busy; ^ waits."},
                        Case{kItem, 0, "The table ^ is busy; ^ waits."},
                        Case{2, 1, "Nothing to name."}}) {
    gLanguageError = kNoErr;
    const size_t before = alerts.size();
    ShowRuntimeErrorAlert(Error(-c.item), nullptr, -1, {}, c.table);
    EXPECT_EQ(LanguageError(), 1000 + c.item);
    ASSERT_EQ(alerts.size(), before + 1);
    EXPECT_EQ(alerts.back().message.ToString(), c.message);
  }
  gLanguageError = kNoErr;
  const size_t before = alerts.size();
  ShowRuntimeErrorAlert(Error(kItem), nullptr, -1, {}, 1);
  ASSERT_EQ(alerts.size(), before + 1);
  EXPECT_EQ(alerts.back().message.ToString(), "The table ^ is busy; ^ waits.");
  EXPECT_EQ(TbxCloseResFile(texts), kNoErr);
}

// An error whose text is missing from its list is still shown, with an empty message beside the
// failing line, and its number is kept. Empty lists on top of the program's stand for lists that
// lack the item.
PROCESS_TEST(Calls, AnErrorWithoutATextIsShownWithAnEmptyMessage) {
  OpenWithMethods({{"Faulty", "list{9}:=1\nafter:=1"}});
  SetVariableInProcess("list", TypedValue(ValueArray(ValueKind::kRealArray, 3)));
  const ScopedDefaultVolume scratch(VolumeRef::kTemporary);
  ASSERT_EQ(TbxCreateResFile("short texts"), kNoErr);
  const ResFileRef texts = TbxOpenResFile("short texts");
  ASSERT_NE(texts, kNoResFile);
  for (const ResourceId list : {29, 35}) {
    ByteWriter empty(kNativeOrder);
    empty.I16(0);
    ASSERT_EQ(TbxAddResource(TbxNewHandleFrom(empty.Finish()), "STR#"_cc, list), kNoErr);
  }
  ASSERT_TRUE(Run("Faulty"));
  EXPECT_EQ(LanguageError(), kErrIndexOutOfRange);
  EXPECT_TRUE(Variable("after").IsUndefined());
  ShowRuntimeErrorAlert(Error(-7), nullptr, -1, {}, 1);  // told while the first is pending
  EXPECT_EQ(LanguageError(), kErrIndexOutOfRange);
  gLanguageError = kNoErr;
  ShowRuntimeErrorAlert(Error(-7), nullptr, -1, {}, 1);
  EXPECT_EQ(LanguageError(), 1007);
  ASSERT_EQ(alerts.size(), 2u);
  EXPECT_EQ(alerts[0].message.ToString(), "");
  EXPECT_EQ(alerts[0].line, "list{9}:=1");
  EXPECT_EQ(alerts[1].message.ToString(), "");
  EXPECT_EQ(TbxCloseResFile(texts), kNoErr);
}

void Twice(RoutineCallFrame& frame) { SetResultReal(frame, 2 * GetArgReal(frame, 1)); }
void Store(RoutineCallFrame& frame) { AssignRealToArgument(frame, 1, GetArgReal(frame, 2)); }
int gSumCalls = 0;
void Sum(RoutineCallFrame& frame) {
  ++gSumCalls;
  double sum = 0;
  for (int i = 1; i <= frame.Count(); ++i) sum += GetArgReal(frame, i) + 1000;
  SetResultReal(frame, sum);
}
// 0 for the star, 1 for a variable.
void StarOrVariable(RoutineCallFrame& frame) {
  SetResultReal(frame, IsStarArgument(frame, 1) ? 0 : GetArgVariable(frame, 1) ? 1 : -1);
}

// A method of a group that the user is not in is not run: called from a line it stops the
// calling method with the refusal, told; called by name it is not called at all.
PROCESS_TEST(Calls, AMethodOfAnotherGroupIsRefused) {
  OpenWithMethods({{"Guarded", "guarded:=1"}, {"Caller", "before:=1\nGuarded\nafter:=1"}});
  constexpr size_t kAccessGroupOffset = 40;  // in the method's entry of the table
  constexpr uint16_t kOtherGroup = 7;
  StoreInteger<uint16_t>(StructureInUse().methodTable.Span().data() + kAccessGroupOffset,
                         kOtherGroup, kNativeOrder);
  const ScopedValue checked(gAllAccess, false);
  ASSERT_TRUE(Run("Caller"));
  EXPECT_EQ(LanguageError(), Error(-9991));
  EXPECT_EQ(Real("before"), 1);
  EXPECT_TRUE(Variable("guarded").IsUndefined());
  EXPECT_TRUE(Variable("after").IsUndefined());
  ASSERT_EQ(user.errors.size(), 1u);
  EXPECT_EQ(user.errors[0].errorClass, ErrorClassIndex(63));
  EXPECT_FALSE(Run("Guarded"));
  EXPECT_TRUE(Variable("guarded").IsUndefined());
}

PROCESS_TEST(Calls, RoutinesAreCheckedAgainstTheirSyntax) {
  constexpr int kTwice = 500;
  constexpr int kStore = 501;
  constexpr int kStarOrVariable = 502;
  OpenWithMethods({});
  InstallRoutine(kTwice, Twice);
  InstallRoutine(kStore, Store);
  InstallRoutine(kStarOrVariable, StarOrVariable);
  gRoutineSyntax.assign(kStarOrVariable + 1, std::nullopt);
  // One real, then the end; a variable, then a number.
  gRoutineSyntax[kTwice] = RoutineSyntax{
      .parenthesesRequired = true,
      .nodes = {{.kind = ArgumentKind::kReal, .nodeA = 2}, {.kind = ArgumentKind::kEnd}}};
  gRoutineSyntax[kStore] = RoutineSyntax{.parenthesesRequired = true,
                                         .nodes = {{.kind = ArgumentKind::kVariable, .nodeA = 2},
                                                   {.kind = ArgumentKind::kNumber, .nodeA = 3},
                                                   {.kind = ArgumentKind::kEnd}}};
  // A variable, or else the star.
  gRoutineSyntax[kStarOrVariable] =
      RoutineSyntax{.parenthesesRequired = true,
                    .nodes = {{.kind = ArgumentKind::kVariable, .alternative = 2, .nodeA = 3},
                              {.kind = ArgumentKind::kStar, .nodeA = 3},
                              {.kind = ArgumentKind::kEnd}}};
  // The routine table has no names yet in this test, so the calls are built by hand.
  const auto call = CallBuiltByHand;
  const Token open{.kind = TokenKind::kOpenParenthesis};
  const Token close{.kind = TokenKind::kCloseParenthesis};
  const Token separator{.kind = TokenKind::kSeparator};
  const Token text{.kind = TokenKind::kLiteral, .literal = V::Alpha("x")};
  const Token two{.kind = TokenKind::kLiteral, .literal = V::Real(2)};
  const Token y{.kind = TokenKind::kProcessVariable, .text = "y"};

  EXPECT_TRUE(call(kTwice, {open, two, close}) == V::Real(4));
  EXPECT_EQ(gLanguageError, kNoErr);
  call(kTwice, {open, text, close});
  EXPECT_EQ(gLanguageError, Error(59));
  ASSERT_EQ(alerts.size(), 1u);
  call(kTwice, {two});
  EXPECT_EQ(gLanguageError, Error(1));
  call(kTwice, {open, two, separator, two, close});
  EXPECT_EQ(gLanguageError, Error(59));
  call(kStore, {open, y, separator, two, close});
  EXPECT_EQ(gLanguageError, kNoErr);
  EXPECT_EQ(Real("y"), 2);
  call(kStore, {open, two, separator, two, close});
  EXPECT_EQ(gLanguageError, Error(59));
  const Token star{.kind = TokenKind::kOperator, .number = uint16_t(OperatorCode::kTimes)};
  EXPECT_TRUE(call(kStarOrVariable, {open, star, close}) == V::Real(0));
  EXPECT_EQ(gLanguageError, kNoErr);
  EXPECT_TRUE(call(kStarOrVariable, {open, y, close}) == V::Real(1));
  EXPECT_EQ(gLanguageError, kNoErr);
  call(kStarOrVariable, {open, two, close});
  EXPECT_EQ(gLanguageError, Error(59));

  // A number that repeats; a variable that must end its argument, before the end or as the last
  // node; a graph that ends before the parenthesis does; and a routine without a syntax, whose
  // arguments are all values.
  constexpr int kSum = 503, kEnded = 504, kEndedLast = 505, kShort = 506, kFree = 507;
  for (const int number : {kSum, kEnded, kEndedLast, kShort, kFree}) InstallRoutine(number, Sum);
  gRoutineSyntax.assign(kFree + 1, std::nullopt);
  gRoutineSyntax[kSum] = RoutineSyntax{
      .nodes = {{.kind = ArgumentKind::kNumber, .transition = 1, .nodeA = kNoNode}}};
  gRoutineSyntax[kEnded] = RoutineSyntax{
      .nodes = {{.kind = ArgumentKind::kVariable, .mustEnd = true, .nodeA = 2},
                {.kind = ArgumentKind::kEnd}}};
  gRoutineSyntax[kEndedLast] = RoutineSyntax{
      .nodes = {{.kind = ArgumentKind::kVariable, .mustEnd = true, .nodeA = kNoNode}}};
  gRoutineSyntax[kShort] =
      RoutineSyntax{.nodes = {{.kind = ArgumentKind::kNumber, .nodeA = kNoNode}}};
  const Token plus{.kind = TokenKind::kOperator, .number = uint16_t(OperatorCode::kPlus)};
  const Token three{.kind = TokenKind::kLiteral, .literal = V::Real(3)};
  const struct {
    int number;
    std::vector<Token> arguments;
    Error error;
    double result;  // a thousand for each argument, and the values of those that are values
  } cases[] = {
      {kSum, {open, two, separator, three, separator, two, close}, kNoErr, 3007},
      {kSum, {}, kNoErr, 0},
      {kEnded, {open, y, close}, kNoErr, 1000},
      {kEnded, {open, y, plus, two, close}, Error(24), 0},
      {kEndedLast, {open, y, plus, two, close}, Error(58), 0},
      {kShort, {open, two, separator, three, close}, Error(58), 0},
      {kFree, {open, two, separator, three, close}, kNoErr, 2005},
      {kFree, {open, close}, kNoErr, 0},
      {kFree, {}, kNoErr, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("routine " + std::to_string(c.number));
    gSumCalls = 0;
    const V result = call(c.number, c.arguments);
    EXPECT_EQ(gLanguageError, c.error);
    EXPECT_EQ(gSumCalls, c.error == kNoErr ? 1 : 0) << "a refused call runs nothing";
    if (c.error == kNoErr) {
      EXPECT_EQ(result.AsReal(), c.result);
    }
  }
  gRoutineSyntax.clear();
  ClearRoutineTable();
}

// A node that does not match its argument: an optional one passes the argument on by its
// transition (node B for transition 2, node A otherwise), where a node that must match would take
// the other branch. A reference node takes only the references of its kind: a field has a number
// other than 0 (field 1 included), a table alone has field 0, and some kinds want the table named.
PROCESS_TEST(Calls, NodesChooseTheirArgumentsByKindAndOptionality) {
  OpenWithMethods({});
  constexpr int kOptionalA = 510, kOptionalB = 511, kField = 512, kVariableOrField = 513,
                kTableField = 514, kTable = 515, kAnyField = 516;
  using K = ArgumentKind;
  gRoutineSyntax.assign(kAnyField + 1, std::nullopt);
  // A variable that may be left out, then a number; the branch that skips the number wants a star.
  const auto optionalFirst = [](uint8_t transition, int16_t onMatchA, int16_t nodeB) {
    return RoutineSyntax{.nodes = {{.kind = K::kVariable, .optional = true,
                                    .transition = transition, .nodeA = onMatchA, .nodeB = nodeB},
                                   {.kind = K::kStar, .nodeA = 4},
                                   {.kind = K::kNumber, .nodeA = 4},
                                   {.kind = K::kEnd}}};
  };
  gRoutineSyntax[kOptionalA] = optionalFirst(1, 3, 2);
  gRoutineSyntax[kOptionalB] = optionalFirst(2, 2, 3);
  for (const auto& [number, kind] : {std::pair{kField, K::kField},
                                     {kVariableOrField, K::kVariableOrField},
                                     {kTableField, K::kTableField},
                                     {kTable, K::kTable},
                                     {kAnyField, K::kAnyField}}) {
    gRoutineSyntax[number] =
        RoutineSyntax{.nodes = {{.kind = kind, .nodeA = 2}, {.kind = K::kEnd}}};
  }
  for (int number = kOptionalA; number <= kAnyField; ++number) InstallRoutine(number, Sum);
  const auto call = CallBuiltByHand;
  const Token open{.kind = TokenKind::kOpenParenthesis};
  const Token close{.kind = TokenKind::kCloseParenthesis};
  const Token two{.kind = TokenKind::kLiteral, .literal = V::Real(2)};
  const Token y{.kind = TokenKind::kProcessVariable, .text = "y"};
  const auto field = [](int16_t table, int16_t number) {
    return Token{.kind = TokenKind::kField, .field = {.table = table, .field = number}};
  };
  const Token firstField = field(1, 1), tableAlone = field(1, 0), untabled = field(0, 1);
  const struct {
    int number;
    Token argument;
    bool taken;
  } cases[] = {
      {kOptionalA, two, true},           {kOptionalB, two, true},
      {kField, firstField, true},        {kField, tableAlone, false},
      {kField, untabled, true},          {kField, y, false},
      {kVariableOrField, firstField, true}, {kVariableOrField, tableAlone, false},
      {kVariableOrField, untabled, true},   {kVariableOrField, y, true},
      {kTableField, firstField, true},   {kTableField, tableAlone, true},
      {kTableField, untabled, false},    {kTableField, y, false},
      {kTable, firstField, false},       {kTable, tableAlone, true},
      {kTable, untabled, false},         {kTable, y, false},
      {kAnyField, firstField, true},     {kAnyField, tableAlone, true},
      {kAnyField, untabled, true},       {kAnyField, y, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("routine " + std::to_string(c.number) + " given " +
                 std::to_string(int(c.argument.kind)) + " " +
                 std::to_string(c.argument.field.table) + "/" +
                 std::to_string(c.argument.field.field));
    gSumCalls = 0;
    const V result = call(c.number, {open, c.argument, close});
    EXPECT_EQ(gLanguageError, c.taken ? kNoErr : Error(59));
    EXPECT_EQ(gSumCalls, c.taken ? 1 : 0);
    if (c.taken && c.argument.kind == TokenKind::kLiteral) {
      EXPECT_EQ(result.AsReal(), 1002);  // one argument, the number 2
    }
  }
  gRoutineSyntax.clear();
  ClearRoutineTable();
}

// The kind of the routine's one argument, as the routine receives it.
void KindOfArgument(RoutineCallFrame& frame) {
  SetResultReal(frame, double(GetArgValue(frame, 1).Kind()));
}

// A value node takes the values of its kind, some of them converted: a time is a number as a
// real, a real node makes reals of longints and times, a text node makes a text of a string. Any
// value fills a value node, the undefined one too, which a defined node refuses.
PROCESS_TEST(Calls, ValueNodesTakeTheValuesOfTheirKind) {
  OpenWithMethods({});
  using K = ArgumentKind;
  using VK = ValueKind;
  constexpr int kFirstRoutine = 520;
  const K kinds[] = {K::kNumber,  K::kReal, K::kString,  K::kText,  K::kDate,
                     K::kBoolean, K::kTime, K::kPointer, K::kValue, K::kDefined};
  const int kLastRoutine = kFirstRoutine + int(std::size(kinds)) - 1;
  gRoutineSyntax.assign(size_t(kLastRoutine) + 1, std::nullopt);
  for (int i = 0; i < int(std::size(kinds)); ++i) {
    gRoutineSyntax[size_t(kFirstRoutine + i)] =
        RoutineSyntax{.nodes = {{.kind = kinds[i], .nodeA = 2}, {.kind = K::kEnd}}};
    InstallRoutine(kFirstRoutine + i, KindOfArgument);
  }
  SetVariableInProcess("real", V::Real(2));
  SetVariableInProcess("long", V::Longint(3));
  SetVariableInProcess("time", V::Time(60));
  SetVariableInProcess("text", V::Text("x"));
  SetVariableInProcess("string", V::String("y", 10));
  SetVariableInProcess("date", V::Date({2, 3, 2001}));
  SetVariableInProcess("yes", V::Boolean(true));
  SetVariableInProcess("pointer", V::Pointer(VariableRef{"real"}));
  const struct {
    K kind;
    const char* variable;
    std::optional<VK> taken;  // nothing: refused
  } cases[] = {
      {K::kNumber, "real", VK::kReal},        {K::kNumber, "long", VK::kLongint},
      {K::kNumber, "time", VK::kReal},        {K::kNumber, "text", std::nullopt},
      {K::kReal, "long", VK::kReal},          {K::kReal, "time", VK::kReal},
      {K::kReal, "yes", std::nullopt},        {K::kString, "string", VK::kString},
      {K::kString, "text", VK::kText},        {K::kString, "real", std::nullopt},
      {K::kText, "string", VK::kText},        {K::kText, "date", std::nullopt},
      {K::kDate, "date", VK::kDate},          {K::kDate, "real", std::nullopt},
      {K::kBoolean, "yes", VK::kBoolean},     {K::kBoolean, "real", std::nullopt},
      {K::kTime, "time", VK::kTime},          {K::kTime, "real", std::nullopt},
      {K::kPointer, "pointer", VK::kPointer}, {K::kPointer, "text", std::nullopt},
      {K::kValue, "date", VK::kDate},         {K::kValue, "nothing", VK::kUndefined},
      {K::kDefined, "date", VK::kDate},       {K::kDefined, "nothing", std::nullopt},
  };
  const Token open{.kind = TokenKind::kOpenParenthesis};
  const Token close{.kind = TokenKind::kCloseParenthesis};
  for (const auto& c : cases) {
    SCOPED_TRACE("node kind " + std::to_string(int(c.kind)) + " given " + c.variable);
    const int number = kFirstRoutine + int(std::ranges::find(kinds, c.kind) - std::begin(kinds));
    const Token argument{.kind = TokenKind::kProcessVariable, .text = c.variable};
    const V result = CallBuiltByHand(number, {open, argument, close});
    if (c.taken) {
      EXPECT_EQ(gLanguageError, kNoErr);
      EXPECT_EQ(result.AsReal(), double(*c.taken));
    } else {
      EXPECT_EQ(gLanguageError, Error(59));
    }
  }
  gRoutineSyntax.clear();
  ClearRoutineTable();
}

PROCESS_TEST(Calls, ProjectMethodsAreFoundAndGuarded) {
  OpenWithMethods({{"Caller", "x:=Callee"}, {"Callee", "$0:=1"}});
  // The method table changes after tokenizing: the call names a method that is no longer there.
  ASSERT_TRUE(Run("Caller"));
  EXPECT_EQ(Real("x"), 1);
  const Str31 renamed = "Elsewhere";
  MutableByteSpan table = StructureInUse().methodTable.Span();
  ASSERT_GE(table.size(), 88u);
  table[44] = static_cast<uint8_t>(renamed.size());
  std::ranges::copy(renamed, table.begin() + 45);
  Run("Caller");
  EXPECT_EQ(LanguageError(), Error(43));
}

PROCESS_TEST(Calls, AMethodOfAGroupThatTheUserIsNotInIsRefused) {
  OpenWithMethods({{"Caller", "x:=Callee\nafter:=1"}, {"Callee", "$0:=1"}});
  constexpr size_t kAccessGroupOfSecond = 44 + 40;
  constexpr uint16_t kForeignGroup = 7;
  MutableByteSpan table = StructureInUse().methodTable.Span();
  ASSERT_GE(table.size(), 88u);
  std::memcpy(table.data() + kAccessGroupOfSecond, &kForeignGroup, sizeof kForeignGroup);
  const ScopedValue everyone(gAllAccess, false);
  ASSERT_FALSE(UserInGroup(kForeignGroup));
  EXPECT_FALSE(Run("Callee"));
  Run("Caller");
  EXPECT_NE(LanguageError(), kNoErr);
  EXPECT_TRUE(Variable("x").IsUndefined());
  EXPECT_TRUE(Variable("after").IsUndefined());
}

// Validating reports the error that the transaction leaves, and nothing when there is none.
PROCESS_TEST(Calls, ValidatingATransactionReportsWhatItLeaves) {
  OpenWithMethods({{"Validate", "Validate the transaction"}});
  const size_t before = user.errors.size();
  ASSERT_TRUE(Run("Validate"));
  EXPECT_EQ(LanguageError(), kNoErr);
  EXPECT_EQ(user.errors.size(), before);

  StartTransaction();
  StorageState().transactionFailed = true;  // its start could not be journaled
  ASSERT_TRUE(Run("Validate"));
  EXPECT_EQ(LanguageError(), kErrTransactionFailed);
  EXPECT_FALSE(InTransaction());
  ASSERT_EQ(user.errors.size(), before + 1);
  EXPECT_EQ(user.errors.back().errorClass, ErrorClassIndex(80));
  EXPECT_EQ(user.errors.back().code, kErrTransactionFailed);
}

// A syntax table that cannot be read is no syntax: every routine then takes values.
PROCESS_TEST(Calls, ADamagedSyntaxTableLeavesEveryRoutineFree) {
  OpenWithMethods({});
  const std::vector<std::optional<RoutineSyntax>> before = gRoutineSyntax;
  ASSERT_NE(FindRoutineSyntax(229), nullptr);
  ASSERT_EQ(CreateAbsentDatabaseResFile(), kNoErr);
  {
    const ScopedResFile sibling(StructureInUse().databaseResFile);
    ASSERT_EQ(AddLayerResource("SYNT"_cc, 0, test::Hex("ffffffff 0000")), kNoErr);
    LoadRoutineSyntax();
  }
  EXPECT_TRUE(gRoutineSyntax.empty());
  EXPECT_EQ(FindRoutineSyntax(229), nullptr);
  gRoutineSyntax = before;
}

// Under a host, a routine's error runs the error method; the host is told of the error after it
// only when the method asked to go on.
int16_t gContinueRequest = 0;
std::vector<HostRequest> gTold;
void ErrorMethodHost(HostHookBlock& block) {
  gTold.push_back(block.request);
  if (block.request == HostRequest::kRunMethod) {
    CurrentLanguageState().continueRequest = gContinueRequest;
  }
}
void Failing(RoutineCallFrame& frame) { RaiseLanguageError(kErrIndexOutOfRange, frame); }

PROCESS_TEST(Calls, AfterTheErrorMethodTheHostIsToldOnlyWhenItGoesOn) {
  constexpr int kFailing = 500;
  constexpr int16_t kGoOn = -2000;
  OpenWithMethods({{"OnError", "x:=1"}});
  InstallRoutine(kFailing, Failing);
  const ScopedValue installed(gCurrentProcess->errorMethodInstalled, true);
  CurrentLanguageState().errorMethodName = "OnError";
  const ScopedValue hook(gTraceHook, ErrorMethodHost);
  for (const int16_t request : {int16_t{0}, kGoOn}) {
    gContinueRequest = request;
    gTold.clear();
    gLanguageError = kNoErr;
    gRoutineNumber = kFailing;
    std::vector<RoutineArgument> none;
    DispatchRoutine(std::span(none));
    EXPECT_EQ(std::ranges::count(gTold, HostRequest::kRunMethod), 1) << request;
    EXPECT_EQ(std::ranges::count(gTold, HostRequest::kLanguageError), request == kGoOn ? 1 : 0)
        << request;
  }
  ClearRoutineTable();
}

// External routines are numbered from 1 to the last one registered; no other number finds one.
PROCESS_TEST(Calls, ExternalRoutinesAreFoundFromTheFirstToTheLast) {
  ClearPluginRoutines();
  const PluginFunction nothing = [](std::span<PluginBuffer>, PluginBuffer&) { return true; };
  RegisterPluginRoutines(
      900, 1, {{.name = "First", .function = nothing}, {.name = "Last", .function = nothing}});
  ASSERT_NE(FindPluginRoutine(1), nullptr);
  ASSERT_NE(FindPluginRoutine(2), nullptr);
  EXPECT_EQ(FindPluginRoutine(1)->name, "First");
  EXPECT_EQ(FindPluginRoutine(2)->name, "Last");
  EXPECT_EQ(FindPluginRoutine(0), nullptr);
  EXPECT_EQ(FindPluginRoutine(3), nullptr);
  ClearPluginRoutines();
}

}  // namespace
}  // namespace zq
