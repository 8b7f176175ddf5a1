#pragma once

#include <memory>
#include <string>

#include "WuxOGRExport.h"
#include "WuxSetDb.h"

class TCadDrawingData;
class TWriteCad;
class TwuxCadData;
class TwuxDb;
class WuxDrawing;
class WuxDrawing_pattern;

// The front through which the CAD database "WuxCad.sqlite" of a CAD
// directory is opened, created or upgraded with the version check, on the
// CAD store's own connection. The CAD directory, the drawing name and the
// draw flag live in the store's CAD data; the front only passes them on.
//
// The store and the updater stay the caller's. A pattern drawing the front
// made is its own: it is deleted with the front, which first gives the
// store back the drawing it had when it still works on the pattern drawing.
class WUXOGR_API WuxSqlite_Cad final : public WuxSetDb {
 public:
  // patternDrawing: the store works on a new pattern drawing on the surface
  // of its current drawing.
  WuxSqlite_Cad(TWriteCad* writer, TUpdateDB* updater, bool patternDrawing);
  ~WuxSqlite_Cad();

  int Version() override;
  std::string VersionTable() override;
  std::string VersionField() override;
  std::string FileStr() override;
  std::string AppName() override;
  std::string DateField() override;

  virtual TWriteCad* WriteCad();
  virtual TwuxDb* dbPtr();
  virtual bool SetDb2(std::string dir, bool create);
  virtual void CloseDb();
  // Opens the CAD database of dir (the CAD directory when empty); when dir
  // has no file and create is false, that of defaultDir instead, which is
  // created when missing. The directory opened becomes the CAD directory.
  virtual bool setCadDB(std::string dir, std::string defaultDir, bool create);
  virtual std::string get_CadDir();
  virtual void set_CadDir(std::string dir);
  // Asks for a directory, starting at the CAD directory; an answer is
  // created and made the CAD directory, and with open its database opened.
  // False when the question was cancelled or, with open, when the database
  // could not be opened.
  virtual bool prompt_CadDir(bool open);
  virtual std::string get_CadFile();
  virtual std::string get_DrawingName();
  virtual void set_DrawingName(std::string name);
  virtual void set_DrawFlag(bool on);
  virtual bool DrawFlag();
  virtual TwuxCadData* get_CadData();
  virtual TCadDrawingData* CadDrawingData();
  // Always true: an unknown layer is no failure.
  virtual bool DeleteLayer(std::string layer);

 private:
  TWriteCad* writer;
  std::unique_ptr<WuxDrawing_pattern> patternDrawing;
  WuxDrawing* drawingBefore = nullptr;
};
