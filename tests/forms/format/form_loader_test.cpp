/*
 * Runs forms through the readers and writers of both layouts and checks what comes back. Input is
 * either bytes, from the samples or assembled in a test, or a StoredForm that is written as chunks
 * and loaded again. Results are compared as lines of text, error codes, single fields or exact
 * bytes. Many results are dereferenced unchecked, so the helper that reloads a form suits only
 * forms that both of its steps accept. The style list is shared state, which a test that depends
 * on it sets first.
 */
#include "forms/form_loader.h"

#include <gmock/gmock.h>

#include <random>

#include "forms/form_samples.h"
#include "forms/format/chunked_form.h"
#include "forms/format/flat_form.h"
#include "forms/format/object_chunks.h"
#include "forms/library/text_styles.h"
#include "forms/object_queries.h"
#include "forms/text_reference.h"
#include "foundation/byte_order/flip_resource.h"
#include "foundation/byte_order/swap_templates.h"
#include "foundation/drawing/colours.h"
#include "language/values/variables.h"
#include "platform/memory/byte_writer.h"
#include "platform/graphics/port.h"
#include "platform/graphics/text_drawing.h"
#include "platform/resources/resources.h"
#include "platform/system/enum_set.h"
#include "shell/process/process.h"
#include "support/hex.h"
#include "support/tool_resources.h"

