#pragma once
// A self-signed certificate for the TLS tests, made with the openssl tool.

#include <cstdlib>
#include <filesystem>
#include <string>

namespace velmora::testing {

// Writes key.pem and cert.pem into `folder`: a certificate whose only name
// is `altName` ("IP:127.0.0.1", "DNS:host"). False when openssl failed.
inline bool MakeSelfSignedCertificate(const std::filesystem::path& folder, const std::string& altName) {
  const std::string command =
      "openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 2"
      " -subj /CN=velmora-test -addext subjectAltName=" + altName +
      " -keyout '" + (folder / "key.pem").string() + "' -out '" + (folder / "cert.pem").string() +
      "' >/dev/null 2>&1";
  return std::system(command.c_str()) == 0;
}

}  // namespace velmora::testing
