#pragma once

#include <string>

namespace zq::test {

// What an outside program, run by the shell, writes to its standard output; the test fails unless
// it ends well.
std::string OutputOf(const std::string& command);

}  // namespace zq::test
