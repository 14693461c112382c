/*
 * Checks the program's outer edge without opening a database: one instance per folder, the reading
 * of a frame position from text, and the command line's answers. The instance test relies on
 * object lifetimes, while the command-line test compares the exit status and both output streams
 * for each case.
 */
#include <gtest/gtest.h>

#include "app/program.h"
#include "app/single_instance.h"

namespace zq {
namespace {

TEST(SingleInstance, TheSecondOfOneFolderWakesTheFirst) {
  {
    // Both objects live in this inner block, so the folder is free again for the check after it.
    const SingleInstance first("/opt/a");
    const SingleInstance second("/opt/a");
    EXPECT_TRUE(first.IsFirst());
    EXPECT_FALSE(second.IsFirst());
    EXPECT_TRUE(SingleInstance("/opt/b").IsFirst());

    EXPECT_FALSE(first.TakeActivation());
    second.ActivatePreviousInstance();
    EXPECT_TRUE(first.TakeActivation());
    // Taking an activation uses it up: one wake gives one true.
    EXPECT_FALSE(first.TakeActivation());
  }
  EXPECT_TRUE(SingleInstance("/opt/a").IsFirst());
}

TEST(FramePosition, IsFourRunsOfDigits) {
  EXPECT_EQ(ParseFramePosition("10 20 600 400"), (Rect{20, 10, 400, 600}));
  // Signs and commas only separate runs, so -4 reads as 4, and the fifth run is ignored.
  EXPECT_EQ(ParseFramePosition("-4,-4,1028,772 9"), (Rect{4, 4, 772, 1028}));
  EXPECT_EQ(ParseFramePosition("10 20"), Rect{});
  // The second run is the top, which a first run too long for an integer must not disturb.
  EXPECT_EQ(ParseFramePosition("99999999999999999999 1 2 3").top, 1);
}

// Help goes to the standard output; any other option is refused with the usage and status 2,
// wherever it stands.
TEST(CommandLine, GivesHelpAndRefusesAnyOtherOption) {
  const struct {
    std::vector<std::string> arguments;
    int status;
    bool toStdout;
  } cases[] = {{{"--help"}, EXIT_SUCCESS, true},
               {{"-h"}, EXIT_SUCCESS, true},
               {{"-x"}, 2, false},
               {{"Shop.ZQB", "--verify"}, 2, false}};
  for (const auto& c : cases) {
    // The pointers lead into these copies, which must outlive the call.
    std::vector<std::string> texts = c.arguments;
    std::vector<char*> arguments;
    for (std::string& text : texts) arguments.push_back(text.data());
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const int status = ProgramMain(arguments);
    const std::string out = testing::internal::GetCapturedStdout();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(status, c.status) << c.arguments.back();
    EXPECT_TRUE((c.toStdout ? out : err).starts_with("usage: zqtool [FILE]\n"))
        << c.arguments.back();
    EXPECT_EQ(c.toStdout ? err : out, "") << c.arguments.back();
  }
}

}  // namespace
}  // namespace zq
