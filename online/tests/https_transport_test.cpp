// The HTTPS path against the test game server serving TLS on loopback with
// a certificate made here.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "online/http_transport.h"
#include "online/tests/test_certificate.h"
#include "online/tests/test_server_process.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

class HttpsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running side by side apart. Tests within one process
    // reuse the name, which works because TearDown removes the folder.
    folder = fs::temp_directory_path() / ("velmora-https-" + std::to_string(getpid()));
    fs::create_directories(folder);
  }
  void TearDown() override {
    // A test that stops at the certificate step has no server to stop.
    if (server.pid > 0) {
      EXPECT_TRUE(velmora::testing::StopTestServer(server));
    }
    fs::remove_all(folder);
  }

  // A self-signed certificate whose only name is `altName`.
  bool MakeCertificate(const std::string& altName) {
    return velmora::testing::MakeSelfSignedCertificate(folder, altName);
  }
  std::string Cert() const { return (folder / "cert.pem").string(); }

  // Returns the reply, or the error text behind "failed: " so that the two cannot be confused. The
  // flag decides only whether the test's own certificate is added as a trust source.
  std::string Post(bool trusted) {
    ServerEndpoint endpoint;
    endpoint.url = "https://127.0.0.1:" + std::to_string(server.port) + "/velmora/v1";
    endpoint.useSystemProxy = false;
    if (trusted) endpoint.extraTrustFile = Cert();
    try {
      return PostServerRequestTo(endpoint, "POLL 0123456789abcdef0123456789abcdef");
    } catch (const std::runtime_error& error) {
      return std::string("failed: ") + error.what();
    }
  }

  fs::path folder;
  velmora::testing::TestServerProcess server;
};

TEST_F(HttpsTest, UntrustedCertificateIsRefusedAndTrustedOneAccepted) {
  ASSERT_TRUE(MakeCertificate("IP:127.0.0.1"));
  ASSERT_TRUE(velmora::testing::StartTestServer(
      server, {"--port", "0", "--tls", Cert(), (folder / "key.pem").string()}));
  // Both requests go to the same server with the same certificate, so trust is the only difference
  // between them.
  EXPECT_EQ(Post(false), std::string("failed: ") + kRequestFailed);
  // Even an error reply proves the point: the server's answer came back through the completed TLS
  // exchange.
  EXPECT_EQ(Post(true), "ERR expired\n");
}

TEST_F(HttpsTest, CertificateForAnotherHostIsRefusedEvenWhenTrusted) {
  ASSERT_TRUE(MakeCertificate("DNS:elsewhere.invalid"));
  ASSERT_TRUE(velmora::testing::StartTestServer(
      server, {"--port", "0", "--tls", Cert(), (folder / "key.pem").string()}));
  EXPECT_EQ(Post(true), std::string("failed: ") + kRequestFailed);
}

}  // namespace
}  // namespace velmora
