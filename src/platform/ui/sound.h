#pragma once

#include <string_view>

// Without a sound device all is silent.

namespace zq {

void TbxSysBeep();
// Plays the 'snd ' resource of that name to its end. When there is none the name is the path of a
// WAV file, which plays on until StopSound unless `wait` is set.
void PlaySoundResource(std::string_view name, bool wait);
// Nothing here calls this: no routine here stops a sound that plays on.
void StopSound();

}  // namespace zq
