// The CAD store's dash patterns, fonts, fill patterns and configuration
// text. Dash patterns and fonts belong to the whole file: a save adds or
// replaces the rows of the codes it holds and never takes away a row that
// another drawing may use. Fill patterns belong to a drawing or, under the
// project code, to every drawing.

#include <sqlite3.h>

#include <map>
#include <memory>
#include <string>

#include "TColorGradient.h"
#include "TDashPattern.h"
#include "TPoint2D.h"
#include "TSqlUtils.h"
#include "TTableWux.h"
#include "TWriteCad.h"
#include "Tsql_stmt.h"
#include "Tvgintf.h"
#include "TwuxDb.h"
#include "WriteOutcome.h"
#include "WuxDrawing.h"
#include "WuxLayer.h"
#include "WuxNumberText.h"
#include "WuxPattern.h"
#include "WuxStrUtils.h"

namespace {

constexpr int kLayerType = 1;
constexpr int kPatternImage = 1;

// Restores the store's drawing code when it goes, however the work ends.
class DrawCodeKeeper {
 public:
  DrawCodeKeeper(std::int32_t* code, std::int32_t during) : code(code), kept(*code) {
    *code = during;
  }
  DrawCodeKeeper(const DrawCodeKeeper&) = delete;
  DrawCodeKeeper& operator=(const DrawCodeKeeper&) = delete;
  ~DrawCodeKeeper() { *code = kept; }

 private:
  std::int32_t* code;
  std::int32_t kept;
};

std::string Number(double value) {
  return stringify(value, 1e-20);
}

// The name of each pattern a read replaces, by its address.
using ReplacedPatterns = std::map<const WuxPattern*, std::string>;

// Every entity under ent that links one of the replaced patterns links the
// drawing's pattern of that name instead, or none.
void Relink(WuxDrawEnt* ent, WuxDrawing* drawing, const ReplacedPatterns& replaced) {
  if (ent->gradientExists()) {
    TColorGradient* gradient = ent->get_gradient();
    const auto found = replaced.find(gradient->PatternLink());
    if (found != replaced.end()) {
      WuxPattern* p = drawing->get_PatternFromStr(found->second);
      gradient->set_PatternLink(drawing->PatternOK(p) ? p : nullptr);
    }
  }
  if (ent->IsComposite2()) {
    auto* composite = static_cast<WuxDrawComposite*>(ent);
    for (WuxDrawEnt* child = composite->get_firstEnt(); child != nullptr; child = child->NextEnt())
      Relink(child, drawing, replaced);
  }
  for (WuxDrawEnt* e = ent->getExcludeFirst(); e != nullptr; e = e->getExcludeNext())
    Relink(e, drawing, replaced);
}

}  // namespace

// ---- Dash patterns --------------------------------------------------------------------------

void TWriteCad::writeOneDash(TDashPattern* dash) {
  Outcome().Run([&] {
    Tsql_stmt insert(messenger);
    if (!insert.Insert(DashPatterns)) return;
    insert.Write_Int(1, dash->Code());
    insert.writeText(2, dash->KeyStr());
    insert.writeText(3, dash->GetDashStr());
    insert.Write_Double(4, dash->Offset());
    insert.writeText(5, dash->Note());
    insert.Step();
  });
}

void TWriteCad::deleteDashes(std::string condition) {
  Run("Delete FROM " + DashPatterns->TableName() + condition);
}

void TWriteCad::writeDashes() {
  WuxStrCode2ListS<TDashPattern>* list = DashList();
  if (list == nullptr) return;
  const bool failedBefore = errorFlag;
  errorFlag = false;
  Outcome().Write("WriteDashes", [&] {
    std::string kept;
    // Those with a code first, so that new codes come after them.
    for (const bool coded : {true, false}) {
      for (TDashPattern* dash = list->GetFirst(); dash != nullptr; dash = list->GetNext(dash)) {
        if ((dash->Code() >= 0) != coded) continue;
        if (!coded)
          dash->set_Code(SqlUtils_GetNewCode(cadDb, DashPatterns->TableName(), "DashCode",
                                             messenger, "", true));
        deleteDashes(" Where DashCode = " + std::to_string(dash->Code()));
        writeOneDash(dash);
        if (errorFlag) return false;
        kept += (kept.empty() ? "" : ", ") + std::to_string(dash->Code());
      }
    }
    // A row goes only when no drawing's entity uses its code.
    deleteDashes(" Where DashCode Not In (Select DashCode From " + Entities->TableName() +
                 " Where DashCode Is Not Null)" +
                 (kept.empty() ? std::string() : " And DashCode Not In (" + kept + ")"));
    return true;
  });
  errorFlag = errorFlag || failedBefore;
}

