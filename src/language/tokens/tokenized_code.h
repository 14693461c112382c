#pragma once

#include <deque>
#include <memory>
#include <optional>
#include <vector>

#include "language/values/typed_value.h"
#include "platform/system/error.h"

namespace zq {

// The numbers are stored.
enum class TokenKind : uint8_t {
  kOperator = 0,
  kCommand = 1,
  kLiteral = 2,
  kField = 3,
  kOpenParenthesis = 4,
  kCloseParenthesis = 5,
  kSeparator = 6,
  kAssignment = 7,
  kEndOfLine = 8,  // given by the reader, never stored
  kProcessVariable = 9,
  kProjectMethod = 11,
  kVariableByName = 12,
  kParameter = 13,
  kWhile = 14,
  kEndWhile = 15,
  kIf = 16,
  kElse = 17,
  kEndIf = 18,
  kCaseOf = 19,
  kCaseBranch = 20,
  kEndCase = 21,
  kExternalRoutine = 22,
  kComment = 23,
  kOpenBrace = 24,
  kCloseBrace = 25,
  kLocalVariable = 26,
  kUnresolvedName = 27,
  kPointerOperator = 28,
  kFor = 29,
  kEndFor = 30,
  kRepeat = 31,
  kUntil = 32,
  kOpenCharacterBracket = 33,
  kCloseCharacterBracket = 34,
  kInterprocessVariable = 35,
  kConstant = 36,
};

// The operators; the numbers are stored. The evaluator applies them strictly from left to right.
enum class OperatorCode : uint8_t {
  kPlus = 0,
  kMinus = 1,
  kDivide = 2,
  kTimes = 3,
  kLess = 4,
  kGreater = 5,
  kEqual = 6,
  kNotEqual = 7,
  kAnd = 8,
  kOr = 9,
  kPower = 10,
  kLessOrEqual = 11,
  kGreaterOrEqual = 12,
  kPlusMinus = 13,
  kScaleWidth = 14,   // "*+"
  kScaleHeight = 15,  // "*/"
  kLongDivide = 16,
  kModulo = 17,
  kExclusiveOr = 18,
  kBitNot = 19,
  kShiftRight = 20,
  kShiftLeft = 21,
  kSetBit = 22,
  kClearBit = 23,
  kTestBit = 24,
};
inline constexpr int kOperatorCount = 25;

// An external routine or a constant given by numbers in place of its name.
struct EncodedReference {
  uint16_t container = 0;  // the plug-in package, or the resource of constants
  uint16_t item = 0;
  std::optional<uint16_t> packageIndex = {};

  bool operator==(const EncodedReference&) const = default;
};

// The largest number of a parameter, and the number that stands for "$" before "{".
inline constexpr int32_t kLargestParameter = 32767;
inline constexpr uint16_t kParameterBeforeBrace = 65535;

// One token, decoded. Its kind says which members count.
struct Token {
  TokenKind kind = TokenKind::kEndOfLine;
  uint16_t number = 0;      // of an operator, a command or a parameter
  Str80 text = {};          // a name, a comment or an unresolved name
  TypedValue literal = {};  // an alpha, real, date, longint, time or 64-bit value
  FieldReference field = {};
  std::optional<EncodedReference> encoded = {};

  bool operator==(const Token&) const = default;
};

// One line of the language as a stream of tokens, in native byte order.
struct TokenizedCode {
  static constexpr size_t kMaxTokenBytes = 32767;

  // Reads a block: the 16-byte header, then the tokens. Nothing if it is shorter than it says, or
  // if it says it is host code.
  static std::optional<TokenizedCode> FromBlock(ByteSpan block);
  Bytes ToBlock() const;

  // How the line is linked to the others of its method, by line number; 0 ends the method.
  uint16_t nextLine = 0;
  uint16_t lineIfTrue = 0;
  bool isCondition = false;

  Bytes tokens;
  // Code that a host compiled has no tokens, only two numbers that mean something to the host.
  std::optional<std::array<uint32_t, 2>> hostCode;

  bool operator==(const TokenizedCode&) const = default;
};

// The token at the offset, which moves past it. At the end of the line, and at a token that is
// damaged or cut short, the result is kEndOfLine.
Token ReadToken(const TokenizedCode& code, size_t& offset);

// What the interpreter works out once about a line that it runs many times (evaluator.h).
struct LinePlan;

// A line's tokens decoded once, for code that reads the same line many times: a method's loop,
// a formula run for each record. It reads as ReadToken does, and each token stays in place for as
// long as the decoded line.
class DecodedLine {
 public:
  explicit DecodedLine(const TokenizedCode& code);

  const Token& Read(size_t& offset) const;
  const TokenizedCode& Code() const { return code_; }
  // The kind of the first token, as Read from offset 0 gives it.
  TokenKind FirstKind() const {
    return entries_.empty() ? TokenKind::kEndOfLine : entries_.front().token.kind;
  }

  // Made by the interpreter on the first run of the line; it depends on the tokens alone.
  mutable std::shared_ptr<LinePlan> plan;

 private:
  struct Entry {
    Token token;
    size_t end = 0;
  };

  const Entry& EntryAt(size_t offset) const;

  TokenizedCode code_;
  std::vector<Entry> entries_;
  // The entry, counted from 1, of the token that starts at each even offset; 0 for none.
  std::vector<uint32_t> starts_;
  // Tokens read from an offset where none of the line's own tokens starts.
  mutable std::deque<std::pair<size_t, Entry>> strays_;
};

// The line decoded, from the lines decoded last when it has the same tokens as when it was
// decoded, else afresh.
std::shared_ptr<const DecodedLine> DecodedLineOf(const TokenizedCode& code);

// Fails, leaving the code as it was, when the line is full or the token cannot be stored.
Error AppendTokenToCode(TokenizedCode& code, const Token& token);

}  // namespace zq
