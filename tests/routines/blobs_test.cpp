#include "foundation/compression/compressed_blob.h"
#include "language/values/arrays.h"
#include "language/values/blob_variable_stream.h"
#include "language/values/variables.h"
#include "platform/memory/byte_writer.h"
#include "storage/records/record_load.h"
#include "support/engine/language_host.h"
#include "support/scoped_fault.h"

// BLOBs changed by methods: numbers and texts at offsets, variables kept in them, compression,
// whole documents and lists.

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
past:=Take a longint from a BLOB(seq;0;at))"},
                   {"Fixed", R"(Put a longint into a BLOB(16909060;bigLong;1)
Put a longint into a BLOB(16909060;littleLong)
fromBig:=Take an integer from a BLOB(handMade;1)
longFromBig:=Take a longint from a BLOB(handMade;1)
longFromLittle:=Take a longint from a BLOB(handMade;0))"}});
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

  // Longints in either order, and numbers taken from bytes put there by hand.
  SetVariableValue("handMade", TypedValue::Blob(Bytes{1, 2, 3, 4}));
  ASSERT_TRUE(Run("Fixed"));
  EXPECT_EQ(LanguageError(), kNoErr);
  EXPECT_EQ(BlobOf(Variable("bigLong")), (Bytes{1, 2, 3, 4}));
  EXPECT_EQ(BlobOf(Variable("littleLong")), (Bytes{4, 3, 2, 1}));
  EXPECT_EQ(Real("fromBig"), 0x0102);
  EXPECT_EQ(Real("longFromBig"), 0x01020304);
  EXPECT_EQ(Real("longFromLittle"), 0x04030201);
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

  // A picture's header is in the stream's order, and in the machine's once read; the opcodes
  // after it are big-endian in both.
  Bytes stream{'B', 'L', 'V', 'R', 10, 0, 0, 0, 12};
  const Bytes picture{0x00, 0x0C, 0, 1, 0, 2, 0, 3, 0, 4, 0x00, 0xFF};
  stream.insert(stream.end(), picture.begin(), picture.end());
  SetVariableValue("foreign", TypedValue::Blob(stream));
  ASSERT_TRUE(Run("ReadOtherOrder"));
  EXPECT_EQ(BlobOf(Variable("z")), (Bytes{0x0C, 0, 1, 0, 2, 0, 3, 0, 4, 0, 0x00, 0xFF}));
  EXPECT_TRUE(Variable("z").Is(ValueKind::kPicture));
}

