// A filter reads from left to right:
//   #       a place to type in
//   !c      from here on, empty places show c
//   &k, ~k  from here on, only the characters of class k; with ~ letters become capitals
//           k is 9 (digits), A (capitals), a (letters), @ (both), or a list such as "0-9;.;-"
// Any other character is part of the mask. A filter without a mask restricts the whole text.

#include "formruntime/entry/input/entry_format.h"

#include <algorithm>

#include "foundation/text/number_format.h"
#include "foundation/text/text_compare.h"
#include "platform/ui/events.h"
#include "platform/ui/sound.h"

namespace zq {
namespace {

using CharacterSet = std::bitset<256>;

constexpr char kNamedFormatMark = '|';
constexpr std::string_view kFilterMarks = "#&!~";

CharacterSet Range(uint8_t first, uint8_t last) {
  CharacterSet set;
  for (int code = first; code <= last; ++code) set.set(code);
  return set;
}

char TakeCharacter(std::string_view& text) {
  const char character = text.front();
  text.remove_prefix(1);
  return character;
}

// Up to the closing quote, or the filter's end.
CharacterSet TakeCharacterList(std::string_view& filter) {
  CharacterSet set;
  std::optional<char> previous;
  while (!filter.empty()) {
    const char character = TakeCharacter(filter);
    if (character == '"') break;
    if (character == ';') {
      previous.reset();
    } else if (character == '-' && previous && !filter.empty() && filter.front() != '"') {
      set |= Range(*std::exchange(previous, std::nullopt), TakeCharacter(filter));
    } else {
      set.set(uint8_t(*(previous = character)));
    }
  }
  return set;
}

void TakeCharacterClass(std::string_view& filter, CharacterSet& allowed) {
  const CharacterSet letters = Range('A', 'Z') | Range('a', 'z');
  switch (TakeCharacter(filter)) {
    case '9': allowed = Range('0', '9'); break;
    case 'A': allowed = Range('A', 'Z'); break;
    case 'a': allowed = letters; break;
    case '@': allowed = letters | Range('0', '9'); break;
    case '"': allowed = TakeCharacterList(filter); break;
  }
}

void AddRun(EntryFormatTable& table, EntryFormatEntry run, std::string_view characters) {
  run.first = int(table.mask.size());
  table.mask += characters;
  run.last = int(table.mask.size()) - 1;
  table.entries.push_back(run);
}

const EntryFormatEntry* InputRunAt(const EntryFormatTable& table, int position) {
  for (const EntryFormatEntry& run : table.entries) {
    if (!run.literal && position >= run.first && position <= run.last) return &run;
  }
  return nullptr;
}

// The position of the nearest place to type in, from `position` on in the direction of `step`.
std::optional<int> FindPlace(const EntryFormatTable& table, int position, int step) {
  for (; position >= 0 && position < std::ssize(table.mask); position += step) {
    if (InputRunAt(table, position)) return position;
  }
  return std::nullopt;
}

std::optional<char> Admit(const EntryFormatEntry& run, char character) {
  if (run.upperCase) character = UpperCaseChar(character);
  return run.allowed[uint8_t(character)] ? std::optional(character) : std::nullopt;
}

void SelectPlace(TextEdit& edit, std::optional<int> place) {
  const int position = place.value_or(edit.Length());
  TbxTESetSelect(position, position + 1, &edit);
}

void Overwrite(TextEdit& edit, int position, char character) {
  if (position >= edit.Length()) return;
  edit.text[position] = character;
  TbxTECalText(&edit);
  TbxTEUpdate(edit.viewRect, &edit);
}

bool TypesCharacter(char key) {
  return uint8_t(key) >= ' ' ? key != kDeleteKey : key == kReturnKey;
}

bool TypeIntoMask(char key, TextEdit& edit, const EntryFormatTable& table) {
  const std::optional<int> place = FindPlace(table, edit.selStart, 1);
  const EntryFormatEntry* run = place ? InputRunAt(table, *place) : nullptr;
  if (key == kBackspaceKey || key == kDeleteKey) {
    if (run) Overwrite(edit, *place, run->placeholder);
  }
  if (key == kBackspaceKey || key == kLeftArrowKey) {
    const int before = std::min(place.value_or(edit.Length()), int(table.mask.size())) - 1;
    const std::optional<int> previous = FindPlace(table, before, -1);
    SelectPlace(edit, previous ? previous : place);
    return false;
  }
  if (key != kRightArrowKey && !TypesCharacter(key)) return false;
  if (!run) return true;
  if (key != kRightArrowKey) {
    const std::optional<char> character = Admit(*run, key);
    if (!character) return false;
    Overwrite(edit, *place, *character);
  }
  const std::optional<int> next = FindPlace(table, *place + 1, 1);
  SelectPlace(edit, next);
  return !next;
}

}  // namespace

std::optional<EntryFormatTable> BuildEntryFormat(const std::optional<DisplayFormatRecord>& record) {
  if (!record) return std::nullopt;
  EntryFormatTable table;
  const bool named = record->entryFilter.View().starts_with(kNamedFormatMark);
  const Str255 text = named ? ResolveNamedFormat(record->entryFilter) : record->entryFilter;
  if (text.empty()) return table;

  EntryFormatEntry input{.allowed = CharacterSet().set()};
  for (std::string_view filter = text; !filter.empty();) {
    const size_t places = std::min(filter.find_first_not_of('#'), filter.size());
    const size_t literals = std::min(filter.find_first_of(kFilterMarks), filter.size());
    if (places > 0) AddRun(table, input, std::string(places, input.placeholder));
    if (literals > 0) AddRun(table, {.literal = true}, filter.substr(0, literals));
    filter.remove_prefix(places + literals);
    if (places + literals > 0) continue;

    const char mark = TakeCharacter(filter);
    if (filter.empty()) break;
    if (mark == '!') {
      input.placeholder = TakeCharacter(filter);
    } else {
      input.upperCase = mark == '~';
      TakeCharacterClass(filter, input.allowed);
    }
  }
  if (table.entries.empty()) table.entries.push_back(input);
  return table;
}

void InsertEntryText(std::string_view text, TextEdit& edit, const OptionalEntryFormat& format) {
  if (!format || !format->HasMask()) {
    TbxTESetText(text, &edit);
    const bool severalLines = edit.viewRect.Height() >= 2 * edit.lineHeight;
    return TbxTESetSelect(severalLines ? edit.Length() : 0, edit.Length(), &edit);
  }
  Str255 masked = format->mask;
  std::optional<int> place = FindPlace(*format, 0, 1);
  for (const char character : text) {
    if (!place) break;
    if (const std::optional<char> admitted = Admit(*InputRunAt(*format, *place), character)) {
      masked[*place] = *admitted;
      place = FindPlace(*format, *place + 1, 1);
    }
  }
  TbxTESetText(masked, &edit);
  SelectPlace(edit, FindPlace(*format, 0, 1));
}

bool FilterEntryKey(char key, TextEdit& edit, const OptionalEntryFormat& format) {
  if (format && format->HasMask()) return TypeIntoMask(key, edit, *format);
  std::optional<char> admitted = key;
  if (format && TypesCharacter(key)) {
    const int limit = format->lengthLimit > 0 ? format->lengthLimit : kMaxTextEditLength;
    if (edit.Length() >= limit && edit.selStart == edit.selEnd) {
      TbxSysBeep();
      return false;
    }
    if (!format->entries.empty()) admitted = Admit(format->entries.front(), key);
  }
  if (admitted) TbxTEKey(*admitted, &edit);
  return false;
}

void ClickInEntryText(Point point, bool extend, TextEdit& edit, const OptionalEntryFormat& format) {
  TbxTEClick(point, extend, &edit);
  if (format && format->HasMask()) SelectPlace(edit, FindPlace(*format, edit.selStart, 1));
}

std::string GetEnteredText(const TextEdit& edit, const OptionalEntryFormat& format) {
  if (!format || !format->HasMask()) return edit.text;
  std::string text;
  for (int position = 0; position < edit.Length(); ++position) {
    if (InputRunAt(*format, position)) text += edit.text[position];
  }
  return text;
}

}  // namespace zq
