#pragma once
// Fresh 32-bit numbers for whatever must differ from run to run: the seeds of
// new random maps and the names of temporary files. Never used by the rules,
// whose randomness is seeded explicitly.

#include <cstdint>

namespace velmora {

// A fresh seed from this thread's engine, seeded once from the random device.
std::uint32_t RandomSeed();

}  // namespace velmora
