#include "TWriteCad.h"

// Saving, reading, points and option strings, patterns, dashes and fonts:
// declared in their places, answering "nothing" and writing nothing until
// they are built.

void TWriteCad::WritePatterns() {}

void TWriteCad::WritePatterns2() {}

void TWriteCad::WriteOnePattern(WuxPattern*) {}

void TWriteCad::WritePattern_Bitmap(WuxPattern*) {}

void TWriteCad::SetPatternCodes() {}

void TWriteCad::writeOneDash(TDashPattern*) {}

void TWriteCad::deleteDashes(std::string) {}

void TWriteCad::HandlePatternLayer(int, WuxLayer*, std::string) {}

void TWriteCad::ReadPattern_Bitmap(WuxPattern*) {}

void TWriteCad::ReadDrawingPatterns() {}

void TWriteCad::ReadPatterns() {}

void TWriteCad::writeDashes() {}

void TWriteCad::readDashes(bool) {}

void TWriteCad::ReadProjectPatterns() {}

void TWriteCad::SaveConfigData(std::string) {}

void TWriteCad::writeOneFont(WuxStrCode2*) {}

void TWriteCad::writeFonts() {}

void TWriteCad::DeleteFonts(std::string) {}

void TWriteCad::readFonts() {}

void TWriteCad::CopyPatterns() {}
