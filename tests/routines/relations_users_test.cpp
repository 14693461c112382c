#include "language/dispatch/routine_syntax.h"
#include "language/values/variables.h"
#include "routines/data_fixture.h"
#include "selection/records/selection.h"
#include "storage/records/record_helpers.h"
#include "storage/users/users.h"
#include "support/scoped_fault.h"

namespace zq {
namespace {

using Relations = DataRoutineTest;
using Users = DataRoutineTest;
constexpr int kCustomers = 1;
constexpr int kOrders = 2;
constexpr int kInvoices = 3;

FieldDescriptor RelatedKey(std::string_view name) {
  FieldDescriptor field = SampleField(name, FieldType::kLongint, kFieldIndexed);
  field.relatedTable = kCustomers;
  field.relatedField = 1;
  return field;
}

// Customers 100 to 102; orders and invoices point at them by their key.
std::vector<SampleTable> Shop() {
  return {
      {.name = "Customers",
       .fields = {SampleField("Id", FieldType::kLongint, kFieldIndexed),
                  SampleField("Name", FieldType::kAlpha)},
       .recordCount = 3,
       .fill = [](int32_t r, SampleRow row) { row.Set(1, FieldValue::Longint(100 + r)); }},
      {.name = "Orders",
       .fields = {RelatedKey("Customer")},
       .recordCount = 6,
       .fill = [](int32_t r, SampleRow row) { row.Set(1, FieldValue::Longint(100 + r % 3)); }},
      {.name = "Invoices",
       .fields = {RelatedKey("Customer")},
       .recordCount = 4,
       .fill = [](int32_t r, SampleRow row) { row.Set(1, FieldValue::Longint(100 + r % 2)); }},
  };
}

PROCESS_TEST(Relations, OneRelatedRecordIsFoundOrMadeOnce) {
  OpenWithMethods({}, Shop());
  LoadRoutineSyntax();
  // A record that nobody changed is read as it was loaded.
  RunText(
      "Go to a record by its number([Orders]; 2)\nLoad one related by value "
      "read([Orders]Customer)");
  EXPECT_EQ(CurrentRecord(kCustomers), 2);
  RunText(
      "Go to a record by its number([Orders]; 1)\nLoad one related by value now([Orders]Customer)");
  EXPECT_EQ(CurrentRecord(kCustomers), 1);
  RunText("[Orders]Customer:=999\nLoad one related by value now([Orders]Customer)");
  EXPECT_EQ(CurrentRecord(kCustomers), kNoRecord);
  // By the value that the record was loaded with.
  RunText("Load one related by value read([Orders]Customer)");
  EXPECT_EQ(CurrentRecord(kCustomers), 1);

  RunText(
      "Find or make the related record([Orders]Customer)\n"
      "Find or make the related record([Orders]Customer)");
  EXPECT_EQ(RecountTableRecords(kCustomers), 4);
  EXPECT_EQ(ValueOf(kCustomers, 3, 1), FieldValue::Longint(999));
  EXPECT_EQ(Selected(kCustomers), std::vector<int32_t>{3});
  EXPECT_EQ(RunForError("Find or make the related record([Customers]Id)"), Error(16));
  ExpectVerifiesClean();
}

// With a second field of the related table, the found record's value of it is written into the
// field; a field of another table, or of a type that cannot be looked up, is refused and nothing
// is written.
PROCESS_TEST(Relations, ASecondFieldCopiesTheRelatedValueBack) {
  std::vector<SampleTable> shop = Shop();
  shop[0].fields.push_back(SampleField("Code", FieldType::kLongint));
  shop[0].fields.push_back(SampleField("Notes", FieldType::kText));
  shop[0].fill = [](int32_t r, SampleRow row) {
    row.Set(1, FieldValue::Longint(100 + r));
    row.Set(3, FieldValue::Longint(500 + r));
  };
  OpenWithMethods({}, shop);
  LoadRoutineSyntax();
  RunText("Go to a record by its number([Orders]; 1)");
  const std::pair<const char*, Error> refused[] = {
      {"Load one related by value now([Orders]Customer;[Invoices]Customer)", Error(36)},
      {"Load one related by value now([Orders]Customer;[Customers]Notes)", Error(26)},
  };
  for (const auto& [line, error] : refused) {
    EXPECT_EQ(RunForError(line), error) << line;
    EXPECT_TRUE(Evaluate("[Orders]Customer") == TypedValue::Real(101)) << line;
  }
  RunText("Load one related by value now([Orders]Customer;[Customers]Code)");
  EXPECT_EQ(CurrentRecord(kCustomers), 1);
  EXPECT_TRUE(Evaluate("[Orders]Customer") == TypedValue::Real(501));
  RunText("Load one related by value now([Orders]Customer;[Customers]Name)");
  EXPECT_TRUE(Evaluate("[Orders]Customer").IsNumber()) << "a longint field keeps its type";
}

// An order names a part's variant by its code: relating picks the variant among the current
// part's subrecords, and none when no variant has the code; no part record is made or saved.
PROCESS_TEST(Relations, ARelationIntoASubtablePicksTheSubrecord) {
  using enum FieldType;
  constexpr int kParts = 1;
  constexpr int kVariants = 2;
  FieldDescriptor variant = SampleField("Variant", kLongint);
  variant.relatedTable = kParts;
  variant.relatedField = kVariants;
  variant.relationPathLength = 1;
  variant.relationPath[0] = 1;
  SampleTable parts{.name = "Parts",
                    .fields = {SampleField("Name", kAlpha),
                               SampleSubtable("Variants", {SampleField("Code", kLongint),
                                                           SampleField("Colour", kAlpha)})},
                    .recordCount = 1};
  parts.fill = [](int32_t, SampleRow row) {
    for (const auto& [code, colour] : {std::pair{7, "Red"}, {8, "Green"}, {8, "Blue"}}) {
      SampleRow line = row.AddSubrecord(kVariants);
      line.Set(1, FieldValue::Longint(code));
      line.Set(2, FieldValue::Alpha(colour));
    }
  };
  SampleTable orders{.name = "Orders", .fields = {variant}, .recordCount = 1};
  orders.fill = [](int32_t, SampleRow row) { row.Set(1, FieldValue::Longint(8)); };
  OpenWithMethods({}, {parts, orders});
  LoadRoutineSyntax();
  RunText(
      "Go to a record by its number([Parts]; 0)\nGo to a record by its number([Orders]; 0)\n"
      "Load one related by value now([Orders]Variant)\ncolour:=[Parts]Variants'Colour");
  EXPECT_EQ(Text("colour"), "Green");
  RunText(
      "[Orders]Variant:=7\nFind or make the related record([Orders]Variant)\n"
      "colour:=[Parts]Variants'Colour");
  EXPECT_EQ(Text("colour"), "Red");
  RunText(
      "Load one related by value read([Orders]Variant)\ncolour:=[Parts]Variants'Colour\n"
      "[Orders]Variant:=99\nFind or make the related record([Orders]Variant)\n"
      "Store the related record([Orders]Variant)\nnone:=[Parts]Variants'Colour");
  EXPECT_EQ(Text("colour"), "Green") << "by the value the order was loaded with";
  EXPECT_EQ(Text("none"), "");
  EXPECT_EQ(RecountTableRecords(kParts), 1);
  EXPECT_EQ(gLanguageError, kNoErr);
  ExpectVerifiesClean();
}

PROCESS_TEST(Relations, ManyRelatedRecordsInEveryTable) {
  OpenWithMethods({}, Shop());
  LoadRoutineSyntax();
  RunText(
      "Go to a record by its number([Customers]; 0)\nLoad many related by value "
      "now([Customers]Id)");
  EXPECT_EQ(Selected(kOrders), (std::vector<int32_t>{0, 3}));
  EXPECT_EQ(Selected(kInvoices), (std::vector<int32_t>{0, 2}));
  EXPECT_EQ(CurrentRecord(kOrders), 0);
  EXPECT_EQ(RunForError("Load many related by value now"), Error(5));
  // The customers of the selected orders.
  RunText(
      "Select every record of a table([Orders])\nKeep the first selected records([Orders]; 2)\n"
      "Select the related records([Orders]; [Customers])");
  EXPECT_EQ(Selected(kCustomers), (std::vector<int32_t>{0, 1}));
  EXPECT_EQ(CurrentRecord(kCustomers), 0);
}

PROCESS_TEST(Users, PropertiesPasswordsAndNestedGroups) {
  for (int open = 0; open < 4; ++open) questions.logins.push_back({"Designer", "secret"});
  OpenWithMethods({}, ItemsTable(), {.password = "secret"});
  LoadRoutineSyntax();
  gCurrentUserId = kDesignerUser;
  RunText("id:=Set properties of a user(-2; \"Visitor\"; \"\"; \"abcdefghijklmnopqrstuvwxyz\"; 3)");
  EXPECT_EQ(Real("id"), kAccountIdBase - 1);
  Reopen();
  LoadRoutineSyntax();
  gCurrentUserId = kDesignerUser;
  // The stored form keeps 15 characters, and only those are compared.
  RunText(
      "right:=Is a password right(-11; \"abcdefghijklmnopqrstuvwxyz\")\n"
      "short:=Is a password right(-11; \"abcdefghijklmno\")\n"
      "wrong:=Is a password right(-11; \"secret\")");
  EXPECT_TRUE(Variable("right").AsBoolean());
  EXPECT_TRUE(Variable("short").AsBoolean());
  EXPECT_FALSE(Variable("wrong").AsBoolean());

  // A nests B and B nests A: the search through them ends.
  RunText("a:=Set properties of a group(-1; \"A\"; 1)");
  SetVariableInProcess("members", LongArray({int32_t(Real("a")), 3}));
  RunText("b:=Set properties of a group(-1; \"B\"; 1; members)");
  SetVariableInProcess("members", LongArray({int32_t(Real("b"))}));
  RunText("a:=Set properties of a group(a; \"A\"; 1; members)");
  RunText("guest:=Is a user in a group(\"Guest\"; \"B\")");
  RunText("other:=Is a user in a group(\"Administrator\"; \"B\")");
  RunText("Properties of a user(-11; uName; uStart; uPass; uCount; uLast; uGroups)");
  EXPECT_TRUE(Variable("guest").AsBoolean());
  EXPECT_FALSE(Variable("other").AsBoolean());
  EXPECT_EQ(Text("uName"), "Visitor");
  EXPECT_EQ(Text("uPass"), "");
  EXPECT_EQ(Real("uCount"), 3);
  // Only the built-in users may change users.
  gCurrentUserId = 3;
  user.errors.clear();
  IgnoreError(RunForError("id:=Set properties of a user(-1; \"X\"; \"\"; \"\"; 0)"));
  EXPECT_EQ(user.ErrorCodes(), std::vector<Error>{Error(-9937)});
}

// The new password is stored for the current user, and the database opens with it afterwards.
PROCESS_TEST(Users, TheCurrentUserChangesTheirPassword) {
  for (int open = 0; open < 2; ++open) questions.logins.push_back({"Designer", "secret"});
  OpenWithMethods({}, ItemsTable(), {.password = "secret"});
  LoadRoutineSyntax();
  gCurrentUserId = kDesignerUser;
  RunText(
      "Change your password(\"opensesame\")\n"
      "new:=Is a password right(1; \"opensesame\")\n"
      "old:=Is a password right(1; \"secret\")");
  EXPECT_TRUE(Variable("new").AsBoolean());
  EXPECT_FALSE(Variable("old").AsBoolean());
  // The last user changes theirs too; a number past the last is nobody's, and changes nothing.
  const std::string last = std::to_string(gUsers.Count());
  for (const auto& [current, password, changed] :
       {std::tuple{gUsers.Count(), "last", true}, {gUsers.Count() + 1, "past", false}}) {
    gCurrentUserId = current;
    RunText(std::string("Change your password(\"") + password + "\")\nright:=Is a password right(" +
            last + "; \"" + password + "\")");
    EXPECT_EQ(Variable("right").AsBoolean(), changed) << current;
  }
  gCurrentUserId = kDesignerUser;
  questions.logins = {{"Designer", "opensesame"}, {"Designer", "opensesame"}};
  Reopen();
  EXPECT_EQ(gCurrentUserId, kDesignerUser);
  ExpectVerifiesClean();
}

// The names go into the kind of array that the variable holds, a string array keeping its width.
PROCESS_TEST(Users, NameTheUsersIntoTheArraysGiven) {
  for (int open = 0; open < 4; ++open) questions.logins.push_back({"Designer", "secret"});
  OpenWithMethods({}, ItemsTable(), {.password = "secret"});
  LoadRoutineSyntax();
  RunText(
      "Make an array of strings(4;names;0)\nMake an array of integers(ids;0)\n"
      "Names of the users(names;ids)\nNames of the users(texts;numbers)");
  const TypedValue names = Variable("names");
  ASSERT_TRUE(names.Is(ValueKind::kStringArray));
  EXPECT_EQ(names.AsArray()->StringWidth(), 6);
  ASSERT_GE(names.AsArray()->Count(), int32_t(kSampleUsers.size()));
  EXPECT_EQ(names.AsArray()->TextAt(1), kSampleUsers[0].substr(0, 5));
  EXPECT_TRUE(Variable("ids").Is(ValueKind::kIntegerArray));
  const TypedValue texts = Variable("texts");
  ASSERT_TRUE(texts.Is(ValueKind::kTextArray));
  EXPECT_EQ(texts.AsArray()->TextAt(1), kSampleUsers[0]);
  EXPECT_TRUE(Variable("numbers").Is(ValueKind::kLongintArray));
}

// A user put in a group is listed among its members, and out of it when given no groups; a
// deleted user stays deleted when the database opens again.
PROCESS_TEST(Users, GroupsReadAndAUserDeleted) {
  for (int open = 0; open < 5; ++open) questions.logins.push_back({"Designer", "secret"});
  OpenWithMethods({}, ItemsTable(), {.password = "secret"});
  LoadRoutineSyntax();
  gCurrentUserId = kDesignerUser;
  RunText(
      "me:=Name of the person signed in\ng:=Set properties of a group(-1; \"Clerks\"; 1)\n"
      "u:=Set properties of a user(-1; \"Clerk\"; \"\"; \"pw\"; 0)");
  EXPECT_EQ(Text("me"), "Designer");
  const int32_t group = int32_t(Real("g"));
  const int32_t clerk = int32_t(Real("u"));
  SetVariableInProcess("inGroups", LongArray({group}));
  RunText(
      "u:=Set properties of a user(u; \"Clerk\"; \"\"; \"*\"; 0; !01/02/2003!; inGroups)\n"
      "Properties of a group(g; gName; gOwner; gMembers)\nNames of the groups(names; numbers)");
  EXPECT_EQ(Text("gName"), "Clerks");
  EXPECT_EQ(Real("gOwner"), kDesignerUser);
  EXPECT_TRUE(Variable("gMembers") == LongArray({clerk}));
  const TypedValue names = Variable("names");
  const TypedValue numbers = Variable("numbers");
  ASSERT_GE(names.AsArray()->Count(), 1);
  const int32_t last = names.AsArray()->Count();
  EXPECT_EQ(names.AsArray()->TextAt(last), "Clerks");
  EXPECT_EQ(numbers.AsArray()->Get(last).AsLong(), group);

  SetVariableInProcess("none", LongArray({}));
  RunText(
      "u:=Set properties of a user(u; \"Clerk\"; \"\"; \"*\"; 0; !01/02/2003!; none)\n"
      "Properties of a group(g; gName; gOwner; gMembers)");
  EXPECT_EQ(Variable("gMembers").AsArray()->Count(), 0);

  RunText("before:=Is a user deleted(u)\nDelete a user(u)\nafter:=Is a user deleted(u)");
  EXPECT_FALSE(Variable("before").AsBoolean());
  EXPECT_TRUE(Variable("after").AsBoolean());
  Reopen();
  LoadRoutineSyntax();
  gCurrentUserId = kDesignerUser;
  SetVariableInProcess("u", TypedValue::Longint(clerk));
  RunText("stored:=Is a user deleted(u)\nnoGroup:=Is a user deleted(15099)");
  EXPECT_TRUE(Variable("stored").AsBoolean());
  EXPECT_TRUE(Variable("noGroup").AsBoolean());

  // The built-in users cannot be deleted, nor an unknown one; an unknown group reads empty.
  const struct {
    const char* line;
    Error error;
  } refused[] = {{"Delete a user(1)", Error(-9937)},
                 {"Delete a user(999)", Error(-9979)},
                 {"Properties of a group(15099; gName; gOwner; gMembers)", Error(-9979)}};
  for (const auto& c : refused) {
    user.errors.clear();
    IgnoreError(RunForError(c.line));
    EXPECT_EQ(user.ErrorCodes(), std::vector<Error>{c.error}) << c.line;
  }
  EXPECT_EQ(Text("gName"), "");
  EXPECT_EQ(Real("gOwner"), 0);
  ExpectVerifiesClean();
}

// Users and groups of the second tables are found by name and listed after the first; a group that
// the current user neither owns nor may change, a user or group that is not there, and a save that
// the disk refuses are each reported, and change nothing that the database keeps.
PROCESS_TEST(Users, SecondTablesRefusalsAndAFailedSave) {
  for (int open = 0; open < 4; ++open) questions.logins.push_back({"Designer", "secret"});
  OpenWithMethods({}, ItemsTable(), {.password = "secret"});
  LoadRoutineSyntax();
  gCurrentUserId = kDesignerUser;
  RunText(
      "v:=Set properties of a user(-2; \"Visitor\"; \"\"; \"pw\"; 0)\n"
      "g:=Set properties of a group(-2; \"Guests\"; 1)");
  const int32_t visitor = int32_t(Real("v"));
  const int32_t guests = int32_t(Real("g"));
  EXPECT_EQ(visitor, kAccountIdBase - 1);
  EXPECT_EQ(guests, -kGroupIdBase - 1);
  SetVariableInProcess("members", LongArray({visitor}));
  RunText(
      "g:=Set properties of a group(g; \"Guests\"; 1; members)\n"
      "inside:=Is a user in a group(\"Visitor\"; \"Guests\")\n"
      "Names of the users(userNames; userIds)\nNames of the groups(groupNames; groupIds)");
  EXPECT_TRUE(Variable("inside").AsBoolean());
  const TypedValue userIds = Variable("userIds");
  const int32_t lastUser = userIds.AsArray()->Count();
  EXPECT_EQ(userIds.AsArray()->Get(lastUser).AsLong(), visitor);
  EXPECT_EQ(Variable("userNames").AsArray()->TextAt(lastUser), "Visitor");
  const TypedValue groupIds = Variable("groupIds");
  EXPECT_EQ(groupIds.AsArray()->Get(groupIds.AsArray()->Count()).AsLong(), guests);

  // Not there: every variable is emptied, and a password of a group is never right.
  RunText("uName:=\"x\"\nuCount:=7");
  const struct {
    const char* line;
    Error error;
  } refused[] = {
      {"Properties of a user(999; uName; uStart; uPass; uCount; uLast; uGroups)", Error(-9979)},
      {"right:=Is a password right(15001; \"\")", Error(-9979)},
      {"id:=Set properties of a group(15099; \"X\"; 1)", Error(-9979)},
  };
  for (const auto& c : refused) {
    user.errors.clear();
    IgnoreError(RunForError(c.line));
    EXPECT_EQ(user.ErrorCodes(), std::vector<Error>{c.error}) << c.line;
  }
  EXPECT_EQ(Text("uName"), "");
  EXPECT_EQ(Real("uCount"), 0);
  EXPECT_EQ(Variable("uGroups").AsArray()->Count(), 0);
  EXPECT_FALSE(Variable("right").AsBoolean());
  EXPECT_EQ(Real("id"), 0);

  // A group of the designer's is not another user's to change.
  gCurrentUserId = int16_t(visitor);
  user.errors.clear();
  IgnoreError(RunForError("id:=Set properties of a group(g; \"Mine\"; 1)"));
  EXPECT_EQ(user.ErrorCodes(), std::vector<Error>{Error(-9937)});
  EXPECT_EQ(Real("id"), 0);
  gCurrentUserId = kDesignerUser;
  RunText("Properties of a group(g; gName; gOwner)");
  EXPECT_EQ(Text("gName"), "Guests");

  // A save that the disk refuses is reported, as the failed write of the users and groups, and
  // leaves the structure file as it was; the change is written when the structure closes with
  // room on the disk again.
  {
    const Bytes stored = test::ReadWholeFile(StructurePath());
    test::ScopedFault full(
        {.calls = {SystemCall::kWrite}, .error = kErrDiskFull, .times = test::kForever});
    user.errors.clear();
    EXPECT_EQ(RunForError("g:=Set properties of a group(g; \"Renamed\"; 1)"), kErrDiskFull);
    EXPECT_TRUE(std::ranges::count(user.ErrorCodes(), kErrDiskFull) >= 1);
    EXPECT_TRUE(std::ranges::any_of(user.errors, [](const Question& error) {
      return error.errorClass == ErrorClassIndex::kWriteUsersAndGroups;
    }));
    EXPECT_EQ(test::ReadWholeFile(StructurePath()), stored);
  }
  Reopen();
  LoadRoutineSyntax();
  RunText("Properties of a group(-15001; gName; gOwner; gMembers)");
  EXPECT_EQ(Text("gName"), "Renamed");
  EXPECT_TRUE(Variable("gMembers") == LongArray({visitor}));
  ExpectVerifiesClean();
}

}  // namespace
}  // namespace zq
