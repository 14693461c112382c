#pragma once

#include "shell/reporting/presenter.h"

namespace zq {

// Shows errors, alerts, questions and progress in windows. What cannot be shown goes to standard
// error and counts as cancelled.
Presenter& WindowPresenter();

}  // namespace zq
