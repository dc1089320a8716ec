#pragma once
// The process's memory as the C library holds it.

namespace sv::Memory {

/// Hands the pages of freed memory back to the system (they count as resident until then): call after
/// a burst of short-lived allocations, such as building a map, has been freed. Takes a few
/// milliseconds; main thread, between frames.
void ReturnFreed();

/// Blocks of 64 kB and more get pages of their own, which go back to the system as they are freed,
/// and the heap's free top is trimmed from 64 kB. glibc would otherwise raise that size after the
/// first big block is freed (sound synthesis and the map build free many), and later big buffers
/// would then live in the heap and stay resident as holes once freed. Call once, at start-up.
void HandBackLargeBlocks();

}  // namespace sv::Memory
