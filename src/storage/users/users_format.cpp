#include "storage/users/users_format.h"

#include "foundation/resources/key_scramble.h"
#include "platform/graphics/geometry_codec.h"
#include "platform/system/numerics.h"

namespace zq {
namespace {

constexpr uint16_t kCurrentFormMark = 0xA0A0;
constexpr size_t kNameSize = 32;
constexpr size_t kShortTextSize = 16;
constexpr size_t kOlderUserSize = 96;
constexpr size_t kLeastGroupSize = 38;

UserRecord DecodeUser(ByteReader& in, bool olderForm) {
  UserRecord user;
  user.state = in.I32();
  user.name = in.PTextField(kNameSize);
  user.password = in.PTextField(kShortTextSize);
  user.startupMethod = in.PTextField(kShortTextSize);
  if (!olderForm) {
    std::ranges::copy(in.Take(user.startupMethodTail.size()), user.startupMethodTail.begin());
  }
  user.mainWindow = ReadRect(in);
  for (int16_t& word : user.otherWindow) word = in.I16();
  user.loginCount = in.U16();
  user.lastLoginDay = in.U16();
  user.lastLoginMonth = in.U16();
  user.lastLoginYear = in.U16();
  for (int16_t& word : user.spare) word = in.I16();
  return user;
}

void EncodeUser(ByteWriter& out, const UserRecord& user) {
  out.I32(user.state);
  out.PTextField(user.name, kNameSize);
  out.PTextField(user.password, kShortTextSize);
  out.PText(user.startupMethod);
  for (size_t used = 1 + user.startupMethod.size(); used < kShortTextSize; ++used) {
    out.U8(static_cast<uint8_t>(TbxRandom()));
  }
  out.Append(user.startupMethodTail);
  WriteRect(out, user.mainWindow);
  for (const int16_t word : user.otherWindow) out.I16(word);
  out.U16(user.loginCount);
  out.U16(user.lastLoginDay);
  out.U16(user.lastLoginMonth);
  out.U16(user.lastLoginYear);
  for (const int16_t word : user.spare) out.I16(word);
}

// The member count is stored twice. The first says how long the record is.
GroupRecord DecodeGroup(ByteReader& in) {
  GroupRecord group;
  const int16_t room = in.I16();
  group.name = in.PTextField(kNameSize);
  const int16_t count = in.I16();
  group.owner = in.I16();
  if (!in.Holds(room, sizeof(int16_t))) return group;
  for (int slot = 0; slot < room; ++slot) {
    const int16_t member = in.I16();
    if (slot < count) group.members.push_back(member);
  }
  return group;
}

void EncodeGroup(ByteWriter& out, const GroupRecord& group) {
  const auto count = static_cast<int16_t>(group.members.size());
  out.I16(count);
  out.PTextField(group.name, kNameSize);
  out.I16(count);
  out.I16(group.owner);
  for (const int16_t member : group.members) out.I16(member);
}

}  // namespace

std::optional<UserTables> DecodeUserTables(ByteSpan resource) {
  UserTables tables;
  if (resource.empty()) return tables;
  const Bytes plain = XorWithKeyStringCopy(resource, UsersResourceKey());
  ByteReader in(plain, kNativeOrder);
  const bool olderForm = in.U16() != kCurrentFormMark;
  if (olderForm) in.Seek(0);
  const int16_t userCount = in.I16();
  const int16_t groupCount = in.I16();
  if (!in.Holds(userCount, kOlderUserSize) || !in.Holds(groupCount, kLeastGroupSize)) return {};
  while (tables.users.Count() < userCount) tables.users.Add(DecodeUser(in, olderForm));
  while (tables.groups.Count() < groupCount) tables.groups.Add(DecodeGroup(in));
  if (!in.Ok()) return std::nullopt;
  return tables;
}

Bytes EncodeUserTables(const UserTables& tables) {
  ByteWriter out(kNativeOrder);
  out.U16(kCurrentFormMark);
  out.I16(static_cast<int16_t>(tables.users.Count()));
  out.I16(static_cast<int16_t>(tables.groups.Count()));
  for (const UserRecord& user : tables.users) EncodeUser(out, user);
  for (const GroupRecord& group : tables.groups) EncodeGroup(out, group);
  Bytes resource = out.Finish();
  XorWithKeyString(resource, UsersResourceKey());
  return resource;
}

}  // namespace zq
