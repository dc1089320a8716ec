#pragma once
// An HTTPS server for tests, on a loopback port inside the test process (cpp-httplib with OpenSSL),
// with a throw-away self-signed certificate for 127.0.0.1 made when it starts. Serves canned replies,
// including hostile ones: slow answers, huge length claims, endless bodies, redirects.

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace httplib {
class SSLServer;
}

namespace sv::test {

struct Reply {
  int Status = 200;
  std::string Body;
  std::string ContentType = "application/octet-stream";
  /// Waits this long (real time) before answering.
  double DelaySeconds = 0.0;
  /// Sent as the Location header (with a 3xx status).
  std::string Location;
  /// With a value: a body of this many bytes is announced in Content-Length and then streamed
  /// (Body first, zeros after) for as long as the client takes it.
  uint64_t ClaimedLength = 0;
  /// A chunked body without a length that never ends.
  bool Endless = false;
};

Reply Ok(std::string body, std::string contentType = "application/octet-stream");
Reply WithStatus(int status, std::string body = "");
/// A 302 to `location`.
Reply Redirect(std::string location);
Reply Slow(std::string body, double delaySeconds);
/// Announces `length` bytes and streams them, starting with `start`.
Reply Claiming(uint64_t length, std::string start = "");
Reply EndlessBody();

class TestHttpsServer {
 public:
  /// Starts at once; fails the test when it cannot.
  TestHttpsServer();
  ~TestHttpsServer();
  TestHttpsServer(const TestHttpsServer&) = delete;
  TestHttpsServer& operator=(const TestHttpsServer&) = delete;

  /// Serves `reply` to GETs of `path` (without the query), replacing an earlier reply; a path ending in
  /// "*" serves every path that starts with the rest when none matches exactly. Any thread.
  void Serve(const std::string& path, Reply reply);
  /// "https://127.0.0.1:<port>".
  std::string Origin() const;
  std::string Url(const std::string& path) const { return Origin() + path; }
  int Port() const { return port; }
  /// The certificate to trust (a PEM file).
  std::string CaFile() const { return (folder / "ca.pem").string(); }
  /// GETs received for `path` so far.
  int Hits(const std::string& path) const;
  /// Every path asked for, in order.
  std::vector<std::string> Requests() const;

 private:
  std::filesystem::path folder;
  std::unique_ptr<httplib::SSLServer> server;
  std::thread thread;
  int port = 0;
  std::atomic<bool> stopping{false};
  mutable std::mutex mutex;
  std::map<std::string, Reply> replies;
  std::map<std::string, int> hits;
  std::vector<std::string> requests;
};

/// A folder under the system's temporary folder, removed with everything in it.
class ScratchFolder {
 public:
  ScratchFolder();
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  const std::filesystem::path& Path() const { return path; }

 private:
  std::filesystem::path path;
};

/// Puts a stand-in `xdg-open` first on PATH for its lifetime; it records each address it is given (one
/// argument a line), so tests can see what the browser would have been asked to open without one
/// starting.
class RecordingOpener {
 public:
  RecordingOpener();
  ~RecordingOpener();
  /// The addresses recorded so far; waits up to `seconds` of real time for at least `count`.
  std::vector<std::string> Opened(size_t count = 0, double seconds = 5.0) const;

 private:
  ScratchFolder folder;
  std::string previousPath;
};

/// A TCP port on 127.0.0.1 that accepts connections into its backlog and never answers.
class SilentPort {
 public:
  SilentPort();
  ~SilentPort();
  int Port() const { return port; }

 private:
  int socket = -1;
  int port = 0;
};

/// A loopback port with nothing listening (connections are refused).
int ClosedPort();

}  // namespace sv::test
