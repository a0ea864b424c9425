/*
 * Checks that a host address comes back as text inet_pton accepts for the requested family; an
 * IPv4 address must exist, while IPv6 may be missing or empty.
 */
#include "toolkit/IpUtil.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>

using Halvex::IpUtil;

namespace {

TEST(IpUtilTest, AddressesParseInTheirFamily) {
    // Every host has at least its loopback interface.
    auto v4 = IpUtil::GetIP(IpUtil::ADDRESSFAM::IPv4);
    ASSERT_TRUE(v4);
    in_addr a{};
    EXPECT_EQ(inet_pton(AF_INET, v4->c_str(), &a), 1) << *v4;

    auto v6 = IpUtil::GetIP(IpUtil::ADDRESSFAM::IPv6);
    if (v6 && !v6->empty()) {
        // inet_pton rejects a scope suffix such as %eth0, so it is cut; without a '%' find gives
        // npos and substr keeps the whole text.
        std::string bare = v6->substr(0, v6->find('%'));
        in6_addr b{};
        EXPECT_EQ(inet_pton(AF_INET6, bare.c_str(), &b), 1) << *v6;
    }
}

}  // namespace
