#include "hostile/value_codecs.h"

#include <gtest/gtest.h>

#include "forms/lists/choice_lists.h"
#include "foundation/compression/compressed_blob.h"
#include "foundation/compression/lz3a_coder.h"
#include "foundation/compression/lzss_coder.h"
#include "language/tokens/syntax_drawing.h"
#include "language/values/blob_variable_stream.h"
#include "routines/channel.h"
#include "routines/picture_documents.h"
#include "routines/variable_documents.h"
#include "selection/search/search_request.h"

namespace zq::hostile {
namespace {

// The input as the plain bytes of a BLOB: each coder gives them back, alone and behind the
// compressed BLOB's header, the fast coder's two searches write the same stream, and a variable
// read from them writes and reads again the same.
void TryEncoders(ByteSpan input) {
  Bytes block(input.size());
  EXPECT_EQ(ExpandLZSS(CompressLZSS(input), block), int32_t(input.size()));
  EXPECT_TRUE(std::ranges::equal(block, input)) << "LZSS";
  const Bytes coded = CompressLZ3a(input, LZ3aSearch::kNarrow);
  EXPECT_EQ(CompressLZ3a(input, LZ3aSearch::kWide), coded);
  EXPECT_EQ(ExpandLZ3a(coded, block), int32_t(input.size()));
  EXPECT_TRUE(std::ranges::equal(block, input)) << "LZ3a";
  for (const CompressionMethod method : {CompressionMethod::kLZSS, CompressionMethod::kLZ3a}) {
    Bytes blob(input.begin(), input.end());
    if (CompressBlob(method, blob) < 0) continue;
    EXPECT_EQ(ExpandBlob(blob), int32_t(input.size()));
    EXPECT_TRUE(std::ranges::equal(blob, input)) << int(method);
  }
  const Result<BlobVariable> read = ReadBlobVariable(input, 0);
  if (!read) return;
  const Result<Bytes> written = WriteBlobVariable(read->value);
  ASSERT_TRUE(written) << written.GetError();
  const Result<BlobVariable> again = ReadBlobVariable(*written, 0);
  ASSERT_TRUE(again) << again.GetError();
  EXPECT_EQ(again->end, written->size());
  // By its bytes, since a real may be a NaN.
  EXPECT_EQ(WriteBlobVariable(again->value).ValueOr({}), *written);
}

}  // namespace

void TryValueCodecs(ByteSpan input) {
  // As it stands, and behind a header of each method, so that the blocks are reached.
  Bytes blob(input.begin(), input.end());
  if (ExpandBlob(blob) < 0) {
    EXPECT_TRUE(std::ranges::equal(blob, input));
  }
  for (const std::string_view method : {"LZSS", "LZ3a"}) {
    const std::string tag = "KoXe" + std::string(method);
    Bytes headed(tag.begin(), tag.end());
    headed.insert(headed.end(), input.begin(), input.end());
    const Bytes before = headed;
    if (ExpandBlob(headed) < 0) {
      EXPECT_EQ(headed, before);
    }
  }
  (void)ReadBlobCompressionInfo(input);
  TryEncoders(input);

  Bytes block(kCompressedBlockSize);
  (void)ExpandLZSS(input, block);
  (void)ExpandLZ3a(input, block);
  for (size_t position = 0; position < std::min<size_t>(input.size(), 8); ++position)
    (void)ReadBlobVariable(input, position);
  // A 'VAR1' document, block by block; values as the channel brings them, under every tag; a
  // 'FILT' character map.
  ByteReader blocks(input, ByteOrder::kBig);
  for (int n = 0; n < 64 && blocks.Ok() && !blocks.AtEnd(); ++n) {
    if (!ReadVariableBlock(blocks)) break;
  }
  if (!input.empty()) {
    const Bytes payload(input.begin() + 1, input.end());
    (void)ValueOfChannelItem(input[0], payload);
  }
  (void)CharacterMapOfDocument(input);
  // A picture document, behind its 512-byte header.
  Bytes document(size_t(kPictureDocumentHeader), 0);
  document.insert(document.end(), input.begin(), input.end());
  (void)PictureOfDocument(document);
  // The colour table of the syntax classes, for every class a token has.
  for (int colourClass = 0; colourClass <= 13; ++colourClass)
    (void)SyntaxColourOfTable(input, colourClass);
  // Saved search criteria, which are checked whole before the structure is asked.
  (void)DecodeCriteriaFile(input, 1);
  // A list kept in a BLOB, in either byte order.
  for (const ByteOrder order : {ByteOrder::kBig, ByteOrder::kLittle}) {
    ListObject list;
    ByteReader in(input, order);
    (void)ReadListSettingsAndItems(in, list, ListSettings::kLoad);
  }
}

}  // namespace zq::hostile
