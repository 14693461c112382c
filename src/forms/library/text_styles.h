#pragma once

#include <memory>
#include <string_view>

#include "forms/format/style_list.h"
#include "platform/graphics/font.h"

// The named text styles that form objects refer to by id. One list is current: the database's, or
// while a dialog's form loads, one of the program's.

namespace zq {

using StyleListHandle = std::shared_ptr<StyleList>;

// The application font in size 0 for an id that is not in the list.
FontSpec GetStyleFont(int16_t styleId);
void ApplyStyle(int16_t styleId, uint8_t extraFace = kFacePlain);
int GetStyleLineHeight(int16_t styleId);
// Entries count from 0. Outside the list the id is 0; an unknown id has the index -1.
// Nothing here calls this: no menu or dialog here lists the text styles by place.
int16_t GetStyleIdAt(int index);
int GetStyleIndex(int16_t styleId);

// The forms of each range of ids share a dialog style list, whose id is the range's first.
inline constexpr int kDialogStyleListRange = 3000;

// Makes a dialog style list current and returns the list that was current.
StyleListHandle LoadStyleList(int16_t dialogListId);
void SetStyleListHandle(StyleListHandle list);
// For when the database closes.
inline void ForgetStyleList() { SetStyleListHandle(nullptr); }
// Makes the database's list current when none is.
StyleList& EnsureStyleList();

// Adds a copy of the current list to the layer's current resource file.
// Nothing here calls this: the tool reads the style lists of a database and its own, and writes
// none.
Error SaveDialogStyleList(int16_t dialogListId);

// Changes font spec 1, 2 or 3 of each style of that name. An empty name or a 0 changes nothing.
// Nothing here calls this: no routine or dialog of the tool changes the fonts of a style.
void SetStyleFontByName(std::string_view styleName, int specNumber, std::string_view fontName,
                        uint8_t size, uint8_t face);

}  // namespace zq
