/*
 * Turns argument syntax written as text into a graph of numbered nodes, and converts such graphs
 * to and from their stored bytes. The compiler is a recursive descent parser that appends nodes to
 * one vector and patches their links once the next part is known. The encoder and decoder go
 * through the fields in the same order, so a layout change belongs in both. Decoding gives up the
 * whole table at the first bad entry, while compiling keeps the first error message.
 */
#include "language/format/syntax_table.h"

#include <array>
#include <utility>

#include "platform/memory/byte_reader.h"
#include "platform/memory/byte_writer.h"

namespace zq {
namespace {

// Stored sizes, pads included. The encoder computes offsets from them before it writes any entry,
// so they must equal the bytes written.
constexpr size_t kEntryHeaderSize = 6;
constexpr size_t kNodeSize = 12;

// The array size must match the entries: a spare element would hold an empty word, and a missing
// argument would then match it as kEnd.
constexpr std::array<std::pair<std::string_view, ArgumentKind>, 30> kWords = {{
    {"end", ArgumentKind::kEnd},
    {"number", ArgumentKind::kNumber},
    {"real", ArgumentKind::kReal},
    {"string", ArgumentKind::kString},
    {"text", ArgumentKind::kText},
    {"date", ArgumentKind::kDate},
    {"boolean", ArgumentKind::kBoolean},
    {"time", ArgumentKind::kTime},
    {"pointer", ArgumentKind::kPointer},
    {"value", ArgumentKind::kValue},
    {"defined", ArgumentKind::kDefined},
    {"variable", ArgumentKind::kVariable},
    {"field", ArgumentKind::kField},
    {"variable_or_field", ArgumentKind::kVariableOrField},
    {"table_field", ArgumentKind::kTableField},
    {"table", ArgumentKind::kTable},
    {"parameter", ArgumentKind::kParameter},
    {"any_field", ArgumentKind::kAnyField},
    {"star", ArgumentKind::kStar},
    {"greater", ArgumentKind::kGreater},
    {"less", ArgumentKind::kLess},
    {"greater_or_equal", ArgumentKind::kGreaterOrEqual},
    {"less_or_equal", ArgumentKind::kLessOrEqual},
    {"not_equal", ArgumentKind::kNotEqual},
    {"and", ArgumentKind::kAnd},
    {"or", ArgumentKind::kOr},
    {"equal", ArgumentKind::kEqual},
    {"plus_minus", ArgumentKind::kPlusMinus},
    {"direction", ArgumentKind::kDirection},
    {"code", ArgumentKind::kCode},
}};

// Accepts -1 or 1 to count; 0 is refused, since Node 0 would index before the vector.
bool IsNode(int16_t node, size_t count) {
  return node == kNoNode || (node >= 1 && size_t(node) <= count);
}

std::optional<RoutineSyntax> DecodeEntry(ByteReader& in) {
  RoutineSyntax syntax;
  const int16_t count = in.I16();
  in.Skip(2);  // the use counter, a run-time slot
  syntax.parenthesesRequired = in.Flag();
  in.Skip(1);
  // The sign is tested first, because a negative count would turn into a huge size_t.
  if (count < 0 || in.Remaining() < size_t(count) * kNodeSize) return std::nullopt;
  for (int i = 0; i < count; ++i) {
    SyntaxNode node;
    const uint8_t kind = in.U8();
    in.Skip(1);
    node.alternative = in.I16();
    node.optional = in.Flag();
    node.transition = in.U8();
    node.mustEnd = in.Flag();
    in.Skip(1);
    node.nodeA = in.I16();
    node.nodeB = in.I16();
    if (kind > kLastArgumentKind || node.transition > 3) return std::nullopt;
    node.kind = ArgumentKind(kind);
    syntax.nodes.push_back(node);
  }
  // A second pass, since a link may point forward to a node that was not yet read above.
  for (const SyntaxNode& node : syntax.nodes) {
    if (!IsNode(node.alternative, syntax.nodes.size()) ||
        !IsNode(node.nodeA, syntax.nodes.size()) || !IsNode(node.nodeB, syntax.nodes.size())) {
      return std::nullopt;
    }
  }
  return syntax;
}

// Builds the nodes of an argument list from left to right. Each part leaves exits: the links of
// its nodes that lead to whatever follows it, filled in once that is known.
class SyntaxCompiler {
 public:
  explicit SyntaxCompiler(std::string_view text) : text_(text) {}