void TWriteCad::readDashes(bool readCodes) {
  WuxStrCode2ListS<TDashPattern>* list = DashList();
  if (list == nullptr) return;
  // The patterns read before a failure stay.
  Outcome().Run([&] {
    Tsql_stmt2 stmt(cadDb, messenger);
    stmt.Sql = "SELECT * FROM " + DashPatterns->TableName();
    stmt.Prepare2();
    while (stmt.Step()) {
      const std::string name = stmt.Column_Text(1);
      const int code = readCodes ? stmt.Column_Int(0) : -1;
      auto dash = std::make_unique<TDashPattern>();
      dash->setPattern(stmt.Column_Text(2));
      dash->set_Note(stmt.Column_Text(4));
      // A name the list holds already stays as it is.
      if (!list->KeyIntoList(dash.get(), name, false)) continue;
      // After the list has given it a code of its own: the stored code, or
      // none, so that the next writeDashes numbers it.
      dash.release()->set_Code(code);
    }
  });
}

// ---- Fonts ----------------------------------------------------------------------------------

void TWriteCad::writeOneFont(WuxStrCode2* font) {
  // A font that fails is not stored.
  Reported().Run([&] {
    Tsql_stmt insert(messenger);
    if (!insert.Insert(Fonts)) return;
    insert.Write_Int(1, font->Code());
    insert.writeText(2, font->KeyStr());
    insert.Step();
  });
}

void TWriteCad::writeFonts() {
  WuxStrCode2ListS<WuxStrCode2>* list = FontList();
  if (list == nullptr) return;
  // The fonts written before a failure stay.
  Reported().Run([&] {
    for (WuxStrCode2* font = list->GetFirst(); font != nullptr; font = list->GetNext(font)) {
      if (font->Code() < 0) continue;
      DeleteFonts(" Where Code = " + std::to_string(font->Code()));
      writeOneFont(font);
    }
  });
}

void TWriteCad::DeleteFonts(std::string condition) {
  Run("Delete from " + Fonts->TableName() + condition);
}

void TWriteCad::readFonts() {
  // The fonts read before a failure stay.
  Reported().Run([&] {
    Tsql_stmt2 stmt(cadDb, messenger);
    stmt.Sql = "SELECT * FROM " + Fonts->TableName();
    stmt.Prepare2();
    while (stmt.Step()) VgIntf()->AddLocalFont(stmt.Column_Text(1), stmt.Column_Int(0));
  });
}

// ---- Configuration --------------------------------------------------------------------------

void TWriteCad::SaveConfigData(std::string text) {
  const bool failedBefore = errorFlag;
  errorFlag = false;
  Outcome().Write("ConfigData", [&] {
    saveZoom(DrawingIntf()->CurrentWindow());
    Run("Delete FROM " + OptionStrs->TableName() +
        " WHERE DrawingCode = " + std::to_string(drawCode) + " and EntCode = 0 and TxtIndex = 3");
    writeOptionStr(0, text, 3);
    // The window and the text are replaced together or not at all: a row
    // that failed would leave its old one deleted.
    return !errorFlag;
  });
  errorFlag = errorFlag || failedBefore;
}

// ---- Fill patterns --------------------------------------------------------------------------

void TWriteCad::SetPatternCodes() {
  WuxDrawing* drawing = DrawingIntf();
  int counter = 1;
  for (WuxPattern* p = drawing->FirstPattern(); p != nullptr; p = p->NextPattern()) {
    if (p->ProjFlag()) {
      if (p->Code() < drawing->MinPatternCode()) p->set_Code(drawing->GetPatternCode());
    } else {
      p->set_Code(counter++);
    }
    if (p->Layer() != nullptr) p->Layer()->set_PatternCode(p->Code());
  }
}

void TWriteCad::WritePatterns() {
  SetPatternCodes();
  WritePatterns2();
  Outcome().Run([&] {
    DrawCodeKeeper project(&drawCode, patternDrawCode);
    DeleteDrawing2(false);
    WritePatterns2();
  });
}

void TWriteCad::WritePatterns2() {
  const bool project = drawCode == patternDrawCode;
  for (WuxPattern* p = DrawingIntf()->FirstPattern(); p != nullptr; p = p->NextPattern())
    if (p->ProjFlag() == project) WriteOnePattern(p);
}

void TWriteCad::WriteOnePattern(WuxPattern* pattern) {
  WuxLayer* layer = pattern->Layer();
  if (layer == nullptr) return;
  WriteOneLayer(layer, pattern->KeyStr());
  const TPointXY offset = pattern->Offset();
  writeEntOptionsStr(Number(pattern->Scale()) + ", " + Number(pattern->Angle()) + ", " +
                         Number(offset.getX()) + ", " + Number(offset.getY()),
                     layer->EntCode);
  int index = 0;
  writeRect(*pattern->BoundRect(), layer->EntCode, &index);
  if (DrawingIntf()->Pattern_OKtoUse(pattern)) WritePattern_Bitmap(pattern);
}

