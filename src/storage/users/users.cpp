#include "storage/users/users.h"

#include <set>

#include "foundation/resources/key_scramble.h"
#include "foundation/text/date_record.h"
#include "foundation/text/text_compare.h"
#include "platform/system/settings.h"
#include "shell/reporting/alerts.h"
#include "shell/reporting/errors.h"
#include "storage/open/storage_questions.h"
#include "storage/storage_errors.h"
#include "storage/storage_texts.h"
#include "storage/structure/structure.h"
#include "storage/structure/structure_files.h"
#include "storage/users/users_format.h"

namespace zq {
namespace {

constexpr ResourceId kUsersResource = 0;
constexpr ResourceId kAccountsResource = 1;

// The access words of the groups that the current user belongs to.
std::set<int> gMemberships;

Error LoadUserTables(ResourceId id, Numbered<UserRecord>& users, Numbered<GroupRecord>& groups) {
  const Result<RawHandle> found = Get1ResourceOrError("PAZQ"_cc, id);
  if (!found) return found.GetError();
  const RawHandle resource = *found;
  std::optional<UserTables> tables = DecodeUserTables(resource.Span());
  if (!tables) return kErrEndOfFile;
  users = std::move(tables->users);
  groups = std::move(tables->groups);
  return kNoErr;
}

// Works outwards from the user, through the groups that contain what has been found so far.
std::set<int> FindMemberships(int user) {
  std::multimap<int, int> groupsOfMember;
  for (int k = 1; k <= gUserGroups.Count(); ++k) {
    for (const int member : gUserGroups[k].members) groupsOfMember.emplace(member, k);
  }
  for (int k = 1; k <= gAccountGroups.Count(); ++k) {
    for (const int member : gAccountGroups[k].members) groupsOfMember.emplace(member, -k);
  }
  std::set<int> found;
  std::vector<int> members = {user};
  while (!members.empty()) {
    const auto [first, end] = groupsOfMember.equal_range(members.back());
    members.pop_back();
    for (auto link = first; link != end; ++link) {
      const int group = link->second;
      if (!found.insert(group).second) continue;
      members.push_back(group > 0 ? group + kGroupIdBase : group - kGroupIdBase);
    }
  }
  return found;
}

std::vector<UserChoice> ListUsers() {
  std::vector<UserChoice> users;
  const auto add = [&users](int id) {
    if (IsUserOrGroupDeleted(id)) return;
    users.push_back({int16_t(id), GetUserOrGroupHandle(id)->name,
                     id == kDesignerUser || id == kAdministratorUser});
  };
  for (int user = 1; user <= gUsers.Count(); ++user) add(user);
  for (int account = 1; account <= gAccounts.Count(); ++account) add(kAccountIdBase - account);
  return users;
}

bool AskPasswordAtOpen(const std::optional<Login>& handedOver) {
  std::optional<int16_t> id = handedOver ? Authenticate(*handedOver) : std::nullopt;
  if (!id && (handedOver || gTableAccess.hidesUserNames)) {
    id = Questions().AskNameAndPassword();
  } else if (!id) {
    std::vector<UserChoice> users = ListUsers();
    if (gTableAccess.sortsUserNames) {
      std::ranges::stable_sort(users, [](const UserChoice& a, const UserChoice& b) {
        return CompareTextByCollation(a.name, b.name) == TextOrder::kBefore;
      });
    }
    id = Questions().ChooseUser(users);
  }
  if (id && *id != kNobody) SetCurrentUserGroups(*id);
  return id.has_value();
}

}  // namespace

Error LoadPasswords() {
  const ScopedResourceFile current(gStructureResFile);
  Error error = LoadUserTables(kAccountsResource, gAccounts, gAccountGroups);
  if (!error) error = LoadUserTables(kUsersResource, gUsers, gUserGroups);
  if (error) {
    ForgetUsers();
    ReportError(ErrorClassIndex::kReadPasswords, error);
  }
  gPasswordDataDamaged = error != kNoErr;
  return error;
}

// A failed write leaves the stored users as they were.
Error SaveUsersAndGroups() {
  if (gPasswordDataDamaged) return kErrBadStructure;
  Error error =
      AddStructureResource("PAZQ"_cc, kUsersResource, EncodeUserTables({gUsers, gUserGroups}));
  if (!error) {
    const Bytes accounts = EncodeUserTables({gAccounts, gAccountGroups});
    error = AddStructureResource("PAZQ"_cc, kAccountsResource, accounts);
  }
  if (!error) error = UpdateResourceFile(gStructureResFile);
  if (error) ReportError(ErrorClassIndex::kWriteUsersAndGroups, error);
  return error;
}

void ForgetUsers() {
  gUsers = gAccounts = {};
  gUserGroups = gAccountGroups = {};
  gMemberships.clear();
  gCurrentUserId = kNobody;
  gAllAccess = false;
}

bool IsPasswordOf(int id, std::string_view password) {
  return !IsUserOrGroupDeleted(id) &&
         GetUserOrGroupHandle(id)->password == XorPasswordWithStoredKey(password);
}

std::optional<int16_t> Authenticate(const Login& login) {
  std::optional<int16_t> named;
  for (const UserChoice& user : ListUsers()) {
    if (EqualTextByLanguage(user.name, login.name) == TextOrder::kEqual) named = user.id;
  }
  return named && IsPasswordOf(*named, login.password) ? named : std::nullopt;
}

bool SetOpeningUser(const std::optional<Login>& handedOver) {
  gAllAccess = false;
  gCurrentUserId = kNobody;
  gMemberships.clear();
  if (gPasswordDataDamaged) return true;
  if (gUsers.Has(kDesignerUser) && !gUsers[kDesignerUser].password.empty()) {
    return AskPasswordAtOpen(handedOver);
  }
  gAllAccess = true;
  return true;
}

void SetCurrentUserGroups(int16_t id) {
  gCurrentUserId = id;
  gAllAccess = id == kDesignerUser || id == kNobody || gUsers.Count() == 0;
  gMemberships.clear();
  UserRecord* user = GetUserOrGroupHandle(id);
  if (!user) return;
  const DateRecord today = CurrentDate();
  user->lastLoginDay = today.day;
  user->lastLoginMonth = today.month;
  user->lastLoginYear = today.year;
  ++user->loginCount;
  gMemberships = FindMemberships(id);
}

bool UserInGroup(int group) {
  if (gCurrentUserId == kNobody && gUsers.Count() >= 2) gCurrentUserId = kDesignerUser;
  return gAllAccess || group == 0 || gMemberships.contains(group);
}

bool UserInStructureGroup() { return UserInGroup(int16_t(gTableAccess.structureGroup)); }

void ShowAccessRefused() {
  ShowStringListAlert(kAccessRefusedText.list, kAccessRefusedText.item,
                      kAccessRefusedAdviceText.item, 0);
  gLanguageError = kErrAccessRefused;
}

bool IsUserOrGroupDeleted(int id) {
  const UserRecord* user = GetUserOrGroupHandle(id);
  return !user || user->state == UserRecord::kDeleted;
}

UserRecord* GetUserOrGroupHandle(int id) {
  if (gUsers.Has(id)) return &gUsers[id];
  return gAccounts.Has(kAccountIdBase - id) ? &gAccounts[kAccountIdBase - id] : nullptr;
}

GroupRecord* GetExtendedIdHandle(int id) {
  if (gUserGroups.Has(id - kGroupIdBase)) return &gUserGroups[id - kGroupIdBase];
  return gAccountGroups.Has(-id - kGroupIdBase) ? &gAccountGroups[-id - kGroupIdBase] : nullptr;
}

Password XorPasswordWithStoredKey(std::string_view password) {
  Password scrambled = password;
  XorWithKeyString({reinterpret_cast<uint8_t*>(scrambled.data()), scrambled.size()},
                   TbxGetProfileString("ZQ.INI", "ZQ", "PasswordKey", "ZQ-password"));
  return scrambled;
}

}  // namespace zq