// Reals as eight-byte doubles, big-endian or in the machine's order, and texts after a word of
// length; a length word that the BLOB does not hold whole gives the empty text.
PROCESS_TEST(BlobRoutines, DoublesAndWordLengthTexts) {
  OpenWithMethods({{"Formats", R"(Put a real into a BLOB(2.5;big;2)
Put a real into a BLOB(2.5;native;0)
Put text into a BLOB("hi";word;2)
fromBig:=Take a real from a BLOB(big;2)
fromNative:=Take a real from a BLOB(native;0)
fromWord:=Take text from a BLOB(word;2)
cut:=Take text from a BLOB(short;2))"}});
  SetVariableValue("short", TypedValue::Blob(Bytes{0}));
  ASSERT_TRUE(Run("Formats"));
  EXPECT_EQ(LanguageError(), kNoErr);
  EXPECT_EQ(BlobOf(Variable("big")), (Bytes{0x40, 0x04, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(BlobOf(Variable("native")), (Bytes{0, 0, 0, 0, 0, 0, 0x04, 0x40}));
  EXPECT_EQ(BlobOf(Variable("word")), (Bytes{0, 2, 'h', 'i'}));
  EXPECT_EQ(Real("fromBig"), 2.5);
  EXPECT_EQ(Real("fromNative"), 2.5);
  EXPECT_EQ(Text("fromWord"), "hi");
  EXPECT_EQ(Text("cut"), "");
}

// Copies and insertions outside what the BLOBs hold do nothing, with OK 0; those that would take a
// BLOB past its largest size are told as a full memory. The BLOBs stay as they were.
PROCESS_TEST(BlobRoutines, RangesOutsideTheBlobsChangeNothing) {
  OpenWithMethods({});
  const Bytes source{1, 2, 3, 4}, target{9, 9};
  const struct {
    const char* line;
    Error error;
  } cases[] = {
      {"Copy bytes between BLOBs(source;target;0;0;0)", kNoErr},
      {"Copy bytes between BLOBs(source;target;-1;0;2)", kNoErr},
      {"Copy bytes between BLOBs(source;target;0;-1;2)", kNoErr},
      {"Copy bytes between BLOBs(source;target;3;0;2)", kNoErr},
      {"Copy bytes between BLOBs(source;target;0;2147483647;2)", kErrMemoryFull},
      {"Insert bytes in a BLOB(target;0;0)", kNoErr},
      {"Insert bytes in a BLOB(target;-1;3)", kNoErr},
      {"Insert bytes in a BLOB(target;2147483640;100)", kErrMemoryFull},
      {"Put a longint into a BLOB(7;target;0;at)", kErrMemoryFull},
  };
  for (const auto& c : cases) {
    SetVariableValue("source", TypedValue::Blob(source));
    SetVariableValue("target", TypedValue::Blob(target));
    SetVariableInProcess("OK", TypedValue::Real(1));
    SetVariableInProcess("at", TypedValue::Real(2147483646));
    user.errors.clear();
    Execute(c.line);
    EXPECT_EQ(LanguageError(), c.error) << c.line;
    EXPECT_EQ(Real("OK"), 0) << c.line;
    EXPECT_EQ(user.ErrorCodes(), c.error ? std::vector<Error>{c.error} : std::vector<Error>{})
        << c.line;
    EXPECT_EQ(BlobOf(Variable("target")), target) << c.line;
    EXPECT_EQ(BlobOf(Variable("source")), source) << c.line;
  }
}

// A range that ends at the end of the BLOB still acts, and one that starts there too where the
// routine allows it; one byte further is refused. The target holds 9 8, the offset variable `at`.
PROCESS_TEST(BlobRoutines, RangesThatReachTheEndOfTheBlobAct) {
  OpenWithMethods({});
  const struct {
    const char* line;
    int32_t at;
    Bytes target;  // after the line
    double ok;
    Error error;
    int32_t atAfter;
  } cases[] = {
      {"Copy bytes between BLOBs(source;target;2;0;2)", 0, {3, 4}, 1, kNoErr, 0},
      {"Copy bytes between BLOBs(source;target;3;0;2)", 0, {9, 8}, 0, kNoErr, 0},
      {"Copy bytes between BLOBs(source;target;0;2;1)", 0, {9, 8, 1}, 1, kNoErr, 0},
      {"Delete bytes of a BLOB(target;2;1)", 0, {9, 8}, 1, kNoErr, 0},
      {"Delete bytes of a BLOB(target;3;1)", 0, {9, 8}, 0, kNoErr, 0},
      {"Delete bytes of a BLOB(target;1;5)", 0, {9}, 1, kNoErr, 0},
      {"Insert bytes in a BLOB(target;2;1;7)", 0, {9, 8, 7}, 1, kNoErr, 0},
      {"n:=Take an integer from a BLOB(target;1;at)", 0, {9, 8}, 1, kNoErr, 2},
      {"n:=Take an integer from a BLOB(target;1;at)", 1, {9, 8}, 0, kErrNotABlock, 1},
      {"t:=Take text from a BLOB(target;0;at)", 2, {9, 8}, 1, kNoErr, 2},
      {"t:=Take text from a BLOB(target;0;at)", 3, {9, 8}, 0, kNoErr, 3},
      {"Put an integer into a BLOB(258;target;1;at)", 2, {9, 8, 1, 2}, 1, kNoErr, 4},
  };
  for (const auto& c : cases) {
    SetVariableValue("source", TypedValue::Blob({1, 2, 3, 4}));
    SetVariableValue("target", TypedValue::Blob({9, 8}));
    SetVariableInProcess("at", TypedValue::Real(c.at));
    SetVariableInProcess("n", TypedValue::Real(-1));
    Execute(c.line);
    EXPECT_EQ(LanguageError(), c.error) << c.line << " at " << c.at;
    EXPECT_EQ(Real("OK"), c.ok) << c.line << " at " << c.at;
    EXPECT_EQ(BlobOf(Variable("target")), c.target) << c.line << " at " << c.at;
    EXPECT_EQ(Real("at"), c.atAfter) << c.line << " at " << c.at;
  }
  Execute("n:=Take an integer from a BLOB(target;1)");
  EXPECT_EQ(Real("n"), 0x0908);
}

// A time and a BLOB each keep their kind in the stream, in the machine's order.
PROCESS_TEST(BlobRoutines, TimesAndBlobsAreKeptWithTheirKinds) {
  OpenWithMethods({{"Keep", R"(Put a variable into a BLOB(tm;store;*)
Put a variable into a BLOB(bl;store;*)
at:=0
Take a variable from a BLOB(store;tm2;at)
Take a variable from a BLOB(store;bl2;at)
done:=OK)"}});
  SetVariableValue("tm", TypedValue::Time(3723));
  SetVariableValue("bl", TypedValue::Blob(Bytes{'a', 'b', 'c'}));
  ASSERT_TRUE(Run("Keep"));
  EXPECT_EQ(LanguageError(), kNoErr);
  EXPECT_EQ(Real("done"), 1);
  EXPECT_EQ(BlobOf(Variable("store")),
            (Bytes{'R', 'V', 'L', 'B', 11, 0x8B, 0x0E, 0, 0, 'R', 'V', 'L', 'B', 30, 3, 0, 0, 0,
                   'a', 'b', 'c'}));
  EXPECT_TRUE(Variable("tm2") == TypedValue::Time(3723));
  EXPECT_TRUE(Variable("bl2") == TypedValue::Blob(Bytes{'a', 'b', 'c'}));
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

// Compression that a BLOB refuses (too small, compressed already) and expansion of one that is
// not compressed or is damaged leave OK at 0 and the BLOB as it was, without a word.
PROCESS_TEST(BlobRoutines, RefusedCompressionOrExpansionLeavesTheBlob) {
  OpenWithMethods({{"Pack", "Put text into a BLOB(\"abcabcabc\"*200;b;3)\nCompress a BLOB(b;1)"},
                   {"Compress", "ok:=1\nCompress a BLOB(b;1)\nok:=OK"},
                   {"Expand", "ok:=1\nExpand a BLOB(b)\nok:=OK"}});
  ASSERT_TRUE(Run("Pack"));
  const Bytes packed = BlobOf(Variable("b"));
  Bytes damaged = packed;
  damaged.back() ^= 0xFF;
  const std::pair<const char*, Bytes> cases[] = {{"Compress", Bytes(100, 'x')},
                                                 {"Compress", packed},
                                                 {"Expand", Bytes(300, 'x')},
                                                 {"Expand", damaged}};
  for (const auto& [method, bytes] : cases) {
    SetVariableValue("b", TypedValue::Blob(bytes));
    ASSERT_TRUE(Run(method));
    EXPECT_EQ(LanguageError(), kNoErr) << method;
    EXPECT_EQ(Real("ok"), 0) << method;
    EXPECT_EQ(BlobOf(Variable("b")), bytes) << method;
  }
  EXPECT_TRUE(user.errors.empty());
}

// The fast method stores the bytes that it always has for a text, and gives the text back. The
// numbers make many ways of a line agree as far, so that the first of them must be the one named.
PROCESS_TEST(BlobRoutines, TheFastMethodStoresWhatItAlwaysHas) {
  OpenWithMethods({{"Pack", R"(t:=""
For ($i; 1; 2000)
t:=t+Value written as text($i*7)+" total "
End for
Put text into a BLOB(t;b;3)
Compress a BLOB(b;2)
packed:=OK
Compression of a BLOB(b;method;expanded;current))"},
                   {"Unpack", R"(Expand a BLOB(b)
unpacked:=OK)"}});
  ASSERT_TRUE(Run("Pack"));
  EXPECT_EQ(LanguageError(), kNoErr);
  EXPECT_EQ(Real("packed"), 1);
  EXPECT_EQ(Real("method"), 2);
  EXPECT_EQ(Real("expanded"), 22415);
  EXPECT_EQ(Real("current"), 7472);
  EXPECT_EQ(ComputeBlobChecksum(0, BlobOf(Variable("b"))), 0x655B0E21u);

  ASSERT_TRUE(Run("Unpack"));
  EXPECT_EQ(Real("unpacked"), 1);
  std::string text;
  for (int i = 1; i <= 2000; ++i) text += std::to_string(i * 7) + " total ";
  EXPECT_EQ(BlobOf(Variable("b")), Bytes(text.begin(), text.end()));
}

PROCESS_TEST(BlobRoutines, MoveWholeDocuments) {
  const std::string document = (folder / "kept.bin").string();
  OpenWithMethods({{"Fill", "Put text into a BLOB(\"payload\";b;3)"},
                   {"Write", "Write a BLOB to a document(\"" + document + "\";b)\nwritten:=OK"},
                   {"Read", "Read a document into a BLOB(\"" + document + "\";c)\ngotten:=OK"},
                   {"NoName", "Write a BLOB to a document(\"\";b)\nnamed:=OK"},
                   {"Missing", "c:=b\nRead a document into a BLOB(\"" + (folder / "none").string() +
                                   "\";c)\nfound:=OK"}});
  ASSERT_TRUE(Run("Fill"));
  ASSERT_TRUE(Run("Write"));
  EXPECT_EQ(Real("written"), 1);
  ASSERT_TRUE(Run("Read"));
  EXPECT_EQ(LanguageError(), kNoErr);
  EXPECT_EQ(Real("gotten"), 1);
  EXPECT_EQ(BlobOf(Variable("c")), (Bytes{'p', 'a', 'y', 'l', 'o', 'a', 'd'}));

  ASSERT_TRUE(Run("NoName"));
  EXPECT_EQ(Real("named"), 0);
  EXPECT_EQ(LanguageError(), kErrFileNotFound);
  ASSERT_TRUE(Run("Missing"));
  EXPECT_EQ(Real("found"), 0);
  EXPECT_EQ(BlobOf(Variable("c")), BlobOf(Variable("b")));

  // A write that fails leaves the document that was there, and no other file. The error stops
  // the method.
  SetVariableValue("b", TypedValue::Blob(Bytes(5000, 'x')));
  SetVariableValue("written", TypedValue::Real(-1));
  {
    test::ScopedFault full({.calls = {SystemCall::kWrite},
                            .error = kErrDiskFull,
                            .times = test::kForever,
                            .pathHolds = ".partial"});
    ASSERT_TRUE(Run("Write"));
    EXPECT_TRUE(full.Fired());
  }
  EXPECT_EQ(LanguageError(), kErrDiskFull);
  EXPECT_EQ(Real("written"), -1);
  ASSERT_TRUE(Run("Read"));
  EXPECT_EQ(BlobOf(Variable("c")), (Bytes{'p', 'a', 'y', 'l', 'o', 'a', 'd'}));
  EXPECT_FALSE(std::filesystem::exists(document + ".partial"));
}

// A declared BLOB holds no bytes at all, so it has nothing to write: -109, OK 0 and no document.
// One given a size of 0 holds bytes, none of them, and writes an empty document.
PROCESS_TEST(BlobRoutines, ADeclaredBlobHasNothingToWrite) {
  const std::filesystem::path none = folder / "none.bin";
  const std::filesystem::path empty = folder / "empty.bin";
  const auto write = [](const std::filesystem::path& document, std::string_view blob) {
    return "Write a BLOB to a document(\"" + document.string() + "\";" + std::string(blob) +
           ")\nwritten:=OK";
  };
  OpenWithMethods(
      {{"Declared", "Make BLOB variables(d)\nwritten:=-1\n" + write(none, "d")},
       {"Sized", "Make BLOB variables(e)\nSet the size of a BLOB(e;0)\n" + write(empty, "e")}});
  ASSERT_TRUE(Run("Declared"));
  EXPECT_EQ(LanguageError(), kErrNilHandle);
  EXPECT_EQ(Real("OK"), 0);
  EXPECT_EQ(Real("written"), -1);
  EXPECT_FALSE(std::filesystem::exists(none));

  ASSERT_TRUE(Run("Sized"));
  EXPECT_EQ(LanguageError(), kNoErr);
  EXPECT_EQ(Real("written"), 1);
  ASSERT_TRUE(std::filesystem::exists(empty));
  EXPECT_EQ(std::filesystem::file_size(empty), 0u);
}

// 'BLLS', then the settings (32 unused bytes, node icon 140, 0xFF, not editable, row height 20,
// 4 zeros), then one item "Root" (icon 0, reference 7) with one child "Leaf" (reference 8).
Bytes HandMadeListStream(ByteOrder order) {
  ByteWriter out(order);
  out.U32("BLLS"_cc);
  out.Zeros(32);
  out.U32(140);
  out.U8(0xFF);
  out.U8(0);
  out.I16(20);
  out.Zeros(4);
  const auto item = [&](std::string_view text, int32_t reference, bool children) {
    out.U16(1);
    out.U32(0);
    out.I32(reference);
    out.U8(0);
    out.U8(1);
    out.PTextField(text, 36);
    out.U8(children);
    out.Zeros(3);
  };
  item("Root", 7, true);
  item("Leaf", 8, false);
  out.U16(0);
  out.U16(0);
  return Bytes(out.View().begin(), out.View().end());
}

PROCESS_TEST(BlobRoutines, KeepListsAndReadThemBack) {
  OpenWithMethods(
      {{"Keep", R"(inner:=Make an empty list
Add an item to a list(inner;"Leaf";8)
outer:=Make an empty list
Add an item to a list(outer;"Root";7;inner;The value true)
Add an item to a list(outer;"Other";9)
Put text into a BLOB("head";b;3)
at:=4
Put a list into a BLOB(outer;b;0;at)
written:=at
at:=4
copy:=Take a list from a BLOB(b;at)
taken:=OK
read:=at
rows:=Count of rows in a list(copy)
Item at a row of a list(copy;1;top;text;sub)
Item at a row of a list(sub;1;ref))"},
       {"Take",
        "at:=0\nlist:=Take a list from a BLOB(stream;at)\ntaken:=OK\nend:=at\n"
        "rows:=Count of rows in a list(list)\nItem at a row of a list(list;1;ref;text;sub)\n"
        "Item at a row of a list(sub;1;leaf)"},
       {"From", "list:=Take a list from a BLOB(stream;at)\ntaken:=OK"},
       {"Gone", "Throw away a list(outer)\nPut a list into a BLOB(outer;b2)\nput:=OK"}});
  ASSERT_TRUE(Run("Keep"));
  EXPECT_EQ(LanguageError(), kNoErr);
  EXPECT_EQ(Real("taken"), 1);
  EXPECT_EQ(Real("read"), Real("written"));
  EXPECT_EQ(Real("rows"), 2);  // Root and Other: a stream keeps no item expanded
  EXPECT_EQ(Real("top"), 7);
  EXPECT_EQ(Text("text"), "Root");
  EXPECT_EQ(Real("ref"), 8);

  for (const ByteOrder order : {ByteOrder::kBig, ByteOrder::kLittle}) {
    const Bytes stream = HandMadeListStream(order);
    SetVariableValue("stream", TypedValue::Blob(stream));
    ASSERT_TRUE(Run("Take"));
    EXPECT_EQ(Real("taken"), 1);
    EXPECT_EQ(Real("end"), double(stream.size()));
    EXPECT_EQ(Real("rows"), 1);  // Root, collapsed
    EXPECT_EQ(Real("ref"), 7);
    EXPECT_EQ(Text("text"), "Root");
    EXPECT_EQ(Real("leaf"), 8);
  }
  // Every cut of the stream, a wrong tag and an offset past the end give no list.
  const Bytes whole = HandMadeListStream(ByteOrder::kBig);
  for (size_t cut = 0; cut < whole.size(); ++cut) {
    SetVariableValue("stream", TypedValue::Blob(Bytes(whole.begin(), whole.begin() + cut)));
    ASSERT_TRUE(Run("Take"));
    EXPECT_EQ(Real("list"), 0) << cut;
    EXPECT_EQ(Real("taken"), 0);
  }
  // So does an offset before the BLOB or past its end, whatever lies there.
  SetVariableValue("stream", TypedValue::Blob(whole));
  for (const double at : {-1.0, double(whole.size()) + 1, double(whole.size()) + 10}) {
    SetVariableValue("at", TypedValue::Real(at));
    ASSERT_TRUE(Run("From"));
    EXPECT_EQ(Real("list"), 0) << at;
    EXPECT_EQ(Real("taken"), 0);
    EXPECT_EQ(Real("at"), at);
  }
  ASSERT_TRUE(Run("Gone"));
  EXPECT_EQ(Real("put"), 0);
}

// A stream that its tag announces and its bytes do not hold whole is told, with OK 0; the
// variable and the offset keep what they held. Bytes that are no stream at all change nothing
// without a word.
PROCESS_TEST(BlobRoutines, ACutVariableStreamIsToldAndChangesNothing) {
  OpenWithMethods(
      {{"Take", "x:=\"kept\"\nat:=0\nTake a variable from a BLOB(stream;x;at)\ntaken:=OK"}});
  const struct {
    Bytes stream;
    size_t told;
  } cases[] = {{{'B', 'L', 'V', 'R', 2, 0, 9, 'a'}, 1},
               {{'R', 'V', 'L', 'B', 2, 0, 9, 'a'}, 1},
               {{'B', 'L', 'V', 'X', 2, 0, 1, 'a'}, 0}};
  for (const auto& [stream, told] : cases) {
    SCOPED_TRACE(told);
    user.errors.clear();
    SetVariableValue("stream", TypedValue::Blob(stream));
    EXPECT_EQ(Run("Take"), true);
    EXPECT_EQ(LanguageError(), told ? kErrEndOfFile : kNoErr);
    EXPECT_EQ(Text("x"), "kept");
    EXPECT_EQ(Real("at"), 0);
    ASSERT_EQ(user.errors.size(), told);
    if (told) {
      EXPECT_EQ(user.errors[0].code, kErrEndOfFile);
    }
  }
}

TEST(BlobVariableStream, RefusesWhatIsNotOne) {
  EXPECT_FALSE(ReadBlobVariable(Bytes{'X', 'L', 'V', 'R', 2, 0, 0}, 0));
  EXPECT_EQ(ReadBlobVariable(Bytes{'R', 'V', 'L', 'B', 2, 0xFF, 0xFF, 'a'}, 0).GetError(),
            kErrEndOfFile);  // a cut text
  EXPECT_FALSE(ReadBlobVariable(Bytes{'R', 'V'}, 0));
  EXPECT_FALSE(ReadBlobVariable(Bytes{}, 5));
  const Result<Bytes> written = WriteBlobVariable(TypedValue::Text("ab"));
  ASSERT_TRUE(written);
  EXPECT_EQ(*written, (Bytes{'R', 'V', 'L', 'B', 2, 2, 0, 'a', 'b'}));
}

// A BLOB given to a place that cannot hold one stops the method there and leaves the place as it
// was: a field of another type, a variable declared of another kind, an element past the end of a
// BLOB array.
PROCESS_TEST(BlobRoutines, ABlobForAPlaceOfAnotherKindStopsTheMethod) {
  OpenWithMethods({{"IntoDeclared", "Make longint variables(whole)\nwhole:=7\n"
                                    "Put an integer into a BLOB(258;whole)\nafter:=1"},
                   {"PastTheEnd", "Put an integer into a BLOB(258;blobs{3})\nafter:=1"},
                   {"IntoElement", "Put an integer into a BLOB(258;blobs{2};1)"}});
  SetVariableInProcess("blobs", TypedValue(ValueArray(ValueKind::kBlobArray, 2)));
  for (const char* method : {"IntoDeclared", "PastTheEnd"}) {
    ASSERT_TRUE(Run(method));
    EXPECT_EQ(LanguageError(), std::string_view(method) == "PastTheEnd" ? Error(53) : Error(64))
        << method;
    EXPECT_TRUE(Variable("after").IsUndefined()) << method;
  }
  EXPECT_TRUE(Variable("whole") == TypedValue::Longint(7));
  EXPECT_EQ(Variable("blobs").AsArray()->Count(), 2);

  ASSERT_EQ(LoadCurrentRecord(kNewRecord, 1), kNoErr);
  Execute("[Items]Price:=1.5");
  Execute("Put an integer into a BLOB(258;[Items]Price)");
  EXPECT_EQ(LanguageError(), Error(64));
  EXPECT_TRUE(Evaluate("[Items]Price") == TypedValue::Real(1.5));

  ASSERT_TRUE(Run("IntoElement"));
  EXPECT_EQ(LanguageError(), kNoErr);
  EXPECT_EQ(BlobOf(Variable("blobs").AsArray()->Get(2)), (Bytes{1, 2}));
}

// A BLOB field takes what is put into it, and gives it back.
PROCESS_TEST(BlobRoutines, ABlobFieldTakesWhatIsPutIntoIt) {
  OpenWithMethods({{"Fill", R"m(Put an integer into a BLOB(258;[Things]Data;1)
Put an integer into a BLOB(772;[Things]Data;1;*)
size:=Size of a BLOB([Things]Data)
at:=2
back:=Take an integer from a BLOB([Things]Data;1;at))m"}},
                  {{.name = "Things", .fields = {SampleField("Data", FieldType::kBlob)}}});
  ASSERT_EQ(LoadCurrentRecord(kNewRecord, 1), kNoErr);
  ASSERT_TRUE(Run("Fill"));
  EXPECT_EQ(LanguageError(), kNoErr);
  EXPECT_EQ(Real("size"), 4);
  EXPECT_EQ(Real("back"), 772);
  EXPECT_EQ(BlobOf(Evaluate("[Things]Data")), (Bytes{1, 2, 3, 4}));
}

}  // namespace
}  // namespace zq
