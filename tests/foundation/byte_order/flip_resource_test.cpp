/*
 * Checks the conversion of resources between big-endian and the machine's own byte order by laying
 * one description out in both orders and converting each form into the other. ForEachSample walks
 * two tables, one for each way into the converter, and hands both forms to a check: whole data,
 * cut-off data and data with a damaged byte. The remaining tests build their own data for single
 * rules. The verdict is mostly read from the global gFlipOverrun, and the fixture loads the swap
 * templates before each test body runs.
 */
#include "foundation/byte_order/flip_resource.h"

#include <gmock/gmock.h>

#include <numeric>
#include <random>
#include <sstream>

#include "foundation/byte_order/swap_templates.h"
#include "foundation/resources/key_scramble.h"
#include "support/hex.h"
#include "support/tool_resources.h"

namespace zq {
namespace {

// Lays data out in either order. "#0102" is a number; "w3" and "l3" are three words or longs and
// "b3" three bytes, of which no neighbours are alike; anything else is bytes as for Hex.
Bytes Stored(const std::string& layout, ByteOrder order) {
  Bytes data;
  const auto append = [&](Bytes item, bool isNumber) {
    if (isNumber && order == ByteOrder::kLittle) std::ranges::reverse(item);
    data.insert(data.end(), item.begin(), item.end());
  };
  std::istringstream words(layout);
  for (std::string word; words >> word;) {
    // White space ends a word, so quoted text in a layout cannot hold a space. Plain hex cannot
    // start a word with b either, as "b4" means four filler bytes.
    const size_t width = word[0] == 'b' ? 1 : word[0] == 'w' ? 2 : word[0] == 'l' ? 4 : 0;
    if (width == 0) append(test::Hex(word.substr(word[0] == '#')), word[0] == '#');
    for (int left = width ? std::stoi(word.substr(1)) : 0; left > 0; --left) {
      Bytes item(width);
      // The filler counts up from 0x40 with the offset and starts over after 64 bytes: "w2" at the
      // start is 40 41 42 43 in big-endian order and 41 40 43 42 in little-endian. The bytes of
      // one number differ, so a missed swap or one of the wrong width shows.
      std::iota(item.begin(), item.end(), uint8_t(0x40 + data.size() % 0x40));
      append(item, true);
    }
  }
  return data;
}

// Some types are only converted, or differently, when their size is the expected one.
enum Cut { kRefused, kTolerated };

struct Sample {
  const char* types;  // four characters each, with a space between
  std::string layout;
  // kTolerated only lifts the demand that shorter data be refused; the cut-off data are still
  // converted.
  Cut cut = kRefused;
};

// These strings are built in the order they stand in: kForm appends kDisplayRecord and the tables
// copy both kForm and kMethod, so each has to come before its users.
const std::string kDisplayRecord = "w1 b2 w1 b2 w1 04 b1 w3 b4 01 b11 b34 02'##'00";
const std::string kForm =
    "0d0d #0002 0200 w6 b18 w2 1300 w6 b18 w4 0500 w4 b10 w5 #0003 b4 0b00 w5 b2 w1 b34 "
    "1200 w4 0a00 w4 #0000000d w5 b4 0000 "
    "0100 w4 b2 w3 b6 w3 01'#' #fffe w1 #0001 " +
    kDisplayRecord + " 0000 0900 w4 0507 l1 b6 w1 b2 w1 b2 w2 b2 w1 b4 w1 0000 #0000 0700";
const std::string kMethod =
    "w4 #ffff #0064 w1 #0050 w1 b10 0000 b2 0100 w1 0200 0000 02'hi'00 0200 0100 b10 "
    "0200 0400 w3 0200 0900 l1 0300 w2 #0001 w1 0400 0900 01'x' 2400 0502 w2 1700 b2 03'rem' b4";
const std::string kGroups = "#0002 b32 w2 w2 #0000 b32 w2";

// Types that share an entry share its layout. A type may have several entries, one for each form
// it is stored in.
const Sample kStructureSamples[] = {
    {"ZQZQ XCXC mem! grac offs tim!", "l3", kTolerated},
    {"DBPR FOR# LAYc LIBA PRO# enu  expl pass rex1 proc stru schd xfon", "w5", kTolerated},
    {"ZQHE BAHE CCHE FIHE FOHE GRHE MEHE",
     "l1 #00000003 b4 #00000018 #0001 #0001 l4 w2 #00000012 w4 b2 w4"},
    {"CCZQ cczq", kMethod},
    {"FOZQ", kForm},
    {"FOZQ", "'FORM' b12", kTolerated},
    {"FOZQ", "'MROF' b12", kTolerated},
    {"FON#", "#0002 w1 02'ab'00 w1 01'c'"},
    {"NAM#", "#00000002 l1 #00000001 w1 b32 l1 #00000002 w1 b32 w1 b32"},
    {"PAZQ", "#a0a0 #0001 #0002 l1 b80 w14 " + kGroups},
    {"PAZQ", "#0001 #0002 l1 b64 w14 " + kGroups},
    {"PIC#", "#0002 b32 w1 b32 w1", kTolerated},
    {"PIC#", "#0002 b34", kTolerated},
    {"Styl", "#0001 w1 b32 w1 b204", kTolerated},
    {"clut", "l1 w1 #0001 w8"},
    {"SYNT", "#00000001 l1 #0002 w1 b2 b2 w1 b4 w2 b2 w1 b4 w2"},
    {"CPEL cset", "l1 b4", kTolerated},
    {"MEPI PICT", "w5 b6", kTolerated},
    {"BAZQ", "#0002 b10 w1 l1 w1 l1"},
    {"MENZ", "#0001 b16 w1 l1 b64 w5 b8 w2"},
    {"FIZQ", "#0002 w3 b2 l1 w8 b34 w16 b34 w16"},
    {"LEZQ", "#0002 l1 b32 w1 b32 w1"},
    {"PRZQ", "#0001 w1 b6 w1 b24 w4 l2 b26 w5 b4"},
    {"PRZQ", "b9", kTolerated},
    {"STZQ", "#0002 b228"},
    {"TFZQ", "#0001 w2 b32 w1 b6 w1 b4 w1 b176 w3 b40"},
    {"SCD#", "#0001 b64 w2"},
    {"LiHe", "b16 w1 b16 w1", kTolerated},
    {"TPZQ", "b32 w6 b32 w6", kTolerated},
    {"lxyz", "w7", kTolerated},
    {"mxyz xxyz", "w4", kTolerated},
    {"lxyz mxyz List STR  WNZQ form ABCD", "b16", kTolerated},
};

// The same type can have another layout here than above: "Styl" is a counted list there and a
// single "b32 w1" here, where "Stl#" has the list.
const Sample kLayerSamples[] = {
    {"#GRP @FNT INTZ TR2# TRI2 \x8B\x58\x96\xBF", "w4", kTolerated},
    {"ZQTY Cach TBar", "l2", kTolerated},
    {"ZBND ZBNX", "#0002 l1 w2 l1 w2"},
    {"ZQK# FLTX", "w1 b4", kTolerated},
    {"ZSTK vers", "l1 b4", kTolerated},
    {"CCZQ", kMethod},
    {"FOZQ", kForm},
    {"Stl#", "#0001 w1 b32 w1 b204", kTolerated},
    {"MITM", "02'ab'00 01'c' b8 w2 #0001 w2"},
    {"MMBR", "w1 #0001 w1 01'a' #0002 w2"},
    {"CUST", "w20 l2 w22", kTolerated},
    {"STyl Styl", "b32 w1"},
    {"snd ", "w3 l1 w3 l1 w11"},
    {"ExtW", "l1 b36 l1 b36", kTolerated},
    {"TRIC CODE Swap", "b8", kTolerated},
};

// Whether the data held the whole layout.
using Converter = bool (*)(FlipDirection, FourCC, MutableByteSpan);

// The return values of the two functions are dropped; the flag they share is the verdict, so it
// has to be read before anything else is converted.
bool ForStructure(FlipDirection direction, FourCC type, MutableByteSpan data) {
  (direction == FlipDirection::kToNative ? FlipResourceIn : FlipResourceOut)(type, data);
  return !gFlipOverrun;
}

bool ForLayer(FlipDirection direction, FourCC type, MutableByteSpan data) {
  // The converter takes a place in gResourceTypeTable, not a type. A type that is not listed would
  // give the place just past the end, so the samples have to name listed ones.
  const auto listed = std::ranges::find(gResourceTypeTable, type);
  return ConvertResourceByType(direction, int(listed - gResourceTypeTable.begin()), data);
}

// resources_ is constructed before the constructor's body runs, so it is in place when the
// templates are loaded.
class FlipResource : public testing::Test {
 protected:
  FlipResource() { EXPECT_EQ(LoadByteSwapTemplates(VolumeRef::kTemporary), kNoErr); }

