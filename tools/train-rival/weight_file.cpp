#include "tools/train-rival/weight_file.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <utility>

namespace velmora::train {
namespace {

struct Block {
  std::size_t start;
  const char* name;
};

constexpr Block kBlocks[] = {{kWeightsW1, "W1"}, {kWeightsB1, "b1"}, {kWeightsW2, "W2"},
                             {kWeightsB2, "b2"}, {kWeightsH, "H"},   {kWeightsC, "c"},
                             {kWeightsV, "V"},   {kWeightsD, "d"}};

std::string ShortestLiteral(float value) {
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  std::string text(buffer, result.ptr);
  // A literal such as "1" or "1e-05" needs a point or exponent before the f.
  if (text.find_first_of(".e") == std::string::npos) text += ".0";
  return text + "f";
}

}  // namespace

std::string WeightFileText(const WeightTable& weights, const std::string& note) {
  std::ostringstream out;
  out << "// Weight table of the Very Hard rival's network: 1829 single-precision\n"
         "// values, one per line, in this order: W1 (32 rows of 18), b1 (32),\n"
         "// W2 (32 rows of 32), b2 (32), H (4 rows of 32), c (4), V (32), d (1).\n"
         "//\n"
         "// Written by velmora-train-rival (tools/train-rival); do not edit by\n"
         "// hand, train again instead (README.md, \"Training the Very Hard rival\").\n";
  std::istringstream lines(note);
  for (std::string line; std::getline(lines, line);) out << "// " << line << "\n";
  std::size_t block = 0;
  for (std::size_t i = 0; i < weights.size(); ++i) {
    if (block < std::size(kBlocks) && kBlocks[block].start == i) {
      out << "// " << kBlocks[block].name << "\n";
      ++block;
    }
    out << ShortestLiteral(weights[i]) << ",\n";
  }
  return out.str();
}

bool WriteWeightFile(const std::string& path, const WeightTable& weights, const std::string& note) {
  // Written beside the target and renamed over it, so a failed run never
  // leaves half a table for the next build.
  const std::string temporary = path + ".part";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out << WeightFileText(weights, note);
    out.flush();
    if (!out) {
      out.close();
      std::remove(temporary.c_str());
      return false;
    }
  }
  std::error_code error;
  std::filesystem::rename(temporary, path, error);
  if (error) std::remove(temporary.c_str());
  return !error;
}

std::optional<WeightTable> ReadWeightFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  WeightTable table{};
  std::size_t count = 0;
  for (std::string line; std::getline(in, line);) {
    const std::size_t first = line.find_first_not_of(" \t\r");
    if (first == std::string::npos || line.compare(first, 2, "//") == 0) continue;
    std::string text = line.substr(first);
    while (!text.empty() && (text.back() == ',' || text.back() == ' ' || text.back() == '\r' ||
                             text.back() == 'f' || text.back() == 'F')) {
      text.pop_back();
    }
    float value = 0.0f;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    if (result.ec != std::errc() || result.ptr != text.data() + text.size() || !std::isfinite(value)) {
      return std::nullopt;
    }
    if (count == table.size()) return std::nullopt;
    table[count++] = value;
  }
  if (count != table.size()) return std::nullopt;
  return table;
}

}  // namespace velmora::train
