// Filling a dialog's text arrays from resources, from the structure and from a text.

#include <algorithm>

#include "formruntime/dialogs/dialog_variables.h"
#include "foundation/resources/indexed_strings.h"
#include "language/values/arrays.h"
#include "language/values/display_names.h"
#include "platform/memory/byte_reader.h"
#include "platform/ui/menus.h"
#include "storage/structure/structure.h"

namespace zq {
namespace {

using Texts = std::vector<std::string>;

// Builds a new array each time, so an empty list still stores an empty array under the name.
void SetTexts(DialogRecord& dialog, std::string_view name, const Texts& texts) {
  TypedValue array = NewTextArray();
  for (const std::string& text : texts) AppendTextElement(array, text);
  SetDialogArray(dialog, name, array);
}

// A separator at the very end starts no further piece.
std::vector<std::string_view> Split(std::string_view text, char separator) {
  std::vector<std::string_view> pieces;
  while (!text.empty()) {
    // Without a further separator the piece is the whole rest. An empty piece between two
    // separators is kept, but an empty text gives no pieces.
    const size_t length = std::min(text.find(separator), text.size());
    pieces.push_back(text.substr(0, length));
    text.remove_prefix(std::min(length + 1, text.size()));
  }
  return pieces;
}

// A line feed after a line's end belongs to no line.
std::vector<std::string_view> Lines(std::string_view text) {
  std::vector<std::string_view> lines = Split(text, '\r');
  // Starts at the second line, since only that and later ones follow a return. Leading control
  // characters are dropped up to the first tab, because a tab marks an empty first field.
  for (size_t i = 1; i < lines.size(); ++i) {
    std::string_view& line = lines[i];
    while (!line.empty() && uint8_t(line.front()) < ' ' && line.front() != '\t')
      line.remove_prefix(1);
  }
  // The text "a", return, line feed leaves an empty second piece that is no line, so it goes.
  // After two returns the empty line is real and stays.
  if (lines.size() > 1 && lines.back().empty() && !text.ends_with('\r')) lines.pop_back();
  return lines;
}

// Restores the empty last field that Split drops, so "a" and a tab give two fields. The result has
// at least one field, which CutText needs when it takes the front one.
std::vector<std::string_view> Fields(std::string_view line) {
  std::vector<std::string_view> fields = Split(line, '\t');
  if (line.empty() || line.ends_with('\t')) fields.emplace_back();
  return fields;
}

Texts CutText(std::string_view text, TextCut cut) {
  const std::vector<std::string_view> lines = Lines(text);
  if (lines.empty()) return {};
  const std::vector<std::string_view> heading = Fields(lines.front());
  if (cut == TextCut::kFieldsOfFirstLine) return {heading.begin(), heading.end()};
  if (cut == TextCut::kLines) return {lines.begin(), lines.end()};

  // The first line sets the number of columns for all lines.
  Texts texts(cut == TextCut::kColumns ? heading.size() : 0);
  for (const std::string_view line : lines) {
    std::vector<std::string_view> fields = Fields(line);
    if (cut == TextCut::kFirstFieldOfEachLine) {
      texts.emplace_back(fields.front());
      continue;
    }
    // Short lines are padded with empty fields and surplus fields are dropped, so the columns stay
    // in step.
    fields.resize(texts.size());
    // Each field is followed by a tab, the last one too: the lines "a, b" and "1", with tabs for
    // commas, give "a", tab, "1", tab and "b", tab, tab.
    for (size_t column = 0; column < texts.size(); ++column)
      texts[column].append(fields[column]) += '\t';
  }
  return texts;
}

}  // namespace

void FillDialogArrayFromStringList(DialogRecord& dialog, std::string_view name, int16_t listId) {
  Texts texts;
  // Items count from 1, and the first empty one ends the list, so an empty string in the middle
  // hides those after it.
  for (Str255 item; !(item = GetIndexedString(listId, int(texts.size()) + 1)).empty();) {
    texts.push_back(item.ToString());
  }
  SetTexts(dialog, name, texts);
}

void FillDialogArrayFromMenu(DialogRecord& dialog, std::string_view name, int16_t menuId) {
  // A menu already in use is read where it is. Only one loaded here is disposed of below, as
  // disposing of the other would take it from its user.
  Menu* inUse = TbxGetMenuHandle(menuId);
  Menu* menu = inUse ? inUse : TbxGetMenu(menuId);
  Texts texts;
  for (int item = 1; item <= TbxCountMItems(menu); ++item)
    texts.push_back(TbxGetMenuItemText(menu, item));
  if (menu && !inUse) TbxDisposeMenu(menu);
  SetTexts(dialog, name, texts);
}

// A 'TXT#' resource is a count and as many texts, each ended by a zero.
void FillDialogArrayFromTextResource(DialogRecord& dialog, std::string_view name, int16_t id) {
  const ByteSpan resource = TbxGetResource("TXT#"_cc, id).Span();
  Texts texts;
  // A resource too short for the count gives an empty array.
  if (resource.size() >= sizeof(uint16_t)) {
    const size_t count = ByteReader(resource, kNativeOrder).U16();
    const auto items = Split(AsText(resource.subspan(sizeof(uint16_t))), '\0');
    // The stored count may exceed the texts present, so the smaller number wins.
    texts.assign(items.begin(), items.begin() + std::min(count, items.size()));
  }
  SetTexts(dialog, name, texts);
}

void FillDialogArrayWithTableNames(DialogRecord& dialog, std::string_view name, bool alternate) {
  Texts texts;
  for (int table = 1; table <= TableCount(); ++table) {
    // Flagged tables are skipped, so a position in the array is not a table number.
    if (!IsTableEntryUnflagged(table)) continue;
    texts.emplace_back(alternate ? GetTableDisplayName(*TableFields(table)) : TableName(table));
  }
  SetTexts(dialog, name, texts);
}

void FillDialogArrayWithFieldNames(DialogRecord& dialog, std::string_view name, int table,
                                   bool alternate, std::span<const uint8_t> excludedTypes) {
  const FieldArray* fields = TableFields(table);
  Texts texts;
  // Without a field list the loop does not run and the array becomes empty.
  for (int number = 1; fields && number <= fields->Count(); ++number) {
    const FieldDescriptor& field = (*fields)[number];
    const bool excluded =
        std::count(excludedTypes.begin(), excludedTypes.end(), uint8_t(field.type));
    const Str31 title = alternate ? GetFieldDisplayName(*fields, number) : field.name;
    // Leaving out excluded, flagged and untitled fields shifts the later ones, so positions do not
    // match field numbers.
    if (!excluded && IsFieldEntryUnflagged(table, number) && !title.empty())
      texts.emplace_back(title);
  }
  SetTexts(dialog, name, texts);
}

void FillDialogArrayFromText(DialogRecord& dialog, std::string_view name, std::string_view text,
                             TextCut cut) {
  Texts texts = CutText(text, cut);
  // The cut to Str255's capacity comes after the split, so a long column loses its last lines.
  for (std::string& each : texts) each.resize(std::min(each.size(), Str255::kCapacity));
  SetTexts(dialog, name, texts);
}

}  // namespace zq
