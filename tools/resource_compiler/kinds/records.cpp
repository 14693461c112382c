// [[record]] and [[file]], as resources/README.md describes them.

#include <charconv>

#include "compiler.h"
#include "platform/graphics/geometry_codec.h"

namespace zq {
namespace {

// Writes nothing for a null `value`, so WriteField can pass on each Find result unchecked. A
// single number and a list are both accepted, each number being read and written as T.
template <class T>
void WriteNumbers(ByteWriter& out, const Source* value) {
  if (!value) return;
  if (!value->IsArray()) return out.Write<T>(value->Int<T>());
  for (const Source& number : value->Items()) out.Write<T>(number.Int<T>());
}

void WriteHex(ByteWriter& out, const Source& value) {
  std::string digits = value.Utf8();
  // Digits may be grouped freely over several lines, as pairs are formed only after the gaps are
  // gone: "1 23 4" gives 0x12, 0x34.
  std::erase_if(digits, [](char c) { return c == ' ' || c == '\n'; });
  for (size_t at = 0; at < digits.size(); at += 2) {
    uint8_t byte = 0;
    const char* first = &digits[at];
    // The length is tested first, so an odd last digit is never read past the end. Comparing `ptr`
    // refuses "1g", of which only one digit parses.
    if (at + 2 > digits.size() || std::from_chars(first, first + 2, byte, 16).ptr != first + 2) {
      value.Fail("expected pairs of hexadecimal digits");
    }
    out.U8(byte);
  }
}

// One field may carry several keys. They are written in the order of this code, not of the source.
void WriteField(ByteWriter& out, const Source& field) {
  if (const Source* at = field.Find("at")) out.PadTo(at->Integer(out.Position(), INT32_MAX));
  // Taken after the padding for `at`, so `size` does not count that gap.
  const size_t start = out.Position();
  WriteNumbers<uint8_t>(out, field.Find("u8"));
  WriteNumbers<int8_t>(out, field.Find("i8"));
  WriteNumbers<uint16_t>(out, field.Find("u16"));
  WriteNumbers<int16_t>(out, field.Find("i16"));
  WriteNumbers<uint32_t>(out, field.Find("u32"));
  WriteNumbers<int32_t>(out, field.Find("i32"));
  if (const Source* code = field.Find("code")) out.U32(code->Code());
  if (const Source* text = field.Find("pstring")) out.PText(text->Text());
  if (const Source* text = field.Find("text")) out.Text(text->Text(INT32_MAX));
  if (const Source* rect = field.Find("rect")) WriteRect(out, rect->AsRect());
  if (const Source* hex = field.Find("hex")) WriteHex(out, *hex);
  if (const Source* zeros = field.Find("zeros")) out.Zeros(zeros->Int<uint16_t>());
  if (const Source* align = field.Find("align")) {
    const size_t unit = align->Integer(1, UINT8_MAX);
    // At position 6 with unit 4 this adds 2 zeros; at position 8 the outer remainder turns 4 into
    // 0.
    out.Zeros((unit - out.Position() % unit) % unit);
  }
  if (const Source* size = field.Find("size")) {
    // With a start of 10, a position of 13 and `size = 8`, zeros run up to 18. The lower limit,
    // here 3, refuses a size smaller than what is written.
    out.PadTo(start + size->Integer(out.Position() - start, UINT16_MAX));
  }
}

void CompileRecord(const Source& entry, ResourceSet& resources) {
  ByteWriter out(kNativeOrder);
  for (const Source& field : entry["fields"].Items()) WriteField(out, field);
  resources.Add(entry, entry["type"].Code(), out.Finish());
}

void CompileFile(const Source& entry, ResourceSet& resources) {
  resources.Add(entry, entry["type"].Code(), entry["path"].FileContent());
}

const ResourceKind kRecord("record", CompileRecord);
const ResourceKind kFile("file", CompileFile);

}  // namespace
}  // namespace zq
