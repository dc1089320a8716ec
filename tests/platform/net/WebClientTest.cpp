// GETs over real HTTPS against a local server: verified TLS, the size cap, redirects kept on HTTPS,
// timeouts, cancellation, and a Poll that never waits for the network.

#include "platform/net/WebClient.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/net/TestHttpsServer.h"

namespace sv {
namespace {

// Gives each test its own server, so replies and hit counts start empty. A client made in a test
// body is destroyed before the server, because the fixture outlives the body.
class WebClientTest : public testing::Test {
 protected:
  // Naming the server's own certificate as the CA file is what lets its self-signed certificate
  // pass verification; tests adjust the returned copy before they build a client.
  WebClientSettings Trusting() {
    WebClientSettings settings;
    settings.CaFile = server.CaFile();
    settings.RequireNetworkInterface = false;
    settings.TimeoutSeconds = 5.0;
    return settings;
  }

  // Polls as a frame loop would (a few milliseconds apart) until the request is done.
  static void Finish(WebClient& client, const WebRequest& request) {
    // The 15 seconds of real time lie well above the 5 second timeout from Trusting, so a request
    // that times out still ends inside the loop and only a stuck one reaches the limit.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    while (!request.IsDone() && std::chrono::steady_clock::now() < until) {
      client.Poll();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // A fatal assertion returns from this helper only; the calling test carries on with its own
    // checks.
    ASSERT_TRUE(request.IsDone()) << request.Url();
  }

