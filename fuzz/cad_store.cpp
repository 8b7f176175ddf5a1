// A CAD database file of any bytes: open it through the CAD front, with the
// version check and the upgrade from the structure database, and read every
// drawing it lists with its data, then the file's dash patterns and fill
// patterns.
#include <cstdint>
#include <string>
#include <vector>

#include "TMessenger.h"
#include "TSqlUtils.h"
#include "TWriteCad.h"
#include "Tdbfuncs.h"
#include "TvgData.h"
#include "Tvgintf.h"
#include "TwuxCadData.h"
#include "WuxDrawing.h"
#include "WuxSqlite_Cad.h"
#include "scratch_file.h"

namespace {

// At most this many drawings are read from one input.
constexpr std::size_t kMostDrawings = 6;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static ScratchFile file("WuxCad.sqlite");
  if (!file.Write(data, size)) return 0;

  Tvgintf surface;
  WuxDrawing drawing(&surface, NoMessProc());
  TvgData vgData;
  TCadDrawingData drawingData;
  TwuxCadData cadData(&drawing, &vgData, &drawingData);
  TSqlUtils utils(NoMessProc());
  TWriteCad store(&cadData, &utils, NoMessProc());
  Tdbfuncs functions(&utils, NoMessProc());
  TUpdateDB updater(&functions, WUX_STRUCTURE_DIR);
  WuxSqlite_Cad front(&store, &updater, false);
  if (!front.SetDb2(file.Directory(), false)) return 0;

  std::vector<std::string> names = store.getDrawingList();
  if (names.size() > kMostDrawings) names.resize(kMostDrawings);
  for (const std::string& name : names) store.ReadDrawing(name, true);
  store.readDashes(true);
  store.ReadProjectPatterns();
  front.CloseDb();
  return 0;
}
