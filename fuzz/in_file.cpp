// The delimited text reader over any bytes: the settings and a list of read
// calls come from the front of the input, the file's bytes are the rest.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "TMessenger.h"
#include "TwuxInFile.h"

namespace {

// The reader's file: the bytes in a temporary file, read from its start.
std::FILE* FileOf(const std::string& bytes) {
  std::FILE* file = std::tmpfile();
  if (file == nullptr) return nullptr;
  if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), file);
  std::rewind(file);
  return file;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  const std::uint32_t recordSize = input.ConsumeIntegralInRange<std::uint32_t>(0, 5000);
  const std::vector<std::uint8_t> calls =
      input.ConsumeBytes<std::uint8_t>(input.ConsumeIntegralInRange<std::size_t>(1, 48));
  TwuxInFile in;
  in.commentChars = input.ConsumeRandomLengthString(3);
  in.sectionFlagChars = input.ConsumeRandomLengthString(3);
  in.dataFlagChars = input.ConsumeRandomLengthString(3);
  const std::string fieldChars = input.ConsumeRandomLengthString(4);
  const bool addFieldChars = input.ConsumeBool();
  const std::string bytes = input.ConsumeRemainingBytesAsString();
  if (calls.empty()) return 0;

  std::FILE* file = FileOf(bytes);
  if (file == nullptr) return 0;
  in.messenger = NoMessProc();
  in.initbuffer(recordSize, file);
  in.set_fieldChars(fieldChars, addFieldChars);

  // Every call takes at least one byte or one line, or stands still at the
  // end of the data; the bound keeps a call that does neither from looping.
  const std::size_t budget = 4 * bytes.size() + 64;
  bool rewound = false;
  for (std::size_t step = 0; step < budget; ++step) {
    const std::uint8_t call = calls[step % calls.size()];
    const int width = call >> 4;
    switch (call % 16) {
      case 0:
        in.getLine();
        break;
      case 1:
        in.getNextChar();
        break;
      case 2:
        in.readChar();
        break;
      case 3:
        in.readStr(width);
        break;
      case 4:
        in.readIntg(width);
        break;
      case 5:
        in.readDouble(width, width % 4);
        break;
      case 6:
        in.readQuotedStr();
        break;
      case 7:
        in.nextsect();
        break;
      case 8:
        in.endsect();
        break;
      case 9:
        in.sectflag();
        break;
      case 10:
        in.newsect();
        break;
      case 11:
        in.dataflag(width % 2 == 0 ? std::string() : std::string("*"));
        break;
      case 12:
        in.endline();
        break;
      case 13:
        in.toendln();
        break;
      case 14:
        in.getonechar();
        break;
      case 15:
        // Once: back to the start, as a caller reading the file twice does.
        if (!rewound) {
          rewound = true;
          in.RewindFile();
          in.initbuffer(recordSize, in.File());
        }
        break;
    }
    if (in.endfile()) break;
  }
  in.CurrentLine();
  in.closefiles();  // closes the file handed in as well
  return 0;
}
