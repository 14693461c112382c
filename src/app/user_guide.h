#pragma once

namespace zq {

// Has the desktop open the guide that lies beside the program, or else tells the user where it is.
void ShowUserGuide();

}  // namespace zq
