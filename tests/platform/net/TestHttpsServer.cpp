/*
 * Runs a real HTTPS server on the loopback address for network tests and supplies ports that stay
 * silent or refuse, scratch folders, and a recorder for opened addresses. A test registers a Reply
 * per path with Serve; the handler, on the server's threads, counts the request, copies the
 * matching reply under the mutex and sends it after releasing the lock. The Reply's fields choose
 * between a fixed, delayed, overlong or endless answer. On destruction the stopping flag ends long
 * answers so that the listening thread can be joined.
 */
#include "platform/net/TestHttpsServer.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <openssl/pem.h>
#include <openssl/x509v3.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace sv::test {
namespace {

// Issuer and subject are the same certificate, since it signs itself. The public key must already
// be set, because the "hash" identifier is computed from it. X509_add_ext stores a copy, so the
// extension is freed here. The return type has to stay void for ASSERT_NE to compile.
void AddExtension(X509* cert, int nid, const char* value) {
  X509V3_CTX ctx;
  X509V3_set_ctx_nodb(&ctx);
  X509V3_set_ctx(&ctx, cert, cert, nullptr, nullptr, 0);
  X509_EXTENSION* extension = X509V3_EXT_nconf_nid(nullptr, &ctx, nid, value);
  ASSERT_NE(extension, nullptr);
  X509_add_ext(cert, extension, -1);
  X509_EXTENSION_free(extension);
}

// A self-signed certificate for 127.0.0.1 and localhost, valid for a day.
X509* MakeCertificate(EVP_PKEY* key) {
  X509* cert = X509_new();
  // Versions count from zero, so 2 means X.509 v3, the version that allows extensions.
  X509_set_version(cert, 2);
  // Taken from the clock so that certificates of successive servers differ; the mask keeps the
  // value positive and within 31 bits.
  ASN1_INTEGER_set(X509_get_serialNumber(cert), static_cast<long>(std::chrono::steady_clock::now().time_since_epoch().count() & 0x7FFFFFFF));
  X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
  X509_gmtime_adj(X509_getm_notAfter(cert), 86400);
  X509_set_pubkey(cert, key);
  X509_NAME* name = X509_get_subject_name(cert);
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("localhost"), -1, -1, 0);
  // An issuer equal to the subject marks the certificate as self-signed, and CA:TRUE below lets
  // clients load the same one as their root.
  X509_set_issuer_name(cert, name);
  AddExtension(cert, NID_basic_constraints, "critical,CA:TRUE");
  AddExtension(cert, NID_key_usage, "critical,digitalSignature,keyCertSign");
  AddExtension(cert, NID_subject_key_identifier, "hash");
  // Clients compare the host with these entries. Origin uses the numeric address, so the IP entry
  // is the one that has to match.
  AddExtension(cert, NID_subject_alt_name, "DNS:localhost,IP:127.0.0.1");
  // Signing comes last because the signature covers all the fields set above.
  X509_sign(cert, key, EVP_sha256());
  return cert;
}

// Sleeps in slices of 5 ms, so a stopping server isn't held up for the whole delay.
void SleepUnless(const std::atomic<bool>& stopping, double seconds) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (!stopping && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

}  // namespace