  test::TestHttpsServer server;
};

TEST_F(WebClientTest, GetsTextAndBytesOverVerifiedHttps) {
  server.Serve("/ad/3.json", test::Ok("{\"slots\": []}", "application/json"));
  // The length is given because the data holds a zero byte; built from the pointer alone, the
  // string would end after four bytes.
  const std::string bytes("\x89PNG\0\x01\xFF", 7);
  server.Serve("/picture.png", test::Ok(bytes));
  WebClient client(Trusting());
  WebRequest text = client.Get(server.Url("/ad/3.json"));
  WebRequest picture = client.Get(server.Url("/picture.png"));
  // No Poll has run yet, so a request for a valid address must still be open here. Both requests
  // are started before either is finished.
  EXPECT_FALSE(text.IsDone());
  Finish(client, text);
  Finish(client, picture);
  EXPECT_TRUE(text.Succeeded()) << text.Error();
  EXPECT_EQ(text.StatusCode(), 200);
  EXPECT_EQ(text.Text(), "{\"slots\": []}");
  ASSERT_EQ(picture.Bytes().size(), 7u);
  // The last byte lies after the embedded zero, and it equals 0xFF only if the bytes are exposed
  // as unsigned values.
  EXPECT_EQ(picture.Bytes()[6], 0xFF);
  EXPECT_EQ(client.ActiveCount(), 0);
}

TEST_F(WebClientTest, AnErrorStatusIsASuccessfulTransferWithThatStatus) {
  server.Serve("/track/3/7", test::WithStatus(503, "busy"));
  WebClient client(Trusting());
  WebRequest request = client.Get(server.Url("/track/3/7"));
  Finish(client, request);
  EXPECT_TRUE(request.Succeeded());
  EXPECT_EQ(request.StatusCode(), 503);
}

TEST_F(WebClientTest, AnUntrustedCertificateFails) {
  server.Serve("/a", test::Ok("secret"));
  WebClientSettings settings = Trusting();
  settings.CaFile.clear();  // the system's store knows nothing of the test certificate
  WebClient client(settings);
  WebRequest request = client.Get(server.Url("/a"));
  Finish(client, request);
  EXPECT_FALSE(request.Succeeded());
  EXPECT_FALSE(request.Error().empty());
  EXPECT_TRUE(request.Text().empty());
  EXPECT_TRUE(client.IsInternetReachable()) << "a server answered, so the network is there";
}

TEST_F(WebClientTest, RedirectsAreFollowedOnlyOnHttpsAndOnlySoFar) {
  server.Serve("/final", test::Ok("here"));
  // The three chains cover a hop that is allowed, a step down to plain http and a reply that
  // points at itself.
  server.Serve("/hop", test::Redirect(server.Url("/final")));
  server.Serve("/to-http", test::Redirect("http://127.0.0.1:" + std::to_string(server.Port()) + "/final"));
  server.Serve("/loop", test::Redirect(server.Url("/loop")));
  WebClient client(Trusting());
  WebRequest hop = client.Get(server.Url("/hop"));
  WebRequest toHttp = client.Get(server.Url("/to-http"));
  WebRequest loop = client.Get(server.Url("/loop"));
  Finish(client, hop);
  Finish(client, toHttp);
  Finish(client, loop);
  EXPECT_EQ(hop.Text(), "here");
  EXPECT_FALSE(toHttp.Succeeded());
  EXPECT_NE(toHttp.Error().find("http"), std::string::npos) << toHttp.Error();
  EXPECT_FALSE(loop.Succeeded());
  EXPECT_NE(loop.Error().find("redirect"), std::string::npos) << loop.Error();
  // The first GET is not a redirect, so a limit of 5 would give 6 hits.
  EXPECT_EQ(server.Hits("/loop"), 1 + client.Settings().MaxRedirects);
  // The one hit comes from /hop; the http redirect must not add another.
  EXPECT_EQ(server.Hits("/final"), 1);
}

TEST_F(WebClientTest, BodiesPastTheCapAreAborted) {
  server.Serve("/claims-a-gigabyte", test::Claiming(1ull << 30));
  server.Serve("/endless", test::EndlessBody());
  // Exactly as long as the cap set below, which shows that the limit is inclusive.
  server.Serve("/fits", test::Ok(std::string(1000, 'x')));
  WebClientSettings settings = Trusting();
  settings.MaxBodyBytes = 1000;
  WebClient client(settings);
  WebRequest claim = client.Get(server.Url("/claims-a-gigabyte"));
  WebRequest endless = client.Get(server.Url("/endless"));
  WebRequest fits = client.Get(server.Url("/fits"));
  for (WebRequest* r : {&claim, &endless, &fits}) Finish(client, *r);
  EXPECT_EQ(claim.Error(), "the response is larger than 1000 bytes");
  EXPECT_EQ(endless.Error(), "the response is larger than 1000 bytes");
  // Bytes that arrived before the abort are not handed out as a partial body.
  EXPECT_TRUE(endless.Text().empty());
  EXPECT_EQ(fits.Text().size(), 1000u);
}

TEST_F(WebClientTest, ASlowAnswerTimesOut) {
  server.Serve("/slow", test::Slow("late", 3.0));
  WebClient client(Trusting());
  // The limit given with the request overrides the 5 seconds of the client's settings, and it runs
  // out long before the server's 3 second delay.
  WebRequest request = client.Get(server.Url("/slow"), {.TimeoutSeconds = 0.3});
  Finish(client, request);
  EXPECT_FALSE(request.Succeeded());
  // Leaves out the first letter so that either capitalisation matches.
  EXPECT_NE(request.Error().find("imed out"), std::string::npos) << request.Error();
}

TEST_F(WebClientTest, PollReturnsAtOnceWhileTheServerIsSilent) {
  // The silent port takes the connection and never speaks: a blocking client would sit in the first
  // Poll until its timeout and come back with the request done.
  test::SilentPort silent;
  WebClient client(Trusting());
  WebRequest request = client.Get("https://127.0.0.1:" + std::to_string(silent.Port()) + "/ad/3.json");
  // The frames run without sleeping, so they are over long before the 5 second timeout could end
  // the request.
  for (int frame = 0; frame < 50; ++frame) {
    client.Poll();
    ASSERT_FALSE(request.IsDone()) << "frame " << frame;
  }
}

TEST(WebClientRefusalTest, AnythingButHttpsIsRefusedBeforeItStarts) {
  WebClient client;
  for (const char* url : {"http://127.0.0.1/ad/3.json", "file:///etc/passwd", "ftp://host/x", "https://",
                          "https://host/a b", "https://host/\n", "", "gopher://host"}) {
    WebRequest request = client.Get(url);
    // Done straight from Get, without a Poll.
    EXPECT_TRUE(request.IsDone()) << url;
    EXPECT_FALSE(request.Succeeded()) << url;
    EXPECT_EQ(request.Error(), "refused: only https:// addresses are fetched") << url;
  }
  EXPECT_EQ(client.ActiveCount(), 0);
}

TEST_F(WebClientTest, DroppingARequestCancelsIt) {
  server.Serve("/slow", test::Slow("late", 2.0));
  WebClient client(Trusting());
  {
    // The inner scope destroys the only handle while the server is still holding back its answer.
    WebRequest request = client.Get(server.Url("/slow"));
    client.Poll();
    EXPECT_EQ(client.ActiveCount(), 1);
  }
  // The 2 second delay cannot have passed by now, so a count of zero comes from the drop and not
  // from a finished transfer.
  client.Poll();
  EXPECT_EQ(client.ActiveCount(), 0);
}

TEST_F(WebClientTest, RequestsOutliveTheirClientSafely) {
  server.Serve("/slow", test::Slow("late", 2.0));
  // Declared outside the client's scope so that its state can be read after the client is gone.
  WebRequest request;
  {
    WebClient client(Trusting());
    request = client.Get(server.Url("/slow"));
    client.Poll();
  }
  EXPECT_TRUE(request.IsDone());
  EXPECT_FALSE(request.Succeeded());
  EXPECT_EQ(request.Error(), "cancelled");
}

TEST_F(WebClientTest, ReachabilityFollowsWhetherServersCanBeReached) {
  server.Serve("/a", test::Ok("ok"));
  WebClient client(Trusting());
  // Before any request has been made the client reports the network as reachable.
  EXPECT_TRUE(client.IsInternetReachable());
  // A refused connection turns the flag off, and the later answer from the real server turns it on
  // again.
  WebRequest refused = client.Get("https://127.0.0.1:" + std::to_string(test::ClosedPort()) + "/a");
  Finish(client, refused);
  EXPECT_FALSE(refused.Succeeded());
  EXPECT_FALSE(client.IsInternetReachable());
  WebRequest answered = client.Get(server.Url("/a"));
  Finish(client, answered);
  EXPECT_TRUE(client.IsInternetReachable());
}

}  // namespace
}  // namespace sv
