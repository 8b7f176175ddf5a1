#pragma once

#include "TLoopLink.h"
#include "TLoopNode.h"
#include "TestNetworks.h"
#include "TwuxNetwork.h"

namespace wuxtest {

// The test network for the loop search: loop nodes and loop links with the
// storage of the other test networks.
using TestLoopNode = TestTravNodeOf<TLoopNode>;
using TestLoopLink = TestLinkOf<TLoopLink>;
using TestLoopNetwork = TestNetworkOf<TwuxNetwork, TestLoopNode, TestLoopLink>;

}  // namespace wuxtest
