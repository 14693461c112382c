/*
 * Registers the program's document types with the desktop under the user's data folder. The types
 * come from a string list and are written out twice, as a desktop entry that names the program and
 * its MIME types, and as a MIME package that ties those types to file extensions. Files that
 * already hold the right text are not written again.
 */
#include "shell/desktop/document_types.h"

#include <fstream>

#include "foundation/resources/indexed_strings.h"
#include "platform/files/paths.h"
#include "platform/text/charset.h"
#include "platform/text/text_services.h"

namespace zq {
namespace {

namespace fs = std::filesystem;

// Four items for each type, up to an empty one.
constexpr ResourceId kDocumentTypeList = 181;

struct DocumentType {
  std::string extension;  // with the dot
  std::string mimeType;
  std::string name;
  std::string icon;
};

std::vector<DocumentType> LoadDocumentTypes() {
  int item = 0;
  // Each call moves on one item, so the second type is made of items 5 to 8.
  const auto next = [&] { return TbxTranslateText(GetIndexedString(kDocumentTypeList, ++item)); };
  std::vector<DocumentType> types;
  for (std::string extension = next(); !extension.empty(); extension = next()) {
    // Braces evaluate from left to right, which gives the MIME type, the name and the icon in list
    // order. Arguments in parentheses would have no such order.
    types.push_back({extension, next(), next(), next()});
  }
  return types;
}

// A desktop entry unescapes a value once as a string, and once more as a command line.
std::string QuoteForExec(std::string_view path) {
  std::string quoted = "\"";
  for (const char character : path) {
    // Three more and the character itself make four backslashes: the string pass leaves two, the
    // command line pass one.
    if (character == '\\') quoted += R"(\\\)";
    // These are special within double quotes. Two backslashes before a quote become one after the
    // first pass, and that one escapes it in the second.
    if (character == '"' || character == '`' || character == '$') quoted += R"(\\)";
    // A single percent sign would start a field code such as the %f that DesktopEntry adds.
    if (character == '%') quoted += '%';
    // An entry's value has to stay on one line, so a line break is written as an escape.
    quoted += character == '\n' ? "\\n" : std::string(1, character);
  }
  return quoted + '"';
}

std::string DesktopEntry(const std::vector<DocumentType>& types) {
  std::string entry =
      "[Desktop Entry]\n"
      "Type=Application\n"
      "Name=ZQ Maintenance Tool\n"
      "Comment=Verify, repair, rebuild, copy and sort a ZQ database\n"
      "Icon=applications-utilities\n"
      "Categories=Utility;\n"
      "Exec=" + QuoteForExec(ProgramFile().native()) + " %f\nMimeType=";
  for (const DocumentType& type : types) entry += type.mimeType + ';';
  return entry + '\n';
}

std::string MimePackage(const std::vector<DocumentType>& types) {
  std::string package =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n";
  // The type string must equal the one in the desktop entry, since it alone links an extension to
  // the program.
  for (const DocumentType& type : types) {
    package += "  <mime-type type=\"" + type.mimeType + "\">\n";
    package += "    <comment>" + type.name + "</comment>\n";
    package += "    <generic-icon name=\"" + type.icon + "\"/>\n";
    package += "    <glob pattern=\"*" + type.extension + "\"/>\n";
    package += "  </mime-type>\n";
  }
  return package + "</mime-info>\n";
}

// A failure costs only a convenience, and the next start tries again.
void WriteIfDifferent(const fs::path& file, const std::string& content) {
  std::string present;
  std::ifstream reader(file, std::ios::binary);
  // Reading up to a zero byte takes in a whole text file. A missing or empty file makes getline
  // fail, and so gets written.
  if (std::getline(reader, present, '\0') && present == content) return;
  // With an error code, create_directories does not throw when it fails.
  std::error_code ignored;
  fs::create_directories(file.parent_path(), ignored);
  std::ofstream(file, std::ios::binary) << content;
}

}  // namespace

void RegisterDocumentTypes() {
  const std::vector<DocumentType> types = LoadDocumentTypes();
  // With no types, or while the script system is active, nothing is written and present files stay
  // as they are.
  if (types.empty() || gScriptSystemActive) return;
  WriteIfDifferent(UserDataFolder() / "applications/zqtool.desktop", DesktopEntry(types));
  WriteIfDifferent(UserDataFolder() / "mime/packages/zqtool.xml", MimePackage(types));
}

}  // namespace zq
