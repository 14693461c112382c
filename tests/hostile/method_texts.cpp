/*
 * Tries one input in two ways: as method text that is tokenized, printed and tokenized again, and
 * as a stored method that is decoded, encoded and decoded again in each byte order. Both ways
 * resolve names against one shared set of local fields, whose first use also loads the routine
 * lists. Where a result is thrown away, the call itself is the test.
 */
#include "hostile/method_texts.h"

#include <gtest/gtest.h>

#include "language/tokens/detokenizer.h"
#include "language/tokens/method_code.h"
#include "language/tokens/routine_lists.h"
#include "language/tokens/tokenizer.h"
#include "platform/system/scoped.h"
#include "platform/text/text_services.h"
#include "storage/structure/field_array.h"

namespace zq::hostile {
namespace {

// Name, Amount and Items, a subtable whose fields are Price and Parts, itself a subtable of Code.
const FieldArray& LocalFields() {
  static const FieldArray* fields = [] {
    auto parts = std::make_shared<FieldArray>();
    parts->Add({.name = "Code"});
    auto items = std::make_shared<FieldArray>();
    items->Add({.name = "Price", .type = FieldType::kReal});
    items->Add({.name = "Parts", .type = FieldType::kSubtable, .subtable = parts});
    auto* made = new FieldArray;
    made->Add({.name = "Name"});
    made->Add({.name = "Amount", .type = FieldType::kReal});
    made->Add({.name = "Items", .type = FieldType::kSubtable, .subtable = items});
    // Done in this initializer so that it happens once and ahead of any tokenizing: both callers
    // fetch the fields first.
    LoadRoutineLists();
    return made;
  }();
  return *fields;
}

std::string Printable(std::string_view text) {
  std::string shown;
  for (const char c : text) {
    // Unsigned, because a negative char would index before the digits: 0xE9 gives digits 14 and 9,
    // shown as \xE9.
    const auto byte = uint8_t(c);
    if (byte >= 0x20 && byte < 0x7F) {
      shown += c;
    } else {
      constexpr char kDigits[] = "0123456789ABCDEF";
      shown += {'\\', 'x', kDigits[byte >> 4], kDigits[byte & 0xF]};
    }
  }
  return shown;
}

void TryLines(std::string_view text) {
  const FieldArray* fields = &LocalFields();
  const TokenizeOptions options{.localFields = fields, .keepTableZero = true};
  for (const TokenizedCode& line : TokenizeMethodText(text, options)) {
    // "$" with a number beyond 32767 is a parameter that the check refuses, as it should.
    const Error check = ValidateTokenizedCode(line, fields);
    EXPECT_TRUE(check == kNoErr || check == kErrCodeParameter) << check;
    const std::string printed = DetokenizeLine(line, fields).text;
    // Compares tokens, not text, since the printed line may be spelled differently from the input.
    EXPECT_EQ(TokenizeLine(printed, options).tokens, line.tokens)
        << "printed as \"" << Printable(printed) << "\"";
  }
  const ScopedValue<bool> script(gScriptSystemActive, true);
  for (const TokenizedCode& line : TokenizeMethodText(text, options))
    (void)DetokenizeLine(line, fields);
}

void TryStoredMethod(ByteSpan input) {
  const FieldArray* fields = &LocalFields();
  for (const ByteOrder order : {ByteOrder::kBig, ByteOrder::kLittle}) {
    const std::optional<StoredMethod> method = DecodeMethodCode(input, order, fields);
    if (!method) continue;
    // The position passed is half the token count: 3 for a line of 7 tokens, 0 for an empty one.
    for (const TokenizedCode& line : method->lines) {
      (void)DetokenizeLine(line, fields, line.tokens.size() / 2);
      (void)SyntaxRuns(line, fields);
    }
    // Both sides are optionals and the right one holds a value here, so a second decode that fails
    // is caught too.
    EXPECT_EQ(DecodeMethodCode(EncodeMethodCode(*method, order), order, fields), method);
  }
}

}  // namespace

void TryMethodText(ByteSpan input) {
  TryLines(AsText(input));
  TryStoredMethod(input);
}

}  // namespace zq::hostile
