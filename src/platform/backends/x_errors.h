#pragma once

namespace zq {

// Under X, lets the frame outlive a request on a window that has gone: another program that asks
// for the clipboard and quits before the answer, say. Such an error is logged on standard error
// and ignored; any other goes to the handler that was there before. Call it after SDL has opened
// its display.
void IgnoreXErrorsOnGoneWindows();

}  // namespace zq
