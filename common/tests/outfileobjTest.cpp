/*
 * Tests outfileobj, a buffered text writer, and outprocobj, a variant that can send its lines to a
 * messenger. The writer breaks pages with a form-feed line, repeats headings on each page, and
 * builds lines from field-width pictures. OpenWriter exposes its protected buffer, current line
 * and widths. Each ReportTest writes to a file in its own temporary directory.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "RecordingMessenger.h"
#include "TempDir.h"
#include "outfileobj.h"

namespace {

using wuxtest::RecordingMessenger;

// A writer whose buffer, line and picture widths the tests can see.
class OpenWriter : public outfileobj {
 public:
  const std::string& buffered() const { return outBuffer; }
  const std::string& line() const { return currentLine; }
  const std::vector<std::int32_t>& widths() const { return fieldWidths; }
};

// Binary mode reads form feeds and zero bytes back without any newline translation.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class ReportTest : public ::testing::Test {
 protected:
  void Open(outfileobj& writer, std::uint32_t pageLength) {
    ASSERT_TRUE(writer.setoutfile(path, pageLength, 1));
  }
  wuxtest::TempDir dir;
  // Set after dir, which is declared first and so constructed first.
  std::string path = dir.file("report.txt");
};

// ---- Pages and headings -----------------------------------------------------------

TEST_F(ReportTest, FiveLinesWithPageLengthThree) {
  outfileobj writer;
  Open(writer, 3);
  EXPECT_EQ(writer.get_filename(), path);
  for (const char* line : {"1", "2", "3", "4", "5"}) writer.putStr(line, true);
  EXPECT_TRUE(writer.closeout());
  // With page length 3, four lines come out before the "\f" line.
  EXPECT_EQ(ReadFile(path), "1\n2\n3\n4\n\f\n5\n");
}

TEST_F(ReportTest, HeadingsStartEveryPage) {
  outfileobj writer;
  Open(writer, 4);
  writer.writeheadding(0, "Report");
  writer.writeheadding2("Cols");
  for (const char* line : {"a", "b", "c", "d", "e", "f"}) writer.putStr(line, true);
  EXPECT_TRUE(writer.closeout());
  // Both heading lines are written again after each form feed, and they count toward the page.
  EXPECT_EQ(ReadFile(path), "Report\nCols\na\nb\nc\n\f\nReport\nCols\nd\ne\nf\n");
}

// The same heading call goes after a blank line on a page with 2 lines used, but onto a new page
// after 6.
TEST_F(ReportTest, HeadingOnANewPageOnlyWhenItDoesNotFitInAHalfUsedPage) {
  const struct {
    int linesBefore;
    const char* expected;
  } cases[] = {
      {2, "l\nl\n\nChapter 2\n"},
      {6, "l\nl\nl\nl\nl\nl\n\f\nChapter 2\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.linesBefore);
    outfileobj writer;
    Open(writer, 10);
    for (int i = 0; i < c.linesBefore; ++i) writer.putStr("l", true);
    writer.writeheadding(3, "Chapter 2");
    EXPECT_TRUE(writer.closeout());
    EXPECT_EQ(ReadFile(path), c.expected);
  }
}

TEST_F(ReportTest, PageLengthZeroNeverStartsAPage) {
  outfileobj writer;
  Open(writer, 0);
  for (int i = 0; i < 200; ++i) writer.putStr("x", true);
  EXPECT_TRUE(writer.closeout());
  EXPECT_EQ(ReadFile(path).find('\f'), std::string::npos);
  // 200 lines of "x\n" make 400 bytes.
  EXPECT_EQ(ReadFile(path).size(), 400u);
}

// ---- Building lines -----------------------------------------------------------------

TEST(ReportFields, PictureWidths) {
  const struct {
    const char* picture;
    std::vector<std::int32_t> widths;
  } cases[] = {
      {"  xxx  yy", {5, 4}}, {"xx  ", {2}}, {"", {}}, {"a b", {1, 2}}, {"   ", {}},
  };
  for (const auto& c : cases) {
    OpenWriter writer;
    writer.setfieldlens(c.picture);
    EXPECT_EQ(writer.widths(), c.widths) << c.picture;
  }
}

TEST(ReportFields, FieldsCharactersAndBlanks) {
  OpenWriter writer;
  writer.setfieldlens("  xxx  yy");
  // A width of -1 right-aligns in the next picture width: "ab" in 5 and "c" in 4. Past the last
  // width, "d" is appended as it is.
  writer.addfield("ab", -1);
  writer.addfield("c", -1);
  EXPECT_EQ(writer.line(), "   ab   c");
  writer.addfield("d", -1);
  EXPECT_EQ(writer.line(), "   ab   cd");

  writer.clearStr();
  // A width of 0 joins fields with ", ".
  writer.addfield("a", 0);
  writer.addfield("b", 0);
  EXPECT_EQ(writer.line(), "a, b");

  writer.clearStr();
  writer.putChar('<');
  writer.putspaces(3);
  // Text longer than its width is not cut.
  writer.addfield("toolong", 3);
  EXPECT_EQ(writer.line(), "<   toolong");

  writer.clearStr();
  writer.addfloatfield(3.14159, 2, 8);
  EXPECT_EQ(writer.line(), "    3.14");

  writer.clearStr();
  writer.setfieldlens(" xxxxxxxxxxxxxx");
  // With UINT32_MAX as the width, the picture's width of 15 is used, and 1234.5 comes out as
  // "1.23e+03".
  writer.addfloatfield(1234.5, 2, UINT32_MAX);
  EXPECT_EQ(writer.line(), "       1.23e+03");
}

// ---- Buffer, file and errors --------------------------------------------------------

TEST_F(ReportTest, BufferGoesOutPastItsThreshold) {
  OpenWriter writer;
  Open(writer, 0);
  writer.putStr(std::string(5119, 'x'), true);
  // 5119 characters plus the newline are still held in the buffer. The next putStr writes it out,
  // and the file ends at 5121 bytes.
  EXPECT_EQ(writer.buffered().size(), 5120u);
  writer.putStr("", true);
  EXPECT_TRUE(writer.buffered().empty());
  EXPECT_TRUE(writer.closeout());
  EXPECT_EQ(ReadFile(path).size(), 5121u);
}

TEST_F(ReportTest, ZeroBytesAreWrittenToo) {
  outfileobj writer;
  Open(writer, 0);
  // Built with an explicit length so the zero byte stays in the string.
  writer.putStr(std::string("a\0b", 3), true);
  EXPECT_TRUE(writer.closeout());
  EXPECT_EQ(ReadFile(path), std::string("a\0b\n", 4));
}

TEST_F(ReportTest, DestroyingTheWriterWritesWhatIsBuffered) {
  {
    outfileobj writer;
    Open(writer, 0);
    writer.putStr("kept", true);
  }
  EXPECT_EQ(ReadFile(path), "kept\n");
}

TEST_F(ReportTest, CopiesShareTheFileAndCloseItOnce) {
  outfileobj writer;
  Open(writer, 0);
  writer.putStr("one", true);
  outfileobj copy(writer);
  // The copy carries the pending "one", so the file gets both lines through the copy.
  copy.putStr("two", true);
  EXPECT_TRUE(copy.closeout());
  EXPECT_TRUE(writer.closeout());  // the file is closed already; the buffer is dropped
  EXPECT_EQ(ReadFile(path), "one\ntwo\n");
}

TEST_F(ReportTest, WriteErrorsAreReportedByCloseout) {
  // Writes to /dev/full fail. closeout reports this once, and the second call returns true.
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  outfileobj writer;
  ASSERT_TRUE(writer.setoutfile("/dev/full", 0, 1));
  for (int i = 0; i < 100; ++i) writer.putStr(std::string(100, 'x'), true);
  EXPECT_FALSE(writer.closeout());
  EXPECT_TRUE(writer.closeout());  // nothing open any more, nothing failed since
}

TEST_F(ReportTest, FileThatCannotBeOpened) {
  outfileobj writer;
  // Opening fails when the directory is missing, and the writer does not create it. Later lines
  // are dropped, and closeout still returns true.
  EXPECT_FALSE(writer.setoutfile(dir.file("missing/report.txt"), 10, 0));
  writer.putStr("dropped", true);
  EXPECT_TRUE(writer.closeout());
  EXPECT_FALSE(std::filesystem::exists(dir.file("missing")));
}

TEST_F(ReportTest, MessengerWriterSendsLinesAsMessages) {
  RecordingMessenger messages;
  outprocobj writer(&messages);
  Open(writer, 2);
  for (const char* line : {"1", "2", "3", "4"}) writer.putStr(line, true);
  // With page length 2, the form feed comes after three lines and is a message of its own.
  ASSERT_EQ(messages.texts(), (std::vector<std::string>{"1", "2", "3", "\f", "4"}));
  for (const auto& record : messages.records()) {
    EXPECT_EQ(record.caption, "");
    EXPECT_EQ(record.kind, RecordingMessenger::Kind::Message);
  }

  // Without a messenger, lines go to the file, and the count of five messages stays the same.
  writer.set_outproc(nullptr);
  writer.putStr("to file", true);
  EXPECT_TRUE(writer.closeout());
  EXPECT_EQ(ReadFile(path), "to file\n");
  EXPECT_EQ(messages.records().size(), 5u);
}

}  // namespace
