// The store page opens through SDL's real open-URL; a stand-in xdg-open on PATH records what it was
// given instead of starting a browser.

#include "platform/net/OpenUrl.h"

#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/net/TestHttpsServer.h"

namespace sv {
namespace {

TEST(OpenUrlTest, TheAddressReachesTheOpenerAsOneArgument) {
  test::RecordingOpener opener;
  // A shell would cut this at "&" and run the rest.
  const std::string url = "https://store.example/app?id=com.tamsel.game&ref=menu;touch${HOME}/x";
  EXPECT_TRUE(OpenUrl(url));
  EXPECT_EQ(opener.Opened(1), std::vector<std::string>{url});
}

TEST(OpenUrlTest, NonWebAddressesAreRefusedWithALogLine) {
  test::RecordingOpener opener;
  LogCapture log;
  for (const char* url : {"file:///etc/passwd", "javascript:alert(1)", "market://details?id=x", "-https://x",
                          "https://a b", "http://", "", "https://x\n--help"})
    EXPECT_FALSE(OpenUrl(url)) << url;
  EXPECT_EQ(log.Count("net: refused to open"), 8);
  EXPECT_TRUE(opener.Opened(0, 0.2).empty());
}

}  // namespace
}  // namespace sv
