// [[routine_table]]: the language's routines from a text table, one routine a line:
//
//   number | name | theme | arguments
//
// It makes the routine names (STR# 8, item n for routine n), the theme names (STR# 4, in the order
// of their first use), a theme byte for each routine ('FON#' 4, byte n - 1 for routine n) and the
// argument syntax ('SYNT' 0). resources/language/routines.txt describes the columns.

#include <charconv>
#include <set>
#include <sstream>

#include "compiler.h"
#include "language/format/routine_numbers.h"
#include "language/format/syntax_table.h"

namespace zq {
namespace {

constexpr ResourceId kRoutineNameList = 8;
constexpr ResourceId kThemeNameList = 4;
constexpr ResourceId kThemeBytes = 4;
constexpr ResourceId kSyntaxTable = 0;
constexpr size_t kMostRoutinesInATheme = 50;
constexpr size_t kLongestName = 31;
// NameFault refuses these anywhere in a name. A colon is not among them, since only the pair ':='
// is forbidden.
constexpr std::string_view kNameEnds = "\"()+-/*;=&|#><^`{}\\%'[";

// `theme` counts from 1, which leaves 0 in the theme bytes for numbers without a routine.
struct Routine {
  std::string name;
  uint8_t theme = 0;
  RoutineSyntax syntax;
};

// The '\r' matters for files with CRLF line ends, as std::getline removes only the '\n'. The
// result is a view into the caller's text.
std::string_view Trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) text.remove_suffix(1);
  return text;
}

// Splits at the first three bars only, so the arguments may contain bars: "7 | Abs | Maths | a |
// b" ends with the column "a | b". Too few bars give fewer than four columns, which the caller
// refuses. The views last only as long as the line.
std::vector<std::string_view> Columns(std::string_view line) {
  std::vector<std::string_view> columns;
  for (size_t bar; (bar = line.find('|')) != std::string_view::npos && columns.size() < 3;) {
    columns.push_back(Trim(line.substr(0, bar)));
    line.remove_prefix(bar + 1);
  }
  columns.push_back(Trim(line));
  return columns;
}

// What a name must be so that the tokenizer reads it as one name, and finds only it.
std::string NameFault(std::string_view name) {
  if (name.empty()) return "a routine needs a name";
  if (name.size() > kLongestName) return "the name is longer than 31 characters";
  // A name that begins with '@' is held only to the length limit; the caller also lets such names
  // repeat.
  if (name.front() == '@') return {};
  if (!std::isalpha(static_cast<unsigned char>(name.front()))) return "a name begins with a letter";
  for (const char c : name) {
    if (static_cast<unsigned char>(c) >= 0x80) return "a name is written in plain letters";
    if (kNameEnds.find(c) != std::string_view::npos) return std::string("a name cannot hold '") + c + "'";
  }
  if (name.find(":=") != std::string_view::npos) return "a name cannot hold ':='";
  return {};
}

// Serves only as the key for finding duplicates, so "Abs" and "ABS" clash while the table keeps
// the name as written.
std::string Folded(std::string_view name) {
  std::string folded(name);
  for (char& c : folded) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return folded;
}

// Works in two passes: the lines fill slots by routine number, then the slots are written in
// order. Lines may therefore come in any order, though this decides how the themes are numbered.
void CompileRoutineTable(const Source& entry, ResourceSet& resources) {
  const Bytes content = entry["path"].FileContent();
  std::istringstream lines(std::string(content.begin(), content.end()));
  // Slot n - 1 belongs to routine n. An empty slot is a number not given, which also lets the loop
  // detect a second line for the same routine.
  std::vector<std::optional<Routine>> routines(kLastRoutine);
  std::vector<std::string> themes;
  std::map<uint8_t, size_t> themeSizes;
  std::set<std::string> names;
  int lineNumber = 0;
  for (std::string text; std::getline(lines, text);) {
    ++lineNumber;
    const std::string_view line = Trim(text);
    if (line.empty() || line.front() == '#') continue;
    const auto fail = [&](const std::string& why) {
      entry.Fail("line " + std::to_string(lineNumber) + " of the routine table: " + why);
    };
    const std::vector<std::string_view> columns = Columns(line);
    if (columns.size() != 4) fail("expected number | name | theme | arguments");
    int number = 0;
    const auto [end, error] = std::from_chars(columns[0].data(), columns[0].data() + columns[0].size(), number);
    // Comparing `end` refuses "12x", which from_chars would otherwise accept as 12.
    if (error != std::errc() || end != columns[0].data() + columns[0].size() || number < 1 || number > kLastRoutine) {
      fail("expected a routine number from 1 to " + std::to_string(kLastRoutine));
    }
    if (routines[number - 1]) fail("routine " + std::to_string(number) + " is given twice");
    Routine routine{.name = std::string(columns[1])};
    if (const std::string fault = NameFault(routine.name); !fault.empty()) fail(fault);
    if (routine.name.front() != '@' && !names.insert(Folded(routine.name)).second) {
      fail("the name '" + routine.name + "' is given twice");
    }
    const auto theme = std::ranges::find(themes, columns[2]);
    if (theme == themes.end()) themes.emplace_back(columns[2]);
    // Searched again because emplace_back may move the vector's contents and leave `theme`
    // invalid. The first theme found gets number 1.
    routine.theme = static_cast<uint8_t>(std::ranges::find(themes, columns[2]) - themes.begin() + 1);
    // A theme's count starts at 0 and includes the current routine, so the 51st line of a theme
    // fails.
    if (++themeSizes[routine.theme] > kMostRoutinesInATheme) fail("a theme holds at most 50 routines");
    SyntaxText syntax = CompileArgumentSyntax(columns[3]);
    if (!syntax.syntax) fail(syntax.error);
    routine.syntax = std::move(*syntax.syntax);
    routines[number - 1] = std::move(routine);
  }

  ByteWriter nameList(kNativeOrder);
  nameList.I16(kLastRoutine);
  ByteWriter themeBytes(kNativeOrder);
  SyntaxTable syntax;
  // Every slot is written, gaps included, as an empty name, theme 0 and an empty syntax. Skipping
  // one would shift all later routines, which are found by position.
  for (const std::optional<Routine>& routine : routines) {
    nameList.PText(routine ? routine->name : "");
    themeBytes.U8(routine ? routine->theme : 0);
    syntax.routines.push_back(routine ? routine->syntax : RoutineSyntax());
  }
  ByteWriter themeList(kNativeOrder);
  themeList.I16(static_cast<int16_t>(themes.size()));
  for (const std::string& theme : themes) themeList.PText(theme);

  resources.Add(entry, "STR#"_cc, kRoutineNameList, "Routines", nameList.Finish());
  resources.Add(entry, "STR#"_cc, kThemeNameList, "Themes", themeList.Finish());
  resources.Add(entry, "FON#"_cc, kThemeBytes, "Routine themes", themeBytes.Finish());
  resources.Add(entry, "SYNT"_cc, kSyntaxTable, "Routine syntax", EncodeSyntaxTable(syntax, kNativeOrder));
}

const ResourceKind kRoutineTable("routine_table", CompileRoutineTable);

}  // namespace
}  // namespace zq
