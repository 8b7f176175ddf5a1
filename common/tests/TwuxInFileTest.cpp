/*
 * Tests a buffered text reader that TwuxInFile opens through setreadfile with a messenger and a
 * record size. Callers pull lines with getLine, or characters and typed fields with readStr,
 * readIntg, readDouble, readChar and readQuotedStr, and move on with toendln. The reader accepts
 * CR, LF, CRLF and LFCR line ends, tracks line numbers, and skips to flagged sections. It reports
 * illegal characters through the messenger, and a reply of 2 stops section reading. The fixture
 * writes each text in binary, so line ends reach the reader unchanged.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "RecordingMessenger.h"
#include "TempDir.h"
#include "TwuxInFile.h"

namespace {

using wuxtest::RecordingMessenger;

// Writes a text to a file in a temporary folder and opens a reader on it.
class InFileTest : public ::testing::Test {
 protected:
  void Open(const std::string& content, std::uint32_t recordSize = 256) {
    path = dir.file("in.txt");
    // Binary mode stops the stream from translating line ends.
    std::ofstream(path, std::ios::binary) << content;
    ASSERT_TRUE(in.setreadfile(path, &messages, recordSize));
  }
  // Every line to the end of the data, through getLine.
  std::vector<std::string> AllLines() {
    std::vector<std::string> lines;
    while (!in.endfile()) lines.push_back(in.getLine());
    return lines;
  }
  // Closes the file even when a test fails part way through.
  void TearDown() override { in.closefiles(); }

  wuxtest::TempDir dir;
  std::string path;
  RecordingMessenger messages;
  TwuxInFile in;
};

// ---- Lines, line ends and the end of the data ---------------------------------

TEST_F(InFileTest, FixtureWithMixedLineEndsCommentsAndASection) {
  // Must be set before Open; the # header line is a comment and nextsect passes over it.
  in.commentChars = "#";
  in.sectionFlagChars = "[";
  Open(
      "# header\r\n"
      "[x,Nodes,first\n"
      "1,alpha, 2.5\r"
      "2,beta,3.5\n\r"
      "3,gamma,4.5 # trailing\r\n"
      "4,delta,5.5");

  ASSERT_TRUE(in.nextsect());
  EXPECT_EQ(in.sectionName, "Nodes");
  EXPECT_EQ(in.sectionText, "first");
  // After nextsect the line number already points at the first data line after the header.
  EXPECT_EQ(in.lineNumber, 3u);

  struct Row {
    std::uint32_t line;
    std::vector<std::string> fields;
    std::string comment;
  };
  std::vector<Row> rows;
  while (!in.endfile()) {
    Row row{in.lineNumber, {}, {}};
    in.getNextChar();  // loads the line
    while (!in.endline()) row.fields.push_back(in.readStr(0));
    row.comment = in.commentText;
    rows.push_back(std::move(row));
    in.toendln();
  }
  const std::vector<Row> expected = {
      {3, {"1", "alpha", "2.5"}, ""},           {4, {"2", "beta", "3.5"}, ""},  {5, {}, ""},
      {6, {"3", "gamma", "4.5 "}, " trailing"}, {7, {"4", "delta", "5.5"}, ""},
  };
  ASSERT_EQ(rows.size(), expected.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(rows[i].line, expected[i].line);
    EXPECT_EQ(rows[i].fields, expected[i].fields);
    EXPECT_EQ(rows[i].comment, expected[i].comment);
  }
  EXPECT_TRUE(in.endfile());
  // Past the end, getNextChar returns 0.
  EXPECT_EQ(in.getNextChar(), 0);
}

TEST_F(InFileTest, EachLineEndRuleCountsItsLines) {
  const struct {
    const char* text;
    std::vector<std::string> lines;
    std::uint32_t lineNumberAtEnd;
  } cases[] = {
      {"a\rb", {"a", "b"}, 3},       {"a\nb", {"a", "b"}, 3}, {"a\r\nb", {"a", "b"}, 3},
      {"a\n\rb", {"a", "", "b"}, 4}, {"a\r\n", {"a"}, 2},     {"", {}, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    Open(c.text);
    EXPECT_EQ(AllLines(), c.lines);
    EXPECT_EQ(in.lineNumber, c.lineNumberAtEnd);
    in.closefiles();
  }
}

TEST_F(InFileTest, LastLineWithoutLineEndIsReadWhole) {
  Open("first\nlast line");
  in.getLine();
  EXPECT_FALSE(in.endfile());
  EXPECT_EQ(in.getNextChar(), 'l');
  EXPECT_EQ(in.readStr(0), "last line");
  EXPECT_TRUE(in.endfile());
}

// Byte 26 inside the file is read as data, although getonechar returns 26 at the end of the data.
TEST_F(InFileTest, ByteTwentySixInsideTheFileIsData) {
  const std::string text = std::string("a\x1a") + "b,c\nnext";
  Open(text);
  EXPECT_EQ(in.readStr(0), std::string("a\x1a") + "b");
  EXPECT_EQ(in.readStr(0), "c");
  in.toendln();
  EXPECT_FALSE(in.endfile());
  EXPECT_EQ(in.getLine(), "next");
  EXPECT_TRUE(in.endfile());
}

// Lines of every length around the block length and beyond the buffer come
// back byte for byte, with the right line numbers.
TEST_F(InFileTest, LinesAcrossBlockBoundariesComeBackExactly) {
  const std::uint32_t blockLength = 7740;  // record size 256
  const std::size_t lengths[] = {
      0, 1, 255, 257, 1000, blockLength - 1, blockLength, blockLength + 1, 8192, 20000, 3, 7};
  std::string text;
  std::vector<std::string> lines;
  char fill = 'a';
  for (std::size_t n : lengths) {
    lines.emplace_back(n, fill);
    // 'a' is odd, so lines alternate between LF and CRLF ends.
    text += lines.back() + (fill % 2 == 0 ? "\r\n" : "\n");
    fill = fill == 'z' ? 'a' : static_cast<char>(fill + 1);
  }
  Open(text);
  std::uint32_t expectedLine = 1;
  for (const std::string& line : lines) {
    ASSERT_FALSE(in.endfile());
    EXPECT_EQ(in.lineNumber, expectedLine++);
    EXPECT_EQ(in.getLine(), line);
  }
  EXPECT_TRUE(in.endfile());
}

TEST_F(InFileTest, FileOfExactlyOneBlockLength) {
  // 30 lines of 257 bytes and a line feed: 7740 bytes, one block.
  std::string text;
  for (int i = 0; i < 30; ++i) text += std::string(257, static_cast<char>('A' + i % 26)) + "\n";
  ASSERT_EQ(text.size(), 7740u);
  Open(text);
  const std::vector<std::string> lines = AllLines();
  ASSERT_EQ(lines.size(), 30u);
  // 29 % 26 is 3, so the last line is 257 'D's.
  EXPECT_EQ(lines.back(), std::string(257, 'A' + 29 % 26));
  EXPECT_TRUE(in.endfile());
  // At the end getonechar keeps returning 26 and endfile stays true.
  EXPECT_EQ(in.getonechar(), 26);
  EXPECT_TRUE(in.endfile());
}

TEST_F(InFileTest, RecordSizesAreHeldWithinTheBuffer) {
  std::string text;
  for (int i = 0; i < 2000; ++i) text += "line " + std::to_string(i) + "\n";
  // Zero, sizes near 4095 and the largest values must all be bounded so that the whole file still
  // reads.
  for (std::uint32_t size : {0u, 4094u, 4095u, 5000u, 0xFFFFFFFEu, 0xFFFFFFFFu}) {
    SCOPED_TRACE(size);
    Open(text, size);
    const std::vector<std::string> lines = AllLines();
    ASSERT_EQ(lines.size(), 2000u);
    EXPECT_EQ(lines[1999], "line 1999");
    in.closefiles();
  }
}

TEST_F(InFileTest, RefillKeepsUnreadBytesAndRewindReadsAgain) {
  Open("abc\ndef\n");
  EXPECT_EQ(in.getonechar(), 'a');
  // Bytes not yet read survive the refill, so the next line is bc.
  in.refillbuff();
  EXPECT_EQ(in.getLine(), "bc");
  EXPECT_EQ(in.getLine(), "def");
  EXPECT_TRUE(in.endfile());

  in.RewindFile();
  // After the rewind, initbuffer must run again so the buffer and the line number (back to 1)
  // start over.
  in.initbuffer(256, in.File());
  EXPECT_EQ(in.lineNumber, 1u);
  EXPECT_EQ(AllLines(), (std::vector<std::string>{"abc", "def"}));
}

TEST_F(InFileTest, UnopenedFileAndReaderWithoutFile) {
  TwuxInFile none;
  // A reader with no file acts as if at the end: 26 from getonechar, 0 from getNextChar, an empty
  // field.
  EXPECT_TRUE(none.endfile());
  EXPECT_EQ(none.getonechar(), 26);
  EXPECT_EQ(none.getNextChar(), 0);
  EXPECT_EQ(none.readStr(0), "");
  none.closefiles();

  none.fileName = "kept";
  // A failed open leaves fileName and File() unchanged.
  EXPECT_FALSE(none.setreadfile(dir.file("missing.txt"), &messages, 256));
  EXPECT_EQ(none.fileName, "kept");
  EXPECT_EQ(none.File(), nullptr);
}

TEST_F(InFileTest, CopiesShareTheFileAndCloseItOnce) {
  Open("one\ntwo\nthree\n");
  EXPECT_EQ(in.getLine(), "one");
  TwuxInFile copy(in);
  // The copy shares the file but keeps its own read position, so both read two next.
  EXPECT_EQ(copy.File(), in.File());
  EXPECT_EQ(copy.getLine(), "two");
  EXPECT_EQ(in.getLine(), "two");
  copy.closefiles();
  // Closing through the copy closes the shared file for the original as well.
  EXPECT_EQ(in.File(), nullptr);
  in.closefiles();
  {
    // A copy that outlives the original keeps the file open until it goes.
    TwuxInFile other;
    ASSERT_TRUE(other.setreadfile(path, &messages, 256));
    TwuxInFile kept(other);
    // Replacing the original does not close the file while the copy remains.
    other = TwuxInFile();
    EXPECT_NE(kept.File(), nullptr);
    EXPECT_EQ(kept.getLine(), "one");
  }
}

// ---- Fields ---------------------------------------------------------------------

TEST_F(InFileTest, DelimitedFieldsAndColumns) {
  Open("a,,b\n  x ,y\n");
  EXPECT_EQ(in.readStr(0), "a");
  EXPECT_EQ(in.readStr(0), "");
  EXPECT_EQ(in.readStr(0), "b");
  EXPECT_TRUE(in.endline());
  // At the end of a line readStr returns an empty field until toendln moves on.
  EXPECT_EQ(in.readStr(0), "");
  in.toendln();
  // Leading blanks are skipped and the trailing blank is kept.
  EXPECT_EQ(in.readStr(0), "x ");
  EXPECT_EQ(in.column, 0u);
  EXPECT_EQ(in.readStr(0), "y");
  EXPECT_EQ(in.column, 2u);
  EXPECT_EQ(in.lastFieldLength, 1);
}

TEST_F(InFileTest, FixedWidthFields) {
  const struct {
    const char* line;
    std::string delims;
    int width;
    const char* field;
    const char* rest;
  } cases[] = {
      {"abcdef", ",", 3, "abc", "def"},  {"ab,cdef", ",", 3, "ab", "cdef"},
      {"abc,def", ",", 3, "abc", "def"}, {"abcd,ef", ",", 3, "abc", "d,ef"},
      {"ab", ",", 3, "ab", ""},          {"  ab,c", ",", 3, "  a", "b,c"},
      {"ab cd", "", 0, "ab cd", ""},     {"ab cd", "", 2, "ab", " cd"},
      {"a;b|c", ";|", 0, "a", "b|c"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    Open(c.line);
    in.set_fieldChars(c.delims, false);
    EXPECT_EQ(in.readStr(c.width), c.field);
    EXPECT_EQ(in.CurrentLine(), c.rest);
    in.closefiles();
  }
  in.set_fieldChars(",", false);
  // With true, ; is added to , instead of replacing it, so the line splits at both.
  in.set_fieldChars(";", true);
  Open("a;b,c");
  EXPECT_EQ(in.readStr(0), "a");
  EXPECT_EQ(in.readStr(0), "b");
}

TEST_F(InFileTest, NumbersCharsAndQuotedFields) {
  Open(" 12 ,x\n12345,123.4,1.57\n\"x, y\",3\nQ,, 7 \n");
  // Blanks around the number are skipped, and the delimiter is consumed, so the line continues at
  // x.
  EXPECT_EQ(in.readIntg(0), 12);
  EXPECT_EQ(in.CurrentLine(), "x");
  in.toendln();
  // A field without a point is scaled, giving 12.345 for 12345; an explicit point keeps 123.4 as
  // written.
  EXPECT_DOUBLE_EQ(in.readDouble(0, 2), 12.345);
  EXPECT_DOUBLE_EQ(in.readDouble(0, 2), 123.4);
  // Width 3 reads 1.5 out of 1.57, leaving 7 on the line.
  EXPECT_DOUBLE_EQ(in.readDouble(3, 0), 1.5);
  EXPECT_EQ(in.CurrentLine(), "7");
  in.toendln();
  // The comma inside the quotes stays in the field.
  EXPECT_EQ(in.readQuotedStr(), "x, y");
  EXPECT_EQ(in.CurrentLine(), "3");
  in.toendln();
  EXPECT_EQ(in.readChar(), 'Q');
  // readChar on the empty field returns 0, then readIntg reads " 7 " as 7.
  EXPECT_EQ(in.readChar(), 0);  // the delimiter ends a one-wide field at once
  EXPECT_EQ(in.readIntg(0), 7);
  EXPECT_TRUE(messages.records().empty());
}

TEST_F(InFileTest, IllegalCharactersAreReportedWithTheExactText) {
  Open("line1\nline2\nline3\nab,cde,12a,4.5x,-\n");
  for (int i = 0; i < 3; ++i) in.getLine();
  in.readStr(0);
  in.readStr(0);
  EXPECT_EQ(in.readIntg(0), 12);
  EXPECT_DOUBLE_EQ(in.readDouble(0, 0), 4.5);
  // 12a and 4.5x yield the number read before the bad character; - yields 0. Each causes one
  // message.
  EXPECT_EQ(in.readIntg(0), 0);
  ASSERT_EQ(messages.records().size(), 3u);
  EXPECT_EQ(messages.records()[0].text, "The field beginning in column 5 of line 4\nin the file " +
                                            path + " contains an illegal character");
  EXPECT_EQ(messages.records()[0].caption, "");
  EXPECT_EQ(messages.records()[0].kind, RecordingMessenger::Kind::Message);
  EXPECT_EQ(in.errorCount, 3u);
  // The recorded default reply does not set the stop flag.
  EXPECT_FALSE(in.stopFlag);
}

TEST_F(InFileTest, ReplyTwoStopsSectionReading) {
  in.sectionFlagChars = "[";
  // The queued reply of 2 answers the message from 1x and sets stopFlag.
  messages.QueueMessageReply(2);
  Open("[s,A,\n1x\n[s,B,\n");
  ASSERT_TRUE(in.nextsect());
  EXPECT_EQ(in.sectionName, "A");
  EXPECT_FALSE(in.newsect());
  in.readIntg(0);
  EXPECT_TRUE(in.stopFlag);
  // Once stopped, the reader reports a new section and a section end, and nextsect refuses to
  // reach section B.
  EXPECT_TRUE(in.newsect());
  EXPECT_TRUE(in.endsect());
  EXPECT_FALSE(in.nextsect());
}

TEST_F(InFileTest, NoMessageWithoutFileName) {
  Open("x\n");
  // Without a file name no message is sent and no error is counted.
  in.fileName.clear();
  in.readIntg(0);
  EXPECT_TRUE(messages.records().empty());
  EXPECT_EQ(in.errorCount, 0u);
}

TEST_F(InFileTest, SectionsAndDataFlags) {
  in.sectionFlagChars = "[";
  in.dataFlagChars = "*";
  Open("before\n[x,Nodes,first\n*flag,1\n2\n[y,Links,\n3");
  ASSERT_TRUE(in.nextsect());
  EXPECT_EQ(in.sectionName, "Nodes");
  EXPECT_EQ(in.sectionText, "first");
  EXPECT_FALSE(in.endsect());
  // An empty argument matches the * flag line and consumes the flag, so the next field is 1.
  EXPECT_TRUE(in.dataflag(""));
  EXPECT_EQ(in.readIntg(0), 1);
  in.toendln();
  EXPECT_FALSE(in.dataflag(""));
  EXPECT_FALSE(in.dataflag("+"));
  EXPECT_EQ(in.readIntg(0), 2);
  in.toendln();
  // The [ line of the next section ends the current one.
  EXPECT_TRUE(in.endsect());
  ASSERT_TRUE(in.nextsect());
  EXPECT_EQ(in.sectionName, "Links");
  EXPECT_EQ(in.sectionText, "");
  EXPECT_EQ(in.getNextChar(), '3');
  // No further section remains, so nextsect fails and the data is at its end.
  EXPECT_FALSE(in.nextsect());
  EXPECT_TRUE(in.endfile());
}

// ---- File names -----------------------------------------------------------------

TEST(ChangeFileExt, ReplacesTheExtensionOfTheLastComponent) {
  const struct {
    const char* name;
    const char* ext;
    const char* result;
  } cases[] = {
      {"data.old.txt", "csv", "data.csv"},           {"data", "csv", "data.csv"},
      {"../out/a.txt", "csv", "../out/a.csv"},       {"dir.v2/data", "csv", "dir.v2/data.csv"},
      {"c:\\dir.x\\a.b", "txt", "c:\\dir.x\\a.txt"}, {"", "txt", ".txt"},
  };
  // Only the last dot of the last component is replaced; a dot in a folder name is kept, and a
  // name without a dot gets the extension added.
  for (const auto& c : cases) EXPECT_EQ(changefileext(c.name, c.ext), c.result) << c.name;
}

}  // namespace
