#pragma once
// The checker's one operation, apart from its input and output handling.

namespace velmora {

// The explicit code of the map that `text` denotes when `text` is a valid map
// code in canonical form, else null. The result lives in a per-thread string
// that the next call on the same thread replaces.
const char* ExpandMapCode(const char* text);

}  // namespace velmora
