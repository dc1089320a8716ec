#pragma once
// The process's memory as the C library holds it.

namespace sv::Memory {

/// Hands the pages of freed memory back to the system (they count as resident until then): call after
/// a burst of short-lived allocations, such as building a map, has been freed. Takes a few
/// milliseconds; main thread, between frames.
void ReturnFreed();

}  // namespace sv::Memory
