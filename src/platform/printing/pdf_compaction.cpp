/*
 * Rewrites a PDF that has one plain cross-reference table into a smaller one with an object stream
 * and a cross-reference stream. CompactPdf has ReadTable locate the objects, then takes them in
 * number order: a stream is copied with its data untouched, and any other object is gathered into
 * one text that is deflated at the end. Object numbers stay as they were, so references inside the
 * copied text need no change. Lexer splits the bytes into tokens for the readers, whose results
 * are offsets and views into the input, which must therefore outlive them. Whatever the readers
 * don't accept ends the whole conversion with nullopt, not with a partial file.
 */
#include "platform/printing/pdf_compaction.h"

#include <zlib.h>

#include <algorithm>
#include <charconv>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace zq {
namespace {

// Far more objects than a print job makes, and few enough to count in memory.
constexpr uint64_t kMostObjects = 10'000'000;
// How deep dictionaries and arrays may stand in one another.
constexpr int kDeepestValue = 64;
// The file's last bytes, where its pointer to the table stands.
constexpr size_t kTailSearched = 1024;

bool IsWhite(uint8_t c) {
  return c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\f' || c == 0;
}
// strchr also matches the terminating zero of its list, which does no harm, as a zero byte already
// counts as white space.
bool IsDelimiter(uint8_t c) { return IsWhite(c) || std::strchr("()<>[]{}/%", c) != nullptr; }
bool IsHexDigit(uint8_t c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

std::string_view TextOf(ByteSpan bytes, size_t begin, size_t end) {
  return AsText(bytes.subspan(begin, end - begin));
}

// A whole number of at most ten digits.
std::optional<uint64_t> Unsigned(std::string_view text) {
  // Leading zeros count as digits, so a table offset such as "0000000017" passes and gives 17. A
  // sign, a decimal point or any other trailing character makes it fail.
  if (text.empty() || text.size() > 10) return std::nullopt;
  uint64_t value = 0;
  const auto [end, failed] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (failed != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

enum class TokenKind { kDictOpen, kDictClose, kArrayOpen, kArrayClose, kName, kString, kWord, kEnd, kBad };

struct Token {
  TokenKind kind = TokenKind::kEnd;
  size_t begin = 0;
  size_t end = 0;
};

// The file's tokens from a place on; comments count as white space.
class Lexer {
 public:
  Lexer(ByteSpan bytes, size_t at) : bytes_(bytes), at_(at) {}

  size_t At() const { return at_; }

  Token Next() {
    SkipWhite();
    const size_t begin = at_;
    if (at_ >= bytes_.size()) return {TokenKind::kEnd, begin, begin};
    // Taking the first byte at once makes each token except kEnd at least one byte long, so a loop
    // over Next is sure to reach the end.
    const uint8_t first = bytes_[at_++];
    const auto made = [&](TokenKind kind) { return Token{kind, begin, at_}; };
    switch (first) {
      case '<':
        if (at_ < bytes_.size() && bytes_[at_] == '<') {
          ++at_;
          return made(TokenKind::kDictOpen);
        }
        while (at_ < bytes_.size() && bytes_[at_] != '>') {
          if (!IsHexDigit(bytes_[at_]) && !IsWhite(bytes_[at_])) return made(TokenKind::kBad);
          ++at_;
        }
        if (at_++ >= bytes_.size()) return made(TokenKind::kBad);
        return made(TokenKind::kString);
      case '>':
        if (at_ >= bytes_.size() || bytes_[at_] != '>') return made(TokenKind::kBad);
        ++at_;
        return made(TokenKind::kDictClose);
      case '[':
        return made(TokenKind::kArrayOpen);
      case ']':
        return made(TokenKind::kArrayClose);
      case '(':
        return LiteralString(begin);
      case '/':
        while (at_ < bytes_.size() && !IsDelimiter(bytes_[at_])) ++at_;
        return made(TokenKind::kName);
      case ')':
      case '{':
      case '}':
        return made(TokenKind::kBad);
      // Numbers, keywords and the parts of a reference all come out as words, and the callers tell
      // them apart by their text.
      default:
        while (at_ < bytes_.size() && !IsDelimiter(bytes_[at_])) ++at_;
        return made(TokenKind::kWord);
    }
  }

  std::string_view Text(const Token& token) const { return TextOf(bytes_, token.begin, token.end); }

  bool NextIsWord(std::string_view word) {
    const Token token = Next();
    return token.kind == TokenKind::kWord && Text(token) == word;
  }

  std::optional<uint64_t> NextUnsigned() {
    const Token token = Next();
    if (token.kind != TokenKind::kWord) return std::nullopt;
    return Unsigned(Text(token));
  }

 private:
  void SkipWhite() {
    while (at_ < bytes_.size()) {
      if (IsWhite(bytes_[at_])) {
        ++at_;
      } else if (bytes_[at_] == '%') {
        while (at_ < bytes_.size() && bytes_[at_] != '\n' && bytes_[at_] != '\r') ++at_;
      } else {
        return;
      }
    }
  }

  // Parentheses nest, and a backslash keeps the next byte from counting.
  Token LiteralString(size_t begin) {
    // For "(a(b)\))" the depth goes 1, 2, 1, the escaped parenthesis is passed over, and the last
    // one brings it to 0.
    int depth = 1;
    while (at_ < bytes_.size() && depth > 0) {
      const uint8_t c = bytes_[at_++];
      if (c == '\\') {
        ++at_;
      } else if (c == '(') {
        ++depth;
      } else if (c == ')') {
        --depth;
      }
    }
    // A backslash as the last byte moves the position past the end, hence the second test.
    if (depth > 0 || at_ > bytes_.size()) return {TokenKind::kBad, begin, bytes_.size()};
    return {TokenKind::kString, begin, at_};
  }

  ByteSpan bytes_;
  size_t at_;
};

// The place of one value: a name, a string, a number, a keyword, a reference "N G R", or a
// dictionary or array whole.
struct Value {
  size_t begin = 0;
  size_t end = 0;
};

std::optional<Value> ReadValue(Lexer& lexer) {
  const Token first = lexer.Next();
  switch (first.kind) {
    case TokenKind::kName:
    case TokenKind::kString:
      return Value{first.begin, first.end};
    case TokenKind::kWord: {
      if (!Unsigned(lexer.Text(first))) return Value{first.begin, first.end};
      // A number may stand alone or begin a reference, so a copy of the lexer looks ahead. In "12
      // 0 R" the copy's position is taken over; in "12 /Filter" it is dropped, and the caller goes
      // on right after "12".
      Lexer ahead = lexer;
      if (ahead.NextUnsigned()) {
        const Token last = ahead.Next();
        if (last.kind == TokenKind::kWord && ahead.Text(last) == "R") {
          lexer = ahead;
          return Value{first.begin, last.end};
        }
      }
      return Value{first.begin, first.end};
    }
    case TokenKind::kDictOpen:
    case TokenKind::kArrayOpen: {
      // The closers still owed, innermost last, kept in a vector so that nested input can't
      // exhaust the call stack. "[ << ] >>" fails at "]", because ">>" is due first.
      std::vector<TokenKind> closers{first.kind == TokenKind::kDictOpen ? TokenKind::kDictClose
                                                                        : TokenKind::kArrayClose};
      while (!closers.empty()) {
        const Token token = lexer.Next();
        if (token.kind == TokenKind::kDictOpen || token.kind == TokenKind::kArrayOpen) {
          // Sixty-four levels are accepted; opening one more fails.
          if (closers.size() >= kDeepestValue) return std::nullopt;
          closers.push_back(token.kind == TokenKind::kDictOpen ? TokenKind::kDictClose
                                                               : TokenKind::kArrayClose);
        } else if (token.kind == TokenKind::kDictClose || token.kind == TokenKind::kArrayClose) {
          if (token.kind != closers.back()) return std::nullopt;
          closers.pop_back();
          if (closers.empty()) return Value{first.begin, token.end};
        } else if (token.kind == TokenKind::kEnd || token.kind == TokenKind::kBad) {
          return std::nullopt;
        }
      }
      return std::nullopt;
    }
    default:
      return std::nullopt;
  }
}

// The key is a view into the file and the value a pair of offsets in it, so an entry is of use
// only while those bytes live.
struct Entry {
  std::string_view key;  // with its slash
  Value value;
};

// A dictionary's entries, in order, and where it ends.
struct Dictionary {
  std::vector<Entry> entries;
  size_t end = 0;

  // Keys are compared as written, and the first of several equal ones wins. The pointer lasts
  // until the entries change or the dictionary goes away.
  const Entry* Find(std::string_view key) const {
    const auto found =
        std::find_if(entries.begin(), entries.end(), [&](const Entry& e) { return e.key == key; });
    return found == entries.end() ? nullptr : &*found;
  }
};

std::optional<Dictionary> ReadDictionary(ByteSpan bytes, size_t at) {
  Lexer lexer(bytes, at);
  if (lexer.Next().kind != TokenKind::kDictOpen) return std::nullopt;
  Dictionary dictionary;
  for (;;) {
    const Token key = lexer.Next();
    if (key.kind == TokenKind::kDictClose) {
      dictionary.end = key.end;
      return dictionary;
    }
    // Keys and values must alternate. A stray value where a key is due fails here, and a key
    // without a value fails in ReadValue, which finds ">>" instead.
    if (key.kind != TokenKind::kName) return std::nullopt;
    const std::optional<Value> value = ReadValue(lexer);
    if (!value) return std::nullopt;
    dictionary.entries.push_back({lexer.Text(key), *value});
  }
}

struct TableEntry {
  bool used = false;
  uint64_t offset = 0;
};

// The one cross-reference table and its trailer.
struct Table {
  std::vector<TableEntry> entries;  // by object number
  Dictionary trailer;
};

// Goes backwards from the end of the file: the last "startxref" gives the table's offset, the
// table gives each object's place, and the trailer follows it. A file whose offset leads to a
// cross-reference stream fails, since no "xref" stands there.
std::optional<Table> ReadTable(ByteSpan file) {
  const std::string_view whole = TextOf(file, 0, file.size());
  const size_t pointer = whole.rfind("startxref");
  if (pointer == std::string_view::npos || file.size() - pointer > kTailSearched) return std::nullopt;
  Lexer tail(file, pointer + std::strlen("startxref"));
  const std::optional<uint64_t> start = tail.NextUnsigned();
  if (!start || *start >= file.size()) return std::nullopt;

  Lexer lexer(file, *start);
  if (!lexer.NextIsWord("xref")) return std::nullopt;
  Table table;
  for (;;) {
    const Token head = lexer.Next();
    if (head.kind == TokenKind::kWord && lexer.Text(head) == "trailer") break;
    // Neither number has more than ten digits, so their sum can't overflow 64 bits. Both limits
    // are checked before the sum sizes the vector, so that a few bytes of input can't demand a
    // huge allocation.
    const std::optional<uint64_t> first = Unsigned(lexer.Text(head));
    const std::optional<uint64_t> count = lexer.NextUnsigned();
    // Each entry takes twenty bytes of the file.
    if (head.kind != TokenKind::kWord || !first || !count || *first + *count > kMostObjects ||
        *count > file.size() / 20) {
      return std::nullopt;
    }
    // Sections may leave gaps, whose numbers stay unused. After "0 1" and "3 2" there are five
    // entries, and 1 and 2 count as free. A number listed twice keeps its later entry.
    if (table.entries.size() < *first + *count) table.entries.resize(*first + *count);
    for (uint64_t number = *first; number < *first + *count; ++number) {
      const std::optional<uint64_t> offset = lexer.NextUnsigned();
      const std::optional<uint64_t> generation = lexer.NextUnsigned();
      const Token kind = lexer.Next();
      const std::string_view type = lexer.Text(kind);
      if (!offset || !generation || kind.kind != TokenKind::kWord || (type != "n" && type != "f"))
        return std::nullopt;
      // A member of an object stream has no field for a generation, so a used object must have
      // generation 0. Free entries may have any.
      if (type == "n" && (*generation != 0 || *offset >= file.size())) return std::nullopt;
      table.entries[number] = {type == "n", *offset};
    }
  }
  std::optional<Dictionary> trailer = ReadDictionary(file, lexer.At());
  // With /Prev or /XRefStm this table would be only part of the truth, and the bodies of an
  // encrypted file can't simply be regrouped. Without /Root the result would have no document to
  // open.
  if (!trailer || trailer->Find("/Prev") || trailer->Find("/Encrypt") ||
      trailer->Find("/XRefStm") || !trailer->Find("/Root")) {
    return std::nullopt;
  }
  const Entry* size = trailer->Find("/Size");
  const std::optional<uint64_t> objects =
      size ? Unsigned(TextOf(file, size->value.begin, size->value.end)) : std::nullopt;
  // A table covering 0 to 5 must come with /Size 6. The new objects are numbered from this count,
  // so a wrong one could make them clash with old ones. Entry 0 is the head of the free list and
  // can't be in use.
  if (!objects || *objects != table.entries.size() || table.entries.empty() ||
      table.entries[0].used) {
    return std::nullopt;
  }
  table.trailer = std::move(*trailer);
  return table;
}

// One object as the file holds it: its value, and the data of a stream with its length.
struct StoredObject {
  Value value;           // of a stream, its dictionary
  Value length;          // a stream's /Length value, which may refer to another object
  size_t dataBegin = 0;  // a stream's data
  size_t dataEnd = 0;
  bool isStream = false;
};

// "N 0 obj" at the offset, then everything up to "endobj" or "stream" outside strings.
std::optional<StoredObject> ReadObjectHead(ByteSpan file, uint64_t number, uint64_t offset,
                                           Lexer& lexer) {
  // The lexer belongs to the caller and is left just after the closing word, which is how
  // ReadObject finds a stream's data.
  lexer = Lexer(file, offset);
  if (lexer.NextUnsigned() != number || lexer.NextUnsigned() != 0 || !lexer.NextIsWord("obj"))
    return std::nullopt;
  StoredObject object;
  object.value.begin = lexer.At();
  for (;;) {
    const Token token = lexer.Next();
    if (token.kind == TokenKind::kEnd || token.kind == TokenKind::kBad) return std::nullopt;
    // Strings and names are tokens of other kinds, so "(endobj)" or "/stream" does not end the
    // object.
    if (token.kind != TokenKind::kWord) continue;
    const std::string_view word = lexer.Text(token);
    if (word == "endobj" || word == "stream") {
      object.value.end = token.begin;
      object.isStream = word == "stream";
      return object;
    }
  }
}

// Takes a reference such as "12 0 R" and uses the number before the first space. The object it
// names must be in use and must not itself be a stream.
std::optional<uint64_t> ReadLengthObject(ByteSpan file, const Table& table, std::string_view refer) {
  const size_t space = refer.find(' ');
  const std::optional<uint64_t> number = Unsigned(refer.substr(0, space));
  if (!number || *number >= table.entries.size() || !table.entries[*number].used)
    return std::nullopt;
  Lexer lexer(file, 0);
  const std::optional<StoredObject> object =
      ReadObjectHead(file, *number, table.entries[*number].offset, lexer);
  if (!object || object->isStream) return std::nullopt;
  // The lexer sees the file only up to "endobj", so kEnd after the number proves that nothing else
  // stands in the object.
  Lexer value(file.first(object->value.end), object->value.begin);
  const std::optional<uint64_t> length = value.NextUnsigned();
  return value.Next().kind == TokenKind::kEnd ? length : std::nullopt;
}

// The number must be that of a used entry of the table. For a stream the result also holds where
// its data lies and where its length is written, so that CompactPdf can replace the latter.
std::optional<StoredObject> ReadObject(ByteSpan file, const Table& table, uint64_t number) {
  Lexer lexer(file, 0);
  std::optional<StoredObject> object =
      ReadObjectHead(file, number, table.entries[number].offset, lexer);
  if (!object || !object->isStream) return object;
  const std::optional<Dictionary> dictionary = ReadDictionary(file, object->value.begin);
  const Entry* length = dictionary ? dictionary->Find("/Length") : nullptr;
  if (!length) return std::nullopt;
  object->length = length->value;
  const std::string_view said = TextOf(file, length->value.begin, length->value.end);
  const std::optional<uint64_t> bytes =
      said.ends_with(" R") ? ReadLengthObject(file, table, said) : Unsigned(said);
  // The data starts after the end of the line that "stream" ends.
  size_t data = lexer.At();
  // The line may end in a line feed, alone or after a carriage return. A carriage return alone is
  // refused, as it could be the first byte of the data.
  if (data < file.size() && file[data] == '\r') ++data;
  if (data >= file.size() || file[data] != '\n' || !bytes) return std::nullopt;
  ++data;
  if (*bytes > file.size() - data) return std::nullopt;
  object->dataBegin = data;
  object->dataEnd = data + *bytes;
  // A length that is wrong would cut the data or run past it, so the two closing words must follow
  // at once, with only white space or comments before them.
  Lexer after(file, object->dataEnd);
  if (!after.NextIsWord("endstream") || !after.NextIsWord("endobj")) return std::nullopt;
  return object;
}

void Append(Bytes& out, std::string_view text) { out.insert(out.end(), text.begin(), text.end()); }
void Append(Bytes& out, ByteSpan bytes) { out.insert(out.end(), bytes.begin(), bytes.end()); }

std::optional<Bytes> Deflated(std::string_view data) {
  // The bound is enough for data that doesn't compress at all. compress2 then sets the size to
  // what it really used, and the buffer is cut to that.
  uLongf size = compressBound(uLong(data.size()));
  Bytes out(size);
  if (compress2(out.data(), &size, reinterpret_cast<const Bytef*>(data.data()), uLong(data.size()),
                Z_BEST_COMPRESSION) != Z_OK) {
    return std::nullopt;
  }
  out.resize(size);
  return out;
}

// The dictionary must already state the data's exact length; the newline added before "endstream"
// is not part of it.
void AppendStream(Bytes& out, uint64_t number, std::string_view dictionary, ByteSpan data) {
  Append(out, std::to_string(number) + " 0 obj\n");
  Append(out, dictionary);
  Append(out, "\nstream\n");
  Append(out, data);
  Append(out, "\nendstream\nendobj\n");
}

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && IsWhite(uint8_t(text.front()))) text.remove_prefix(1);
  while (!text.empty() && IsWhite(uint8_t(text.back()))) text.remove_suffix(1);
  return text;
}

// The kinds of rows of a cross-reference stream.
enum class RowKind : uint8_t { kFree = 0, kAtOffset = 1, kInObjectStream = 2 };
// The generation that the head of the list of free objects has.
constexpr uint64_t kFreeHeadGeneration = 65535;

// A row of the cross-reference stream: its kind, then four bytes and two, high byte first.
void AppendRow(std::string& rows, RowKind kind, uint64_t second, uint64_t third) {
  // An object at offset 300 gives the bytes 01, 00 00 01 2C, 00 00. The seven bytes must agree
  // with the /W array that CompactPdf writes.
  rows += char(kind);
  for (int shift = 24; shift >= 0; shift -= 8) rows += char(second >> shift & 0xFF);
  rows += char(third >> 8 & 0xFF);
  rows += char(third & 0xFF);
}

}  // namespace

std::optional<Bytes> CompactPdf(ByteSpan file) {
  constexpr std::string_view kMagic = "%PDF-1.";
  if (file.size() < kMagic.size() + 1 || TextOf(file, 0, kMagic.size()) != kMagic) return std::nullopt;
  const std::optional<Table> table = ReadTable(file);
  if (!table) return std::nullopt;
  // The count includes entry 0. With six entries the old objects are 1 to 5, the object stream
  // becomes 6 and the cross-reference stream 7.
  const uint64_t objects = table->entries.size();
  const uint64_t objectStream = objects;
  const uint64_t crossReference = objects + 1;

  // Object streams came with version 1.5; a later version stays.
  const char minor = std::max(char(file[kMagic.size()]), '5');
  Bytes out;
  Append(out, std::string(kMagic) + minor + "\n%\xb5\xed\xae\xfb\n");

  struct Place {
    RowKind kind = RowKind::kFree;
    uint64_t where = 0;  // an offset, or the object stream's number
    uint64_t index = 0;  // in the object stream
  };
  // One place for each number, new objects included. Those never filled in stay free rows, so the
  // rows have no gaps.
  std::vector<Place> places(objects + 2);
  places[0] = {RowKind::kFree, 0, kFreeHeadGeneration};
  std::string header;
  std::string members;
  uint64_t count = 0;
  for (uint64_t number = 1; number < objects; ++number) {
    if (!table->entries[number].used) continue;
    const std::optional<StoredObject> object = ReadObject(file, *table, number);
    if (!object) return std::nullopt;
    // Only objects that are not streams may go into an object stream.
    if (!object->isStream) {
      // The header pairs each number with its offset in the members. Object 3 as "<< /A 1 >>" and
      // object 5 as "42" give the header "3 0 5 11 ", so /First is 9.
      header += std::to_string(number) + " " + std::to_string(members.size()) + " ";
      members += Trimmed(TextOf(file, object->value.begin, object->value.end));
      // Keeps neighbours apart, and ends a comment that may close the member's text, which would
      // otherwise swallow the next one.
      members += '\n';
      places[number] = {RowKind::kInObjectStream, objectStream, count++};
      continue;
    }
    // The stream's length stands in its own dictionary, so that nothing else need be looked up.
    std::string dictionary(TextOf(file, object->value.begin, object->value.end));
    // The stored positions count from the start of the file, so the object's own start is taken
    // off. "/Length 7 0 R" becomes, say, "/Length 120"; any difference in width is harmless, as
    // offsets are taken from the output.
    dictionary.replace(object->length.begin - object->value.begin,
                       object->length.end - object->length.begin,
                       std::to_string(object->dataEnd - object->dataBegin));
    // The offset must be noted before the object is appended.
    places[number] = {RowKind::kAtOffset, out.size(), 0};
    AppendStream(out, number, Trimmed(dictionary), file.subspan(object->dataBegin,
                                                                object->dataEnd - object->dataBegin));
  }
  // A member's index has two bytes of its row.
  if (count > 0xFFFF) return std::nullopt;

  const std::optional<Bytes> packed = Deflated(header + members);
  if (!packed) return std::nullopt;
  places[objectStream] = {RowKind::kAtOffset, out.size(), 0};
  AppendStream(out, objectStream,
               "<< /Type /ObjStm /N " + std::to_string(count) + " /First " +
                   std::to_string(header.size()) + " /Filter /FlateDecode /Length " +
                   std::to_string(packed->size()) + " >>",
               *packed);

  // The stream lists itself too, so its offset has to be known before its rows are packed. Nothing
  // may be appended between here and its own AppendStream.
  places[crossReference] = {RowKind::kAtOffset, out.size(), 0};
  std::string rows;
  for (const Place& place : places) AppendRow(rows, place.kind, place.where, place.index);
  // A row has four bytes for an offset. This one is the largest of all, so testing it covers the
  // others.
  if (out.size() > std::numeric_limits<uint32_t>::max()) return std::nullopt;
  const std::optional<Bytes> packedRows = Deflated(rows);
  if (!packedRows) return std::nullopt;
  std::string dictionary = "<< /Type /XRef /Size " + std::to_string(places.size()) + " /W [ 1 4 2 ]";
  // The stream's dictionary also serves as the trailer, so /Root and the other entries move into
  // it as they stand. /Size is left out because the new one counts the two added objects.
  for (const Entry& entry : table->trailer.entries) {
    if (entry.key == "/Size") continue;
    dictionary += " ";
    dictionary += entry.key;
    dictionary += " ";
    dictionary += TextOf(file, entry.value.begin, entry.value.end);
  }
  dictionary += " /Filter /FlateDecode /Length " + std::to_string(packedRows->size()) + " >>";
  const uint64_t start = out.size();
  AppendStream(out, crossReference, dictionary, *packedRows);
  Append(out, "startxref\n" + std::to_string(start) + "\n%%EOF\n");
  return out;
}

}  // namespace zq
