/*
 * Puts errors before the user and stores their codes for the running method. The work comes down
 * to two steps: Show builds the alert's question and asks it, and Store sets the error words.
 * Reporters that do both ask MayShow first and store after the alert, so that a code raised while
 * it is up does not replace the reported one. Reporters that only show look at gShowErrors alone.
 */
#include "shell/reporting/errors.h"

#include "foundation/memory/handles.h"
#include "foundation/resources/indexed_strings.h"
#include "shell/process/scheduler.h"
#include "shell/reporting/alerts.h"

namespace zq {
namespace {

constexpr ResourceId kCodeTexts = 90;
constexpr ResourceId kClassTexts = 91;
constexpr ResourceId kCompileTexts = 159;
constexpr StringItem kUnknownCodeText{kCodeTexts, 1};
constexpr StringItem kFileLabel{92, 1};
constexpr StringItem kNumberLabel{92, 6};
constexpr StringItem kCompileHeading{158, 1};

constexpr int32_t kReserveSize = 10'000;

// A code without its sign, and its item in kCodeTexts.
constexpr std::pair<int, int> kCodeItems[] = {
    {17, 21},    {27, 22},    {33, 2},     {34, 3},    {35, 49},    {36, 4},     {37, 5},
    {38, 50},    {39, 6},     {40, 7},     {42, 8},    {43, 9},     {44, 10},    {45, 11},
    {46, 10},    {47, 12},    {48, 13},    {49, 12},   {51, 51},    {54, 52},    {108, 23},
    {120, 53},   {124, 54},   {128, 24},   {200, 47},  {201, 48},   {4100, 25},  {4101, 26},
    {8150, 27},  {8151, 28},  {9938, 59},  {9948, 58}, {9949, 57},  {9950, 56},  {9955, 55},
    {9956, 46},  {9958, 45},  {9976, 44},  {9977, 43}, {9983, 42},  {9984, 41},  {9985, 40},
    {9987, 39},  {9989, 33},  {9990, 32},  {9991, 31}, {9992, 30},  {9993, 29},  {9994, 19},
    {9995, 18},  {9996, 17},  {9997, 16},  {9998, 14}, {9999, 15},  {10500, 34}, {10501, 35},
    {10502, 36}, {10503, 37}, {10504, 38}, {9952, 71}, {10505, 72}, {61, 73},    {9986, 74},
    {192, 75},   {199, 76}};

RawHandle gErrorReserve;

std::string Text(StringItem item) { return GetIndexedString(item).ToString(); }


// The reserve is let go before the question is built, so that building and showing it can use that
// memory, and ScopeExit takes it again on the way out. False also covers the case that nothing was
// shown.
bool Show(std::optional<ErrorClassIndex> errorClass, std::string_view classText,
          std::string_view detail, std::string_view action, Error code) {
  if (gCurrentProcess->inDialogContext() || gCurrentProcess->abortRequested()) return false;
  ReleaseErrorReserve();
  const ScopeExit reserve(HoldErrorReserve);
  Question question{.form = action.empty() ? "ErrorAction" : "ErrorRuntime",
                    .texts = {{"Mess0", Str80(classText).ToString()},
                              {"Mess1", Str80(detail).ToString()},
                              {"Mess2", DescribeErrorCode(code)},
                              {"Mess3", Str80(action).ToString()}},
                    .isError = true,
                    .errorClass = errorClass.value_or(ErrorClassIndex{}),
                    .code = code};
  // Both 9999 and -9999 count as a full data file. The offer needs mayAdd to be set and to agree
  // at this moment; the form's name then gets a "1", as in "ErrorAction1", and the question gets
  // the extra button.
  if (std::abs(code) == kErrNoRoomForRecord && gRoomOffer.mayAdd && gRoomOffer.mayAdd()) {
    question.form += "1";
    question.otherButtons = {"bAdd"};
  }
  // Choosing bAdd adds the room here but gives false, since it does not confirm the caller's
  // action.
  const Answer answer = AskQuestion(question);
  if (answer.otherButton == "bAdd" && gRoomOffer.add) gRoomOffer.add();
  return answer.accepted && answer.otherButton.empty();
}

// Callers go on to test the layer's error word, which showing an alert would disturb.
bool Show(ErrorClassIndex errorClass, Error code, std::string_view detail = {},
          std::string_view action = {}) {
  const ScopedValue layerError(gLayerError, gLayerError);
  // While a record is being transferred, class 22 becomes 78, so the alert takes item 78 of list
  // 91 as its class text.
  if (errorClass == ErrorClassIndex::kReadRecord && gRecordTransferActive) {
    errorClass = ErrorClassIndex::kTransferRecord;
  }
  return Show(errorClass, Text({kClassTexts, static_cast<int>(errorClass)}), detail, action, code);
}

bool MayShow() { return gShowErrors && !gCurrentProcess->errorMethodInstalled; }

void Store(Error code) {
  if (gCurrentProcess->errorMethodInstalled) gCurrentProcess->errorMethodCode = code;
  gLanguageError = code;
}

// The flag belongs to the calling reporter and is set only while its alert is up. A nested call
// skips the alert but still stores its code.
void ShowOnceAndStore(bool& showing, ErrorClassIndex errorClass, Error code,
                      std::string_view text) {
  if (MayShow() && !showing) {
    const ScopedValue guard(showing, true);
    Show(errorClass, code, text);
  }
  Store(code);
}

}  // namespace

// The sign is dropped for the search but kept in the text of an unknown code: -43 finds 43 and
// gives item 9 of list 90, while -5000, not in the table, gives the unknown-code text followed by
// "-5000". The table is not in order throughout, so it is searched from the front.
std::string DescribeErrorCode(Error code) {
  const auto* known = std::ranges::find(kCodeItems, std::abs(code), &std::pair<int, int>::first);
  if (known == std::end(kCodeItems)) return Text(kUnknownCodeText) + std::to_string(code);
  return Text({kCodeTexts, known->second});
}

// There is no class here, so the question carries class 0, and neither gShowErrors nor an error
// method holds the alert back.
bool ShowErrorAlert(std::string_view classText, std::string_view detailText,
                    std::string_view actionText, Error code) {
  return Show(std::nullopt, classText, detailText, actionText, code);
}

void ReportError(ErrorClassIndex errorClass, Error code) {
  if (gShowErrors) Show(errorClass, code);
}

void ReportNamedError(ErrorClassIndex errorClass, Error code, std::string_view name) {
  if (gShowErrors) Show(errorClass, code, Text(kFileLabel).append(name));
}

void ReportNumberedError(ErrorClassIndex errorClass, Error code, int32_t number) {
  if (gShowErrors) Show(errorClass, code, Text(kNumberLabel) + std::to_string(number));
}

void ReportErrorSetting10001(ErrorClassIndex errorClass, Error code) {
  ReportError(errorClass, code);
  gLanguageError = kErrMemoryStop;
}

void ReportOrStoreError(ErrorClassIndex errorClass, Error code, std::string_view name) {
  ReportAndStoreError(errorClass, code, Text(kFileLabel).append(name));
}

bool ErrorsMayShow() { return MayShow(); }

bool ShowErrorOfClass(ErrorClassIndex errorClass, Error code, std::string_view detail,
                      std::string_view action) {
  return Show(errorClass, code, detail, action);
}

void StoreError(Error code) { Store(code); }

// The alert gets the code as it came; only for storing does 9999 become -9999. When no alert may
// show, Show is skipped and the result is false, yet the code is stored.
bool ReportAndStoreError(ErrorClassIndex errorClass, Error code, std::string_view detail,
                         std::string_view action) {
  const bool accepted = MayShow() && Show(errorClass, code, detail, action);
  Store(code == kErrNoRoomForRecord ? kErrNoRoomForIndex : code);
  return accepted;
}

void ReportLanguageError(ErrorClassIndex errorClass, Error code) {
  static bool showing = false;
  ShowOnceAndStore(showing, errorClass, code, {});
}

void ReportLanguageErrorWithText(ErrorClassIndex errorClass, Error code, std::string_view text) {
  static bool showing = false;
  ShowOnceAndStore(showing, errorClass, code, text);
}

void ShowCompileMessage(int16_t code, std::string_view text, int32_t number) {
  constexpr int kCompileErrorBase = -20000;
  if (code >= 0) gLanguageError = Error(kCompileErrorBase - code);
  std::string message = Text({kCompileTexts, std::abs(code)});
  if (message.empty()) message = Text(kUnknownCodeText) + std::to_string(code);
  AskQuestion({.form = "MessageComp",
               .texts = {{"mess0", text.empty() ? Text(kCompileHeading) : std::string(text)},
                         {"mess1", message},
                         {"mess2", text.empty() ? "" : std::to_string(number)}}});
}

void HoldErrorReserve() {
  if (!gErrorReserve) gErrorReserve = TbxNewHandle(kReserveSize);
}

// The pointer is cleared before the handle is disposed of, so a second release finds nothing to
// free.
void ReleaseErrorReserve() { DisposeHandleIfAny(std::exchange(gErrorReserve, nullptr)); }

}  // namespace zq