  SyntaxText Run() {
    Skip();
    if (AtEnd()) return {RoutineSyntax{}, {}};
    const Part list = List();
    Skip();
    // Tested before the leftover text, because parsing stops at an error and the unread rest would
    // hide the real cause.
    if (!error_.empty()) return {std::nullopt, error_};
    if (!AtEnd()) return {std::nullopt, "unexpected '" + std::string(text_.substr(at_, 1)) + "'"};
    // Every open link ends here: "variable, [number]" gives nodes 1 and 2 and this one as 3, with
    // 1 leading to 2, and both links of 2 leading to 3.
    const int16_t end = NewNode(ArgumentKind::kEnd);
    Link(list.exits, end);
    syntax_.parenthesesRequired = list.mandatory;
    return {std::move(syntax_), {}};
  }

 private:
  // A link still to be filled. It holds the node's number, not a pointer, as the vector may move
  // when it grows.
  struct Exit {
    int16_t node;
    bool alternative;  // else node A
  };
  struct Part {
    int16_t entry = kNoNode;
    std::vector<Exit> exits;
    bool mandatory = false;
  };

  bool AtEnd() const { return at_ >= text_.size(); }
  void Skip() {
    while (!AtEnd() && text_[at_] == ' ') ++at_;
  }
  bool Take(std::string_view mark) {
    Skip();
    if (text_.substr(at_, mark.size()) != mark) return false;
    at_ += mark.size();
    return true;
  }
  // The reference is good only until the next NewNode.
  SyntaxNode& Node(int16_t number) { return syntax_.nodes[size_t(number - 1)]; }
  int16_t NewNode(ArgumentKind kind) {
    syntax_.nodes.push_back({.kind = kind});
    return static_cast<int16_t>(syntax_.nodes.size());
  }
  void Link(const std::vector<Exit>& exits, int16_t target) {
    for (const Exit& exit : exits)
      (exit.alternative ? Node(exit.node).alternative : Node(exit.node).nodeA) = target;
  }
  void Fail(std::string message) {
    if (error_.empty()) error_ = std::move(message);
  }

  Part List() {
    Part list = Item();
    while (error_.empty() && Take(",")) {
      Part next = Item();
      Link(list.exits, next.entry);
      // The earlier exits are now linked, so only those of the newest item stay open.
      list.exits = std::move(next.exits);
      list.mandatory = list.mandatory || next.mandatory;
    }
    return list;
  }

  Part Item() {
    if (Take("[")) {
      Part group = List();
      if (!Take("]")) Fail("expected ']'");
      // An argument that does not match the group's first passes over the group.
      int16_t last = group.entry;
      while (last != kNoNode && Node(last).alternative != kNoNode) last = Node(last).alternative;
      // The last alternative may already be an exit, as in "[number...]", where the repeat has
      // left it open; adding it again would list the same link twice.
      bool open = last != kNoNode;
      for (const Exit& exit : group.exits) open = open && !(exit.alternative && exit.node == last);
      if (open) group.exits.push_back({last, true});
      // The whole group can be passed over, so nothing inside it makes the parentheses required.
      group.mandatory = false;
      return group;
    }
    return Alternatives();
  }

