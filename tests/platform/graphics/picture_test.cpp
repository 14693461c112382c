/*
 * Records drawing commands into picture bytes, plays them on another canvas and compares the
 * result with direct drawing or with an image written out as text. Record opens a picture on a
 * canvas of its own, runs a plain function and hands back the bytes. The drawing functions it runs
 * are also called directly, which gives the expected pixels. Such recordings feed the playback,
 * scaling, callback and damage tests. Colour icons, the picture header's byte order and the
 * six-byte trailer are checked against their stored bytes as well.
 */
#include "platform/graphics/picture.h"

#include <gtest/gtest.h>

#include <random>

#include "platform/graphics/copy_bits.h"
#include "platform/graphics/draw_procs.h"
#include "platform/graphics/graphics.h"
#include "platform/graphics/icon.h"
#include "platform/graphics/picture_trailer.h"
#include "platform/memory/memory.h"
#include "support/hex.h"
#include "support/screenshot.h"

namespace zq {
namespace {

// Rect lists top, left, bottom, right, so this is 60 high and 90 wide; TestCanvas takes the width
// first, hence the (90, 60) canvases below.
constexpr Rect kFrame{0, 0, 60, 90};

// `draw` is a plain function pointer, so a lambda passed here cannot capture. The canvas is sized
// from right and bottom, which suits a frame that starts at (0, 0).
Bytes Record(const Rect& frame, void (*draw)()) {
  const TestCanvas canvas(frame.right, frame.bottom);
  const OwnedHandle picture(TbxOpenPicture(frame));
  draw();
  TbxClosePicture();
  // An open picture collects the drawing instead of showing it, so the canvas must still be blank.
  EXPECT_EQ(InkBounds(canvas.portBits), Rect{});
  // The bytes are copied out because the handle goes away when this function returns.
  return {picture.Span().begin(), picture.Span().end()};
}

ColourIcon MakeIcon() {
  const Rect bounds{0, 0, 10, 70};
  ColourIcon icon{{bounds, Depth::kColour}, {bounds, Depth::kMono}};
  ForEachPoint(bounds, [&](Point point) {
    // Red grows by 3 a column, up to 0xCF at column 69, and blue alternates between 0x40 and 0x41
    // by row. That makes 140 distinct colours, few enough for one-byte indexes into a colour
    // table.
    icon.image.Bits().SetPixel(point, point.h * 0x030000 + 0x40 + point.v % 2);
    // A checkerboard of cells 5 wide and 3 high, so masked and unmasked pixels alternate across
    // the icon.
    if ((point.h / 5 + point.v / 3) % 2) icon.mask.Bits().SetPixel(point, kBlackPixel);
  });
  return icon;
}

// The shapes that scale without rounding, `zoom` times their size.
void DrawSquareShapes(int zoom) {
  const auto at = [=](Rect r) {
    return Rect{r.top * zoom, r.left * zoom, r.bottom * zoom, r.right * zoom};
  };
  TbxRGBBackColor(RGBColor::FromPixel(0xFFEECC));
  // Erased before the clip is set, so that the background also covers the strip which the clip
  // then takes out.
  TbxEraseRect(at({1, 1, 59, 89}));
  TbxSetClip(Region(at(kFrame)).Difference(at({10, 10, 14, 40})));
  TbxForeColor(ClassicColour::kBlue);
  TbxPenSize(2 * zoom, zoom);
  TbxFrameRoundRect(at({3, 3, 30, 40}), 10 * zoom, 8 * zoom);
  TbxFillOval(at({6, 30, 28, 60}), kLightGrayPattern);
  TbxPaintArc(at({5, 60, 35, 88}), 30, -200);
  TbxInvertRgn(Region(at({20, 5, 26, 80})).Xor(at({22, 20, 34, 30})));
  DrawPolyline({{2 * zoom, 57 * zoom}, {80 * zoom, 36 * zoom}});
  const ColourIcon icon = MakeIcon();
  TbxPlotCIcon(at({35, 2, 45, 72}), icon);
  // The source rectangle stays in the mask's own pixels while the destination is scaled; at zoom 1
  // both are 6 by 67. Starting at column 3 makes the one-bit rows begin inside a byte.
  TbxCopyBits(icon.mask.Bits(), TbxGetPort()->portBits, {2, 3, 8, 70}, at({46, 3, 52, 70}),
              TransferMode::kSrcOr);
}

void DrawEverything() {
  DrawSquareShapes(1);
  TbxPicComment(182, AsBytes("odd"));
  // Hidden drawing must leave no trace, direct or recorded; if this rectangle were played, it
  // would paint over the shapes drawn so far.
  TbxHidePen();
  TbxPaintRect(kFrame);
  TbxShowPen();
  TbxOpenPoly();
  DrawPolyline({{50, 30}, {80, 55}, {40, 50}});
  TbxFillPoly(TbxClosePoly(), kGrayPattern);
  // The port's top left corner becomes (-8, -16), so the text at (0, 38) starts 8 pixels from the
  // left with its baseline 54 down.
  TbxSetOrigin(-8, -16);
  TbxSetFont({kSerifFont, 14, kFaceBold | kFaceUnderline});
  TbxMoveTo(0, 38);
  TbxDrawText("Two ");
  // There is no move in between: this run starts where the first one left the pen, which playback
  // has to reproduce.
  TbxDrawText("runs");
  TbxSetOrigin(0, 0);
}

TEST(Picture, PlaysToTheSamePixelsAsDirectDrawingAlsoWhenRecordedAgain) {
  const TestCanvas direct(90, 60);
  DrawEverything();
  // The inner Record runs inside the outer lambda, so one recording opens and closes while another
  // is still open. The outer one then captures the playback itself.
  const Bytes copy = Record(kFrame, [] { TbxDrawPicture(Record(kFrame, DrawEverything), kFrame); });
  for (Bytes picture : {Record(kFrame, DrawEverything), copy}) {
    // Opcode 0x0031 with the words 0, 0, 60, 90, which are kFrame: a rectangle painted over
    // everything if the player ran on.
    picture.insert(picture.end(), {0x00, 0x31, 0, 0, 0, 0, 0, 60, 0, 90});  // past the end mark
    const TestCanvas played(90, 60);
    // An unusual pen size, set beforehand, shows that playback gives the caller's pen back; the
    // clip is compared below for the same reason.
    TbxPenSize(7, 7);
    TbxDrawPicture(picture, kFrame);
    EXPECT_TRUE(SamePixels(direct.portBits, played.portBits));
    EXPECT_EQ(played.pen.size, (Point{7, 7}));
    EXPECT_EQ(played.clipRgn, kWideOpenRect);
  }
}

// A colour image too narrow to pack is stored a pixel in four bytes, and plays back as it was.
TEST(Picture, AColourImageTooNarrowToPackPlaysBackItsColours) {
  static constexpr Pixel colours[] = {0xFF0000, 0x00FF00, 0x3366CC};
  // Static, because the lambda below must convert to a function pointer and so cannot capture. The
  // image is 3 high and 1 wide.
  static PixelBuffer image({0, 0, 3, 1}, Depth::kColour);
  for (int v = 0; v < 3; ++v) image.Bits().SetPixel({0, v}, colours[v]);
  const Bytes picture = Record(kFrame, [] {
    TbxCopyBits(image.Bits(), TbxGetPort()->portBits, image.Bounds(), {10, 20, 13, 21},
                TransferMode::kSrcCopy);
  });
  const TestCanvas played(90, 60);
  TbxDrawPicture(picture, kFrame);
  for (int v = 0; v < 3; ++v) EXPECT_EQ(played.At(20, 10 + v) & 0xFFFFFF, colours[v]) << v;
}

TEST(Picture, PlaysAtTwiceTheSize) {
  const TestCanvas direct(180, 120);
  DrawSquareShapes(2);
  const TestCanvas played(180, 120);
  TbxDrawPicture(Record(kFrame, [] { DrawSquareShapes(1); }), played.portRect);
  EXPECT_TRUE(SamePixels(direct.portBits, played.portBits));

  const Bytes text = Record(kFrame, [] {
    TbxMoveTo(10, 30);
    TbxDrawText("HHHH");
  });
  const TestCanvas letters(180, 120);
  TbxDrawPicture(text, letters.portRect);
  // The baseline at 30 lands at 60, which is the ink's bottom since H has no descender and bottom
  // is exclusive. Height and width get a tolerance because glyph edges round and the text width
  // includes the space beside the letters.
  const Rect ink = InkBounds(letters.portBits);
  EXPECT_EQ(ink.bottom, 60);
  EXPECT_NEAR(ink.Height(), 18, 1);
  EXPECT_NEAR(ink.Width(), 2 * TbxTextWidth("HHHH"), 4);
}

TEST(Picture, ReadsStoredBytesAndStopsAtAnUnknownOpcode) {
  const Bytes picture = test::Hex(
      "0000 0a00 0a00 0c00 1200"              // frame (10, 10, 12, 18), in native order
      "0011 02ff"                             // version 2
      "0098 8008 0000 0000 0001 0008"         // a packed pixel map, 8 by 1
      "0000 0000 00000000 00480000 00480000"  //
      "0000 0008 0001 0008 00000000 00000000 00000000"
      "00000000 0000 0001 0000 ffff ffff ffff 0005 ffff 0000 0000"  // 0 is white, 5 red
      "0000 0000 0001 0008 000a 000a 000b 0012 0000"                // from, to, copy
      "06 fc05 020005 00 00"                                        // five reds, then three more
      "0022 000b 000b 02 00"                                        // a short line
      "7777 0031 000a 000a 000c 0012 00ff");
  // The same size as the stored frame, 8 by 2, so the frame's corner (10, 10) falls on (0, 0)
  // without scaling.
  const TestCanvas canvas(8, 2);
  TbxDrawPicture(picture, canvas.portRect);
  // The line from column 11 lands on columns 1 to 3 of the second row. The rectangle stored after
  // 7777 spans the whole frame, so the white pixels left over show that playback stopped there.
  EXPECT_EQ(PixelsAsText(canvas.portBits, canvas.portRect), "+++++.+.\n.###....\n");
  EXPECT_EQ(canvas.At(0, 0), 0xFF0000u);
}

TEST(Picture, ReachesAPortsOwnPrimitives) {
  struct Spy : DrawProcs {
    void TextProc(std::string_view text, const TextScale&) override { heard += text; }
    void CommentProc(int16_t kind, ByteSpan data) override {
      heard += std::to_string(kind) + std::string(AsText(data));
    }
    std::string heard;
  } spy;
  const Bytes picture = Record(kFrame, DrawEverything);
  Port port;
  // The guards are declared after the port and the spy, so they are destroyed first, while both
  // still exist.
  const ScopedPort current(&port);
  const ScopedDrawProcs procs(&spy);
  TbxDrawPicture(picture, kFrame);
  // The comment's kind and data come first, then both text runs. As `heard` joins what it gets,
  // the runs may arrive in one call or in two.
  EXPECT_EQ(spy.heard, "182oddTwo runs");
}

// Under the sanitizers.
template <class Use>
void ForEachDamagedCopy(const Bytes& sound, size_t cutStep, Use use) {
  // Copies cut short, from the empty one upwards in steps of cutStep, stopping before the full
  // size.
  for (size_t size = 0; size < sound.size(); size += cutStep)
    use(Bytes(sound.begin(), sound.begin() + size));
  // A fixed seed makes the 300 mutated copies the same in each run. `sound` must not be empty, as
  // positions are taken modulo its size.
  std::mt19937 random(1);
  for (int round = 0; round < 300; ++round) {
    Bytes bytes = sound;
    for (int i = 0; i < 4; ++i) {
      const uint8_t values[] = {0x00, 0x7F, 0x80, 0xFF, uint8_t(random())};
      // The first of the four writes falls within the first 300 bytes, so each round also hits the
      // start of the data; the others land anywhere.
      bytes[random() % (i == 0 ? std::min<size_t>(bytes.size(), 300) : bytes.size())] =
          values[random() % 5];
    }
    use(bytes);
  }
}

TEST(Picture, CutOrMutatedBytesStayInsideTheClip) {
  const TestCanvas canvas(40, 30);
  const Rect clip{5, 5, 25, 35};
  TbxClipRect(clip);
  ForEachDamagedCopy(Record(kFrame, DrawEverything), 37,
                     [&](const Bytes& bytes) { TbxDrawPicture(bytes, canvas.portRect); });
  // Equality checks two things: no copy drew outside the caller's clip, although the picture sets
  // a clip of its own, and together the copies reached all four of its edges.
  EXPECT_EQ(InkBounds(canvas.portBits), clip);
}

TEST(ColourIcon, KeepsItsPixelsAndRefusesCutBytes) {
  const ColourIcon icon = MakeIcon();
  const Bytes stored = EncodeColourIcon(icon);
  const auto decoded = DecodeColourIcon(stored);
  ASSERT_TRUE(decoded);
  EXPECT_TRUE(SamePixels(decoded->image.Bits(), icon.image.Bits()));
  EXPECT_TRUE(SamePixels(decoded->mask.Bits(), icon.mask.Bits()));
  const TestCanvas canvas(20, 20);
  ForEachDamagedCopy(stored, 13, [&](const Bytes& bytes) {
    const auto damaged = DecodeColourIcon(bytes);
    // A cut copy must be refused. A mutated one keeps its full length and may still decode, and
    // plotting then has to cope with whatever it holds.
    EXPECT_FALSE(damaged && bytes.size() < stored.size());
    if (damaged) TbxPlotCIcon(canvas.portRect, *damaged);
  });
}

// The three headers each follow a 4-byte slot, and one more slot comes before the mask's rows.
TEST(ColourIcon, IsStoredWithItsHeadersWhereTheLayoutPutsThem) {
  const Rect bounds{0, 0, 1, 2};
  ColourIcon icon{{bounds, Depth::kColour}, {bounds, Depth::kMono}};
  // Two pixels of one colour, so the colour table needs a single entry.
  icon.image.Bits().SetPixel({0, 0}, 0xFF0000);
  icon.image.Bits().SetPixel({1, 0}, 0xFF0000);
  const Bytes stored = EncodeColourIcon(icon);
  // Covers the fixed-offset reads below: the last slot starts at 78 and ends at 82.
  ASSERT_GE(stored.size(), 82u);
  for (const size_t slot : {0, 50, 64, 78}) {
    EXPECT_EQ(LoadInteger<uint32_t>(&stored[slot], kNativeOrder), 0u) << slot;
  }
  const auto maskRowBytes = LoadInteger<uint16_t>(&stored[54], kNativeOrder);
  // The mask's rows, the table's 8-byte head and its one colour, and the two indexes.
  EXPECT_EQ(stored.size(), 82u + maskRowBytes + 8 + 8 + 2);
  EXPECT_EQ(LoadInteger<uint16_t>(&stored[58], kNativeOrder), 0u) << "the mask's left";
  EXPECT_EQ(LoadInteger<uint16_t>(&stored[62], kNativeOrder), 2u) << "the mask's right";
  const auto decoded = DecodeColourIcon(stored);
  ASSERT_TRUE(decoded);
  EXPECT_EQ(decoded->image.Bits().GetPixel({1, 0}), 0xFF0000u);
}

// The size and the frame, stored in the order of what keeps the picture, are five 16-bit words.
TEST(PictureHeader, IsTurnedFromTheOtherOrderWordByWordAndNothingElse) {
  Bytes picture = test::Hex("00 2A 00 01 00 02 01 00 FF FE 00 11 02 FF");
  TurnPictureHeader(picture, kNativeOrder);
  EXPECT_EQ(picture, test::Hex("00 2A 00 01 00 02 01 00 FF FE 00 11 02 FF"));
  // 00 2A becomes 2A 00 and FF FE becomes FE FF, while the 00 11 02 FF behind the tenth byte
  // stays.
  TurnPictureHeader(picture, ByteOrder::kBig);
  EXPECT_EQ(picture, test::Hex("2A 00 01 00 02 00 00 01 FE FF 00 11 02 FF"));

  Bytes header = test::Hex("00 0A 00 00 00 00 00 03 00 04");
  TurnPictureHeader(header, ByteOrder::kBig);
  EXPECT_EQ(header, test::Hex("0A 00 00 00 00 00 03 00 04 00"));
  // Nine bytes are one short of a header, so nothing is turned, not even the four whole words.
  Bytes cut = test::Hex("00 0A 00 00 00 00 00 03 00");
  TurnPictureHeader(cut, ByteOrder::kBig);
  EXPECT_EQ(cut, test::Hex("00 0A 00 00 00 00 00 03 00"));
}

// The six bytes after a picture value: written big-endian, read in either order, which the byte
// before the last tells.
TEST(PictureTrailer, IsWrittenBigEndianAndReadInEitherOrder) {
  Bytes picture = test::Hex("AA BB");
  // v is stored ahead of h, and the mode comes last: 0x0102, 0x0304, 1.
  AppendPictureTrailer(picture, {{.h = 0x0304, .v = 0x0102}, TransferMode::kSrcOr});
  EXPECT_EQ(picture, test::Hex("AA BB 01 02 03 04 00 01"));
  // Overwrites the last six bytes, where the append added six, so the length stays 8.
  SetPictureTrailer(picture, {{.h = -2, .v = 5}, TransferMode::kNotSrcBic});
  EXPECT_EQ(picture, test::Hex("AA BB 00 05 FF FE 00 07"));

  const struct {
    const char* bytes;
    Point place;
    TransferMode mode;
  } cases[] = {
      {"AA 01 02 03 04 00 01", {0x0304, 0x0102}, TransferMode::kSrcOr},
      {"AA 02 01 04 03 01 00", {0x0304, 0x0102}, TransferMode::kSrcOr},
      {"AA 05 00 FE FF 07 00", {-2, 5}, TransferMode::kNotSrcBic},
      {"00 00 00 00 00 00", {}, TransferMode::kSrcCopy},
      {"01 02 03 04 01", {}, TransferMode::kSrcCopy},
  };
  // These modes fit in one byte, so an ending of 00 01 reads as big-endian 1 and 01 00 as
  // little-endian 1. Five bytes are too few for a trailer and give the same result as six zeros.
  for (const auto& c : cases) {
    const PictureTrailer trailer = ReadHandleTrailer(test::Hex(c.bytes));
    EXPECT_EQ(trailer.place, c.place) << c.bytes;
    EXPECT_EQ(trailer.mode, c.mode) << c.bytes;
  }
}

}  // namespace
}  // namespace zq
