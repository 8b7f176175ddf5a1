#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "PointSettingsTest.h"
#include "TGisNetwork.h"
#include "TMultiLine.h"
#include "TOsmConvert.h"
#include "TPoint2D.h"

// The walks over every link that skip the link's own geometry line,
// checked against the literal ones through it (toMultiLine, setLinkValue)
// on many small random networks.
namespace {

struct RandomNetwork {
  std::mt19937 random;

  double Coordinate() { return std::uniform_real_distribution<double>(-80.0, 80.0)(random); }
  int Between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); }

  // Nodes at random points, links between random nodes (ends may coincide)
  // with 0 to 4 shape points; some links never get a shape line at all, and
  // some keep their points as plain coordinates.
  void Fill(TGisNetwork& net) {
    const int nodes = Between(1, 6);
    for (int n = 0; n < nodes; ++n) {
      net.addNode("n" + std::to_string(n), false)->set_pt(TPointXY(Coordinate(), Coordinate()));
    }
    const int links = Between(1, 8);
    for (int l = 0; l < links; ++l) {
      auto* link = static_cast<TGisLink*>(net.addLink("l" + std::to_string(l), false));
      link->set_NodeByKey(1, "n" + std::to_string(Between(0, nodes - 1)));
      link->set_NodeByKey(2, "n" + std::to_string(Between(0, nodes - 1)));
      link->speed = static_cast<float>(Between(5, 120));
      // Shape points through the poly-line or kept as plain coordinates.
      const int shape = Between(-1, 4);
      const bool plain = Between(0, 1) == 1;
      for (int p = 0; p < shape; ++p) {
        const double x = Coordinate();
        const double y = Coordinate();
        if (plain) {
          link->AddIntermediatePt(x, y);
        } else {
          link->get_multiline()->AddPt(x, y);
        }
      }
    }
  }
};

std::vector<TPointXY> ToMultiLinePts(TGisLink* link) {
  std::vector<TPointXY> points;
  auto* nav = link->toMultiLine()->PtNav();
  for (TVertex0* v = nav->GetFirst(); v != nullptr; v = nav->GetNext(v))
    points.push_back(v->getPtVal());
  return points;
}

class LinkLineOracleTest : public wuxtest::PointSettingsTest {};

TEST_F(LinkLineOracleTest, LinkLinePtsAreTheLinksMultiLine) {
  RandomNetwork make{std::mt19937(38)};
  std::vector<TPointXY> points;
  for (int round = 0; round < 300; ++round) {
    TGisNetwork net;
    make.Fill(net);
    TGisLinkList links = net.GisLinkList();
    for (TGisLink* link = links.GetFirst(); link != nullptr; link = links.GetNext(link)) {
      LinkLinePts(link, points);
      const std::vector<TPointXY> expected = ToMultiLinePts(link);
      ASSERT_EQ(points.size(), expected.size()) << "round " << round;
      for (std::size_t i = 0; i < points.size(); ++i) {
        EXPECT_EQ(points[i].getX(), expected[i].getX()) << "round " << round;
        EXPECT_EQ(points[i].getY(), expected[i].getY()) << "round " << round;
      }
    }
  }
}

// Lengths and travel times, in long-lat and plane units alike.
TEST_F(LinkLineOracleTest, ConverterLinkValuesAreTheNetworksSetLinkValue) {
  RandomNetwork make{std::mt19937(83)};
  for (int round = 0; round < 300; ++round) {
    TPoint2D::longlat = round % 2 == 0;
    TOsmToNet converter;
    TGisNetwork* net = converter.Network();
    net->travTimeFlag = round % 3 == 0 ? 1 : 0;
    make.Fill(*net);
    converter.SetLinkValues();
    TGisLinkList links = net->GisLinkList();
    for (TGisLink* link = links.GetFirst(); link != nullptr; link = links.GetNext(link)) {
      const double value = link->get_value();
      net->setLinkValue(link);
      EXPECT_EQ(value, link->get_value()) << "round " << round << " link " << link->linkid();
    }
  }
}

}  // namespace
