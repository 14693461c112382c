/*
 * Opens and creates the resource files that stand beside a main file, by changing the extension of
 * the main name and passing the result to the platform's resource calls. RsrName and ZqrName both
 * build on SiblingName, and the variants that take a FileSpec only unpack its name and volume.
 */
#include "foundation/resources/sibling_files.h"

#include "platform/files/short_names.h"

namespace zq {
namespace {

// A name with no room for the extension gives an empty one, which the layer refuses.
Str255 SiblingName(std::string_view name, std::string_view extension) {
  const Str255 sibling = SetShortExtension(name, extension);
  // A name that was cut off is shorter than its parts. "Base.ZQB" gives 4 + 1 + 3 = 8, the size of
  // "Base.RSR", but a stem of 252 characters needs 256 and a Str255 holds 255.
  const bool whole = sibling.size() == StripShortExtension(name).size() + 1 + extension.size();
  return whole ? sibling : Str255();
}

Str255 RsrName(std::string_view name) { return SiblingName(name, "RSR"); }
Str255 ZqrName(std::string_view name) { return SiblingName(name, "ZQR"); }

}  // namespace

ResFileRef OpenRsrFile(std::string_view name, VolumeRef volume, FilePermission permission) {
  return TbxOpenRFPerm(RsrName(name), volume, permission);
}
ResFileRef OpenRsrFileByName(std::string_view name) { return TbxOpenResFile(RsrName(name)); }
ResFileRef OpenRsrFileFromSpec(const FileSpec& spec, FilePermission permission) {
  return OpenRsrFile(spec.name, spec.volume, permission);
}
Error CreateRsrFile(std::string_view name) { return TbxCreateResFile(RsrName(name)); }

ResFileRef OpenZqrFile(std::string_view name, VolumeRef volume, FilePermission permission) {
  return TbxOpenRFPerm(ZqrName(name), volume, permission);
}
ResFileRef OpenZqrFileByName(std::string_view name) { return TbxOpenResFile(ZqrName(name)); }
ResFileRef OpenZqrFileFromSpec(const FileSpec& spec, FilePermission permission) {
  return OpenZqrFile(spec.name, spec.volume, permission);
}
Error CreateZqrFile(std::string_view name) { return TbxCreateResFile(ZqrName(name)); }

}  // namespace zq
