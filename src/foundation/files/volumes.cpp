/*
 * Turns a volume reference into a lasting folder reference or a full path text, and leaves the
 * outcome of each call in gLayerError.
 */
#include "foundation/files/volumes.h"

#include "foundation/memory/handles.h"
#include "platform/files/paths.h"

namespace zq {

VolumeRef OpenWorkingDirectory(VolumeRef volume) {
  const Result<VolumeRef> opened = TbxOpenVolume(TbxVolumeFolder(volume));
  gLayerError = opened.GetError();
  return opened.ValueOr(VolumeRef::kDefault);
}

Str255 GetVolumeName(VolumeRef volume) { return MakeFullPathName({}, volume); }

Str255 MakeFullPathName(std::string_view name, VolumeRef volume) {
  const std::string path = PathToText(TbxVolumeFolder(volume) / TextToPath(name));
  // Tested first, so a volume whose folder gives no absolute path is reported as missing, however
  // long the text is.
  const Error error = !path.starts_with('/')            ? kErrNoSuchVolume
                      : path.size() > Str255::kCapacity ? kErrBadFileName
                                                        : kNoErr;
  return RecordLayerError(error) ? Str255() : Str255(path);
}

}  // namespace zq
