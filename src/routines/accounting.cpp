/*
 * Connects the language's accounting routines to the shared accounting set. A routine usually
 * checks that a set is open, takes its argument or gathers process variables into a new record,
 * calls the set and writes the outcome to OKGS. Loaded records travel the other way: the set calls
 * the publisher, which spreads each one over process variables. The current account, auxiliary and
 * entry live in the set, not here. OpenSet has to succeed before the loading, moving and appending
 * routines can work.
 */
#include "foundation/numbers/real_math.h"
#include "language/dispatch/routine_call.h"
#include "language/values/document_choosers.h"
#include "language/values/variables.h"
#include "platform/system/system_services.h"
#include "routines/accounting_set.h"
#include "routines/install.h"

// The routines on an accounting package's exchange files. One set is open at a time for every
// process. The records that a routine loads go to process variables with fixed names (CNUM,
// ALIB, EVAL, ...), and the appending routines build new records from the same names. Success is
// reported in the process variable "OKGS", not in OK.

namespace zq {
namespace {

constexpr Error kErrNoAccountingSet{34};
constexpr FourCC kAccountingMainFileType = "PR20"_cc;
constexpr std::string_view kOutcomeVariable = "OKGS";

void SetOutcome(bool success) {
  SetVariableInProcess(kOutcomeVariable, TypedValue::Longint(success ? 1 : 0));
}

// Whole numbers such as CNUM are published as reals too. AmountOf accepts nothing but reals, so an
// amount published here can be read back by an appending routine, while a longint 500 put in CAND
// counts as 0.
void SetReal(std::string_view name, double number) {
  SetVariableInProcess(name, TypedValue::Real(number));
}
void SetText(std::string_view name, std::string_view text) {
  SetVariableInProcess(name, TypedValue::Text(text));
}

// Numbers are read as reals and their whole part taken; an amount that is not a real is 0; a
// text of another kind is empty.
int32_t WholeNumberOf(std::string_view name) {
  const TypedValue value = FindVariableInProcess(name);
  return value.IsNumber() ? RealToLong(value.AsReal()) : 0;
}
double AmountOf(std::string_view name) {
  const TypedValue value = FindVariableInProcess(name);
  return value.Is(ValueKind::kReal) ? value.AsReal() : 0;
}
std::string TextOf(std::string_view name) {
  const TypedValue value = FindVariableInProcess(name);
  return value.IsText() ? std::string(value.AsText()) : std::string();
}

// A text as it is; a number as the decimal text of its low 16 bits.
std::string AuxiliaryKey(const TypedValue& value, bool numberIsLongint) {
  if (value.IsText()) return std::string(value.AsText());
  const int32_t whole = numberIsLongint && value.Is(ValueKind::kLongint)
                            ? value.AsLong()
                            : RealToLong(value.IsNumber() ? value.AsReal() : 0);
  // The cast wraps: 40000 becomes "-25536" and 65537 becomes "1". Auxiliary numbers are 16-bit in
  // the records.
  return std::to_string(int16_t(whole));
}

// The records that the set loads, as the variables of the running process.
class VariablePublisher final : public AccountingListener {
 public:
  void AccountLoaded(const AccountRecord& account) override {
    SetReal("CNUM", account.Number());
    SetReal("CAND", account.Amount(AccountRecord::kOpeningDebit));
    SetReal("CANC", account.Amount(AccountRecord::kOpeningCredit));
    SetReal("CEXED", account.Amount(AccountRecord::kYearDebit));
    SetReal("CEXEC", account.Amount(AccountRecord::kYearCredit));
    SetReal("CPERD", account.Amount(AccountRecord::kDebitTotal));
    SetReal("CPERC", account.Amount(AccountRecord::kCreditTotal));
    SetReal("CAUX", account.HasAuxiliaries() ? 1 : 0);
    SetText("CLIB", account.Label());
  }

  void AuxiliaryLoaded(int32_t accountNumber, const AuxiliaryRecord& auxiliary,
                       const std::vector<std::string>& addresses) override {
    // The layout gives the offsets of the amounts, so the same names serve client or supplier
    // records and other auxiliaries.
    const AuxiliaryLayout& layout = auxiliary.Layout();
    SetReal("ACPT", accountNumber);
    SetReal("ANUM", auxiliary.Number());
    SetReal("AGEN", double(auxiliary.Kind()));
    SetReal("AAND", auxiliary.Amount(layout.openingDebit));
    SetReal("AANC", auxiliary.Amount(layout.openingCredit));
    SetReal("AEXEC", auxiliary.Amount(layout.yearCredit));
    SetReal("AEXED", auxiliary.Amount(layout.yearDebit));
    SetReal("APERC", auxiliary.Amount(layout.creditTotal));
    SetReal("APERD", auxiliary.Amount(layout.debitTotal));
    SetText("ALIB", auxiliary.Label());
    static constexpr std::string_view kAddressNames[] = {"AADR1", "AADR2", "AADR3", "AADR4",
                                                         "ACOM"};
    // All five names are written each time: with two addresses, AADR3, AADR4 and ACOM are blanked,
    // or they would still show the previous auxiliary's.
    for (size_t i = 0; i < std::size(kAddressNames); ++i)
      SetText(kAddressNames[i], i < addresses.size() ? addresses[i] : std::string_view());
  }

