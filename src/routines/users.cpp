#include <set>

#include "foundation/text/text_compare.h"
#include "language/dispatch/routine_call.h"
#include "language/values/arrays.h"
#include "routines/array_arguments.h"
#include "routines/install.h"
#include "storage/users/users.h"

// The database's users and groups as the language sees them. Passwords are only ever handled in
// their stored, scrambled form; none is given back.

namespace zq {
namespace {

inline constexpr Error kErrNoSuchUserOrGroup{-9979};
inline constexpr Error kErrNotEntitled{-9937};
inline constexpr int16_t kNewInFirstTable = -1;
inline constexpr int16_t kNewInSecondTable = -2;

bool IsGroupId(int id) { return id > kGroupIdBase || id < -kGroupIdBase; }

// The last user of that name in either table, or 0.
int16_t FindUserByName(std::string_view name) {
  const Str31 wanted(name);
  int16_t found = 0;
  for (int i = 1; i <= gUsers.Count(); ++i) {
    if (EqualTextByLanguage(gUsers[i].name, wanted) == TextOrder::kEqual) found = int16_t(i);
  }
  for (int i = 1; i <= gAccounts.Count(); ++i) {
    if (EqualTextByLanguage(gAccounts[i].name, wanted) == TextOrder::kEqual) {
      found = int16_t(kAccountIdBase - i);
    }
  }
  return found;
}

int16_t FindGroupByName(std::string_view name) {
  const Str31 wanted(name);
  int16_t found = 0;
  for (int i = 1; i <= gUserGroups.Count(); ++i) {
    if (EqualTextByLanguage(gUserGroups[i].name, wanted) == TextOrder::kEqual) {
      found = int16_t(kGroupIdBase + i);
    }
  }
  for (int i = 1; i <= gAccountGroups.Count(); ++i) {
    if (EqualTextByLanguage(gAccountGroups[i].name, wanted) == TextOrder::kEqual) {
      found = int16_t(-kGroupIdBase - i);
    }
  }
  return found;
}

// Through nested groups, each looked into once, so that a cycle ends.
bool GroupContainsUser(int user, int group, std::set<int>& visited) {
  if (!visited.insert(group).second) return false;
  const GroupRecord* record = GetExtendedIdHandle(group);
  if (!record) return false;
  for (const int member : record->members) {
    if (IsGroupId(member) ? GroupContainsUser(user, member, visited) : member == user) return true;
  }
  return false;
}

void CurrentUserName(RoutineCallFrame& frame) {
  const UserRecord* user = gCurrentUserId >= 1 ? GetUserOrGroupHandle(gCurrentUserId) : nullptr;
  SetResultString(frame, user ? user->name.View() : std::string_view());
}

void IsUserInGroup(RoutineCallFrame& frame) {
  const int16_t user = FindUserByName(GetArgString(frame, 1).View());
  const int16_t group = FindGroupByName(GetArgString(frame, 2).View());
  std::set<int> visited;
  SetResultBoolean(frame, user != 0 && group != 0 && GroupContainsUser(user, group, visited));
}

// A numeric array argument keeps its kind; any other becomes a longint array.
ValueArray NumberArrayLike(RoutineCallFrame& frame, int i) {
  const TypedValue held = GetArgValue(frame, i);
  const ValueKind kind = held.IsArray() && (held.AsArray()->Kind() == ValueKind::kRealArray ||
                                            held.AsArray()->Kind() == ValueKind::kIntegerArray)
                             ? held.AsArray()->Kind()
                             : ValueKind::kLongintArray;
  return ValueArray(kind);
}

// The names go into a text or string array, the numbers into a numeric array (a longint array
// unless the variable held another kind).
void ListNamesAndNumbers(RoutineCallFrame& frame, const std::vector<std::pair<Str31, int>>& items) {
  const VariableRef* namesVariable = BindVariableArgument(frame, 1);
  const VariableRef* numbersVariable = BindVariableArgument(frame, 2);
  if (!namesVariable || !numbersVariable) return;
  TypedValue names = LoadAndClearTextArrayVariable(*namesVariable);
  TypedValue numbers = LoadAndClearLongArrayVariable(*numbersVariable);
  for (const auto& [name, number] : items) {
    AppendTextElement(names, name.View());
    AppendLongElement(numbers, number);
  }
  StoreTextArrayVariable(*namesVariable, std::move(names));
  StoreLongArrayVariable(*numbersVariable, std::move(numbers));
}

void ListUsers(RoutineCallFrame& frame) {
  std::vector<std::pair<Str31, int>> users;
  for (int i = 1; i <= gUsers.Count(); ++i) users.emplace_back(gUsers[i].name, i);
  for (int i = 1; i <= gAccounts.Count(); ++i)
    users.emplace_back(gAccounts[i].name, kAccountIdBase - i);
  ListNamesAndNumbers(frame, users);
}

void ListGroups(RoutineCallFrame& frame) {
  std::vector<std::pair<Str31, int>> groups;
  for (int i = 1; i <= gUserGroups.Count(); ++i)
    groups.emplace_back(gUserGroups[i].name, kGroupIdBase + i);
  for (int i = 1; i <= gAccountGroups.Count(); ++i) {
    groups.emplace_back(gAccountGroups[i].name, -kGroupIdBase - i);
  }
  ListNamesAndNumbers(frame, groups);
}

std::vector<int> AllGroupIds() {
  std::vector<int> ids;
  for (int i = 1; i <= gUserGroups.Count(); ++i) ids.push_back(kGroupIdBase + i);
  for (int i = 1; i <= gAccountGroups.Count(); ++i) ids.push_back(-kGroupIdBase - i);
  return ids;
}

ValueArray IdArray(RoutineCallFrame& frame, int i, const std::vector<int>& ids) {
  ValueArray array = NumberArrayLike(frame, i);
  for (const int id : ids) array.Append(TypedValue::Longint(id));
  return array;
}

// The numbers in a numeric array argument, or nothing when the argument is not one.
std::optional<std::vector<int>> IdsOfArgument(RoutineCallFrame& frame, int i) {
  const TypedValue held = GetArgValue(frame, i);
  const ValueArray* array = held.AsArray();
  if (!array ||
      !(array->Kind() == ValueKind::kRealArray || array->Kind() == ValueKind::kIntegerArray ||
        array->Kind() == ValueKind::kLongintArray)) {
    return std::nullopt;
  }
  std::vector<int> ids;
  for (int32_t e = 1; e <= array->Count(); ++e) ids.push_back(array->Get(e).AsLong());
  return ids;
}

void UserProperties(RoutineCallFrame& frame) {
  const int id = GetArgLong(frame, 1);
  const UserRecord* user =
      IsUserOrGroupDeleted(id) || IsGroupId(id) ? nullptr : GetUserOrGroupHandle(id);
  AssignValueToArgument(frame, 4, TypedValue::Text(""));
  if (!user) {
    ReportLanguageError(ErrorClassIndex::kNoSuchUser, kErrNoSuchUserOrGroup);
    AssignValueToArgument(frame, 2, TypedValue::Text(""));
    AssignValueToArgument(frame, 3, TypedValue::Text(""));
    AssignLongToArgument(frame, 5, 0);
    AssignValueToArgument(frame, 6, TypedValue::Date({}));
    if (frame.Count() >= 7) AssignValueToArgument(frame, 7, TypedValue(IdArray(frame, 7, {})));
    return;
  }
  AssignValueToArgument(frame, 2, TypedValue::Text(user->name.View()));
  AssignValueToArgument(frame, 3, TypedValue::Text(user->startupMethod.View()));
  AssignLongToArgument(frame, 5, user->loginCount);
  AssignValueToArgument(frame, 6,
                        TypedValue::Date({.day = int16_t(user->lastLoginDay),
                                          .month = int16_t(user->lastLoginMonth),
                                          .year = int16_t(user->lastLoginYear)}));
  if (frame.Count() < 7) return;
  std::vector<int> groups;
  for (const int group : AllGroupIds()) {
    const GroupRecord* record = GetExtendedIdHandle(group);
    if (IsBuiltInUserId(id) || std::ranges::count(record->members, id)) groups.push_back(group);
  }
  AssignValueToArgument(frame, 7, TypedValue(IdArray(frame, 7, groups)));
}

bool MayChangeUsers() { return IsBuiltInUserId(gCurrentUserId); }

void SaveUsers() {
  if (const Error error = SaveUsersAndGroups()) {
    ReportLanguageError(ErrorClassIndex::kWriteUsersAndGroups, error);
  }
}

void RefuseUserChange(RoutineCallFrame& frame, Error error) {
  ReportLanguageError(error == kErrNotEntitled ? ErrorClassIndex::kChangeUsersAndGroups
                                               : ErrorClassIndex::kNoSuchUser,
                      error);
  SetResultLong(frame, 0);
}

void RemoveFromAllGroups(int id) {
  for (const int group : AllGroupIds())
    std::erase(GetExtendedIdHandle(group)->members, int16_t(id));
}

void SetUserProperties(RoutineCallFrame& frame) {
  if (!MayChangeUsers()) return RefuseUserChange(frame, kErrNotEntitled);
  int id = GetArgLong(frame, 1);
  if (id == kNewInFirstTable) {
    gUsers.Add();
    id = gUsers.Count();
  } else if (id == kNewInSecondTable) {
    gAccounts.Add();
    id = kAccountIdBase - gAccounts.Count();
  }
  UserRecord* user = IsGroupId(id) || IsUserOrGroupDeleted(id) ? nullptr : GetUserOrGroupHandle(id);
  if (!user) return RefuseUserChange(frame, kErrNoSuchUserOrGroup);
  user->name = Str31(GetArgText(frame, 2));
  user->startupMethod = PString<15>(GetArgText(frame, 3));
  if (!IsStarArgument(frame, 4)) {
    const std::string password = GetArgText(frame, 4);
    user->password =
        XorPasswordWithStoredKey(std::string_view(password).substr(0, Password::kCapacity));
  }
  user->loginCount = uint16_t(GetArgLong(frame, 5));
  CalendarRecord date;
  if (GetOptionalArgDate(frame, 6, date)) {
    user->lastLoginDay = uint16_t(date.day);
    user->lastLoginMonth = uint16_t(date.month);
    user->lastLoginYear = uint16_t(date.year);
  }
  if (const std::optional<std::vector<int>> groups = IdsOfArgument(frame, 7)) {
    RemoveFromAllGroups(id);
    for (const int group : *groups) {
      if (GroupRecord* record = GetExtendedIdHandle(group)) record->members.push_back(int16_t(id));
    }
  }
  SaveUsers();
  SetResultLong(frame, id);
}

void GroupProperties(RoutineCallFrame& frame) {
  const GroupRecord* group =
      IsGroupId(GetArgLong(frame, 1)) ? GetExtendedIdHandle(GetArgLong(frame, 1)) : nullptr;
  if (!group) {
    ReportLanguageError(ErrorClassIndex::kNoSuchGroup, kErrNoSuchUserOrGroup);
    AssignValueToArgument(frame, 2, TypedValue::Text(""));
    AssignLongToArgument(frame, 3, 0);
    if (frame.Count() >= 4) AssignValueToArgument(frame, 4, TypedValue(IdArray(frame, 4, {})));
    return;
  }
  AssignValueToArgument(frame, 2, TypedValue::Text(group->name.View()));
  AssignLongToArgument(frame, 3, group->owner);
  if (frame.Count() >= 4) {
    AssignValueToArgument(
        frame, 4, TypedValue(IdArray(frame, 4, {group->members.begin(), group->members.end()})));
  }
}

bool IsKnownMember(int id) {
  return IsGroupId(id) ? GetExtendedIdHandle(id) != nullptr : !IsUserOrGroupDeleted(id);
}

void SetGroupProperties(RoutineCallFrame& frame) {
  int id = GetArgLong(frame, 1);
  const bool isNew = id == kNewInFirstTable || id == kNewInSecondTable;
  if (!isNew) {
    const GroupRecord* group = IsGroupId(id) ? GetExtendedIdHandle(id) : nullptr;
    if (!group) return RefuseUserChange(frame, kErrNoSuchUserOrGroup);
    if (!MayChangeUsers() && group->owner != gCurrentUserId) {
      return RefuseUserChange(frame, kErrNotEntitled);
    }
  } else if (id == kNewInFirstTable) {
    gUserGroups.Add({.owner = gCurrentUserId});
    id = kGroupIdBase + gUserGroups.Count();
  } else {
    gAccountGroups.Add({.owner = gCurrentUserId});
    id = -kGroupIdBase - gAccountGroups.Count();
  }
  GroupRecord& group = *GetExtendedIdHandle(id);
  group.name = Str31(GetArgText(frame, 2));
  const int owner = GetArgLong(frame, 3);
  if (!IsGroupId(owner) && !IsUserOrGroupDeleted(owner)) group.owner = int16_t(owner);
  if (const std::optional<std::vector<int>> members = IdsOfArgument(frame, 4)) {
    group.members.clear();
    for (const int member : *members) {
      if (IsKnownMember(member)) group.members.push_back(int16_t(member));
    }
  }
  SaveUsers();
  SetResultLong(frame, id);
}

void DeleteUser(RoutineCallFrame& frame) {
  const int id = GetArgLong(frame, 1);
  if (!MayChangeUsers() || id == kDesignerUser || id == kAdministratorUser) {
    return ReportLanguageError(ErrorClassIndex::kChangeUsersAndGroups, kErrNotEntitled);
  }
  UserRecord* user = IsGroupId(id) ? nullptr : GetUserOrGroupHandle(id);
  if (!user) return ReportLanguageError(ErrorClassIndex::kNoSuchUser, kErrNoSuchUserOrGroup);
  user->state = UserRecord::kDeleted;
  SaveUsers();
}

void IsUserDeleted(RoutineCallFrame& frame) {
  const int id = GetArgLong(frame, 1);
  SetResultBoolean(frame,
                   IsGroupId(id) ? GetExtendedIdHandle(id) == nullptr : IsUserOrGroupDeleted(id));
}

// The stored form holds 15 characters, so only those of what is typed count.
void IsPasswordRight(RoutineCallFrame& frame) {
  const int id = GetArgLong(frame, 1);
  if (IsGroupId(id) || IsUserOrGroupDeleted(id)) {
    ReportLanguageError(ErrorClassIndex::kNoSuchUser, kErrNoSuchUserOrGroup);
    return SetResultBoolean(frame, false);
  }
  const std::string typed = GetArgText(frame, 2);
  SetResultBoolean(frame, IsPasswordOf(id, std::string_view(typed).substr(0, Password::kCapacity)));
}

}  // namespace

void InstallUserRoutines() {
  InstallRoutine(182, CurrentUserName);
  InstallRoutine(338, IsUserInGroup);
  InstallRoutine(609, ListUsers);
  InstallRoutine(610, ListGroups);
  InstallRoutine(611, UserProperties);
  InstallRoutine(612, SetUserProperties);
  InstallRoutine(613, GroupProperties);
  InstallRoutine(614, SetGroupProperties);
  InstallRoutine(615, DeleteUser);
  InstallRoutine(616, IsUserDeleted);
  InstallRoutine(638, IsPasswordRight);
}

}  // namespace zq
