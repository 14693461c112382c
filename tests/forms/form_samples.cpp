/*
 * Builds forms byte by byte for the tests to read, and turns a loaded form back into lines of text
 * to compare. Numbers are written in a given byte order, joined with raw bytes and wrapped as
 * chunks with an id and a size. The two sample forms describe the same objects in two layouts, so
 * both must give the same lines. A change to an object in one sample therefore needs the same
 * change in the other and in the lines a test expects.
 */
#include "forms/form_samples.h"

#include <sstream>

#include "support/hex.h"

namespace zq::test {
namespace {

Bytes Longs(ByteOrder order, std::initializer_list<uint32_t> longs) {
  ByteWriter writer(order);
  for (const uint32_t value : longs) writer.U32(value);
  return writer.Finish();
}

// Choice list 7, at most 2.5, from 24 December 1999 on.
Bytes DisplayRecordHead(ByteOrder order) {
  // Words follow the byte order, while the Hex parts are the same bytes in either order. The
  // strings that follow are left to the callers: the flat sample pads the first to 32 bytes (1 for
  // the length, 2 of text, 29 zeros), the chunked one packs them.
  return Join({Words(order, {7}), Hex("01 00 ff ff 00 00 ff ff"),
               Hex("01 00  40 00 a0 00 00 00 00 00 00 00"), Hex("04 00"),
               Words(order, {24, 12, 1999, 0, 0}), Hex("01 00")});
}

// Two patterns of eight bytes. Describe prints the second byte of the fill pattern, so 0x55 shows
// as 85 in the expected lines.
const char kPatterns[] = "aa 55 aa 55 aa 55 aa 55  ff ff ff ff ff ff ff ff";

}  // namespace

Bytes Join(std::initializer_list<Bytes> parts) {
  Bytes joined;
  for (const Bytes& part : parts) joined.insert(joined.end(), part.begin(), part.end());
  return joined;
}

Bytes Words(ByteOrder order, std::initializer_list<int> words) {
  ByteWriter writer(order);
  for (const int word : words) writer.I16(static_cast<int16_t>(word));
  return writer.Finish();
}

Bytes Chunk(ByteOrder order, FourCC id, ByteSpan data) {
  // The size counts the data alone. Data of odd length gets one zero byte after it that the size
  // leaves out: 3 bytes of data give size 3 and take 8 + 3 + 1 = 12 bytes.
  return Join({Longs(order, {id, uint32_t(data.size())}), Bytes(data.begin(), data.end()),
               Bytes(data.size() % 2)});
}

Bytes Group(ByteOrder order, FourCC type, std::initializer_list<Bytes> chunks) {
  // The type is the first four bytes of the data, so an empty group has size 4. What Chunk makes
  // has an even length, so a group of such chunks gets no pad of its own.
  return Chunk(order, "FORM"_cc, Join({Longs(order, {type}), Join(chunks)}));
}

// Written in native order only. An object starts with its type number in one byte and a second
// byte after it; two zero bytes end the members of the group and two more the page. The subform
// names its input form before its list form, the reverse of the chunked sample.
Bytes FlatSampleForm() {
  const auto w = [](std::initializer_list<int> words) { return Words(kNativeOrder, words); };
  const auto area = [&](const char* name, int left, int right) {
    // The name fills 12 bytes: the length, 3 letters and 8 zeros, which leaves 11 characters for
    // the longest name.
    return Join({Hex("09 00"), w({100, left, 160, right}), Hex(name), Bytes(8), w({3}),
                 Hex("01 00"), w({10}), Hex("00 00"), w({2, 0}), Hex("06 00"), w({0}),
                 Hex("01 01 00 00"), w({0}), Hex("00 00"), w({0})});
  };
  // clang-format off
  return Join({
      Hex("0d 0d"), w({1}),
      Hex("02 00"), w({1, 2, 30, 40, 2, 3}), Hex("01 00"), Hex(kPatterns), w({2, 0}),
      Hex("05 00"), w({5, 50, 20, 150}), Bytes(8), Hex("01 00"), w({3, 10, 11, 1000, 1001, 5}),
          Hex("'Hello' 00"),
      Hex("01 00"), w({30, 50, 45, 150}), Hex("01 00"), w({3, 10, 4}), Hex("00 02 00 00 01 00"),
          w({2, 0, 77}), Hex("02 '##' 00"), w({-2, 12, 1}), DisplayRecordHead(kNativeOrder),
          Hex("02 '#D'"), Bytes(29), Hex("02 '&9' 00"),
      Hex("09 00"), w({60, 50, 80, 120}), Hex("03 'bOK'"), Bytes(8), w({3}), Hex("01 00"), w({-10}),
          Hex("00 00"), w({2, 0}), Hex("1c 02"), w({78}), Hex("01 01 'k' 28"), w({0x100}),
          Hex("02 'OK' 00"), w({0}),
      Hex("0a 00"), w({0, 200, 16, 216}), Longs(kNativeOrder, {13}), w({13, 0, 0, 16, 16}),
          Hex("11 01 ff 00"),
      Hex("0b 00"), w({170, 10, 220, 200, 0x0800, 0, 3}), Hex("02 'In'"), Bytes(13),
          Hex("04 'Rows'"), Bytes(13),
      Hex("13 00"), w({0, 230, 50, 330, 2, 3}), Hex("01 00"), Hex(kPatterns), w({2, 0, 4, 3}),
      Hex("12 00"), w({100, 0, 160, 220}),
          area("03 'aId'", 0, 100), area("03 'aNo'", 100, 160), area("03 'aTo'", 160, 220),
          Hex("00 00"),
      Hex("00 00")});
  // clang-format on
}

// FONT and DRAW hold for the objects after them until the next chunk of their kind. PAGE closes
// the page whose number it gives, so the objects here lie on page 1. The What chunk adds nothing
// to the expected lines, and with 3 bytes it makes a reader step over a pad byte too. The areas
// are stored with aTo before aNo, though they are expected from left to right.
Bytes ChunkedSampleForm(ByteOrder order) {
  const auto w = [=](std::initializer_list<int> words) { return Words(order, words); };
  const auto l = [=](std::initializer_list<uint32_t> longs) { return Longs(order, longs); };
  const auto chunk = [=](FourCC id, std::initializer_list<Bytes> parts) {
    return Chunk(order, id, Join(parts));
  };
  const auto area = [&](const char* name, int left, int right) {
    return chunk("VAR "_cc,
                 {w({100, left, 160, right}), Hex("00 01"), w({0, 0, 0}), Hex("00 00 04"),
                  Hex(name), l({6, 0}), Hex("00 00 00 00 01 00 00 00"), w({0})});
  };
  const Bytes noLook = Join({l({0}), w({0})});
  // clang-format off
  return Group(order, "LAYO"_cc, {
      chunk("Vers"_cc, {w({3})}),
      chunk("FLAG"_cc, {Hex("00"), l({0x00000102})}),
      chunk("PAG#"_cc, {w({1})}),
      chunk("PAGE"_cc, {w({0})}),
      chunk("What"_cc, {Hex("'odd'")}),
      chunk("DRAW"_cc, {Hex(kPatterns), w({2, 3, 2, 0}), Hex("01 01 00 00")}),
      chunk("RECT"_cc, {w({1, 2, 30, 40})}),
      chunk("FONT"_cc, {w({3, 10, 11, 1})}),
      chunk("TEXT"_cc, {w({5, 50, 20, 150}), Bytes(8), Hex("01"), l({5}), Hex("'Hello' 02 'Hi' 05"),
                        l({~0u, ~1u})}),
      chunk("FONT"_cc, {w({3, 10, 0, 1, -1, 0})}),
      chunk("DRAW"_cc, {Hex(kPatterns), w({2, 3}), l({0xDD0806, 0xFFFF00FF}), Hex("01 01 00 00")}),
      chunk("SATT"_cc, {DisplayRecordHead(order), Hex("02 '#D' 02 '&9'")}),
      chunk("FILD"_cc, {w({30, 50, 45, 150}), Hex("00 01"), w({0, 12, 77}), Hex("02 '##' 00"),
                        w({4, 2}), Hex("00 00")}),
      chunk("VAR "_cc, {w({60, 50, 80, 120}), Hex("00 01"), w({0, 0, 78}), Hex("02 'OK' 00"),
                        Hex("04 03 'bOK'"), l({28, 2}), Hex("01 00 00 00 01 00 'k' 28"), w({0x100}),
                        l({4}), w({3}), Hex("03 'Yes'"), l({0x009801FA}), Hex("0a 05 00")}),
      chunk("DfSt"_cc, {Hex("'STR#'"), w({2}), Hex("01 'a' 02 'bc'")}),
      chunk("PICT"_cc, {w({0, 200, 16, 216}), l({13}), w({13, 0, 0, 16, 16}), Hex("11 01 ff")}),
      chunk("MULT"_cc, {w({170, 10, 220, 200}), Hex("00"), noLook, w({0x0800, 3}),
                        Hex("04 'Rows' 02 'In'")}),
      chunk("GRID"_cc, {w({0, 230, 50, 330}), Hex("00"), noLook, Hex("00"), w({4, 3})}),
      chunk("GRUP"_cc, {w({100, 0, 160, 220})}),
      Group(order, "OBJG"_cc, {
          area("03 'aId'", 0, 100), area("03 'aTo'", 160, 220), area("03 'aNo'", 100, 160)}),
      chunk("PAGE"_cc, {w({1})})});
  // clang-format on
}

std::string Describe(const FormObjectRecord& object) {
  std::ostringstream out;
  // Each value is followed by a space. A unary plus at the call keeps a byte from being printed as
  // a character.
  const auto put = [&out](const auto&... values) { ((out << values << ' '), ...); };
  const auto putStyle = [&](const ObjectTextStyle& style) {
    put("font", style.font, style.size, +style.face, int(style.justification));
  };
  put(int(object.type), "at", object.rect.top, object.rect.left, object.rect.bottom,
      object.rect.right);
  if (object.AsShape() || object.AsText() || object.AsData())
    put("colours", object.foreColor, object.backColor);
  if (const auto* shape = object.AsShape()) {
    const ShapePen& pen = shape->pen;
    put("pen", pen.width, pen.height, pen.filled, pen.framed, +pen.fillPattern[1]);
    if (object.type == FormObjectType::kGrid) put(shape->gridRows, "by", shape->gridColumns);
  }
  if (const auto* text = object.AsText()) putStyle(text->style), put(text->text);
  if (const auto* picture = object.AsPicture())
    for (const uint8_t byte : picture->picture) put(+byte);
  if (const auto* subform = object.AsSubform())
    put(subform->flags, subform->subtableRef, subform->listFormName, subform->inputFormName);
  if (const auto* data = object.AsData()) {
    putStyle(data->style);
    put(data->text, "method", data->methodId, "tip", data->tipNumber, "events", data->eventMask);
    if (const auto& rules = data->displayRecord) {
      put("list", rules->choiceListId, "max", rules->maximum.number, "min", rules->minimum.day,
          rules->minimum.month, rules->minimum.year, rules->defaultValue, rules->entryFilter);
    }
  }
  if (const auto* field = object.AsField()) put("field", field->tableNumber, field->fieldNumber);
  if (const auto* variable = object.AsVariable()) {
    put(variable->varName, "kind", int(variable->subKind), int(variable->action),
        variable->interprocess, "key", +variable->key.character, +variable->key.keyCode,
        variable->key.modifiers);
    if (variable->Is(VariableObjectKind::kScrollableArea)) {
      put(variable->scrollHead ? "head" : "member");
      // The chain leads to the neighbour before: aNo comes after aId and aTo after aNo, while aId
      // has none.
      if (variable->scrollChain) put("after", variable->scrollChain->varName);
    }
  }
  std::string line = out.str();
  // Drops the last space; the type and rectangle are put for every object, so the line is not
  // empty.
  line.pop_back();
  return line;
}

std::vector<std::string> Describe(const FormRecord& form) {
  std::vector<std::string> lines;
  for (const FormObjectRecord* object : form.AllObjects()) {
    // Groups get no line, but their members do, as AllObjects lists them as well.
    if (!object->AsGroup()) lines.push_back(Describe(*object));
  }
  return lines;
}

}  // namespace zq::test
