#pragma once

// Apart from the project's headers, which X's would spoil.

namespace zq::test {

// Opens a connection of its own to the display, and sends an event to a window that has gone, as
// another program's haste may lead to. Returns once the server has answered, which it does with
// an error; false when there is no display to connect to.
bool SendToAGoneWindow();

}  // namespace zq::test
