// Launch argument and received hand-over text: both read a friend link or
// else a map link or code. The receiver queues exactly what the launch
// argument reader accepts (within its size limit), and the text that would
// carry an accepted request to another instance reads back to the same
// request.

#include <cstdint>
#include <optional>
#include <string>

#include "shell/instance_channel.h"
#include "shell/launch_argument.h"
#include "shell/link_handover.h"
#include "shell/link_request.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text = velmora::fuzz::AsText(data, size);
  const std::optional<velmora::LinkRequest> request = velmora::ParseLaunchArgument(text);
  VELMORA_FUZZ_CHECK(request == velmora::ParseLinkText(text));

  const bool queued = velmora::QueueReceivedLink(text);
  VELMORA_FUZZ_CHECK(queued == (request.has_value() && size <= velmora::kMaxHandoverText));
  const std::optional<velmora::LinkRequest> popped = velmora::PopPendingLink();
  VELMORA_FUZZ_CHECK(popped.has_value() == queued);
  if (queued) VELMORA_FUZZ_CHECK(popped == request);
  VELMORA_FUZZ_CHECK(velmora::PendingLinkCount() == 0);

  if (!request) return 0;
  const std::string carried = velmora::LinkRequestText(*request);
  VELMORA_FUZZ_CHECK(carried.size() <= velmora::kMaxHandoverText);
  VELMORA_FUZZ_CHECK(velmora::ParseLinkText(carried) == request);
  return 0;
}