  using Check = void (*)(Converter, FourCC, const Bytes& big, const Bytes& native, Cut);
  // Check is a plain function pointer, so the lambdas passed here cannot capture anything.
  static void ForEachSample(Check check) {
    ForEach(kStructureSamples, ForStructure, check);
    ForEach(kLayerSamples, ForLayer, check);
  }

 private:
  static void ForEach(std::span<const Sample> samples, Converter convert, Check check) {
    for (const Sample& sample : samples) {
      // Steps over four characters and a space; the last type needs no space after it. "CCZQ cczq"
      // is 9 long and gives the offsets 0 and 5.
      for (size_t at = 0; at < strlen(sample.types); at += 5) {
        const FourCC type = MakeFourCC(sample.types + at);
        SCOPED_TRACE(FourCCToText(type) + ": " + sample.layout);
        Bytes big = Stored(sample.layout, ByteOrder::kBig);
        Bytes native = Stored(sample.layout, kNativeOrder);
        for (Bytes* data : {&big, &native}) {
          // The XOR comes after the layout and covers both forms, so the converter is given
          // scrambled data and its result is compared in scrambled form too.
          if (type == "PAZQ"_cc) XorWithKeyString(*data, UsersResourceKey());
        }
        check(convert, type, big, native, sample.cut);
      }
    }
  }

