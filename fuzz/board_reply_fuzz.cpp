// Leaderboard page reader: a page that reads keeps its limits (at most 101
// rows, ranks within the board, short names, counts that add up), and the
// page written back in the reply's grammar reads again to the same page.

#include <cstdint>
#include <optional>
#include <string>

#include "fuzz/fuzz_support.h"
#include "online/leaderboard_client.h"

namespace {

// Writes the fields that the ME line and the ROW lines share. The leading space lets it follow
// directly after the rank.
void AppendEntry(std::string& out, const velmora::BoardRow& row) {
  out += " " + row.name + " " + std::to_string(row.level) + " " + std::to_string(row.turns) +
         " " + std::to_string(row.ships) + (row.me ? " 1" : " 0");
}

// Rebuilds the reply text from a parsed page. A rank of 0 means the player has no entry, so the
// line is then just "ME 0" with no further fields.
std::string WritePage(const velmora::BoardPage& page) {
  std::string out = "BOARD " + std::to_string(page.total) + " " + std::to_string(page.offset) +
                    "\nME " + std::to_string(page.mine.rank);
  if (page.mine.rank > 0) AppendEntry(out, page.mine);
  for (const velmora::BoardRow& row : page.rows) {
    out += "\nROW " + std::to_string(row.rank);
    AppendEntry(out, row);
  }
  return out + "\n";
}

// Ranks count from 1 and cannot exceed the size of the whole board, which may be far larger than
// the page.
void CheckRow(const velmora::BoardRow& row, int total) {
  VELMORA_FUZZ_CHECK(row.rank >= 1 && row.rank <= total);
  VELMORA_FUZZ_CHECK(!row.name.empty() && row.name.size() <= velmora::kMaxBoardNameBytes);
  VELMORA_FUZZ_CHECK(row.level > 0 && row.turns > 0 && row.ships >= 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(velmora::fuzz::AsText(data, size));
  std::optional<velmora::BoardPage> page = velmora::ParseBoardReply(text);
  // Refusing a text is a valid outcome; the checks below apply only to pages that were accepted.
  if (!page) return 0;
  VELMORA_FUZZ_CHECK(page->offset >= 0 && page->total >= page->offset);
  VELMORA_FUZZ_CHECK(page->rows.size() <= velmora::kMaxBoardRows);
  // The page must fit in what remains after its offset: a total of 12 with offset 10 leaves room
  // for 2 rows at most.
  VELMORA_FUZZ_CHECK(static_cast<std::int64_t>(page->total) - page->offset >=
                     static_cast<std::int64_t>(page->rows.size()));
  VELMORA_FUZZ_CHECK(page->mine.rank >= 0);
  if (page->mine.rank > 0) VELMORA_FUZZ_CHECK(page->mine.me);
  for (const velmora::BoardRow& row : page->rows) CheckRow(row, page->total);

  // The second parse must succeed and match in every part, so a field that the reader drops or
  // alters on the way shows up as a difference.
  const std::optional<velmora::BoardPage> again = velmora::ParseBoardReply(WritePage(*page));
  VELMORA_FUZZ_CHECK(again.has_value());
  VELMORA_FUZZ_CHECK(again->total == page->total && again->offset == page->offset);
  VELMORA_FUZZ_CHECK(again->mine == page->mine && again->rows == page->rows);
  velmora::DestroyBoardPage(*page);
  return 0;
}
