#include "foundation/compression/compressed_blob.h"
#include "language/values/blob_variable_stream.h"
#include "language/values/variables.h"
#include "support/engine/language_host.h"

// BLOBs changed by methods: numbers and texts at offsets, variables kept in them, compression.

namespace zq {
namespace {

using BlobRoutines = LanguageTest;

Bytes BlobOf(const TypedValue& value) {
  const ByteSpan bytes = value.AsBytes();
  return {bytes.begin(), bytes.end()};
}

PROCESS_TEST(BlobRoutines, PutAndTakeNumbersAndTexts) {
  OpenWithMethods({{"Numbers", R"(Put an integer into a BLOB(258;big;1)
Put an integer into a BLOB(258;little)
at:=0
Put a longint into a BLOB(-2;seq;0;at)
Put text into a BLOB("hello";seq;1;at)
Put a real into a BLOB(2.5;seq;1;at)
Put text into a BLOB("rest";seq;0;at)
Put text into a BLOB("tail";seq;3;*)
at:=0
n:=Take a longint from a BLOB(seq;0;at)
t:=Take text from a BLOB(seq;1;at)
r:=Take a real from a BLOB(seq;1;at)
u:=Take text from a BLOB(seq;0;at)
v:=Take text from a BLOB(seq;3;at;100)
end:=at
past:=Take a longint from a BLOB(seq;0;at))"}});
  ASSERT_TRUE(Run("Numbers"));
  EXPECT_EQ(BlobOf(Variable("big")), (Bytes{1, 2}));
  EXPECT_EQ(BlobOf(Variable("little")), (Bytes{2, 1}));
  EXPECT_EQ(Real("n"), -2);
  EXPECT_EQ(Text("t"), "hello");
  EXPECT_EQ(Real("r"), 2.5);
  EXPECT_EQ(Text("u"), "rest");
  EXPECT_EQ(Text("v"), "tail");
  EXPECT_EQ(Real("end"), 4 + 6 + 10 + 5 + 4);
  // Reading past the end is reported, and gives 0.
  EXPECT_EQ(Real("past"), 0);
  EXPECT_EQ(LanguageError(), kErrNotABlock);
}

PROCESS_TEST(BlobRoutines, KeepVariablesAndReadThemInTurn) {
  OpenWithMethods({{"Keep", R"(a:="first"
b:=42
Put a variable into a BLOB(a;store;*)
Put a variable into a BLOB(b;store;*)
at:=0
Take a variable from a BLOB(store;x;at)
Take a variable from a BLOB(store;y;at)
done:=OK)"},
                   {"ReadOtherOrder", "Take a variable from a BLOB(foreign;z)"}});
  ASSERT_TRUE(Run("Keep"));
  EXPECT_EQ(LanguageError(), kNoErr);
  EXPECT_EQ(Text("x"), "first");
  EXPECT_EQ(Real("y"), 42);
  EXPECT_EQ(Real("done"), 1);

  // A stream written in the other byte order: the tag reads reversed.
  const Bytes foreign{'B', 'L', 'V', 'R', 2, 0, 3, 'a', 'b', 'c'};
  SetVariableValue("foreign", TypedValue::Blob(foreign));
  ASSERT_TRUE(Run("ReadOtherOrder"));
  EXPECT_EQ(Text("z"), "abc");
}

PROCESS_TEST(BlobRoutines, CompressExpandAndChangeRanges) {
  OpenWithMethods({{"Squeeze", R"(Put text into a BLOB("abcabcabc"*200;b;3)
before:=Size of a BLOB(b)
Compress a BLOB(b;7)
squeezed:=OK
Compression of a BLOB(b;method;expanded;current)
Expand a BLOB(b)
after:=Size of a BLOB(b)
Expand a BLOB(b)
again:=OK)"},
                   {"Ranges", R"(Set the size of a BLOB(r;10)
Insert bytes in a BLOB(r;15;5;255)
Delete bytes of a BLOB(r;0;2)
Copy bytes between BLOBs(r;copy;0;3;4)
Set the size of a BLOB(grown;3;7))"}});
  ASSERT_TRUE(Run("Squeeze"));
  EXPECT_EQ(LanguageError(), kNoErr);
  EXPECT_EQ(Real("squeezed"), 1);
  EXPECT_EQ(Real("method"), 1);  // any method but 2 is the first
  EXPECT_EQ(Real("expanded"), 1800);
  EXPECT_LT(Real("current"), 200);
  EXPECT_EQ(Real("after"), 1800);
  EXPECT_EQ(Real("again"), 0);

  ASSERT_TRUE(Run("Ranges"));
  Bytes expected(18);
  std::fill(expected.begin() + 8, expected.end(), 255);
  EXPECT_EQ(BlobOf(Variable("r")), expected);
  EXPECT_EQ(BlobOf(Variable("copy")), (Bytes{0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(BlobOf(Variable("grown")), (Bytes{7, 7, 7}));
}

TEST(BlobVariableStream, RefusesWhatIsNotOne) {
  EXPECT_FALSE(ReadBlobVariable(Bytes{'X', 'L', 'V', 'R', 2, 0, 0}, 0));
  EXPECT_FALSE(ReadBlobVariable(Bytes{'R', 'V', 'L', 'B', 2, 0xFF, 0xFF, 'a'}, 0));  // a cut text
  EXPECT_FALSE(ReadBlobVariable(Bytes{'R', 'V'}, 0));
  EXPECT_FALSE(ReadBlobVariable(Bytes{}, 5));
  const Result<Bytes> written = WriteBlobVariable(TypedValue::Text("ab"));
  ASSERT_TRUE(written);
  EXPECT_EQ(*written, (Bytes{'R', 'V', 'L', 'B', 2, 2, 0, 'a', 'b'}));
}

}  // namespace
}  // namespace zq
