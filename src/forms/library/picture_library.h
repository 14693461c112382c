#pragma once

#include <string_view>
#include <vector>

#include "forms/format/form_object_record.h"
#include "platform/graphics/picture.h"

// The database's numbered and named pictures. A negative number stands for a picture of the
// program's own. The pictures belong to their resource files; nil when there is none.

namespace zq {

struct PictureLibraryEntry {
  Str31 name;
  int16_t id = 0;  // of its 'PICT' resource
};

std::vector<PictureLibraryEntry> LoadPictureLibraryIndex();
PicHandle GetStructurePicture(int16_t number);
// By name when no picture has that number.
PicHandle GetPictureByNumber(int16_t number, std::string_view name = {});

// What a picture object shows, be it its own picture or the library's. Draw it at once.
ByteSpan ResolveLibraryPicture(const PictureRecord& object);

// Of entry `index`, from 0, or when negative of the program's picture -index. Else id 0, no name.
PictureLibraryEntry GetPictureInformation(int index);

}  // namespace zq
