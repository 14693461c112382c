#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "platform/graphics/geometry.h"
#include "platform/system/error.h"
#include "platform/text/pstring.h"
#include "storage/numbered.h"

// The password system of the open structure. Users have ids from 1, accounts from -11 down; the
// groups of the first table have ids from 15001, those of the second from -15001 down.

namespace zq {

inline constexpr int16_t kNobody = 0;
inline constexpr int16_t kDesignerUser = 1;
inline constexpr int16_t kAdministratorUser = 2;
inline constexpr int16_t kAccountIdBase = -10;
inline constexpr int16_t kGroupIdBase = 15000;

using Password = PString<15>;

struct UserRecord {
  static constexpr int32_t kDeleted = -4444;

  int32_t state = 0;
  Str31 name;
  Password password;  // scrambled
  PString<15> startupMethod;
  std::array<uint8_t, 16> startupMethodTail = {};
  Rect mainWindow = {};
  std::array<int16_t, 4> otherWindow = {};
  uint16_t loginCount = 0;
  uint16_t lastLoginDay = 0;
  uint16_t lastLoginMonth = 0;
  uint16_t lastLoginYear = 0;
  std::array<int16_t, 2> spare = {};
};

struct GroupRecord {
  Str31 name;
  int16_t owner = 0;
  std::vector<int16_t> members;
};

inline Numbered<UserRecord> gUsers;
inline Numbered<GroupRecord> gUserGroups;
inline Numbered<UserRecord> gAccounts;
inline Numbered<GroupRecord> gAccountGroups;

inline int16_t gCurrentUserId = kNobody;
inline bool gAllAccess = false;  // every access test passes
inline bool gPasswordDataDamaged = false;

// Reads the four tables from the structure file. A failure is reported and leaves them empty.
Error LoadPasswords();
Error SaveUsersAndGroups();
void ForgetUsers();

struct Login {
  Str31 name;
  Password password;  // as typed
};
bool IsPasswordOf(int id, std::string_view password);
// The last user or account of that name, if the password is theirs.
std::optional<int16_t> Authenticate(const Login& login);
// Identifies whoever opens the database: by `handedOver` if that is right, else by asking. False
// when they give up. A structure whose first user has no password asks nothing.
bool SetOpeningUser(const std::optional<Login>& handedOver = {});
// Makes a user the current one, counts the login and works out the groups that they belong to.
void SetCurrentUserGroups(int16_t id);

// `group` is an access word: 0 for everybody, k or -k for group k of the first or second table.
bool UserInGroup(int group);
bool UserInStructureGroup();
void ShowAccessRefused();

constexpr bool IsBuiltInUserId(int id) { return id >= kNobody && id <= kAdministratorUser; }
bool IsUserOrGroupDeleted(int id);
// Null for an id out of range.
UserRecord* GetUserOrGroupHandle(int id);
GroupRecord* GetExtendedIdHandle(int id);

// Keeps the main window's place (global, of its content) with the user who is logged in, else
// with the structure.
Error SaveMainWindowRect(const Rect& place);

// The form in which a password is stored and compared.
Password XorPasswordWithStoredKey(std::string_view password);

}  // namespace zq
