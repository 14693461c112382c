/*
 * Exercises the IFF reader and writer on streams over memory handles and over a file. WriteSample
 * produces a nested form that must match kNative byte for byte, and Outline reads such bytes back
 * into a short text that shows the nesting. Reading runs through the handlers of an
 * IffClientFrame: a group met inside another is passed to its handler, which opens it, reads to
 * kIffEnd and closes it. The remaining tests feed wrong sizes, misplaced groups, deep nesting and
 * failing files, and pin the error each one gives.
 */
#include "foundation/streams/iff.h"

#include <gmock/gmock.h>

#include "platform/files/paths.h"
#include "platform/memory/memory.h"
#include "support/hex.h"
#include "support/scoped_fault.h"
#include "support/temp_folder.h"

namespace zq {
namespace {

using test::Hex;

// Tags are stored backwards and sizes low byte first. The outer size 0x26 is 38: 4 for the type,
// 12 for '1ODD' (8 of header, 3 of data, 1 of padding) and 22 for the inner form. The padding is
// not counted in the chunk's own size of 3.
const Bytes kNative = Hex(R"('MROF' 26000000 'TUO1'
    'DDO1' 03000000 'abc' 00
    'MROF' 0e000000 'NNI1' 'DRW1' 02000000 0201)");
// The same content with the high byte first; the data word is turned round as well, 0102 for 0201.
const Bytes kBig = Hex(R"('FORM' 00000026 '1OUT'
    '1ODD' 00000003 'abc' 00
    'FORM' 0000000e '1INN' '1WRD' 00000002 0102)");

// Reads every group, and describes what it met.
struct Outline {
  Error Read(IffStream& stream) { return ReadIffFile(stream, frame); }
  Error Read(const Bytes& bytes) {
    const OwnedHandle data(TbxNewHandleFrom(bytes));
    IffStream stream(data.Get());
    return Read(stream);
  }

  // Called through the frame for a form at any depth, so it recurses by way of
  // ReadNextChunkDispatch. The closing bracket is written after an error too.
  Error ReadForm(IffContext& parent) {
    text += FourCCToText(parent.groupType) + "(";
    IffContext form;
    Error error = OpenGroupReader(parent, form);
    while (!error) {
      const Result<FourCC> id = ReadNextChunkDispatch(form);
      error = id.GetError();
      // A nested form has already put its type and brackets into the text by the time its id comes
      // back, so naming it here would list it twice.
      if (error || *id == kIffForm) continue;
      text += FourCCToText(*id) + " ";
      if (*id == "1WRD"_cc) error = ReadChunkWords(form, word);
    }
    CloseGroupReader(form);
    text += ")";
    // kIffEnd is how the loop normally stops; passed on as it is, it would look like a failure to
    // the caller.
    return error == kIffEnd ? kNoErr : error;
  }

