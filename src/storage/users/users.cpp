#include "storage/users/users.h"

#include <cstdlib>
#include <set>

#include "foundation/resources/key_scramble.h"
#include "foundation/text/date_record.h"
#include "foundation/text/text_compare.h"
#include "platform/system/settings.h"
#include "platform/ui/windows.h"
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

// What the membership tests of one login have found out, for each group of the two tables. A walk
// that reaches the user shows every group on its way to be a member too; one that does not shows
// the same of every group that it reached. So no group is walked again, however the groups nest.
class GroupVisits {
 public:
  enum class Mark : uint8_t { kUnknown, kOnThisWalk, kMember, kNotMember };

  GroupVisits()
      : first_(size_t(gUserGroups.Count()) + 1), second_(size_t(gAccountGroups.Count()) + 1) {}

  // Null for a group that the table does not have.
  Mark* Of(int group) {
    std::vector<Mark>& marks = group > 0 ? first_ : second_;
    const size_t k = size_t(std::abs(group));
    return group != 0 && k < marks.size() ? &marks[k] : nullptr;
  }
  void Visit(int group) {
    *Of(group) = Mark::kOnThisWalk;
    walked_.push_back(group);
  }
  // Those that the walk met and did not mark otherwise are known, or not, as the walk ended.
  void EndWalk(bool found) {
    for (const int group : walked_) {
      Mark& mark = *Of(group);
      if (mark == Mark::kOnThisWalk) mark = found ? Mark::kUnknown : Mark::kNotMember;
    }
    walked_.clear();
  }

 private:
  std::vector<Mark> first_;
  std::vector<Mark> second_;
  std::vector<int> walked_;
};

const std::vector<int16_t>& MembersOf(int group) {
  return group > 0 ? gUserGroups[group].members : gAccountGroups[-group].members;
}

// The group that a member id names, or 0 for a user or an account.
int GroupOfMember(int member) {
  if (member > kGroupIdBase) return member - kGroupIdBase;
  return member < -kGroupIdBase ? member + kGroupIdBase : 0;
}

// Group k of the first table for k > 0, group -k of the second for k < 0: whether the current user
// is among its members or those of the groups among them. A group met again in the same test
// counts for nothing. The walk keeps its own stack, as deep as the groups nest in the file.
bool IsMemberOfGroup(int k, GroupVisits& visits) {
  using Mark = GroupVisits::Mark;
  const Mark* start = visits.Of(k);
  if (!start || *start == Mark::kNotMember) return false;
  if (*start == Mark::kMember) return true;
  struct Step {
    int group;
    size_t next = 0;  // of its members
  };
  std::vector<Step> path = {{k}};
  visits.Visit(k);
  while (!path.empty()) {
    const int group = path.back().group;
    const std::vector<int16_t>& members = MembersOf(group);
    if (path.back().next == members.size()) {
      path.pop_back();
      continue;
    }
    const int member = members[path.back().next++];
    const int inner = GroupOfMember(member);
    Mark* mark = inner ? visits.Of(inner) : nullptr;
    const bool found = inner ? mark && *mark == Mark::kMember : member == gCurrentUserId;
    if (found) {
      for (const Step& step : path) *visits.Of(step.group) = Mark::kMember;
      visits.EndWalk(true);
      return true;
    }
    if (mark && *mark == Mark::kUnknown) {
      visits.Visit(inner);
      path.push_back({inner});
    }
  }
  visits.EndWalk(false);
  return false;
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
  const ScopedResourceFile current(StructureInUse().structureResFile);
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
  if (!error) error = UpdateResourceFile(StructureInUse().structureResFile);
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
  GroupVisits visits;
  for (int k = 1; k <= gUserGroups.Count(); ++k) {
    if (IsMemberOfGroup(k, visits)) gMemberships.insert(k);
  }
  for (int k = 1; k <= gAccountGroups.Count(); ++k) {
    if (IsMemberOfGroup(-k, visits)) gMemberships.insert(-k);
  }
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

Error SaveMainWindowRect(const Rect& place) {
  if (gCurrentUserId == kNobody) {
    gTableAccess.mainWindow = place;
    return TouchStructurePrefsAndClose();
  }
  if (UserRecord* user = GetUserOrGroupHandle(gCurrentUserId)) user->mainWindow = place;
  return SaveUsersAndGroups();
}

}  // namespace zq
