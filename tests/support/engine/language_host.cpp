/*
 * Turns method texts into resources, adds them to the structure of a sample database, and runs
 * methods or single lines there. Run, Evaluate and Execute each clear gLanguageError and copy
 * alertAnswer to gAnswer first, so every call starts clean. The alert callback that EnterProcess
 * installs returns gAnswer and keeps the alert. Evaluate and Execute work on table 1, so a
 * database must be open before they are called.
 */
#include "support/engine/language_host.h"

#include "language/dispatch/routine_syntax.h"
#include "language/tokens/method_code.h"
#include "language/tokens/tokenizer.h"
#include "platform/memory/byte_writer.h"
#include "platform/memory/memory.h"
#include "language/values/variables.h"
#include "storage/access/database_in_use.h"
#include "storage/records/table_descriptor.h"
#include "storage/structure/structure.h"
#include "storage/structure/structure_files.h"

namespace zq {
namespace {

constexpr ResourceId kFirstMethodId = 1000;
constexpr size_t kMethodNameSize = 32;
constexpr size_t kMethodResourceIdOffset = 32;

// Answer() is static and cannot reach the fixture's alertAnswer, so it returns this copy. A change
// to alertAnswer counts from the next Run, Evaluate or Execute.
ErrorAlertChoice gAnswer = ErrorAlertChoice::kNone;

}  // namespace

ErrorAlertChoice LanguageTest::Answer(const ErrorAlert& alert) {
  shownAlerts.push_back(alert);
  return gAnswer;
}

void LanguageTest::EnterProcess() {
  // The list is static and outlives each test object; without this, alerts of an earlier test
  // would still be in it.
  shownAlerts.clear();
  gErrorAlertRunner = Answer;
}

void LanguageTest::LeaveProcess() {
  gErrorAlertRunner = nullptr;
  gLanguageError = kNoErr;
  // This method hides the one of the base class, so the database is closed only because of this
  // explicit call.
  DatabaseTest::LeaveProcess();
}

std::vector<SampleTable> LanguageTest::ItemsTable(int32_t recordCount) {
  return {{.name = "Items",
           .fields = {SampleField("Number", FieldType::kLongint, kFieldIndexed),
                      SampleField("Price", FieldType::kReal),
                      SampleField("Name", FieldType::kAlpha)},
           .recordCount = recordCount}};
}

std::vector<SampleResource> LanguageTest::MethodResources(const std::vector<Method>& methods) {
  ByteWriter table(kNativeOrder);
  ResourceId id = kFirstMethodId;
  for (const Method& method : methods) {
    const size_t start = table.View().size();
    table.PTextField(method.name, kMethodNameSize);
    // Padding is counted from the start of the entry, not of the table: the name takes bytes 0 to
    // 31 and the id follows at 32, in the second entry as in the first.
    table.PadTo(start + kMethodResourceIdOffset);
    table.I16(id++);
    table.PadTo(start + size_t{kMethodEntrySize});
  }
  std::vector<SampleResource> resources{{"TPZQ"_cc, 0, table.Finish()}};
  // The methods call one another by name, so they are tokenized with their table in place.
  const RawHandle methodTable = TbxNewHandleFrom(resources.front().data);
  const RawHandle outer = DatabaseInUse().UseMethodTable(methodTable);
  const ScopeExit restore([outer] { static_cast<void>(DatabaseInUse().UseMethodTable(outer)); });
  // The count starts over so that each method's code gets the id that its table entry holds: the
  // second method has 1001 in both places.
  id = kFirstMethodId;
  for (const Method& method : methods) {
    const StoredMethod code{.lines = TokenizeMethodText(method.text)};
    resources.push_back({"CCZQ"_cc, id++, EncodeMethodCode(code, kNativeOrder)});
  }
  TbxDisposeHandle(methodTable);
  return resources;
}

void LanguageTest::OpenWithMethods(const std::vector<Method>& methods,
                                   std::vector<SampleTable> tables, SampleOptions options) {
  if (tables.empty()) tables = ItemsTable();
  OpenSample(tables, options);
  // A fatal assertion leaves only the function it stands in, so a failure inside OpenSample has to
  // be looked for here.
  if (HasFatalFailure()) return;
  // Tokenized in the open structure, so that fields resolve, and read back from its file.
  for (const SampleResource& resource : MethodResources(methods)) {
    ASSERT_EQ(AddStructureResource(resource.type, resource.id, resource.data), kNoErr);
  }
  Reopen();
  // As the program does with its language tables at start-up.
  LoadRoutineSyntax();
}

bool LanguageTest::Run(std::string_view method) {
  gAnswer = alertAnswer;
  gLanguageError = kNoErr;
  return CallMethodByName(method);
}

TypedValue LanguageTest::Evaluate(std::string_view expression) {
  gAnswer = alertAnswer;
  gLanguageError = kNoErr;
  // The tokenizer and the line context get the fields of the same table, so a field found by name
  // is read from that table's current record.
  const TokenizedCode code = TokenizeLine(expression, {.localFields = TableFields(1)});
  return ExecuteLine(code, LineMode::kExpression,
                     LineContext{.fieldArray = TableFields(1),
                                 .record = TableState(1).currentRecordBuffer.get(),
                                 .table = 1});
}

void LanguageTest::Execute(std::string_view statement) {
  gAnswer = alertAnswer;
  gLanguageError = kNoErr;
  const TokenizedCode code = TokenizeLine(statement, {.localFields = TableFields(1)});
  // The result is dropped; a test sees an error of the statement through LanguageError().
  ExecuteLine(code, LineMode::kStatement,
              LineContext{.fieldArray = TableFields(1),
                          .record = TableState(1).currentRecordBuffer.get(),
                          .table = 1});
}

TypedValue LanguageTest::Variable(std::string_view name) { return FindVariableInProcess(name); }
double LanguageTest::Real(std::string_view name) { return Variable(name).AsReal(); }
std::string LanguageTest::Text(std::string_view name) {
  // The text is copied while the temporary value still exists, so the result does not depend on
  // it.
  return std::string(Variable(name).AsText());
}

}  // namespace zq
