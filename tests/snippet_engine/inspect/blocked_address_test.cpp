#include "snippet_engine/inspect/fetch/blocked_address.h"

#include <gtest/gtest.h>

namespace tavrelo::inspect {
namespace {

TEST(BlockedAddress, RefusedRangesAndTheirEdges) {
  for (const char* address : {"0.0.0.0",
                              "0.255.255.255",
                              "10.1.2.3",
                              "100.64.0.0",
                              "100.127.255.255",
                              "127.0.0.1",
                              "127.255.255.254",
                              "169.254.169.254",
                              "172.16.0.1",
                              "172.31.255.255",
                              "192.0.0.8",
                              "192.0.2.1",
                              "192.168.1.1",
                              "198.18.0.1",
                              "198.19.255.255",
                              "198.51.100.7",
                              "203.0.113.9",
                              "224.0.0.1",
                              "239.255.255.255",
                              "255.255.255.255",
                              "::",
                              "::1",
                              "fc00::1",
                              "fd00::1",
                              "fe80::1",
                              "febf::1",
                              "fec0::1",
                              "feff::1",
                              "ff02::1",
                              "::ffff:127.0.0.1",
                              "::ffff:10.0.0.1",
                              "::127.0.0.1",
                              "::10.0.0.1",
                              "64:ff9b::7f00:1",
                              "64:ff9b::a9fe:a9fe",
                              "64:ff9b:1::1",
                              "not an address",
                              ""}) {
    EXPECT_TRUE(is_blocked_ip(address)) << address;
  }
}

TEST(BlockedAddress, PublicAddressesPass) {
  for (const char* address : {"1.1.1.1",
                              "9.255.255.255",
                              "11.0.0.0",
                              "100.63.255.255",
                              "100.128.0.0",
                              "126.255.255.255",
                              "128.0.0.0",
                              "169.253.255.255",
                              "172.15.255.255",
                              "172.32.0.0",
                              "192.0.1.1",
                              "192.169.0.0",
                              "198.17.255.255",
                              "198.20.0.0",
                              "223.255.255.255",
                              "240.0.0.1",
                              "2001:4860:4860::8888",
                              "2606:4700::1111",
                              "::ffff:8.8.8.8",
                              "::8.8.8.8",
                              "64:ff9b::808:808",
                              "fbff::1"}) {
    EXPECT_FALSE(is_blocked_ip(address)) << address;
  }
}

}  // namespace
}  // namespace tavrelo::inspect