void TWriteCad::WritePattern_Bitmap(WuxPattern* pattern) {
  int width = 0;
  int height = 0;
  int stride = 0;
  const unsigned char* bytes = pattern->GetBitMap(&width, &height, &stride);
  if (bytes == nullptr || height < 1 || stride < 1) return;
  Outcome().Run([&] {
    Tsql_stmt insert(messenger);
    if (!insert.Insert(Images)) return;
    insert.Write_Int(1, drawCode);
    insert.writeText(2, pattern->KeyStr());
    insert.Write_Int(3, kPatternImage);
    insert.Write_Int(4, width);
    insert.Write_Int(5, height);
    insert.writeBlob(6, reinterpret_cast<const char*>(bytes), height * stride);
    insert.Step();
  });
}

void TWriteCad::ReadPatterns() {
  WuxDrawing* drawing = DrawingIntf();
  // The layers a read keeps may hold entities that link the patterns going
  // now: they take the read pattern of the same name.
  ReplacedPatterns replaced;
  for (WuxPattern* p = drawing->FirstPattern(); p != nullptr; p = p->NextPattern())
    replaced.emplace(p, p->KeyStr());
  drawing->DeletePatterns(true);
  ReadProjectPatterns();
  ReadDrawingPatterns();
  if (replaced.empty()) return;
  for (WuxLayer* layer = drawing->get_firstLayer(); layer != nullptr; layer = layer->next())
    Relink(layer, drawing, replaced);
}

void TWriteCad::ReadProjectPatterns() {
  Outcome().Run([&] {
    DrawCodeKeeper project(&drawCode, patternDrawCode);
    Tsql_stmt2 stmt(cadDb, messenger);
    stmt.Sql = "SELECT * From " + Entities->TableName() +
               " WHERE DrawingCode = " + std::to_string(patternDrawCode) +
               " and EntType = " + std::to_string(kLayerType);
    stmt.Prepare2();
    while (stmt.Step()) {
      WuxDrawEnt* ent = ReadOneEnt(&stmt, nullptr, nullptr);
      if (ent != nullptr && !Held(ent)) delete ent;
    }
  });
}

void TWriteCad::ReadDrawingPatterns() {
  ReadEnts(DrawingIntf(), 0, " And PatternCode > 0");
}

void TWriteCad::HandlePatternLayer(int code, WuxLayer* layer, std::string name) {
  WuxDrawing* drawing = DrawingIntf();
  WuxPattern* pattern = drawing->CreatePattern(layer);
  // A drawing that keeps no fill patterns hands out its shared null
  // pattern: the layer stays the reader's, which deletes it.
  if (!drawing->PatternOK(pattern)) return;
  patternLayers.push_back(layer);
  if (!drawing->AddPattern(pattern, name, true)) {
    refusedPatterns.emplace_back(pattern);
    return;
  }
  std::string text = readEntOptStr(layer->EntCode);
  pattern->set_Scale(GetDoubleField(&text, ",", 0));
  pattern->set_Angle(GetDoubleField(&text, ",", 0));
  pattern->set_Offset(TPoint2D::FromStr(&text, ""));
  pattern->set_ProjFlag(drawCode == patternDrawCode);
  pattern->set_Code(code);
  int index = 0;
  const TCadRect rect = ReadRect(layer->EntCode, &index);
  if (rect.valid()) pattern->BoundRect()->setRect(rect);
  ReadPattern_Bitmap(pattern);
}

void TWriteCad::ReadPattern_Bitmap(WuxPattern* pattern) {
  Outcome().Run([&] {
    Tsql_stmt2 stmt(cadDb, messenger);
    stmt.Sql =
        "SELECT * From " + Images->TableName() +
        " WHERE DrawingCode = ? and ImageID = ? and ImageType = " + std::to_string(kPatternImage);
    stmt.Prepare2();
    stmt.Write_Int(1, drawCode);
    stmt.writeText(2, pattern->KeyStr());
    while (stmt.Step())
      pattern->SetPattern_FromBitmap(static_cast<const unsigned char*>(stmt.Column_Blob(5)),
                                     stmt.Column_Size(5), stmt.Column_Int(3), stmt.Column_Int(4));
  });
}

void TWriteCad::CopyPatterns() {
  WuxDrawing* drawing = DrawingIntf();
  WuxPattern* next = nullptr;
  for (WuxPattern* p = drawing->FirstPattern(); p != nullptr; p = next) {
    next = p->NextPattern();
    const std::string name = p->KeyStr();
    drawing->DeletePattern(name, true);
    drawing->AddPattern(p, name, false);
  }
}
