// Assignment statements: where each kind of target takes its value, and the errors that stop a
// line whose target cannot take it.

#include "language/interpreter/evaluator.h"
#include "language/language_error.h"
#include "language/values/arrays.h"
#include "language/values/variables.h"
#include "storage/records/record_load.h"
#include "support/engine/language_host.h"

namespace zq {
namespace {

using V = TypedValue;
constexpr int16_t kShortAlphaLength = 4;

class Statements : public LanguageTest {
 protected:
  // The items table with an integer field, an alpha field of four characters and a BLOB.
  static std::vector<SampleTable> FieldsOfEachWidth() {
    std::vector<SampleTable> tables = ItemsTable();
    tables[0].fields.push_back(SampleField("Small", FieldType::kInteger));
    FieldDescriptor code = SampleField("Code", FieldType::kAlpha);
    code.alphaLength = kShortAlphaLength;
    tables[0].fields.push_back(code);
    tables[0].fields.push_back(SampleField("Data", FieldType::kBlob));
    return tables;
  }
};

// The character brackets, written [[ ]] in these cases.
std::string Line(std::string_view text) {
  std::string line(text);
  for (const auto& [written, bracket] : {std::pair{"[[", "\xB2"}, {"]]", "\xB3"}}) {
    for (size_t at = line.find(written); at != std::string::npos; at = line.find(written, at)) {
      line.replace(at, 2, bracket);
    }
  }
  return line;
}

struct Case {
  const char* statement;
  const char* expression;  // read back after the statement
  V value;
};

// Each line runs after those above it, on one new record of the items table.
PROCESS_TEST(Statements, EachTargetTakesTheValueInItsOwnWay) {
  OpenWithMethods({}, FieldsOfEachWidth());
  ASSERT_EQ(LoadCurrentRecord(kNewRecord, 1), kNoErr);
  SetVariableInProcess("names", V(ValueArray(ValueKind::kTextArray, 3)));
  ValueArray grid(ValueKind::kValueArray, 2);  // two rows of three reals
  for (int32_t row = 0; row <= 2; ++row) grid.Set(row, V(ValueArray(ValueKind::kRealArray, 3)));
  SetVariableInProcess("grid", V(std::move(grid)));
  const Case cases[] = {
      {"t:=\"abc\"", "t", V::Text("abc")},
      {"t[[2]]:=\"X\"", "t", V::Text("aXc")},  // a character of a text
      {"t[[9]]:=\"Y\"", "t", V::Text("aXc")},  // past its end: nothing
      {"t[[0]]:=\"Y\"", "t", V::Text("aXc")},
      {"names{2}:=\"abc\"", "names{2}", V::Text("abc")},
      {"names{2}[[3]]:=\"Z\"", "names{2}", V::Text("abZ")},  // of an element
      {"grid{2}{3}:=5", "grid{2}{3}", V::Real(5)},           // an element of a row
      {"grid{1}:=4", "grid{1}", V::Real(4)},                 // a row that a value replaces
      {"grid{2}{1}:=6", "grid{2}{1}+grid{2}{3}", V::Real(11)},
      {"[Items]Small:=70000", "[Items]Small", V::Real(70000 - 65536)},  // the low 16 bits
      {"[Items]Small:=2.6", "[Items]Small", V::Real(3)},                // rounded
      {"[Items]Code:=\"abcdefgh\"", "[Items]Code", V::Text("abcd")},    // cut to the field
      {"[Items]Name:=\"hello\"", "[Items]Name", V::Text("hello")},
      {"[Items]Name[[1]]:=\"J\"", "[Items]Name", V::Text("Jello")},
      {"[Items]Name[[81]]:=\"Q\"", "[Items]Name", V::Text("Jello")},  // beyond 80
      {"[Items]Name[[6]]:=\"Q\"", "[Items]Name", V::Text("Jello")},   // beyond its text
      {"[Items]Price:=[Items]Small", "[Items]Price", V::Real(3)},
      {"p:=->[Items]Number", "[Items]Number", V::Real(0)},
      {"p->:=12", "[Items]Number", V::Real(12)},
      // A pointer that a parenthesis or a routine gives leads to its target as well.
      {"(p)->:=13", "[Items]Number", V::Real(13)},
      {"v:=->x", "v", V::Pointer(VariableRef{"x"})},
      {"(v)->:=5", "x", V::Real(5)},
      {"w:=->v", "w", V::Pointer(VariableRef{"v"})},
      {"(w)->->:=7", "x", V::Real(7)},
      {"x->:=8", "x", V::Real(8)},  // a variable that holds no pointer: the operator passes
      {"Pointer to a variable(\"y\")->:=6", "y", V::Real(6)},
      {"Field as a pointer or number(1; 3)->:=\"via\"", "[Items]Name", V::Text("via")},
      // And, as a routine's argument, to the variable that the routine fills.
      {"Parts of a pointer(v; Pointer to a variable(\"named\")->; t; f)", "named", V::Text("x")},
  };
  for (const Case& c : cases) {
    Execute(Line(c.statement));
    EXPECT_EQ(LanguageError(), kNoErr) << c.statement;
    const V value = Evaluate(c.expression);
    EXPECT_TRUE(value == c.value) << c.statement << " leaves " << c.expression << " at "
                                  << value.AsText() << value.AsReal() << " of kind "
                                  << int(value.Kind());
  }
}

// An index on a BLOB field names one of its bytes, from 0; one past its data changes nothing.
PROCESS_TEST(Statements, AnIndexOnABlobFieldSetsOneByte) {
  OpenWithMethods({}, FieldsOfEachWidth());
  ASSERT_EQ(LoadCurrentRecord(kNewRecord, 1), kNoErr);
  const FieldArray* fields = TableFields(1);
  const int data = fields->Count();
  RecordBuffer& record = *TableState(1).currentRecordBuffer;
  SetFieldValue(fields, record, data, FieldValue::Blob("abc"));
  const std::pair<const char*, std::string> cases[] = {
      {"[Items]Data{0}:=65", "Abc"},
      {"[Items]Data{2}:=0x0044", "AbD"},
      {"[Items]Data{3}:=69", "AbD"},
  };
  for (const auto& [statement, bytes] : cases) {
    Execute(statement);
    EXPECT_EQ(LanguageError(), kNoErr) << statement;
    EXPECT_EQ(GetFieldValue(fields, &record, data).bytes, bytes) << statement;
  }
  Execute("[Items]Data{\"a\"}:=70");
  EXPECT_EQ(LanguageError(), kErrElementIndexKind);
  EXPECT_EQ(GetFieldValue(fields, &record, data).bytes, "AbD");
}

// A number assigned to an array variable selects its element; the elements stay.
PROCESS_TEST(Statements, ANumberIntoAnArraySelectsItsElement) {
  OpenWithMethods({});
  ValueArray reals(ValueKind::kRealArray, 3);
  reals.Set(3, V::Real(30));
  SetVariableInProcess("reals", V(std::move(reals)));
  for (const auto& [statement, selected] : {std::pair{"reals:=1.6", 2}, {"reals:=0x0003", 3}}) {
    Execute(statement);
    EXPECT_EQ(LanguageError(), kNoErr) << statement;
    const V value = Variable("reals");
    const ValueArray* array = value.AsArray();
    ASSERT_NE(array, nullptr) << statement;
    EXPECT_EQ(array->current, selected) << statement;
    EXPECT_EQ(array->Get(3).AsReal(), 30) << statement;
  }
  Execute("reals:=\"two\"");
  const V after = Variable("reals");
  ASSERT_NE(after.AsArray(), nullptr);
  EXPECT_EQ(after.AsArray()->current, 3) << "a text selects nothing";
}

// An index of -1 is as far outside an array as -2: it names no element, and never stands for the
// whole variable. Each case starts from the same variables: reals 10, 20, 30 with element 1
// selected, texts a, b, c, a BLOB of "abc", two rows of three reals, i = 0 and a pointer to
// reals{i-1}.
PROCESS_TEST(Statements, AnIndexOfMinusOneNamesNoElement) {
  OpenWithMethods({});
  const auto reset = [this] {
    ValueArray reals(ValueKind::kRealArray, 3);
    for (int32_t i = 1; i <= 3; ++i) reals.Set(i, V::Real(10 * i));
    reals.current = 1;
    SetVariableInProcess("reals", V(std::move(reals)));
    ValueArray names(ValueKind::kTextArray, 3);
    for (int32_t i = 1; i <= 3; ++i) names.Set(i, V::Text(std::string(1, char('a' + i - 1))));
    SetVariableInProcess("names", V(std::move(names)));
    SetVariableInProcess("blob", V::Blob({'a', 'b', 'c'}));
    ValueArray grid(ValueKind::kValueArray, 2);
    for (int32_t row = 0; row <= 2; ++row) grid.Set(row, V(ValueArray(ValueKind::kRealArray, 3)));
    SetVariableInProcess("grid", V(std::move(grid)));
    SetVariableInProcess("i", V::Real(0));
    Execute("p:=->reals{i-1}");
  };
  reset();
  const V before[] = {Variable("reals"), Variable("names"), Variable("blob"), Variable("grid")};
  struct IndexCase {
    const char* statement;
    Error error;
    const char* readBack = nullptr;  // none: every variable stays as it was
    V value = {};
  };
  const IndexCase writes[] = {
      {"reals{i-1}:=2", kErrIndexOutOfRange},
      {"reals{-2}:=2", kErrIndexOutOfRange},
      {"reals{4}:=2", kErrIndexOutOfRange},
      {"reals{0}:=2", kNoErr, "reals{0}", V::Real(2)},
      {"reals{3}:=2", kNoErr, "reals{3}", V::Real(2)},
      {"p->:=7", kErrIndexOutOfRange},
      {"names{i-1}:=\"zz\"", kErrIndexOutOfRange},
      {"names{4}:=\"zz\"", kErrIndexOutOfRange},
      {"names{0}:=\"zz\"", kNoErr, "names{0}", V::Text("zz")},
      {"blob{i-1}:=65", kErrIndexOutOfRange},
      {"blob{3}:=65", kErrIndexOutOfRange},
      {"blob{0}:=65", kNoErr, "blob{0}", V::Longint(65)},
      {"blob{2}:=65", kNoErr, "blob{2}", V::Longint(65)},
      {"grid{1}{i-1}:=5", kErrIndexOutOfRange},
      {"grid{1}{4}:=5", kErrIndexOutOfRange},
      {"grid{i-1}{1}:=5", kErrIndexOutOfRange},
      {"grid{1}{0}:=5", kNoErr, "grid{1}{0}", V::Real(5)},
      {"grid{1}{3}:=5", kNoErr, "grid{1}{3}", V::Real(5)},
  };
  for (const IndexCase& c : writes) {
    reset();
    Execute(c.statement);
    EXPECT_EQ(LanguageError(), c.error) << c.statement;
    if (c.readBack) {
      const V value = Evaluate(c.readBack);
      EXPECT_TRUE(value == c.value)
          << c.statement << " leaves " << c.readBack << " at " << value.AsText() << value.AsReal();
      continue;
    }
    const V after[] = {Variable("reals"), Variable("names"), Variable("blob"), Variable("grid")};
    for (size_t v = 0; v < std::size(before); ++v) {
      EXPECT_TRUE(after[v] == before[v]) << c.statement << " changes variable " << v;
    }
  }
  // A text array read outside gives nothing without an error; the others raise it.
  const IndexCase reads[] = {
      {"reals{i-1}", kErrIndexOutOfRange, "", V()},
      {"reals{4}", kErrIndexOutOfRange, "", V()},
      {"reals{3}", kNoErr, "", V::Real(30)},
      {"p->", kErrIndexOutOfRange, "", V()},
      {"names{i-1}", kNoErr, "", V()},
      {"names{3}", kNoErr, "", V::Text("c")},
      {"blob{i-1}", kErrIndexOutOfRange, "", V()},
      {"blob{3}", kErrIndexOutOfRange, "", V()},
      {"blob{2}", kNoErr, "", V::Longint('c')},
      {"grid{1}{i-1}", kErrIndexOutOfRange, "", V()},
      {"grid{1}{3}", kNoErr, "", V::Real(0)},
  };
  reset();
  for (const IndexCase& c : reads) {
    const V value = Evaluate(c.statement);
    EXPECT_EQ(LanguageError(), c.error) << c.statement;
    if (c.error == kNoErr) {
      EXPECT_TRUE(value == c.value) << c.statement << " gives " << value.AsText() << value.AsReal()
                                    << " of kind " << int(value.Kind());
    }
  }
}

// A character index outside the text changes nothing, whatever holds the text; -1 is no
// exception.
PROCESS_TEST(Statements, ACharacterIndexOfMinusOneChangesNothing) {
  std::vector<SampleTable> tables = ItemsTable();
  tables[0].fields.push_back(SampleField("Notes", FieldType::kText));
  OpenWithMethods({}, tables);
  ASSERT_EQ(LoadCurrentRecord(kNewRecord, 1), kNoErr);
  SetVariableInProcess("i", V::Real(0));
  const std::pair<const char*, const char*> holders[] = {
      {"t", "t:=\"abc\""},
      {"[Items]Name", "[Items]Name:=\"abc\""},
      {"[Items]Notes", "[Items]Notes:=\"abc\""},
      {"names{2}", nullptr},
  };
  const std::pair<const char*, const char*> cases[] = {
      {"[[i-1]]", "abc"}, {"[[-2]]", "abc"}, {"[[0]]", "abc"},
      {"[[1]]", "xbc"},   {"[[3]]", "abx"},  {"[[4]]", "abc"},
  };
  for (const auto& [holder, setUp] : holders) {
    for (const auto& [index, expected] : cases) {
      if (!setUp) {
        ValueArray names(ValueKind::kTextArray, 3);
        names.Set(2, V::Text("abc"));
        SetVariableInProcess("names", V(std::move(names)));
      } else {
        Execute(setUp);
      }
      const std::string statement = Line(std::string(holder) + index + ":=\"x\"");
      Execute(statement);
      EXPECT_EQ(LanguageError(), kNoErr) << statement;
      EXPECT_EQ(Evaluate(holder).AsText(), expected) << statement;
    }
  }
}

// Each error stops the line before its target changes.
PROCESS_TEST(Statements, ATargetThatCannotTakeTheValueStopsTheLine) {
  OpenWithMethods({});
  ASSERT_EQ(LoadCurrentRecord(kNewRecord, 1), kNoErr);
  SetVariableInProcess("n", V::Real(5));
  SetVariableInProcess("t", V::Text("abc"));
  SetVariableInProcess("list", V(ValueArray(ValueKind::kRealArray, 3)));
  SetVariableInProcess("whole", V::Longint(7));
  FindVariableEntry("whole")->flags |= kVariableDeclared;
  SetVariableInProcess("p", V::Pointer(VariableRef{"list"}));
  const std::pair<const char*, Error> cases[] = {
      {"n", kErrTargetWithoutAssignment},
      {"n[[1]]:=\"X\"", kErrNotAText},
      {"list{1}[[1]]:=\"X\"", kErrNotAText},
      {"t[[\"a\"]]:=\"X\"", kErrCharacterIndex},
      {"list{\"a\"}:=1", kErrElementIndexKind},
      {"[Items]Number:=\"text\"", kErrTypeMismatch},
      {"[Items]Price:=!01/01/2001!", kErrTypeMismatch},
      {"whole:=\"abc\"", kErrWrongValueKind},
      {"[Items]Number[[1]]:=\"X\"", kErrTypeMismatch},
      {"p->{\"a\"}:=1", kErrCharacterIndex},
      {"[Nowhere]Nothing:=1", kErrUnresolvedName},
  };
  for (const auto& [statement, error] : cases) {
    Execute(Line(statement));
    EXPECT_EQ(LanguageError(), error) << statement;
  }
  // An index on a variable that holds no array: refused in the strict language, joined to the
  // name where numbered variables stand for arrays.
  for (const bool numbered : {false, true}) {
    const ScopedValue mode(gNumberedVariableMode, numbered);
    Execute("n{2}:=1");
    EXPECT_EQ(LanguageError(), numbered ? kNoErr : kErrNotAnArray) << numbered;
    EXPECT_TRUE(Variable("n2") == (numbered ? V::Real(1) : V())) << numbered;
  }
  EXPECT_TRUE(Variable("n") == V::Real(5));
  EXPECT_TRUE(Variable("t") == V::Text("abc"));
  EXPECT_TRUE(Variable("whole") == V::Longint(7));
  EXPECT_TRUE(Evaluate("[Items]Number") == V::Real(0));
  EXPECT_TRUE(Evaluate("[Items]Price") == V::Real(0));
}

// A value goes into a field as the field's type takes it; a kind that the type cannot hold is
// refused with a type mismatch, and the field keeps what it had.
PROCESS_TEST(Statements, EachFieldTypeTakesTheKindsThatItCanHold) {
  using enum FieldType;
  const FieldType types[] = {kReal, kInteger, kLongint, kTime,    kInt64, kAlpha,
                             kText, kDate,    kBoolean, kPicture, kBlob};
  SampleTable table{.name = "Kinds"};
  for (const FieldType type : types) {
    table.fields.push_back(SampleField("F" + std::to_string(int(type)), type));
  }
  OpenWithMethods({}, {table});
  ASSERT_EQ(LoadCurrentRecord(kNewRecord, 1), kNoErr);
  SetVariableInProcess("big", V::Int64(int64_t{1} << 40));
  SetVariableInProcess("two", V::Int64(2));
  SetVariableInProcess("picture", V::Picture({'P', 'I'}));
  SetVariableInProcess("blob", V::Blob({'B', 'L'}));
  SetVariableInProcess("t", V::Time(100));
  const FieldArray* fields = TableFields(1);
  const auto fieldOf = [&](FieldType type) {
    return int(std::ranges::find(types, type) - std::begin(types)) + 1;
  };
  const auto stored = [&](FieldType type) {
    return GetFieldValue(fields, TableState(1).currentRecordBuffer.get(), fieldOf(type));
  };
  const auto assign = [&](FieldType type, std::string_view value) {
    Execute("[Kinds]F" + std::to_string(int(type)) + ":=" + std::string(value));
  };
  const std::tuple<FieldType, const char*, FieldValue> taken[] = {
      {kInteger, "2.6", FieldValue::Integer(3)},
      {kTime, "90.4", FieldValue::Time(90)},
      {kInt64, "10000000000", FieldValue::Int64(10000000000)},
      {kReal, "0x0010", FieldValue::Real(16)},
      {kInteger, "0x00010005", FieldValue::Integer(5)},
      {kTime, "0x0010", FieldValue::Time(16)},
      {kInt64, "0x0010", FieldValue::Int64(16)},
      {kReal, "t", FieldValue::Real(100)},
      {kLongint, "t", FieldValue::Longint(100)},
      {kInt64, "t", FieldValue::Int64(100)},
      {kBoolean, "1=1", FieldValue::Boolean(true)},
      {kInteger, "1=1", FieldValue::Integer(1)},
      {kReal, "big", FieldValue::Real(double(int64_t{1} << 40))},
      {kLongint, "two", FieldValue::Longint(2)},
      {kInt64, "big", FieldValue::Int64(int64_t{1} << 40)},
      {kDate, "!03/03/2001!", FieldValue::Date({3, 3, 2001})},
      {kText, "\"long text\"", FieldValue::Text("long text")},
      {kPicture, "picture", FieldValue::Picture("PI")},
      {kBlob, "blob", FieldValue::Blob("BL")},
  };
  for (const auto& [type, value, expected] : taken) {
    assign(type, value);
    EXPECT_EQ(LanguageError(), kNoErr) << value << " into type " << int(type);
    EXPECT_TRUE(stored(type) == expected) << value << " into type " << int(type);
  }
  const std::pair<FieldType, const char*> refused[] = {
      {kInteger, "t"},      {kReal, "!01/01/2001!"}, {kReal, "1=1"},  {kDate, "\"a\""},
      {kPicture, "blob"},   {kBlob, "picture"},      {kAlpha, "big"}, {kBoolean, "1"},
      {kBoolean, "0x0001"}, {kInt64, "\"5\""},       {kTime, "1=1"},  {kText, "1"},
  };
  for (const auto& [type, value] : refused) {
    const FieldValue before = stored(type);
    assign(type, value);
    EXPECT_EQ(LanguageError(), kErrTypeMismatch) << value << " into type " << int(type);
    EXPECT_TRUE(stored(type) == before) << value << " into type " << int(type);
  }
}

// A declared variable keeps its kind: a number converts into a numeric kind, a text into a text
// or a string cut to its capacity; any other kind takes only its own, else error 54 and the
// variable stays.
PROCESS_TEST(Statements, ADeclaredVariableKeepsItsKind) {
  OpenWithMethods({});
  SetVariableInProcess("two", V::Int64(2));
  for (const char* declare :
       {"Make real variables(r)", "Make longint variables(l)", "Make time variables(t)",
        "Make 64 bit integer variables(b)", "Make text variables(s)",
        "Make string variables(4;short)", "Make date variables(d)", "Make boolean variables(f)"}) {
    Execute(declare);
    ASSERT_EQ(LanguageError(), kNoErr) << declare;
  }
  const std::pair<const char*, V> taken[] = {
      {"r:=0x0005", V::Real(5)},
      {"r:=\xA0"
       "00:01:00\xA0",
       V::Real(60)},
      {"l:=2.6", V::Longint(3)},
      {"l:=two", V::Longint(2)},
      {"t:=90.4", V::Time(90)},
      {"t:=two", V::Time(2)},
      {"b:=two", V::Int64(2)},
      {"b:=10000000000", V::Int64(10000000000)},
      {"b:=-10000000000", V::Int64(-10000000000)},
      {"s:=\"words\"", V::Text("words")},
      {"short:=\"abcdefgh\"", V::String("abcd", 4)},
      {"d:=!03/03/2001!", V::Date({3, 3, 2001})},
      {"f:=1=1", V::Boolean(true)},
  };
  for (const auto& [statement, value] : taken) {
    Execute(statement);
    EXPECT_EQ(LanguageError(), kNoErr) << statement;
    const std::string name(statement, std::string_view(statement).find(':'));
    EXPECT_TRUE(Variable(name) == value)
        << statement << " gives kind " << int(Variable(name).Kind());
  }
  for (const char* refused : {"r:=\"a\"", "l:=!01/01/2001!", "s:=1", "d:=1", "f:=1", "b:=\"x\""}) {
    const std::string name(refused, std::string_view(refused).find(':'));
    const V before = Variable(name);
    Execute(refused);
    EXPECT_EQ(LanguageError(), kErrWrongValueKind) << refused;
    EXPECT_TRUE(Variable(name) == before) << refused;
  }
}

// Inside a method the parameters are targets too, by number or by an index; a parameter or a
// method's result that holds a pointer leads, through the pointer operator, to the variable
// behind it.
PROCESS_TEST(Statements, ParametersAndPointersAreTargetsInsideAMethod) {
  OpenWithMethods({{"Change", Line("$1[[2]]:=\"X\"\n${2}:=$2+1\n$9:=1\nsecond:=$2\n$0:=$1")},
                   {"Through", "$1->:=7"},
                   {"Where", "$0:=->target"},
                   {"Replace", "$1:=\"new\"\n$0:=$1"},
                   {"Main", Line("changed:=Change(\"abc\";1)\nThrough(->passed)\nWhere->:=8\n"
                                 "\xA4(\"named\"):=9\nkept:=\"old\"\nreplaced:=Replace(->kept)")},
                   {"NotAText", Line("$1[[1]]:=\"X\"")},
                   {"BadIndex", "${\"a\"}:=1"},
                   {"CallAfterTarget", "x Where"},
                   {"NameNotAText", "\xA4(3):=1"}});
  ASSERT_TRUE(Run("Main"));
  EXPECT_EQ(LanguageError(), kNoErr);
  EXPECT_EQ(Text("changed"), "aXc");
  EXPECT_EQ(Real("second"), 2);
  EXPECT_EQ(Real("passed"), 7);
  EXPECT_EQ(Real("target"), 8);
  EXPECT_EQ(Real("named"), 9);
  // Without the pointer operator a parameter that holds a pointer is itself the target.
  EXPECT_EQ(Text("replaced"), "new");
  EXPECT_EQ(Text("kept"), "old");

  SetVariableInProcess("n", V::Real(5));
  const std::pair<const char*, Error> errors[] = {
      {"NotAText", kErrNotAText},
      {"BadIndex", kErrElementIndexKind},
      {"CallAfterTarget", kErrTargetWithoutAssignment},
      {"NameNotAText", kErrNotAText},
  };
  for (const auto& [method, error] : errors) {
    Execute(std::string(method) + "(5)");
    EXPECT_EQ(LanguageError(), error) << method;
  }
  EXPECT_TRUE(Variable("x").IsUndefined());
}

}  // namespace
}  // namespace zq