  void EntryLoaded(int32_t accountNumber, int32_t auxiliaryNumber, const EntryRecord& entry,
                   bool hasAnalyticCode) override {
    SetReal("ECPT", accountNumber);
    SetReal("EAUX", auxiliaryNumber);
    SetReal("EJOUR", entry.Journal());
    SetReal("ENUM", entry.PieceAndLine());
    const double amount = entry.SignedAmount();
    // A zero amount is stored with the debit flag, so SignedAmount gives -0.0 for it; the
    // comparison holds for that too and publishes a plain 0.
    SetReal("EVAL", amount == 0 ? 0 : amount);
    SetVariableInProcess("EDAT", TypedValue::Date(entry.Date()));
    SetText("ELIB", entry.Label());
    SetText("ELET", entry.Lettering());
    SetText("EPIEC", entry.Piece());
    if (hasAnalyticCode) SetText("EANA", entry.AnalyticCode());
  }
};

// The routines reach the set through here, so the listener is in place before anything loads. The
// publisher is static, so its address stays valid between calls, and it holds no state, so setting
// it again loses nothing.
AccountingFileSet& Set() {
  static VariablePublisher publisher;
  AccountingFileSet& set = TheAccountingSet();
  set.SetListener(&publisher);
  return set;
}

// Raises error 34 when no set is open; `outcome` also sets OKGS to 0 then.
bool RequireOpenSet(RoutineCallFrame& frame, bool outcome) {
  if (Set().IsOpen()) return true;
  RaiseLanguageError(kErrNoAccountingSet, frame);
  // With `outcome` false OKGS keeps its earlier value, which then says nothing about this call.
  if (outcome) SetOutcome(false);
  return false;
}

void SetOutcomeIfAny(std::optional<bool> outcome) {
  if (outcome) SetOutcome(*outcome);
}

void LoadAccountByNumber(RoutineCallFrame& frame) {
  if (!RequireOpenSet(frame, false)) return;
  const TypedValue number = GetArgValue(frame, 1);
  const int32_t whole =
      number.Is(ValueKind::kLongint) ? number.AsLong() : RealToLong(number.AsReal());
  SetOutcome(Set().LoadAccountByNumber(whole));
}

void FindAuxiliary(RoutineCallFrame& frame) {
  if (!RequireOpenSet(frame, false)) return;
  SetOutcome(Set().FindAuxiliary(AuxiliaryKey(GetArgValue(frame, 1), true)));
}

void LoadEntryAt(RoutineCallFrame& frame) {
  if (!RequireOpenSet(frame, true)) return;
  const TypedValue index = GetArgValue(frame, 1);
  const int32_t n = index.Is(ValueKind::kLongint) ? index.AsLong() : RealToLong(index.AsReal());
  SetOutcome(Set().LoadEntryAt(n));
}

// Reads four variables only. The year amounts and totals that AccountLoaded publishes, CEXED to
// CPERC, are not taken over into the new account.
void AppendAccount(RoutineCallFrame& frame) {
  if (!RequireOpenSet(frame, true)) return;
  NewAccount account{.number = WholeNumberOf("CNUM"),
                     .openingDebit = AmountOf("CAND"),
                     .openingCredit = AmountOf("CANC"),
                     .label = TextOf("CLIB")};
  SetOutcome(Set().AppendAccount(account));
}

// ACOM goes last, in the order in which AuxiliaryLoaded hands the addresses out. AGEN is not read,
// so setting it does not choose the new record's kind.
void AppendAuxiliary(RoutineCallFrame& frame) {
  if (!RequireOpenSet(frame, true)) return;
  NewAuxiliary auxiliary{.account = WholeNumberOf("ACPT"),
                         .number = WholeNumberOf("ANUM"),
                         .label = TextOf("ALIB"),
                         .openingDebit = AmountOf("AAND"),
                         .openingCredit = AmountOf("AANC"),
                         .addresses = {TextOf("AADR1"), TextOf("AADR2"), TextOf("AADR3"),
                                       TextOf("AADR4"), TextOf("ACOM")}};
  SetOutcome(Set().AppendAuxiliary(auxiliary));
}

// ENUM is not read, so the piece and line number cannot be given through it. EAUX may hold a text
// key or a number, and a number goes through its real value, the form in which EntryLoaded
// publishes it.
void AppendEntry(RoutineCallFrame& frame) {
  if (!RequireOpenSet(frame, false)) return;
  const TypedValue date = FindVariableInProcess("EDAT");
  NewEntry entry{.account = WholeNumberOf("ECPT"),
                 .auxiliaryKey = AuxiliaryKey(FindVariableInProcess("EAUX"), false),
                 .journal = WholeNumberOf("EJOUR"),
                 .label = TextOf("ELIB"),
                 .piece = TextOf("EPIEC"),
                 .lettering = TextOf("ELET"),
                 .analyticCode = TextOf("EANA"),
                 .date = date.Is(ValueKind::kDate) ? date.AsDate() : DateRecord(),
                 .amount = AmountOf("EVAL")};
  SetOutcome(Set().AppendEntry(entry));
}

void OpenSet(RoutineCallFrame& frame) {
  // The old set is closed first, so it does not stay open behind a cancelled choice or a failed
  // opening.
  Set().Close();
  std::string path;
  if (frame.Count() >= 1) path = GetArgText(frame, 1);
  if (path.empty()) {
    const FileReply reply = ChooseExistingDocument({}, kAccountingMainFileType);
    if (!reply.good) return SetOutcome(false);
    path = std::string(reply.name.View());
  } else {
    // DOCUMENT receives the path as the caller gave it, so this has to come before the conversion
    // for the layer.
    SetStringVariable({"DOCUMENT"}, path);
    path = MethodPathToLayer(path);
  }
  SetOutcome(Set().Open(path) == kNoErr);
}

// Raises no error when no set is open, and does not set OKGS.
void CloseSet(RoutineCallFrame&) { Set().Close(); }

// Nothing more is needed when the check fails: it has already set OKGS to 0. The same holds for
// the three routines below.
void NextAuxiliary(RoutineCallFrame& frame) {
  if (RequireOpenSet(frame, true)) SetOutcome(Set().NextAuxiliary());
}
void NextEntry(RoutineCallFrame& frame) {
  if (RequireOpenSet(frame, true)) SetOutcome(Set().NextEntry());
}
void FirstAuxiliary(RoutineCallFrame& frame) {
  if (RequireOpenSet(frame, true)) SetOutcome(Set().FirstAuxiliary());
}
void FirstEntry(RoutineCallFrame& frame) {
  if (RequireOpenSet(frame, true)) SetOutcome(Set().FirstEntry());
}
// The set may return no value here, and then OKGS is left alone, as it also is when no set is
// open.
void NextAccount(RoutineCallFrame& frame) {
  if (RequireOpenSet(frame, false)) SetOutcomeIfAny(Set().NextAccount());
}
void FirstAccount(RoutineCallFrame& frame) {
  if (RequireOpenSet(frame, false)) SetOutcomeIfAny(Set().FirstAccount());
}

// True when no set is open, after error 34, so that a loop waiting for the end does not run on.
// The two tests below answer in the same way.
void IsPastLastAccount(RoutineCallFrame& frame) {
  SetResultBoolean(frame, !RequireOpenSet(frame, false) || Set().IsPastLastAccount());
}
void IsWithoutAuxiliary(RoutineCallFrame& frame) {
  SetResultBoolean(frame, !RequireOpenSet(frame, false) || !Set().HasCurrentAuxiliary());
}
void IsWithoutEntry(RoutineCallFrame& frame) {
  SetResultBoolean(frame, !RequireOpenSet(frame, false) || !Set().HasCurrentEntry());
}

// Reports through its result alone and leaves OKGS untouched.
void NextLetteringCode(RoutineCallFrame& frame) {
  SetResultString(frame, RequireOpenSet(frame, false) ? Set().NextLetteringCode() : "");
}

void LetterCurrentEntry(RoutineCallFrame& frame) {
  if (!RequireOpenSet(frame, true)) return;
  // Kept in a local because the view taken from it has to last until the set has returned. A value
  // that is not text is passed as an empty code.
  const TypedValue code = GetArgValue(frame, 1);
  SetOutcome(Set().LetterCurrentEntry(code.IsText() ? code.AsText() : std::string_view()));
}

}  // namespace

void InstallAccountingRoutines() {
  InstallRoutine(123, LoadAccountByNumber);
  InstallRoutine(124, FindAuxiliary);
  InstallRoutine(125, LoadEntryAt);
  InstallRoutine(126, AppendAccount);
  InstallRoutine(127, AppendAuxiliary);
  InstallRoutine(128, AppendEntry);
  InstallRoutine(129, OpenSet);
  InstallRoutine(130, CloseSet);
  InstallRoutine(131, NextAuxiliary);
  InstallRoutine(132, NextEntry);
  InstallRoutine(133, FirstAuxiliary);
  InstallRoutine(134, FirstEntry);
  InstallRoutine(135, NextAccount);
  InstallRoutine(136, FirstAccount);
  InstallRoutine(137, IsPastLastAccount);
  InstallRoutine(138, IsWithoutAuxiliary);
  InstallRoutine(139, IsWithoutEntry);
  InstallRoutine(141, NextLetteringCode);
  InstallRoutine(142, LetterCurrentEntry);
}

}  // namespace zq
