#pragma once

namespace zq {

// Under X, lets the frame outlive a request on a window that has gone: another program that asks
// for the clipboard and quits before the answer, say. Such an error is logged on standard error
// and ignored; any other goes to X's own handler.
//
// X has one handler for every connection of the program. Call this before SDL opens any: SDL puts
// a handler of its own above it, which passes every error on to the one that it found, and puts
// that one back as it closes its connections, where errors of their last requests still come in.
void IgnoreXErrorsOnGoneWindows();

}  // namespace zq