TestHttpsServer::TestHttpsServer() {
  // mkdtemp writes the final name over the X's, so this must be a writable array and not a pointer
  // to a literal.
  char pattern[] = "/tmp/sv-https-XXXXXX";
  folder = mkdtemp(pattern);
  EVP_PKEY* key = EVP_EC_gen("P-256");
  X509* cert = MakeCertificate(key);
  if (FILE* out = std::fopen(CaFile().c_str(), "w")) {
    PEM_write_X509(out, cert);
    std::fclose(out);
  }
  server = std::make_unique<httplib::SSLServer>(cert, key);
  // The server's TLS context keeps its own references, so the local ones can be released.
  X509_free(cert);
  EVP_PKEY_free(key);
  EXPECT_TRUE(server->is_valid());
  // One request per connection, so no idle kept-alive connection delays the shutdown.
  server->set_keep_alive_max_count(1);
  server->Get(".*", [this](const httplib::Request& request, httplib::Response& response) {
    // A copy, so that the lock isn't held while sleeping or sending; otherwise Serve and Hits
    // would block for as long as a slow reply lasts.
    Reply reply;
    {
      std::lock_guard lock(mutex);
      ++hits[request.path];
      requests.push_back(request.path);
      auto it = replies.find(request.path);
      for (auto prefix = replies.begin(); it == replies.end() && prefix != replies.end(); ++prefix) {
        const std::string& key = prefix->first;
        if (key.ends_with('*') && request.path.starts_with(key.substr(0, key.size() - 1))) it = prefix;
      }
      if (it == replies.end()) {
        response.status = 404;
        response.set_content("not here", "text/plain");
        return;
      }
      reply = it->second;
    }
    if (reply.DelaySeconds > 0) SleepUnless(stopping, reply.DelaySeconds);
    response.status = reply.Status;
    if (!reply.Location.empty()) response.set_header("Location", reply.Location);
    if (reply.ClaimedLength > 0) {
      // Copied into the provider, which runs after this handler has returned and reply is gone.
      const std::string start = reply.Body;
      response.set_content_provider(static_cast<size_t>(reply.ClaimedLength), reply.ContentType,
                                    [this, start](size_t offset, size_t length, httplib::DataSink& sink) {
                                      static const std::string zeros(64 << 10, '\0');
                                      if (stopping) return false;
                                      // With the body "abc" and a claimed length of 10, offset 0
                                      // sends three bytes, and from offset 3 on zeros fill the
                                      // other seven. Returning false breaks the transfer off.
                                      if (offset < start.size())
                                        return sink.write(start.data() + offset, std::min(length, start.size() - offset));
                                      return sink.write(zeros.data(), std::min(length, zeros.size()));
                                    });
    } else if (reply.Endless) {
      // Chunked sending announces no length, so it goes on until the server stops or a write fails
      // because the client has left.
      response.set_chunked_content_provider(reply.ContentType, [this](size_t, httplib::DataSink& sink) {
        static const std::string zeros(64 << 10, '\0');
        return !stopping && sink.write(zeros.data(), zeros.size());
      });
    } else {
      response.set_content(reply.Body, reply.ContentType);
    }
  });
  // Binding before the thread starts means the port is known at once. The wait at the end keeps
  // the constructor from returning before the server is running.
  port = server->bind_to_any_port("127.0.0.1");
  EXPECT_GT(port, 0);
  thread = std::thread([this] { server->listen_after_bind(); });
  while (!server->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

Reply Ok(std::string body, std::string contentType) {
  Reply reply;
  reply.Body = std::move(body);
  reply.ContentType = std::move(contentType);
  return reply;
}

Reply WithStatus(int status, std::string body) {
  Reply reply = Ok(std::move(body), "text/plain");
  reply.Status = status;
  return reply;
}

Reply Redirect(std::string location) {
  Reply reply = WithStatus(302);
  reply.Location = std::move(location);
  return reply;
}

Reply Slow(std::string body, double delaySeconds) {
  Reply reply = Ok(std::move(body));
  reply.DelaySeconds = delaySeconds;
  return reply;
}

// A length of 0 gives an ordinary reply, since the handler takes the claimed form only above zero.
Reply Claiming(uint64_t length, std::string start) {
  Reply reply = Ok(std::move(start));
  reply.ClaimedLength = length;
  return reply;
}

Reply EndlessBody() {
  Reply reply;
  reply.Endless = true;
  return reply;
}

TestHttpsServer::~TestHttpsServer() {
  // Must be set before the join, or an endless or delayed reply would keep the thread busy.
  stopping = true;
  server->stop();
  if (thread.joinable()) thread.join();
  // With an error code remove_all doesn't report failures by throwing, which would end the process
  // from a destructor.
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
}

void TestHttpsServer::Serve(const std::string& path, Reply reply) {
  std::lock_guard lock(mutex);
  replies[path] = std::move(reply);
}

std::string TestHttpsServer::Origin() const { return "https://127.0.0.1:" + std::to_string(port); }

int TestHttpsServer::Hits(const std::string& path) const {
  std::lock_guard lock(mutex);
  auto it = hits.find(path);
  return it == hits.end() ? 0 : it->second;
}

std::vector<std::string> TestHttpsServer::Requests() const {
  std::lock_guard lock(mutex);
  return requests;
}

ScratchFolder::ScratchFolder() {
  char pattern[] = "/tmp/sv-test-XXXXXX";
  path = mkdtemp(pattern);
}

ScratchFolder::~ScratchFolder() {
  std::error_code ignored;
  std::filesystem::remove_all(path, ignored);
}

RecordingOpener::RecordingOpener() {
  const std::filesystem::path script = folder.Path() / "xdg-open";
  // The script appends its first argument as a line, so an address split into several arguments
  // would show up cut short.
  std::ofstream(script) << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" << (folder.Path() / "opened.txt").string() << "'\n";
  std::filesystem::permissions(script, std::filesystem::perms::owner_all);
  const char* path = std::getenv("PATH");
  previousPath = path ? path : "";
  // In front, so this xdg-open is found before an installed one; the old entries stay for other
  // programs. The change applies to the whole process until the destructor runs.
  setenv("PATH", (folder.Path().string() + ":" + previousPath).c_str(), 1);
}

RecordingOpener::~RecordingOpener() { setenv("PATH", previousPath.c_str(), 1); }

// The opener is a separate process and may write late, so the file is read again from the start
// every 10 ms until it has count lines or time runs out. It is read at least once, and a missing
// file counts as no lines.
std::vector<std::string> RecordingOpener::Opened(size_t count, double seconds) const {
  const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  std::vector<std::string> lines;
  do {
    lines.clear();
    std::ifstream in(folder.Path() / "opened.txt");
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    if (lines.size() >= count) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  } while (std::chrono::steady_clock::now() < until);
  return lines;
}

namespace {
// The port is left at zero, so the system picks a free one and getsockname reads it back. The
// caller has to close the returned socket.
int BoundSocket(int& port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address));
  socklen_t length = sizeof(address);
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
  port = ntohs(address.sin_port);
  return fd;
}
}  // namespace

SilentPort::SilentPort() {
  // Listening without ever accepting: the system completes the connection, but no answer follows,
  // so a client runs into its own timeout.
  socket = BoundSocket(port);
  ::listen(socket, 16);
}

SilentPort::~SilentPort() { ::close(socket); }

// The socket is bound only to learn a free port number and is closed without listening, so a
// connection finds nobody there.
int ClosedPort() {
  int port = 0;
  ::close(BoundSocket(port));
  return port;
}

}  // namespace sv::test