  std::string text;
  Bytes word = Bytes(2);
  // Both handlers capture this, so a copied Outline would still report into the one it was copied
  // from.
  IffClientFrame frame{.list = [this](IffContext& list) { return ReadGroupContents(list, frame); },
                       .form = [this](IffContext& form) { return ReadForm(form); }};
};

// Leaves the sizes of the outer form and of '1ODD' open, so that they must be filled in on
// closing, while the inner form states its size beforehand.
Error WriteSample(IffStream& stream) {
  IffContext file, outer, inner;
  Error error = OpenIffWriter(stream, file);
  KeepFirstError(error, BeginWriteGroup(file, kIffForm, kIffSizeUnknown, "1OUT"_cc, outer));
  KeepFirstError(error, PutChunkHeader(outer, "1ODD"_cc));
  KeepFirstError(error, WriteChunkBytes(outer, Hex("'abc'")));
  KeepFirstError(error, EndChunk(outer));
  // 14 is 4 for the type, 8 for the chunk header and 2 for the word.
  KeepFirstError(error, BeginWriteGroup(outer, kIffForm, 14, "1INN"_cc, inner));
  KeepFirstError(error, PutGroupChunk(inner, "1WRD"_cc, Hex("0201")));
  KeepFirstError(error, EndWriteGroup(inner));
  KeepFirstError(error, EndWriteGroup(outer));
  return error;
}

TEST(Iff, TheWriterFillsInSizesAndPads) {
  const OwnedHandle data(TbxNewHandleFrom(Hex("eeff")));
  // The stream starts at offset 2, behind two bytes that belong to someone else and must come
  // through unchanged.
  IffStream stream(data.Get(), 2);
  EXPECT_EQ(WriteSample(stream), kNoErr);
  EXPECT_EQ(stream.CloseIffStream(), kNoErr);
  EXPECT_THAT(data.Span().first(2), testing::ElementsAre(0xEE, 0xFF));
  EXPECT_THAT(data.Span().subspan(2), testing::ElementsAreArray(kNative));
}

TEST(Iff, TheWriterRefusesWhatCouldNotBeRead) {
  const OwnedHandle data(TbxNewHandle(0));
  IffStream stream(data.Get());
  IffContext file, form;
  // Of the 24 bytes, the form's header and type take 12 and a chunk header 8. That leaves 4 for
  // data, so a chunk of 5 is refused below and one of 2 is accepted.
  ASSERT_EQ(OpenIffWriter(stream, file, 24), kNoErr);
  EXPECT_EQ(PutChunkHeader(file, "DATA"_cc, 0), kErrIffClient);
  ASSERT_EQ(BeginWriteGroup(file, kIffForm, kIffSizeUnknown, "TYPE"_cc, form), kNoErr);
  EXPECT_EQ(PutChunkHeader(form, "DATA"_cc, 5), kErrIffClient);
  ASSERT_EQ(PutChunkHeader(form, "DATA"_cc, 2), kNoErr);
  EXPECT_EQ(WriteChunkBytes(form, Bytes(3)), kErrIffClient);
  // The chunk promised 2 bytes and has received none, so it cannot be ended, and the form around
  // it cannot be either.
  EXPECT_EQ(EndChunk(form), kErrIffClient);
  EXPECT_EQ(EndWriteGroup(form), kErrIffClient);

  // A group whose stated size cannot hold its type is refused before anything is opened in it.
  IffContext small, inside;
  ASSERT_EQ(OpenIffWriter(stream, small), kNoErr);
  EXPECT_EQ(BeginWriteGroup(small, kIffForm, 2, "TYPE"_cc, inside), kErrIffClient);
}

TEST(Iff, BothByteOrdersReadAlike) {
  for (const Bytes& bytes : {kNative, kBig}) {
    Outline outline;
    EXPECT_EQ(outline.Read(bytes), kNoErr);
    EXPECT_EQ(outline.text, "1OUT(1ODD 1INN(1WRD ))");
    // ReadChunkWords delivers the word in native order, so 0102 from the big-endian bytes arrives
    // as 0201 too.
    EXPECT_EQ(outline.word, Hex("0201"));
  }
}

// A chunk after a nested list is read where the list ends, in either byte order.
TEST(Iff, AGroupInsideAFormHandsItsEndBack) {
  for (const char* bytes : {R"('FORM' 00000032 'OUTR'
                               'LIST' 0000001a 'TYPE'
                                 'FORM' 0000000e '1INN' '1WRD' 00000002 0102
                               '1ODD' 00000003 'abc' 00)",
                            R"('MROF' 32000000 'RTUO'
                               'TSIL' 1a000000 'EPYT'
                                 'MROF' 0e000000 'NNI1' 'DRW1' 02000000 0201
                               'DDO1' 03000000 'abc' 00)"}) {
    Outline outline;
    EXPECT_EQ(outline.Read(Hex(bytes)), kNoErr);
    // LIST stands behind its contents because the id is returned once the list's handler is done.
    // Had the list not handed back its end, '1ODD' would be missing or misread.
    EXPECT_EQ(outline.text, "OUTR(1INN(1WRD )LIST 1ODD )");
    EXPECT_EQ(outline.word, Hex("0201"));
  }
}

TEST(Iff, MalformedStreamsAreRefused) {
  // The cases in turn: an unknown tag, a negative size, a chunk longer than its form, half a chunk
  // header, one byte where a word is wanted, and a 'PROP' directly in a form. The last two show
  // that a 'PROP' in a list is accepted before the first form and refused after it.
  for (const auto& [bytes, error] : std::vector<std::pair<const char*, Error>>{
           {"'ABCD' 00000004 'TYPE'", kErrNotIff},
           {"'FORM' ffffffff 'TYPE'", kErrIffMalformed},
           {"'FORM' 0000000e 'TYPE' 'DATA' 7fffffff 0000", kErrIffMalformed},
           {"'FORM' 00000008 'TYPE' 'DATA'", kErrIffMalformed},
           {"'FORM' 0000000e 'TYPE' '1WRD' 00000001 0000", kErrIffShortChunk},
           {"'FORM' 00000010 'TYPE' 'PROP' 00000004 'TYPE'", kErrIffMalformed},
           {"'LIST' 0000001c 'TYPE' 'PROP' 00000004 'TYPE' 'FORM' 00000004 'TYPE'", kNoErr},
           {"'LIST' 0000001c 'TYPE' 'FORM' 00000004 'TYPE' 'PROP' 00000004 'TYPE'",
            kErrIffMalformed}}) {
    EXPECT_EQ(Outline().Read(Hex(bytes)), error) << bytes;
  }
  // Every shorter cut of the sample must fail. Below 8 bytes there is no whole group header to
  // recognise; from 8 on, the stated size of 38 reaches past the end.
  for (size_t size = 0; size < kBig.size(); ++size) {
    EXPECT_EQ(Outline().Read({kBig.begin(), kBig.begin() + size}),
              size < 8 ? kErrNotIff : kErrIffMalformed);
  }

  Bytes nested;
  // Each level adds 12 bytes and states a size that fits exactly: 239992 for the outermost, 4 for
  // the innermost. With all sizes consistent, it is the depth that must be refused, before the
  // recursion uses up the stack.
  for (int depth = 20000; depth > 0; --depth) {
    nested.resize(nested.size() + 12, 'x');
    StoreInteger<FourCC>(&nested.end()[-12], kIffForm, kNativeOrder);
    StoreInteger<int32_t>(&nested.end()[-8], 12 * depth - 8, kNativeOrder);
  }
  EXPECT_EQ(Outline().Read(nested), kErrIffMalformed);
}

TEST(Iff, AFileThatFailsOrEndsEarlyIsAnError) {
  const test::TempFolder folder;
  test::WriteWholeFile(folder / "a", {});
  const FileRef file = *TbxFSOpen("a", *TbxOpenVolume(folder.Path()));
  IffStream stream(file);
  {
    const test::ScopedFault fault({{SystemCall::kWrite}, kErrDiskFull, 5});
    EXPECT_EQ(WriteSample(stream), kErrIffStream);
  }
  // The fault is gone with its scope, and the same stream writes the sample again from the start
  // of the file.
  ASSERT_EQ(WriteSample(stream), kNoErr);
  EXPECT_EQ(test::ReadWholeFile(folder / "a"), kNative);

  // The handler shortens the file from 46 to 20 bytes while its form is open, so the end comes in
  // the middle of a group whose size was sound when it was opened.
  const IffClientFrame frame{.form = [&](IffContext& form) {
    EXPECT_EQ(TbxSetEOF(file, 20), kNoErr);
    return ReadRestOfChunk(form).GetError();
  }};
  EXPECT_EQ(ReadIffFile(stream, frame), kErrIffMalformed);
  {
    // A read that fails is the stream's error, not a malformed file.
    const test::ScopedFault fault({.calls = {SystemCall::kRead}});
    EXPECT_EQ(Outline().Read(stream), kErrIffStream);
  }
  // Calls report the general kErrIffStream, while the stream keeps the first cause. The full disk
  // is still returned here, after a good write and a later read fault.
  EXPECT_EQ(stream.CloseIffStream(), kErrDiskFull);
}

// Inside a 'PROP' only plain chunks may stand: a group there is malformed.
TEST(Iff, APropertyGroupHoldsNoGroups) {
  std::vector<std::string> read;
  IffClientFrame frame;
  // The handler refers to frame itself, so it also finds the prop handler that is set after it.
  frame.list = [&](IffContext& list) { return ReadGroupContents(list, frame); };
  frame.prop = [&](IffContext& prop) {
    IffContext inside;
    Error error = OpenGroupReader(prop, inside);
    while (!error) {
      const Result<FourCC> id = ReadChunkRejectGroups(inside);
      error = id.GetError();
      if (!error) read.push_back(FourCCToText(*id));
    }
    CloseGroupReader(inside);
    return error == kIffEnd ? kNoErr : error;
  };
  const auto readList = [&](const char* bytes) {
    read.clear();
    const OwnedHandle data(TbxNewHandleFrom(Hex(bytes)));
    IffStream stream(data.Get());
    return ReadIffFile(stream, frame);
  };
  EXPECT_EQ(readList("'LIST' 0000001a 'TYPE' 'PROP' 0000000e 'TYPE' 'DATA' 00000002 0102"), kNoErr);
  EXPECT_EQ(read, std::vector<std::string>{"DATA"});
  EXPECT_EQ(readList("'LIST' 0000001c 'TYPE' 'PROP' 00000010 'TYPE' 'FORM' 00000004 'TYPE'"),
            kErrIffMalformed);
  // An id is recorded only when the read succeeds, so the refused group leaves no trace.
  EXPECT_TRUE(read.empty());
}

}  // namespace
}  // namespace zq