namespace zq::test {
namespace {

using testing::ElementsAre;

Result<std::unique_ptr<FormRecord>> Read(ByteSpan resource) {
  return IsChunkedForm(resource) ? ReadChunkedForm(resource) : ReadFlatForm(resource);
}

std::vector<Bytes> Samples() {
  return {FlatSampleForm(), ChunkedSampleForm(ByteOrder::kLittle),
          ChunkedSampleForm(ByteOrder::kBig)};
}

// A form with a page 1 that holds these objects.
StoredForm FormOf(std::initializer_list<FormObjectType> types) {
  StoredForm form;
  form.pages = std::vector<FormObjects>(2);
  for (const FormObjectType type : types) form.pages[1].emplace_back(type);
  return form;
}

// A StoredForm holds what the chunks say; the FormRecord that comes back has been through loading,
// with its sizes worked out and its styles applied. WriteFlatForm is given the latter.
std::unique_ptr<FormRecord> Reload(const StoredForm& form) {
  return *ReadChunkedForm(*WriteChunkedForm(form));
}

TEST(FormLoader, BothLayoutsAndBothOrdersLoadAlike) {
  for (const Bytes& sample : Samples()) {
    const auto form = Read(sample);
    ASSERT_TRUE(form) << form.GetError();
    EXPECT_EQ((*form)->LastPage(), 1);
    // 9961978 is 0x9801FA, the event mask that the button's chunk stores; the field shows the same
    // one though its chunk holds none. 107, 40 and 256 are the button's key: the letter k, 0x28
    // and 0x100. The words in the picture are turned as well, so 16 prints as 16 0 from the
    // big-endian sample too.
    EXPECT_THAT(
        Describe(**form),
        ElementsAre(
            "2 at 1 2 30 40 colours 14485510 16777215 pen 2 3 1 1 85",
            "5 at 5 50 20 150 colours -1 -2 font 3 10 1 11 Hello",
            "1 at 30 50 45 150 colours 14485510 16777215 font 3 10 1 0 ## method 77 tip 12 events "
            "9961978 list 7 max 2.5 min 24 12 1999 #D &9 field 2 4",
            "9 at 60 50 80 120 colours 14485510 16777215 font 3 10 1 0 OK method 78 tip 0 events "
            "9961978 bOK kind 28 2 1 key 107 40 256",
            "10 at 0 200 16 216 13 0 0 0 0 0 16 0 16 0 17 1 255",
            "11 at 170 10 220 200 2048 3 Rows In",
            "19 at 0 230 50 330 colours 14485510 16777215 pen 2 3 1 1 85 4 by 3",
            testing::EndsWith("aId kind 6 0 0 key 0 0 0 member"),
            testing::EndsWith("aNo kind 6 0 0 key 0 0 0 member after aId"),
            testing::EndsWith("aTo kind 6 0 0 key 0 0 0 head after aNo")));
  }
}

TEST(FormLoader, ChunksCarryNamesLooksFlagsAndItems) {
  const auto form = *ReadChunkedForm(ChunkedSampleForm(ByteOrder::kBig));
  EXPECT_EQ(form->eventMask, 0x102u);
  // The FLAG chunk stops after the event mask, so the size comes from the objects: the grid's
  // right edge 330 and the subform's bottom 220, each plus 5.
  EXPECT_EQ(Point(form->width, form->height), Point(335, 225));
  EXPECT_EQ(Point(form->minWidth, form->maxWidth), Point(50, 32767));
  EXPECT_EQ(FindObjectByName(*form, "hi")->resizeFlags, kResizeMoveH | kResizeMoveV);

  // The @ stands for the rest of the name, so bO@ finds bOK. The object's own name, Yes, is a
  // separate way to the same object.
  const VariableObjectRecord* button = FindVariableObject(*form, "bO@");
  ASSERT_EQ(button, FindObjectByName(*form, "Yes"));
  EXPECT_EQ(Point(button->lookNumber, button->lookFrameKind), Point(4, 3));
  EXPECT_THAT(
      std::vector({button->enterable, button->tabStop, button->draggable, button->acceptsDrop}),
      ElementsAre(false, true, false, true));
  // The items come from the DfSt chunk, which belongs to the variable stored before it.
  EXPECT_THAT(button->ItemTexts(), ElementsAre("a", "bc"));
}

// A variable's default data from a file of the other order: only the count of an item list is
// turned, and only where the data holds the whole of it.
TEST(FormLoader, DefaultDataTurnsOnlyTheCountOfItsItemList) {
  const struct {
    const char* stored;
    const char* read;
  } cases[] = {
      {"'STR#' 00 01 01 'a' 02 'bc'", "'STR#' 01 00 01 'a' 02 'bc'"},
      {"'STR#' 00 02", "'STR#' 02 00"},
      {"'STR#' 00", "'STR#' 00"},
      {"'STR ' 00 01 01 'a'", "'STR ' 00 01 01 'a'"},
  };
  for (const auto& [stored, read] : cases) {
    const Bytes bytes = Hex(stored);
    // The same bytes are read twice. As big-endian data the count 00 01 becomes 01 00 on a
    // little-endian machine; in native order nothing may change.
    ByteReader big(bytes, ByteOrder::kBig);
    EXPECT_EQ(ReadDefaultDataChunk(big), Hex(read)) << stored;
    ByteReader native(bytes, kNativeOrder);
    EXPECT_EQ(ReadDefaultDataChunk(native), bytes) << stored;
  }
}

TEST(FormWriters, WhatIsWrittenReadsBackAlike) {
  const auto original = *ReadFlatForm(FlatSampleForm());
  EXPECT_EQ(Describe(**ReadFlatForm(*WriteFlatForm(*original))), Describe(*original));

  const auto chunked = *ReadChunkedForm(ChunkedSampleForm(ByteOrder::kBig));
  // The chunked sample says more than the flat layout holds, such as object names, so the
  // comparison is limited to what Describe prints.
  EXPECT_EQ(Describe(**ReadFlatForm(*WriteFlatForm(*chunked))), Describe(*original));

  const Bytes written =
      *WriteChunkedForm(*ReadStoredForm(ChunkedSampleForm(ByteOrder::kBig)), WithFontTable::kNo);
  EXPECT_EQ(Describe(**ReadChunkedForm(written)), Describe(*original));
  // Reading the written bytes and writing them again must give the same bytes. The sample itself
  // would not do for this comparison, as it is big-endian and the writer's output is native.
  EXPECT_EQ(*WriteChunkedForm(*ReadStoredForm(written), WithFontTable::kNo), written);
}

// What the older layout has room for is written as it was read, in the bytes of its blocks (as a
// big-endian file stores them); what it has no room for refuses the form rather than change it: a
// variable's size below 0, or of 0 for an interprocess variable, whose sign stands for the flag; a
// field's or variable's justification beyond a byte (a static text's has a word); a colour
// without a colour number; a table beyond a byte.
TEST(FormWriters, SavedFlatKeepsSizesJustificationsAndColoursOrRefuses) {
  const ToolResources resources;  // the palette
  ASSERT_EQ(LoadByteSwapTemplates(VolumeRef::kTemporary), kNoErr);
  using enum FormObjectType;
  struct Case {
    FormObjectType type;
    int16_t size;
    bool interprocess;
    int16_t justification;
    int32_t foreColor;
    int32_t backColor;
    bool fits;
    const char* stored = nullptr;  // the form's bytes, when they are checked
  };
  const int32_t red = ColorNumbersToRGB(2, 0).fore;
  // The writer has only the RGB value to go by and must find the number again: 261 is 0x0105, as
  // the field's stored bytes show it.
  const int32_t palette = ColorNumbersToRGB(256 + 5, 0).fore;
  // -1 serves as a foreground and -2 as a background, but not the other way round: the pair -1, -2
  // fits, while -1, -1 and -2, -2 are refused. Size 9 with the flag is stored as -9; a plain -7414
  // would read back as a flagged 7414, and a flagged 0 would lose its flag. -20992 is 0xAE00,
  // which a text's word holds and a variable's byte does not.
  const Case cases[] = {
      // Size 0 at 24, justification 12 at 27, colour numbers 2 and 1001 at 28.
      {kVariable, 0, false, 12, red, -2, true,
       "0d 0d 0001 0900 0000 0000 0000 0000 00 000000 0101 000000000000 0000 00 00 0000 00 0c "
       "0002 03e9 00 00 0000 01 01 00000000 0000 fffe 0000 0000 0000"},
      {kVariable, 9, true, 0, -1, 0xFFFFFF, true},
      {kVariable, 0, true, 0, 0, 0, false},
      {kVariable, -7414, false, 0, 0, 0, false},
      {kVariable, -7414, true, 0, 0, 0, false},
      {kVariable, 12, false, -20992, 0, 0, false},
      {kVariable, 12, false, 256, 0, 0, false},
      // Justification 255 at 19, colour numbers 261 and 1 (black behind) at 22.
      {kField, 0, false, 255, palette, 0, true,
       "0d 0d 0001 0100 0000 0000 0000 0000 00 00 0000 0000 0000 00 00 00 ff 01 00 0105 0001 "
       "0000 0000 fffe 0000 0000 0000"},
      {kField, 12, false, -1, 0, 0, false},
      // Justification -20992 at 22, colour numbers 0 and 0 (white behind) at 24.
      {kText, 0, false, -20992, 0, 0xFFFFFF, true,
       "0d 0d 0001 0500 0000 0000 0000 0000 0000000000000000 00 00 0000 0000 ae00 0000 0000 0000 "
       "0000"},
      {kRectangle, 1, false, 0, 131071, 0, false},
      {kRectangle, 1, false, 0, 0, -65536, false},
      {kRectangle, 1, false, 0, -1, -1, false},
      {kOval, 1, false, 0, -2, -2, false},
      {kOval, 1, false, 0, -1, -2, true},
  };
  for (const Case& test : cases) {
    StoredForm form = FormOf({test.type});
    FormObjectRecord& object = *form.pages[1].front().record;
    object.foreColor = test.foreColor;
    object.backColor = test.backColor;
    ObjectTextStyle* style = object.AsText()   ? &object.AsText()->style
                             : object.AsData() ? &object.AsData()->style
                                               : nullptr;
    if (style) {
      style->size = test.size;
      style->justification = ObjectJustification(test.justification);
    }
    if (VariableObjectRecord* variable = object.AsVariable())
      variable->interprocess = test.interprocess;
    // The chunked round trip comes first and must keep even the values that the flat writer then
    // refuses.
    const auto loaded = Reload(form);
    const Result<Bytes> flat = WriteFlatForm(*loaded);
    // The address gives the index because test refers to the array's own element, not to a copy.
    const std::string what = std::to_string(&test - cases);
    if (!test.fits) {
      EXPECT_EQ(flat.GetError(), kErrFormNotFlat) << what;
      continue;
    }
    ASSERT_TRUE(flat) << what;
    const auto reread = *ReadFlatForm(*flat);
    const FormObjectRecord& again = *reread->AllObjects().at(0);
    EXPECT_EQ(std::pair(again.foreColor, again.backColor),
              std::pair(test.foreColor, test.backColor))
        << what;
    if (style) {
      const ObjectTextStyle& read = again.AsText() ? again.AsText()->style : again.AsData()->style;
      EXPECT_EQ(read.size, test.size) << what;
      EXPECT_EQ(read.justification, ObjectJustification(test.justification)) << what;
    }
    if (again.AsVariable()) {
      EXPECT_EQ(again.AsVariable()->interprocess, test.interprocess) << what;
    }
    if (!test.stored) continue;
    // A copy is turned, as the flat form was written in native order.
    Bytes stored = *flat;
    FlipFormResource(FlipDirection::kToBigEndian, stored);
    EXPECT_EQ(stored, Hex(test.stored)) << what;
  }
  auto loaded = Reload(FormOf({kField}));
  // Cut to a byte, 514 (0x0202) and -254 (0xFF02) would both come out as table 2; 255 is the last
  // number that fits.
  for (const int16_t table : {255, 514, -254}) {
    loaded->AllObjects()[0]->AsField()->tableNumber = table;
    EXPECT_EQ(WriteFlatForm(*loaded).GetError(), table == 255 ? kNoErr : kErrFormNotFlat) << table;
  }
}

// The layout cuts a variable's name to 11 characters. Where that would make two variables one,
// on one page or across them, the form is refused; a cut that merges nothing is written.
TEST(FormWriters, VariablesThatTheCutWouldMakeOneAreRefused) {
  struct Case {
    std::vector<std::string> page0;
    std::vector<std::string> page1;
    bool fits;
  };
  // The first 11 characters of xboolrechval1 and xboolrechval2 are both xboolrechva. The third
  // case has that cut name itself as a variable, so a name short enough to be kept can still
  // clash.
  const Case cases[] = {
      {{}, {"xboolrechval1", "xboolrechval2"}, false},
      {{"xboolrechval1"}, {"xboolrechval2"}, false},
      {{}, {"xboolrechval1", "xboolrechva"}, false},
      {{}, {"xboolrechval1", "xboolrechval1"}, true},
      {{}, {"xboolrechval1", "XBoolRechVal1"}, true},  // one variable, as the language finds it
      {{}, {"xboolrechval1", "short"}, true},
  };
  for (const Case& test : cases) {
    StoredForm form;
    form.pages = std::vector<FormObjects>(2);
    for (int page : {0, 1}) {
      for (const std::string& name : page ? test.page1 : test.page0)
        form.pages[page].emplace_back(FormObjectType::kVariable).record->AsVariable()->varName =
            name;
    }
    const auto loaded = Reload(form);
    const Result<Bytes> flat = WriteFlatForm(*loaded);
    const std::string what = std::to_string(&test - cases);
    EXPECT_EQ(flat.GetError(), test.fits ? kNoErr : kErrFormNotFlat) << what;
    if (!flat) continue;
    const auto reread = *ReadFlatForm(*flat);
    // In the cases that fit, page 0 is empty and the long name comes first on page 1.
    EXPECT_EQ(reread->AllObjects().at(0)->AsVariable()->varName, "xboolrechva") << what;
  }
}

TEST(FormWriters, EveryTypeKeepsItsNameAndAttributesAreWrittenOnlyWhenTheyChange) {
  using enum FormObjectType;
  StoredForm form = FormOf({kRectangle, kRoundRect, kOval, kLine, kGrid, kText, kGroupBox, kPicture,
                            kLibraryPicture, kSubform, kGroup, kField, kVariable});
  // With the type's number as its name, an object that loads as another type shows up as a
  // mismatch.
  for (FormObject& object : form.pages[1]) object.record->name = std::to_string(int(object.Type()));
  form.pages[1].front().record->AsShape()->pen.framed = false;

  const Bytes written = *WriteChunkedForm(form);
  int drawChunks = 0;
  // WARD is how the id DRAW is stored in little-endian order. Starting the search at 1 skips
  // nothing, since the bytes open with the id of the outer group.
  for (size_t at = 0; (at = AsText(written).find("WARD", at + 1)) != std::string::npos;)
    ++drawChunks;
  EXPECT_EQ(drawChunks, 3);  // the defaults, the frameless pen, and the defaults again

  const auto loaded = Reload(form);
  const FormObjectList objects = loaded->AllObjects();
  ASSERT_EQ(objects.size(), form.pages[1].size());
  for (const FormObjectRecord* object : objects)
    EXPECT_EQ(object->name, std::to_string(int(object->type)));
  // The frame is one of the DRAW attributes, so without the third chunk the round rectangle would
  // take over the first object's missing frame.
  EXPECT_FALSE(objects[0]->AsShape()->pen.framed);
  EXPECT_TRUE(objects[1]->AsShape()->pen.framed);
}

// The older layout has no page 0: its objects are written with page 1, which a form of page 0
// alone gets for them. A form without objects writes no page at all.
TEST(FormWriters, SavedFlatKeepsTheObjectsOfAFormOfPageZeroAlone) {
  using enum FormObjectType;
  struct Case {
    std::vector<FormObjectType> page0;
    std::optional<std::vector<FormObjectType>> page1;
    int16_t lastPage;
    size_t objects;
  };
  const Case cases[] = {
      {{kOval, kLine}, std::nullopt, 1, 2},
      {{}, std::nullopt, 0, 0},
      {{kOval}, std::vector{kRectangle}, 1, 2},
      {{}, std::vector{kRectangle}, 1, 1},
  };
  for (const Case& test : cases) {
    StoredForm form;
    // Without a page 1 the vector has one element; value_or then gives the second loop nothing to
    // do, so pages[1] is not touched.
    form.pages = std::vector<FormObjects>(test.page1 ? 2 : 1);
    for (const FormObjectType type : test.page0) form.pages[0].emplace_back(type);
    for (const FormObjectType type : test.page1.value_or(std::vector<FormObjectType>()))
      form.pages[1].emplace_back(type);
    const std::string what = std::to_string(&test - cases);
    const Result<Bytes> flat = WriteFlatForm(*Reload(form));
    ASSERT_TRUE(flat) << what;
    ByteReader header(*flat, kNativeOrder);
    header.Skip(2);
    EXPECT_EQ(header.I16(), test.lastPage) << what;
    const auto reread = *ReadFlatForm(*flat);
    EXPECT_EQ(reread->AllObjects().size(), test.objects) << what;
  }
}

// A subform's chunk: its rectangle, name, look, flags, subtable, the list form's name, the input
// form's, its option byte and its fit flag, which only passes through.
TEST(FormWriters, ASubformsChunkHoldsItsFieldsInOrderDownToItsFitFlag) {
  StoredForm form = FormOf({FormObjectType::kSubform});
  FormObject& object = form.pages[1].front();
  SubformRecord& subform = *object.record->AsSubform();
  subform.rect = {1, 2, 3, 4};
  subform.name = "Sub";
  subform.lookNumber = 4;
  subform.lookFrameKind = 3;
  subform.flags = 0x0800;
  subform.subtableRef = -2;
  subform.listFormName = "Rows";
  subform.inputFormName = "In";
  subform.resizeFlags = kResizeMoveH;
  object.spareByte = 1;

  ByteWriter chunk(kNativeOrder);
  chunk.U32("MULT"_cc);
  // 8 bytes of rectangle, 4 of name, 4 + 2 of look, 2 of flags, 2 of subtable, 5 + 3 of form names
  // and 2 single bytes make 32. That is even, so no pad follows.
  chunk.U32(32);
  for (const int word : {1, 2, 3, 4}) chunk.I16(int16_t(word));
  chunk.PText("Sub");
  chunk.U32(4);
  chunk.I16(3);
  chunk.U16(0x0800);
  chunk.I16(-2);
  chunk.PText("Rows");
  chunk.PText("In");
  chunk.U8(kResizeMoveH);
  chunk.U8(1);
  const Bytes expected = chunk.Finish();
  const Bytes written = *WriteChunkedForm(form);
  EXPECT_NE(std::ranges::search(written, expected).begin(), written.end());

  const StoredForm reread = *ReadStoredForm(written);
  const FormObject& read = reread.pages.at(1).front();
  EXPECT_EQ(read.spareByte, 1);
  EXPECT_EQ(read.record->resizeFlags, kResizeMoveH);
  EXPECT_EQ(read.record->AsSubform()->inputFormName, "In");
}

TEST(FormLoader, CutFormsFailAndMutatedOnesDoNoHarm) {
  // The fixed seed makes the same mutations in every run, so a failing round can be repeated.
  std::mt19937 random(1);
  // A mutated form may carry a style id; its lookup then meets this empty list and not one left by
  // another test.
  SetStyleListHandle(std::make_shared<StyleList>());
  for (const Bytes& sample : Samples()) {
    // Each shorter beginning of a sample must be refused, the empty one included, so a sample may
    // not end in bytes that its reader can do without.
    for (size_t length = 0; length < sample.size(); ++length)
      EXPECT_FALSE(Read(ByteSpan(sample).first(length))) << length;
    for (int round = 0; round < 500; ++round) {
      Bytes mutated = sample;
      // One byte becomes 0xFF, which can make a length huge or a number negative, and two become
      // random; they may fall on the same place.
      for (int i = 0; i < 3; ++i) mutated[random() % mutated.size()] = i ? random() : 0xFF;
      if (const auto form = Read(mutated)) {
        const Result<Bytes> flat = WriteFlatForm(**form);
        // A mutated form may load and still be refused by the flat writer, but what that writer
        // does give out must read back.
        EXPECT_TRUE(!flat || ReadFlatPages(*flat)) << round;
      }
    }
  }
}

TEST(FormLoader, RefusesFormsOfBadStructure) {
  const auto chunk = [](FourCC id, std::initializer_list<int> words) {
    return Chunk(kNativeOrder, id, Words(kNativeOrder, words));
  };
  const auto layout = [](std::initializer_list<Bytes> chunks) {
    return Group(kNativeOrder, "LAYO"_cc, chunks);
  };
  const Bytes onePage = chunk("PAG#"_cc, {0});
  const Bytes oval = chunk("OVAL"_cc, {0, 0, 9, 9});
  Bytes deepChunks = oval;
  Bytes deepFlat = Hex("0d 0d 01 00");
  for (int depth = 0; depth < 3000; ++depth) {
    deepChunks = Group(kNativeOrder, "OBJG"_cc, {deepChunks});
    // A group's head in the flat layout: type 18, a second byte and four words of rectangle, 10
    // bytes in all.
    deepFlat.insert(deepFlat.end(), {18, 0, 0, 0, 0, 0, 0, 0, 0, 0});
  }
  // Two zero bytes end each of the 3000 groups and two more the page. The data is thus whole, and
  // it is the depth that gets it refused.
  deepFlat.resize(deepFlat.size() + 2 * 3001);

  // PAG# gives the last page's number and must come before the objects. With last page 2, PAGE 0
  // and PAGE 1 have to close the pages before it, while page 2 itself may stay open. An object
  // after the closing PAGE of the last page has no page to go to. A chunk that ends too soon,
  // three words for an oval's four, gives -8 instead of -9. In the flat layout a last page of -1
  // is reported as the end of the file.
  const std::pair<Bytes, Error> cases[] = {
      {layout({onePage, oval}), kNoErr},
      {layout({}), Error(-9)},
      {layout({oval, onePage}), Error(-9)},
      {layout({chunk("PAG#"_cc, {-1})}), Error(-9)},
      {layout({chunk("PAG#"_cc, {2}), chunk("PAGE"_cc, {0}), chunk("PAGE"_cc, {1})}), kNoErr},
      {layout({chunk("PAG#"_cc, {2}), chunk("PAGE"_cc, {0})}), Error(-9)},
      {layout({chunk("PAG#"_cc, {30000}), oval, chunk("PAGE"_cc, {0})}), Error(-9)},
      {layout({onePage, chunk("PAGE"_cc, {0}), oval}), Error(-9)},
      {layout({onePage, chunk("OVAL"_cc, {0, 0, 9})}), Error(-8)},
      {layout({onePage, deepChunks}), Error(-9)},
      {Hex("0d 0d 00 00"), kNoErr},
      {Hex("0c 0c 00 00"), kErrUnknownFormVersion},
      {Hex("0d 0d ff ff"), kErrEndOfFile},
      {deepFlat, kErrEndOfFile},
  };
  for (const auto& [resource, error] : cases)
    EXPECT_EQ(Read(resource).GetError(), error) << &resource - &cases[0].first;
}

// A size object's name longer than a name may be ends what the options say: it is dropped with
// the title after it, and the form still loads.
TEST(FormLoader, ASizeObjectNameTooLongIsDroppedWithTheTitle) {
  for (const size_t length : {size_t{31}, size_t{32}}) {
    ByteWriter flags(kNativeOrder);
    flags.Flag(false);
    flags.U32(0x102);
    for (int size = 0; size < 6; ++size) flags.I16(int16_t(100 + size));
    for (int flag = 0; flag < 3; ++flag) flags.Flag(true);
    flags.PText(std::string(length, 'n'));
    flags.PText("Title");
    const Result<StoredForm> form =
        ReadStoredForm(Group(kNativeOrder, "LAYO"_cc,
                             {Chunk(kNativeOrder, "PAG#"_cc, Words(kNativeOrder, {0})),
                              Chunk(kNativeOrder, "FLAG"_cc, flags.View())}));
    ASSERT_TRUE(form) << length;
    const bool kept = length <= Str31::kCapacity;
    EXPECT_EQ(form->options.sizeObjectName.size(), kept ? length : 0u);
    EXPECT_EQ(form->options.title, kept ? "Title" : "");
    // The mask and the flags stand before the name, so they survive when the name is dropped.
    EXPECT_EQ(form->options.eventMask, 0x102u);
    EXPECT_TRUE(form->options.fixedHeight);
  }
}

TEST(FormLoader, SizesAndLimitsFollowTheOptions) {
  StoredForm form = FormOf({FormObjectType::kLine, FormObjectType::kOval});
  // The line runs backwards, with its right below its left and its bottom above its top, so its
  // far edges are left 80 and top 50. With no sizes given the form becomes 80 + 5 wide and 50 + 5
  // high.
  form.pages[1].front().record->rect = {50, 80, 10, 20};
  form.pages[1].back().record->rect = {0, 0, 30, 40};
  form.pages[1].back().record->name = "Limit";
  const auto size = [&] {
    const auto loaded = Reload(form);
    return std::vector{loaded->width, loaded->height, loaded->minWidth, loaded->maxHeight};
  };
  EXPECT_THAT(size(), ElementsAre(85, 55, 50, 32767));
  // A width of 0 is not above 0: both sides come from the objects' extent, less the values.
  form.options = {.width = 0, .height = 7};
  // 80 - 0 and 50 - 7.
  EXPECT_THAT(size(), ElementsAre(80, 43, 50, 32767));
  form.options = {.width = 1, .height = 7};
  EXPECT_THAT(size(), ElementsAre(1, 7, 50, 32767));
  form.options = {.width = 3, .height = 4, .sizeObjectName = "Limit"};
  // The object named Limit ends at 40 across and 30 down; the given 3 and 4 are added to that.
  EXPECT_THAT(size(), ElementsAre(43, 34, 50, 32767));
  form.options = {.minWidth = 300,
                  .maxWidth = 100,
                  .width = 200,
                  .height = 90,
                  .resizable = true,
                  .fixedHeight = true};
  // The minimum of 300 beats both the width of 200 and the maximum of 100, and the fixed height
  // makes 90 the largest height too.
  EXPECT_THAT(size(), ElementsAre(300, 90, 300, 90));
}

TEST(FormLoader, EarlierVersionsLoseTheFocusOfButtonsExceptInDialogs) {
  for (const bool inDialog : {false, true}) {
    FormObject box(FormObjectType::kVariable);
    box.record->AsVariable()->subKind = VariableObjectKind::kCheckBox;
    box.AdjustForVersion(2, inDialog);
    EXPECT_EQ(box.record->AsData()->enterable, inDialog);
    EXPECT_TRUE(box.record->AsData()->tabStop);
  }
}

TEST(FormLoader, StylesGiveFontsAndHeights) {
  StyleListEntry style{.id = 5};
  style.OwnFont() = {.size = 9};
  StyleListEntry later = style;
  later.OwnFont() = {.font = kSerifFont, .size = 24, .face = kFaceBold};
  SetStyleListHandle(std::make_shared<StyleList>(ReadStyleList(WriteStyleList({style, later}))));
  TbxSetFont({kApplicationFont, 9});
  const int lineHeight = GetStyleLineHeight(5);
  EXPECT_EQ(lineHeight, TbxGetFontInfo().LineHeight() + 1);
  TbxSetFont({kSerifFont, 24, kFaceBold});
  EXPECT_EQ(lineHeight, TbxGetFontInfo().LineHeight() + 1) << "the later style of that id";

  StoredForm form = FormOf({FormObjectType::kText, FormObjectType::kVariable});
  for (FormObject& object : form.pages[1]) {
    object.record->rect = {10, 0, 50, 100};
    object.styleId = 5;
    // A stored line height of 20 makes the rectangle's 40 two lines, which then get the style's
    // own line height. With 0 there is no number of lines to work out, and the height of 40 stays.
    object.lineHeight = object.IsVariable() ? 0 : 20;
    TextStyleOf(*object.record)->face = kFaceItalic;
  }
  const auto loaded = Reload(form);
  const FormObjectList objects = loaded->AllObjects();
  EXPECT_EQ(objects[0]->rect.Height(), 2 * lineHeight);
  EXPECT_EQ(objects[1]->rect.Height(), 40);
  // The style supplies the font and size, and its bold joins the object's own italic.
  EXPECT_EQ(FontSpec(objects[0]->AsText()->style),
            FontSpec(kSerifFont, 24, kFaceBold | kFaceItalic));
  EXPECT_EQ(GetStyleFont(6), FontSpec(kApplicationFont, 0, 0));
}

TEST(FormLoader, FontsAreFoundByName) {
  const Bytes fonts = SerializeFontTable({{7, TbxGetFontName(kMonospaceFont)}});
  const auto text = [](int font) {
    Bytes chunks = Chunk(kNativeOrder, "FONT"_cc, Words(kNativeOrder, {font, 12, 0, 0}));
    // A text chunk cut down to 8 bytes of rectangle, 8 more, 1 and a text length of 0 in 4,
    // without name, resize flags or colours.
    std::ranges::copy(Chunk(kNativeOrder, "TEXT"_cc, Bytes(21)), std::back_inserter(chunks));
    return chunks;
  };
  // FON# comes after the texts, so their font numbers must be replaced even though the table is
  // stored last. 7 is looked up by its name in the table and becomes the monospaced font; 8 is not
  // in the table and stays.
  const auto form = *ReadChunkedForm(Group(kNativeOrder, "LAYO"_cc,
                                           {Chunk(kNativeOrder, "PAG#"_cc, Hex("00 00")), text(7),
                                            text(8), Chunk(kNativeOrder, "FON#"_cc, fonts)}));
  EXPECT_EQ(form->AllObjects()[0]->AsText()->style.font, kMonospaceFont);
  EXPECT_EQ(form->AllObjects()[1]->AsText()->style.font, 8);
}

TEST(TextReferences, NameAnItemByNumbersOrVariables) {
  const ToolResources resources;
  SetVariable("list", TypedValue::Real(145));
  SetVariable("item", TypedValue::Longint(2));
  // 304 characters, more than the 255 that a Pascal string holds; the whole text has to come back
  // although it starts with a colon.
  const std::string longText = ":-) " + std::string(300, 'x');
  // With 145 in list and 2 in item, the second case means :145,2. A reference that leads to no
  // item, such as item 0 or one without a list number, comes back as the text itself.
  const std::pair<std::string, std::string> cases[] = {
      {":145,1", "Yes"}, {":<>list,<>item", "No"}, {":145,0", ":145,0"},
      {":,2", ":,2"},    {"145,1", "145,1"},       {longText, longText},
  };
  for (const auto& [text, resolved] : cases) EXPECT_EQ(ResolveStringListReference(text), resolved);
  // A pair wants the colon and something after the comma.
  const std::pair<const char*, std::optional<std::pair<int, int>>> pairs[] = {
      {":145,2", std::pair(145, 2)}, {":,3", std::pair(0, 3)}, {":145,", std::nullopt},
      {"145,2", std::nullopt},       {":145", std::nullopt},
  };
  for (const auto& [text, pair] : pairs) {
    const std::optional<NumberPair> parsed = ParseNumberPair(text);
    EXPECT_EQ(parsed ? std::optional(std::pair(parsed->first, parsed->second)) : std::nullopt, pair)
        << text;
  }
  // Only digits at the very end count, so the 3 is passed over, and 12b gives 0.
  EXPECT_EQ(ParseTrailingNumber("b3x12"), 12);
  EXPECT_EQ(ParseTrailingNumber("12b"), 0);
}

TEST(FormLoader, LoadsEveryFormOfTheProgram) {
  const ToolResources resources;
  const ScopedMember inDialogs(gCurrentProcess->marks, ProcessMark::kInDialogContext);
  const int count = TbxCountResources(kFormResourceType);
  EXPECT_GT(count, 0);
  for (int index = 1; index <= count; ++index) {
    // Resources are counted from 1, but LoadForm wants an id, which the resource's info supplies.
    const ResourceInfo info = TbxGetResInfo(TbxGetIndResource(kFormResourceType, index));
    const auto form = LoadForm(info.id);
    ASSERT_TRUE(form) << info.name;
    EXPECT_EQ((*form)->lookNumber, 3);
    EXPECT_FALSE(GetFormPageObjects(**form, 1).empty()) << info.name;
  }
  EXPECT_EQ(LoadForm(-77).GetError(), kErrResourceNotFound);
}

}  // namespace
}  // namespace zq::test
