/*
 * Names the program's texts by number, each as a string list and an item in it, for
 * GetIndexedString to look up.
 */
#pragma once

#include "platform/resources/resource_id.h"

// The items of resources/app/texts.toml.

namespace zq {

// This and the next are file names: the start opens files by them.
inline constexpr StringItem kPreferencesNameText{2, 1};
inline constexpr StringItem kTextsFileNameText{2, 2};
inline constexpr StringItem kAboutItemText{13, 1};
inline constexpr StringItem kUserGuideItemText{13, 2};
inline constexpr StringItem kMainWindowTitleText{33, 5};
inline constexpr StringItem kMemorySettingText{80, 1};
inline constexpr StringItem kMustRebuildText{8010, 2};

// Each of these is followed by a path.
inline constexpr StringItem kNoSuchFileText{8030, 1};
inline constexpr StringItem kNotADatabaseText{8030, 2};
inline constexpr StringItem kNoStructureText{8030, 3};
inline constexpr StringItem kNoViewerText{8030, 4};
inline constexpr StringItem kFolderText{8030, 5};

// The number of a whole list, not of one item.
inline constexpr ResourceId kOverviewTexts = 8031;

}  // namespace zq
