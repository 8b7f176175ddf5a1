// The seeds the OpenStreetMap fuzzing harness starts from, converted as
// their first line asks the harness to: each gives the polygons and the
// unclosed areas its writer promises, and, checked by GEOS where the build
// has it, valid polygons of the area the writer drew. The touching and
// self-touching rings come out right only through the area builder, so a
// seed that passes reaches it.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "OsmAreaWriter.h"
#include "OsmTestFiles.h"
#include "TOsmConvert.h"

#ifdef WUX_HAVE_GEOS
#include "GeosCheck.h"
#endif

namespace wuxtest {

void PrintTo(const OsmAreaSeed& seed, std::ostream* out) {
  *out << seed.name;
}

}  // namespace wuxtest

namespace {

using wuxtest::OsmAreaSeed;

bool IsLines(char pass) {
  return pass == 's' || pass == 'S';
}

// The converter of the pass, "a" ways as polygons, "r" relations as
// polygons, "s" relations as lines, in capitals with the all-nodes flag;
// null for a pass the seeds do not use.
std::unique_ptr<TOsmToPolys> Convert(const OsmAreaSeed& seed, const std::string& path) {
  std::unique_ptr<TOsmToPolys> converter;
  switch (seed.pass) {
    case 'a':
    case 'A':
      converter = std::make_unique<TOsmToPolys>();
      break;
    case 'r':
    case 'R':
    case 's':
    case 'S':
      converter = std::make_unique<TOsmToPolys_Relations>();
      break;
    default:
      return nullptr;
  }
  const bool allNodes = seed.pass >= 'A' && seed.pass <= 'Z';
  EXPECT_TRUE(converter->ReadOsmData(path, &seed.rows, nullptr));
  EXPECT_TRUE(converter->OsmToPolys_Main(IsLines(seed.pass) ? gdtLines : gdtPolygons, allNodes));
  return converter;
}

class OsmAreaSeedTest : public ::testing::TestWithParam<OsmAreaSeed> {};

TEST_P(OsmAreaSeedTest, ConvertsAsItsFirstLineAsks) {
  const OsmAreaSeed& seed = GetParam();
  wuxtest::OsmFile file(seed.file);
  std::unique_ptr<TOsmToPolys> converter = Convert(seed, file.path);
  ASSERT_NE(converter, nullptr) << "no converter for the pass '" << seed.pass << "'";
  EXPECT_EQ(converter->UnclosedAreas(), seed.unclosed);
  auto* polygons = converter->PolyGroup()->PolyNav();
  EXPECT_EQ(polygons->get_Count(), seed.polygons);
#ifdef WUX_HAVE_GEOS
  if (IsLines(seed.pass)) return;
  wuxtest::Geos geos;
  double area = 0.0;
  for (bool ok = polygons->GotoFirst(); ok; ok = polygons->GotoNext()) {
    wuxtest::GeosPtr polygon = geos.Own(geos.Polygon(polygons->GetData()));
    EXPECT_TRUE(geos.Valid(polygon.get()))
        << polygons->GetData()->PolyID() << ": " << geos.Reason(polygon.get());
    area += geos.Area(polygon.get());
  }
  EXPECT_NEAR(area, seed.area, 1e-9 * seed.area);
#endif
}

INSTANTIATE_TEST_SUITE_P(FuzzSeeds, OsmAreaSeedTest, ::testing::ValuesIn(wuxtest::OsmAreaSeeds()),
                         [](const auto& info) { return info.param.name; });

}  // namespace
