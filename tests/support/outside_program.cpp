/*
 * Reads the command's standard output through a pipe until it ends, then takes the exit status
 * from pclose, which must be zero.
 */
#include "support/outside_program.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace zq::test {

std::string OutputOf(const std::string& command) {
  std::string text;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) {
    ADD_FAILURE() << "cannot run " << command;
    return text;
  }
  char buffer[4096];
  while (size_t got = fread(buffer, 1, sizeof buffer, pipe)) text.append(buffer, got);
  EXPECT_EQ(pclose(pipe), 0) << command;
  return text;
}

}  // namespace zq::test
