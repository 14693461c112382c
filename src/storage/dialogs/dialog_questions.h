#pragma once

#include "storage/open/storage_questions.h"

namespace zq {

// The storage's questions, put to the user in dialogs.
StorageQuestions& DialogQuestions();

}  // namespace zq
