/*
 * Runs the resource compiler as a process of its own on a folder with one source, then checks
 * either the file it wrote, read back through the resource layer, or what it printed as errors.
 * Each Compile overwrites theme.toml and errors, so Errors speaks of the latest run only.
 */
#include <gmock/gmock.h>

#include "platform/files/paths.h"
#include "platform/resources/resources.h"
#include "support/hex.h"
#include "support/temp_folder.h"

namespace zq {
namespace {

class ResourceCompiler : public testing::Test {
 protected:
  bool Compile(std::string_view source) {
    test::WriteWholeFile(folder / "theme.toml", AsBytes(source));
    // The shell enters the folder first, so the source folder, out.rsr and errors are all relative
    // to it.
    const std::string command = "cd '" + folder.Path().string() + "' && '" +
                                (ProgramFolder() / "zq_resource_compiler").string() +
                                "' . out.rsr 2>errors";
    return std::system(command.c_str()) == 0;
  }
  std::string Errors() const { return std::string(AsText(test::ReadWholeFile(folder / "errors"))); }

  test::TempFolder folder;
};

TEST_F(ResourceCompiler, WritesAFileThatTheLayerReads) {
  ASSERT_TRUE(Compile(R"(
      [[strings]]
      id = 5
      2 = "Café"
      [[record]]
      type = "Test"
      id = -1
      name = "Mixed"
      fields = [{ i16 = [1, -2] }, { pstring = "ab", size = 4 }, { at = 10, hex = "0a ff" }])"))
      << Errors();
  ASSERT_NE(TbxOpenApplicationResFile(folder / "out.rsr"), kNoResFile);
  EXPECT_EQ(TbxGetIndString(5, 1), "");
  // The source is UTF-8, while the resource holds Mac Roman, where é is the single byte 8E.
  EXPECT_EQ(TbxGetIndString(5, 2), "Caf\x8E");
  // The numbers are little-endian: 1 is 0100 and -2 is feff. The string takes its 4 bytes as
  // length 02, 'ab' and one 00, which ends at offset 8; two more zeros reach offset 10 for the
  // hex. The name is found although its case differs.
  EXPECT_THAT(TbxGetNamedResource("Test"_cc, "mixed").Span(),
              testing::ElementsAreArray(test::Hex("0100 feff 02 'ab' 00 0000 0aff")));
  EXPECT_EQ(TbxCloseAllResFiles(), kNoErr);
}

TEST_F(ResourceCompiler, AMistakeIsToldWithFileAndLineAndNothingIsWritten) {
  for (const auto& [source, line, message] : std::vector<std::tuple<const char*, int, const char*>>{
           {"[[strings]]\nid = 1\n1 = \"open\n", 3, ""},
           {"\n[[nonsense]]\nid = 1\n", 2, "unknown kind"},
           {"[[strings]]\n1 = \"a\"\nid = 40000\n", 3, "expected a number"},
           {"[[strings]]\nid = 1\n1 = \"\xE2\x98\x83\"\n", 3, "Mac Roman"},
           {"[[record]]\ntype = \"Test\"\nid = 1\nfields = []\nnmae = \"a\"\n", 5, "'nmae'"},
           {"[[file]]\ntype = \"Test\"\nid = 1\npath = \"absent\"\n", 4, "cannot read"},
           {"[[string]]\nid = 1\ntext = \"\"\n[[string]]\nid = 1\ntext = \"\"\n", 4, "toml:1"}}) {
    EXPECT_FALSE(Compile(source) || exists(folder / "out.rsr")) << source;
    EXPECT_THAT(Errors(), testing::HasSubstr("theme.toml:" + std::to_string(line) + ":"));
    EXPECT_THAT(Errors(), testing::HasSubstr(message));
  }
}

}  // namespace
}  // namespace zq
