#include "maps/map_links.h"

#include <array>

#include "maps/map_codes.h"

namespace velmora {
namespace {

constexpr std::string_view kServerHost = VELMORA_SERVER_HOST;
constexpr std::string_view kLinkPath = "/Velmora/?map=";
constexpr std::string_view kWhitespace = " \t\r\n";

std::string WebLinkPrefix() { return "https://" + std::string(kServerHost) + std::string(kLinkPath); }

// In the order they are tried.
std::array<std::string, 4> LinkForms() {
  return {"velmora://map/", WebLinkPrefix(),
          "https://www." + std::string(kServerHost) + std::string(kLinkPath),
          "http://127.0.0.1:47832" + std::string(kLinkPath)};
}

}  // namespace

std::string BuildMapLink(const MapDefinition& map) { return WebLinkPrefix() + WriteMapCode(map); }

std::optional<MapDefinition> ParseMapLink(const char* text, std::size_t length) {
  if (text == nullptr || length == 0 || length > kMaxMapLinkText) return {};
  std::string_view trimmed(text, length);
  const std::size_t first = trimmed.find_first_not_of(kWhitespace);
  if (first == std::string_view::npos) return {};
  trimmed = trimmed.substr(first, trimmed.find_last_not_of(kWhitespace) - first + 1);
  for (const std::string& form : LinkForms()) {
    if (trimmed.starts_with(form)) return ParseMapCode(trimmed.substr(form.size()));
  }
  return ParseMapCode(trimmed);
}

}  // namespace velmora
