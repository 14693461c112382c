#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

#include "foundation/resources/indexed_strings.h"
#include "support/engine/process_fixture.h"

// Every error that the language or one of its routines raises has a text in the error alert's
// lists: a positive number in the list of the language's errors, one of 0 or below in the list of
// the others. The source is read for each call that raises such an error, with the error named by
// a constant or written as a number.

namespace zq {
namespace {

namespace fs = std::filesystem;
using ErrorTexts = ProcessTest;

constexpr ResourceId kLanguageErrorTexts = 29;
constexpr ResourceId kOtherErrorTexts = 35;

struct SourceFile {
  fs::path path;
  std::string text;
};

std::vector<SourceFile> ReadSources() {
  std::vector<SourceFile> files;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(ZQ_SOURCE_FOLDER)) {
    const fs::path& path = entry.path();
    if (path.extension() != ".h" && path.extension() != ".cpp") continue;
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    files.push_back({path, text.str()});
  }
  return files;
}

// The constants of type Error of a text, by name.
std::map<std::string, std::set<int>> ConstantsOf(const std::string& text) {
  static const std::regex definition(R"(constexpr\s+Error\s+(kErr\w+)\s*\{\s*(-?\d+)\s*\})");
  std::map<std::string, std::set<int>> constants;
  for (size_t at = text.find("constexpr Error"); at != text.npos;
       at = text.find("constexpr Error", at + 1)) {
    const std::string line = text.substr(at, text.find('\n', at) - at);
    std::smatch found;
    if (std::regex_search(line, found, definition)) {
      constants[found[1]].insert(std::stoi(found[2]));
    }
  }
  return constants;
}

bool IsNameCharacter(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// The texts of the error arguments of the calls that raise a language error: the first argument
// of a raise, or every argument of a table look-up that raises the error it is given.
std::vector<std::string> RaisedArguments(const std::string& text) {
  constexpr std::pair<std::string_view, bool> kCallees[] = {
      {"RaiseLanguageError", true},   {"RaiseRuntimeError", true},     {"RaiseEvalError", true},
      {"RaiseLineError", true},       {"ShowRuntimeErrorAlert", true}, {"TableOrDefault", false},
      {"DefaultTableOrRaise", false},
  };
  std::vector<std::string> arguments;
  for (const auto& [callee, firstOnly] : kCallees) {
    for (size_t at = text.find(callee); at != text.npos; at = text.find(callee, at + 1)) {
      if (at > 0 && IsNameCharacter(text[at - 1])) continue;
      size_t open = at + callee.size();
      while (open < text.size() && text[open] == ' ') ++open;
      if (open >= text.size() || text[open] != '(') continue;
      int depth = 0;
      std::string argument;
      for (size_t i = open + 1; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '(' || c == '{') ++depth;
        if ((c == ')' || c == '}') && depth-- == 0) break;
        if (c == ',' && depth == 0 && firstOnly) break;
        argument += c;
      }
      arguments.push_back(argument);
    }
  }
  return arguments;
}

PROCESS_TEST(ErrorTexts, EveryRaisedErrorHasItsText) {
  const std::vector<SourceFile> files = ReadSources();
  std::map<std::string, std::set<int>> shared;  // of the headers
  for (const SourceFile& file : files) {
    if (file.path.extension() != ".h") continue;
    for (const auto& [name, values] : ConstantsOf(file.text)) {
      shared[name].insert(values.begin(), values.end());
    }
  }
  static const std::regex named(R"(\bkErr\w+)");
  static const std::regex written(R"(\bError\s*[({]\s*(-?\d+)\s*[)}])");
  std::map<int, std::string> raised;  // the number, and where
  for (const SourceFile& file : files) {
    const std::map<std::string, std::set<int>> own = ConstantsOf(file.text);
    for (const std::string& argument : RaisedArguments(file.text)) {
      for (std::sregex_iterator it(argument.begin(), argument.end(), named), end; it != end; ++it) {
        const auto found = own.contains(it->str()) ? own.find(it->str()) : shared.find(it->str());
        ASSERT_TRUE(found != shared.end()) << it->str() << " in " << file.path;
        for (const int value : found->second) raised.emplace(value, file.path.filename());
      }
      for (std::sregex_iterator it(argument.begin(), argument.end(), written), end; it != end;
           ++it) {
        raised.emplace(std::stoi((*it)[1]), file.path.filename());
      }
    }
  }
  ASSERT_GT(raised.size(), 40u) << "the source was not read";
  for (const auto& [number, where] : raised) {
    const Str255 text = number > 0 ? GetIndexedString(kLanguageErrorTexts, number)
                                   : GetIndexedString(kOtherErrorTexts, -number);
    EXPECT_FALSE(text.empty()) << "error " << number << ", raised in " << where;
  }
}

}  // namespace
}  // namespace zq
