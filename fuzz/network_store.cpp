// A network database file of any bytes: open it, list its networks and read
// each with its cell grid and CAD-drawing link, its description, option
// strings and destination projection.
#include <cstdint>
#include <string>
#include <vector>

#include "TCellData.h"
#include "TGisNetwork.h"
#include "TGisNetworkIO.h"
#include "TMessenger.h"
#include "TPoint2D.h"
#include "TvgData.h"
#include "TwuxDb.h"
#include "scratch_file.h"

namespace {

// At most this many networks are read from one input.
constexpr std::size_t kMostNetworks = 6;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static ScratchFile file("WuxGISnet_Data.sqlite");
  if (!file.Write(data, size)) return 0;

  TGisNetworkIO io(NoMessProc());
  io.getVersion_file(file.Path());
  if (io.NetDb()->set_Db(file.Path()) == 0) return 0;
  io.FillNetworkList();
  std::vector<std::string> names = io.NetworkNames;
  if (names.size() > kMostNetworks) names.resize(kMostNetworks);
  for (const std::string& name : names) {
    TGisNetwork network;
    TCellData cells;
    TCadDrawingData drawing;
    io.ReadNetwork(name, &network, &cells, &drawing, true);
    io.getDescription(name);
    io.readOptionStr("Theme");
    io.ProjectionDestination();
  }
  // A read sets the process-wide point settings; each input starts alike.
  TPoint2D::set_longlat(false);
  TPoint2D::setDistUnits(0);
  return 0;
}
