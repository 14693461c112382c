/*
 * Builds small PDF files in memory, compacts them and checks the outcome. Document numbers its
 * objects in the order they are added, writes them out and records their offsets in the table. The
 * first test hands the compacted file to outside PDF programs, so the result is not judged by the
 * project's own reader. The second changes one detail at a time with Replaced and expects a
 * refusal, then cuts the file at every length.
 */
#include "platform/printing/pdf_compaction.h"

#include <gmock/gmock.h>

#include <fstream>
#include <string>
#include <vector>

#include "support/outside_program.h"
#include "support/temp_folder.h"

namespace zq {
namespace {

// The text holds escaped parentheses and the words endobj and stream, which a reader that merely
// searches for keywords would take for structure.
std::string PageContent(int page) {
  return "BT /F1 12 Tf 72 700 Td (Page " + std::to_string(page) +
         " of the job \\(with parentheses\\) endobj stream) Tj ET";
}

// A document laid out as cairo lays one out: each page's dictionary, resources and content with
// the content's length in an object of its own, a table of offsets, and its trailer.
std::string Document(int pages, std::string_view trailerExtra = {}) {
  std::vector<std::string> objects(1);  // object 0 is free
  // Returns the new object's number, which is also its index in `objects`.
  const auto add = [&](std::string body) {
    objects.push_back(std::move(body));
    return int(objects.size()) - 1;
  };
  const int font = add("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
  // The catalog and the page tree get their numbers now and their bodies after the loop, since the
  // pages name the tree as parent and the tree lists the pages.
  const int catalog = add("");
  const int tree = add("");
  std::string kids;
  for (int page = 1; page <= pages; ++page) {
    const std::string content = PageContent(page);
    // The stream itself takes the next number and its length the one after: on page 1 they are 4
    // and 5. Nothing may be added between the two calls below.
    const int length = int(objects.size()) + 1;
    const int stream = add("<< /Length " + std::to_string(length) + " 0 R >>\nstream\n" + content +
                           "\nendstream");
    add(std::to_string(content.size()));
    const int resources = add("<< /Font << /F1 " + std::to_string(font) + " 0 R >> >>");
    // The % starts a comment that runs to the line break, so a reader has to skip the page number
    // to find /Parent.
    kids += std::to_string(add("<< /Type /Page % " + std::to_string(page) + "\n   /Parent " +
                               std::to_string(tree) + " 0 R /MediaBox [ 0 0 612 792 ] /Contents " +
                               std::to_string(stream) + " 0 R /Resources " +
                               std::to_string(resources) + " 0 R >>")) +
            " 0 R ";
  }
  objects[catalog] = "<< /Type /Catalog /Pages " + std::to_string(tree) + " 0 R >>";
  objects[tree] = "<< /Type /Pages /Kids [ " + kids + "] /Count " + std::to_string(pages) + " >>";
  // The title contains >> and endobj inside a string, where neither ends anything.
  const int info = add("<< /Creator (ZQ) /Title (A title with >> and endobj) >>");

  // These two lines take 15 bytes, so object 1 starts at offset 15.
  std::string file = "%PDF-1.5\n%\xb5\xed\xae\xfb\n";
  std::vector<size_t> offsets(objects.size());
  for (size_t number = 1; number < objects.size(); ++number) {
    offsets[number] = file.size();
    file += std::to_string(number) + " 0 obj\n" + objects[number] + "\nendobj\n";
  }
  const size_t table = file.size();
  file += "xref\n0 " + std::to_string(objects.size()) + "\n0000000000 65535 f \n";
  for (size_t number = 1; number < objects.size(); ++number) {
    // A table entry is exactly 20 bytes, with room here for the closing zero.
    char entry[21];
    std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", offsets[number]);
    file += entry;
  }
  file += "trailer\n<< /Size " + std::to_string(objects.size()) + "\n   /Root " +
          std::to_string(catalog) + " 0 R\n   /Info " + std::to_string(info) + " 0 R\n" +
          std::string(trailerExtra) + ">>\nstartxref\n" + std::to_string(table) + "\n%%EOF\n";
  return file;
}

// A view, not a copy: the string must outlive its use.
std::span<const uint8_t> BytesOf(const std::string& text) {
  return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

// Changes the first match and returns the text as it was when there is none.
std::string Replaced(std::string text, std::string_view from, std::string_view to) {
  const size_t at = text.find(from);
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

// Outside programs read the compacted file as the document it was: every page's text, the
// document's information, no complaint from a strict checker; and like pages cost little.
TEST(CompactPdf, GivesTheSameDocumentThatStrictReadersAcceptAtAFractionOfItsSize) {
  const std::string original = Document(40);
  const std::optional<Bytes> compact = CompactPdf(BytesOf(original));
  ASSERT_TRUE(compact);
  EXPECT_LT(compact->size(), original.size() / 2);

  test::TempFolder folder;
  const std::filesystem::path file = folder / "compact.pdf";
  // The stream is a temporary, so the file is written out and closed at the end of this statement,
  // before other programs open it.
  std::ofstream(file, std::ios::binary)
      .write(reinterpret_cast<const char*>(compact->data()), std::streamsize(compact->size()));
  const std::string path = "'" + file.string() + "'";
  // Error output is merged in, so that complaints are seen as well.
  EXPECT_THAT(test::OutputOf("qpdf --check " + path + " 2>&1"),
              testing::AllOf(testing::HasSubstr("No syntax or stream encoding errors"),
                             testing::Not(testing::HasSubstr("WARNING"))));
  EXPECT_THAT(test::OutputOf("pdfinfo " + path + " 2>&1"),
              testing::AllOf(testing::ContainsRegex("Pages: +40"),
                             testing::ContainsRegex("Title: +A title with >> and endobj"),
                             testing::Not(testing::HasSubstr("rror"))));
  // A page near the end shows that the page order and the shared parts survive; "rror" matches
  // both Error and error.
  const std::string text = test::OutputOf("pdftotext -f 37 -l 37 " + path + " - 2>&1");
  EXPECT_THAT(text, testing::HasSubstr("Page 37 of the job (with parentheses) endobj stream"));
  EXPECT_THAT(text, testing::Not(testing::HasSubstr("rror")));
}

// What it does not recognise it leaves alone: the caller keeps the file as it was.
TEST(CompactPdf, RefusesWhatItDoesNotRecognise) {
  const std::string good = Document(2);
  const size_t table = good.find("\nxref\n") + 1;
  // The object holding page 1's content length, which is 83.
  const std::string length = "\n" + std::to_string(PageContent(1).size()) + "\nendobj";
  const struct {
    const char* what;
    std::string file;
  } cases[] = {
      {"empty", ""},
      {"not a PDF", Replaced(good, "%PDF", "%PDG")},
      {"no pointer to the table", Replaced(good, "startxref", "startxrex")},
      {"a pointer past the end", Replaced(good, "startxref\n" + std::to_string(table),
                                          "startxref\n99999999")},
      {"an offset at another object", Replaced(good, "0000000015 00000 n", "0000000085 00000 n")},
      {"a count larger than the table", Replaced(good, "xref\n0 ", "xref\n0 9")},
      {"a stream longer than the file", Replaced(good, length, "\n999999\nendobj")},
      {"a length that is not a number", Replaced(good, length, "\n(83)\nendobj")},
      {"a stream without its end", Replaced(good, "endstream", "endstreak")},
      {"an earlier table", Replaced(good, "/Root", "/Prev 9 /Root")},
      {"encryption", Replaced(good, "/Root", "/Encrypt 3 0 R /Root")},
      {"a generation", Replaced(good, "00000 n", "00001 n")},
      {"a string never closed", Replaced(good, "(ZQ)", "(ZQ")},
      {"a key that is not a name", Replaced(good, "trailer\n<< /Size", "trailer\n<< (x) 1 /Size")},
      {"a dictionary never closed", Replaced(good, "/MediaBox [ 0 0 612 792 ]", "/MediaBox [ 0 0")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Catches an edit that found nothing to replace, which would otherwise test the good file.
    // Offset 85, used above, is where object 2 starts.
    EXPECT_NE(c.file, good);
    EXPECT_FALSE(CompactPdf(BytesOf(c.file)));
  }
  // The unedited file is accepted, so the refusals come from the edits.
  ASSERT_TRUE(CompactPdf(BytesOf(good)));
  // Cut anywhere, the file is either refused or read; the sanitizers see every read.
  for (size_t length = 0; length < good.size(); ++length)
    (void)CompactPdf(BytesOf(good.substr(0, length)));
}

}  // namespace
}  // namespace zq