  // a|b|c, each tried in turn on the same argument; with "..." as long as one matches.
  Part Alternatives() {
    Part part{.mandatory = true};
    int16_t previous = kNoNode;
    do {
      Skip();
      const size_t start = at_;
      while (!AtEnd() &&
             (std::isalnum(static_cast<unsigned char>(text_[at_])) || text_[at_] == '_'))
        ++at_;
      const std::string_view word = text_.substr(start, at_ - start);
      const auto found =
          std::ranges::find(kWords, word, &std::pair<std::string_view, ArgumentKind>::first);
      if (found == kWords.end()) {
        Fail("unknown argument '" + std::string(word) + "'");
        return part;
      }
      const int16_t node = NewNode(found->second);
      if (previous == kNoNode)
        part.entry = node;
      else
        Node(previous).alternative = node;
      previous = node;
    } while (Take("|"));
    const bool repeats = Take("...");
    // Relies on the last alternative being unlinked still, which ends the walk at this part's own
    // nodes.
    for (int16_t node = part.entry; node != kNoNode; node = Node(node).alternative) {
      if (repeats)
        Node(node).nodeA = part.entry;
      else
        part.exits.push_back({node, false});
    }
    // A repeat is left when its last alternative fails. In "number|text..." both nodes lead back
    // to number, and the alternative of text goes to what follows. That can happen on the first
    // argument, so the part is not mandatory.
    if (repeats) {
      part.exits.push_back({previous, true});
      part.mandatory = false;
    }
    return part;
  }

  std::string_view text_;
  size_t at_ = 0;
  RoutineSyntax syntax_;
  std::string error_;
};

}  // namespace

Bytes EncodeSyntaxTable(const SyntaxTable& table, ByteOrder order) {
  ByteWriter out(order);
  const size_t count = table.routines.size();
  out.U32(static_cast<uint32_t>(count));
  // Entries start after the count and the offsets. Two routines with 1 and 3 nodes get offsets 12
  // and 30, as the first entry takes 6 + 12 bytes.
  size_t offset = 4 + 4 * count;
  for (const RoutineSyntax& routine : table.routines) {
    out.U32(static_cast<uint32_t>(offset));
    offset += kEntryHeaderSize + kNodeSize * routine.nodes.size();
  }
  for (const RoutineSyntax& routine : table.routines) {
    out.I16(static_cast<int16_t>(routine.nodes.size()));
    out.I16(0);
    out.Flag(routine.parenthesesRequired);
    out.U8(0);
    for (const SyntaxNode& node : routine.nodes) {
      out.U8(uint8_t(node.kind));
      out.U8(0);
      out.I16(node.alternative);
      out.Flag(node.optional);
      out.U8(node.transition);
      out.Flag(node.mustEnd);
      out.U8(0);
      out.I16(node.nodeA);
      out.I16(node.nodeB);
    }
  }
  return out.Finish();
}

std::optional<SyntaxTable> DecodeSyntaxTable(ByteSpan resource, ByteOrder order) {
  ByteReader in(resource, order);
  const uint32_t count = in.U32();
  // Bounds the count by the bytes that are there before the vectors are sized from it.
  if (!in.Ok() || count > in.Remaining() / 4) return std::nullopt;
  std::vector<uint32_t> offsets(count);
  for (uint32_t& offset : offsets) offset = in.U32();
  SyntaxTable table;
  table.routines.resize(count);
  for (size_t i = 0; i < count; ++i) {
    if (offsets[i] == 0) continue;
    if (offsets[i] >= resource.size()) return std::nullopt;
    // The reader runs to the end of the resource, not to the next entry; the entry's own node
    // count sets how far it reads.
    ByteReader entry(resource.subspan(offsets[i]), order);
    std::optional<RoutineSyntax> syntax = DecodeEntry(entry);
    if (!syntax || !entry.Ok()) return std::nullopt;
    table.routines[i] = std::move(*syntax);
  }
  return table;
}

SyntaxText CompileArgumentSyntax(std::string_view text) { return SyntaxCompiler(text).Run(); }

}  // namespace zq
