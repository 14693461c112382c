#pragma once

#include "platform/memory/bytes.h"
#include "storage/users/users.h"

namespace zq {

// The contents of one 'PAZQ' resource.
struct UserTables {
  Numbered<UserRecord> users;
  Numbered<GroupRecord> groups;
};

// From and to the resource as it is in memory: in native order, and scrambled.
std::optional<UserTables> DecodeUserTables(ByteSpan resource);
Bytes EncodeUserTables(const UserTables& tables);

}  // namespace zq