  test::ToolResources resources_;
};

TEST_F(FlipResource, EveryTypeConvertsInAndOut) {
  ForEachSample([](Converter convert, FourCC type, const Bytes& big, const Bytes& native, Cut) {
    Bytes data = big;
    EXPECT_TRUE(convert(FlipDirection::kToNative, type, data));
    EXPECT_EQ(data, native);
    EXPECT_TRUE(convert(FlipDirection::kToBigEndian, type, data));
    EXPECT_EQ(data, big);
  });
}

TEST_F(FlipResource, CutOffDataAreRefused) {
  ForEachSample([](Converter convert, FourCC type, const Bytes& big, const Bytes& native, Cut cut) {
    // The "b9" sample shows that nine bytes of PRZQ pass as a whole, so its cuts start at 10, and
    // that sample itself is not cut at all.
    const size_t shortest = type == "PRZQ"_cc ? 10 : type == "PAZQ"_cc ? 6 : 1;
    for (size_t size = shortest; size < big.size(); ++size) {
      // Each direction gets a prefix in the order it reads. The cut may fall inside a number.
      Bytes in(big.begin(), big.begin() + size), out(native.begin(), native.begin() + size);
      const bool wholeIn = convert(FlipDirection::kToNative, type, in);
      const bool wholeOut = convert(FlipDirection::kToBigEndian, type, out);
      ASSERT_TRUE(cut == kTolerated || (!wholeIn && !wholeOut)) << size;
    }
  });
}

// Whatever is accepted may be written back, so it has to come back as it was.
TEST_F(FlipResource, DamagedDataAreRefusedOrComeBackUnchanged) {
  ForEachSample([](Converter convert, FourCC type, const Bytes& big, const Bytes&, Cut) {
    // Seeding with the type repeats the same damage on each run, so a failure can be reproduced.
    std::mt19937 random(type);
    for (int round = 0; round < 150; ++round) {
      Bytes damaged = big;
      // The right side is evaluated first, so the value is drawn before the position, and both are
      // drawn in each round even when a fixed value is used. Each of the five kinds of value gets
      // 30 rounds.
      damaged[random() % big.size()] = std::array{0, 1, 0x7F, 0xFF, int(random())}[round % 5];
      // Keeps the first two bytes equal, as in the sample's 0d0d, so that they read the same in
      // either order. Damage to the second byte alone is thereby undone.
      if (type == "FOZQ"_cc) damaged[1] = damaged[0];
      Bytes data = damaged;
      // Refused data may be left half converted, so they are not looked at again.
      if (!convert(FlipDirection::kToNative, type, data)) continue;
      ASSERT_TRUE(convert(FlipDirection::kToBigEndian, type, data));
      ASSERT_EQ(data, damaged);
    }
  });
}

TEST_F(FlipResource, GroupsCannotNestWithoutEnd) {
  Bytes form = test::Hex("0d0d 0001");
  // Fills everything after the first four bytes with 18, hex 12. The call has to come back with a
  // refusal, however deep a million such bytes would lead it.
  form.resize(1'000'000, 18);
  EXPECT_FALSE(ForStructure(FlipDirection::kToNative, "FOZQ"_cc, form));
}

// A style list whose count reads above 255 is in the other order already, and is left alone.
TEST_F(FlipResource, AStyleListInTheOtherOrderAlreadyIsLeftAlone) {
  const std::string layout = "#0001 w1 b32 w1 b204";
  const Bytes big = Stored(layout, ByteOrder::kBig);
  const Bytes native = Stored(layout, kNativeOrder);
  if (big == native) GTEST_SKIP() << "a big-endian machine has no other order";
  // On a little-endian machine the count 1 is stored as 01 00, which reads as 256 in big-endian
  // order. In the other direction 00 01 reads as 256 in native order.
  Bytes in = native;
  (void)FlipResourceIn("Styl"_cc, in);
  EXPECT_EQ(in, native);
  Bytes out = big;
  (void)FlipResourceOut("Styl"_cc, out);
  EXPECT_EQ(out, big);
}

// Of the types that no rule names, one whose name begins with "Fi" fits only when its first byte
// is its size less one; it is left as it is either way.
// The older layout of method lines: a name has a field of fixed size, a reference made of two
// numbers sits in a field of 16 bytes, and there are no long literals and no constants.
TEST_F(FlipResource, AnOlderTypedItemListTurnsEachNumberOfItsRecords) {
  const std::string list =
      "0100 w1 0300 w2 #0002 w2 0900 03'abc'0000 0900 06'abcdef' b5 0200 0b00 l1 "
      "1600 0502 w2 b10 0b00 b16 1700 b2 03'rem' 0100 w1";
  Bytes data = Stored(list, ByteOrder::kBig);
  // This calls the swap directly, so the flag is cleared first; a value left by an earlier
  // conversion would decide the check below.
  gFlipOverrun = false;
  SwapTypedItemList(FlipDirection::kToNative, data);
  EXPECT_FALSE(gFlipOverrun);
  EXPECT_EQ(data, Stored(list, kNativeOrder));
  SwapTypedItemList(FlipDirection::kToBigEndian, data);
  EXPECT_EQ(data, Stored(list, ByteOrder::kBig));

  // The last of these is the first name of the list above with its field one byte short.
  for (const char* stop : {"0200 0900 l1", "2400 w1", "0a00 w1", "0900 03'abc'00"}) {
    Bytes stopped = Stored(stop, ByteOrder::kBig);
    // Without this the flag set by one entry would let the next one pass unchecked.
    gFlipOverrun = false;
    SwapTypedItemList(FlipDirection::kToNative, stopped);
    EXPECT_TRUE(gFlipOverrun) << stop;
  }
}

TEST_F(FlipResource, AnFiTypeFitsOnlyWhenItsFirstByteGivesItsSize) {
  const std::pair<Bytes, bool> cases[] = {
      {{4, 1, 2, 3, 5}, true}, {{3, 1, 2, 3, 5}, false}, {{5, 1, 2, 3, 5}, false}, {{}, false}};
  for (const auto& [stored, fits] : cases) {
    Bytes data = stored;
    // Here the function's own return value is the verdict, not the flag. The empty case has no
    // first byte to compare and does not fit.
    EXPECT_EQ(FlipResourceIn("Fizz"_cc, data), fits) << data.size();
    EXPECT_EQ(data, stored);
  }
}

TEST_F(FlipResource, TemplatesOfStructuresThatAreNoResources) {
  for (const auto& [id, layout] :
       std::vector<std::pair<SwapTemplateId, std::string>>{{1, "l5 b16"},
                                                           {4, "#0002 l1 l3 w2 l1 l3 w2 l1"},
                                                           {50, "w3 l2"},
                                                           {53, "#0001 l1 w2"},
                                                           {60, "l1 b4 l2 b20"},
                                                           {61, "l2 b2 w2 l1 w1 l1"},
                                                           {110, "w2 b2 w8"},
                                                           {130, "l2 b42"},
                                                           {131, "b32 l1 b2 w1 b4"}}) {
    Bytes data = Stored(layout, ByteOrder::kBig);
    // The result is the number of bytes covered, 36 for "l5 b16". An error becomes 0 and so fails
    // the comparison.
    EXPECT_EQ(SwapStructToNative(id, data).ValueOr(0), data.size()) << id;
    EXPECT_EQ(data, Stored(layout, kNativeOrder)) << id;
  }
  // Zeros are alike in both orders, so this checks only how many bytes each template covers.
  for (const auto& [id, size] : {std::pair{44, 64u}, {45, 326u}, {46, 42u}, {48, 42u}, {49, 44u}}) {
    Bytes data(size);
    EXPECT_EQ(SwapStructToNative(id, data).ValueOr(0), size) << id;
  }
}

}  // namespace
}  // namespace zq
