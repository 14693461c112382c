#pragma once

#include <cstdint>
#include <string_view>

#include "platform/system/error.h"
#include "platform/text/pstring.h"
#include "shell/reporting/presenter.h"

// Small modal messages and questions. Other processes run while one waits for its answer.

namespace zq {

inline constexpr Error kErrInterrupted{-9996};

// Any form that only shows texts and takes a button, or one line of text.
Answer AskQuestion(const Question& question);

void ShowAlert(std::string_view message);
// Three items of a string list; item 0 gives an empty text.
void ShowStringListAlert(int16_t listId, int item0, int item1, int item2);
void ShowNumberAlert(int16_t number);
void ShowRecordLockedDialog(std::string_view message, int processNumber);

// True when accepted.
bool ConfirmAlert(std::string_view message);
bool AskAreYouSure();

// What the user typed, even after a cancel; gOperationInterrupted says whether it was one.
Str80 AskTextDialog(std::string_view prompt, std::string_view answer);
Str80 AskText(std::string_view prompt);

// Says that the operation was interrupted. Gives kErrInterrupted and stores it in gLanguageError
// and gLayerError.
Error ShowWaitNote();
// For start-up, before forms can be shown.
void ShowMessageNote(std::string_view message);

}  // namespace zq
