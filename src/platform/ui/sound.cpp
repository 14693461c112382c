/*
 * Plays the beep, sound resources and sound files through the frame's backend, and does nothing
 * when there is none. Resources are decoded into samples first, while a file goes to the backend
 * as a path. Waiting runs system tasks between checks, so the program is not frozen meanwhile.
 */
#include "platform/ui/sound.h"

#include <cmath>
#include <numbers>

#include "platform/backends/backend.h"
#include "platform/files/paths.h"
#include "platform/memory/byte_reader.h"
#include "platform/resources/resources.h"
#include "platform/ui/internal/layer.h"

namespace zq {
namespace {

constexpr size_t kSoundHeadSize = 42;
constexpr size_t kSampleRateOffset = 28;
constexpr uint16_t kSampledSynthesiser = 5;
constexpr uint16_t kPlayBufferCommand = 0x8051;

// Only a sound of format 1 with one data type and the one command that plays its samples.
std::optional<SampledSound> DecodeSound(ByteSpan bytes) {
  // A sound with a head but no samples is refused too.
  if (bytes.size() <= kSoundHeadSize) return {};
  ByteReader reader(bytes, kNativeOrder);
  if (reader.U16() != 1 || reader.U16() != 1 || reader.U16() != kSampledSynthesiser) return {};
  reader.Skip(sizeof(uint32_t));
  if (reader.U16() != 1 || reader.U16() != kPlayBufferCommand) return {};
  // The rate is a fixed-point number whose halves are converted apart, so the whole part is first.
  reader.Seek(kSampleRateOffset);
  const int rate = reader.U16();
  if (rate == 0) return {};
  // Everything after the head is taken as samples; no stored length is consulted.
  return SampledSound{rate, Bytes(bytes.begin() + kSoundHeadSize, bytes.end())};
}

SampledSound MakeBeep() {
  constexpr int kRate = 22050;
  constexpr int kLength = kRate / 8;
  constexpr double kPitch = 660;
  constexpr double kLoudness = 28;
  SampledSound beep{kRate, Bytes(kLength)};
  for (int i = 0; i < kLength; ++i) {
    // Rises from 0 to 1 and falls back, so the tone starts and ends without a click.
    const double swell = std::sin(std::numbers::pi * i / kLength);
    const double wave = std::sin(2 * std::numbers::pi * kPitch * i / kRate);
    // Samples swing around 128, between 100 and 156.
    beep.samples[i] = uint8_t(128 + kLoudness * swell * wave);
  }
  return beep;
}

void WaitForSilence(Backend& backend) {
  while (backend.IsPlaying()) {
    TbxSystemTask();
    TbxDelay(1);
  }
  backend.StopPlaying();
}

}  // namespace

void TbxSysBeep() {
  // Computed at the first beep and kept from then on.
  static const SampledSound beep = MakeBeep();
  if (Backend* backend = layer::FrameBackend()) backend->Play(beep);
}

void PlaySoundResource(std::string_view name, bool wait) {
  Backend* backend = layer::FrameBackend();
  if (!backend) return;
  if (const RawHandle resource = TbxGetNamedResource("snd "_cc, name)) {
    const std::optional<SampledSound> sound = DecodeSound(resource.Span());
    // A resource that cannot be decoded gives silence; the name is not then tried as a file.
    if (!sound) return;
    backend->Play(*sound);
    // `wait` is not consulted here, and `sound` stays alive until playing has ended.
    return WaitForSilence(*backend);
  }
  const auto path = TbxFileSpecToPath(name, VolumeRef::kDefault);
  if (!path) return;
  backend->PlayFile(*path);
  if (wait) WaitForSilence(*backend);
}

void StopSound() {
  if (Backend* backend = layer::FrameBackend()) backend->StopPlaying();
}

}  // namespace zq
