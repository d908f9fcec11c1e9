#pragma once

// How the process's C library allocator hands large blocks back.
namespace ProcessAllocator {
// Blocks of 256 KB and more (pictures, their scaled copies, the window's buffers) are mapped
// on their own and given back to the system as soon as they are freed. By default glibc raises
// that bound up to 32 MB each time such a block is freed, after which pictures come from the
// heaps of the threads that decode and draw them and stay there as free but held memory: about
// 10 MB of a screen that shows orders with dish photos for a while. A bound that the
// environment sets (MALLOC_MMAP_THRESHOLD_) is kept.
//
// The heaps are also bounded to `kArenas`: glibc gives threads that allocate at once heaps of
// their own, up to eight per core (the image pool's decoders, the network, the broker worker,
// the log writer), and a heap keeps what was freed inside it, so that their free but held
// memory grows with every thread that once was busy. A bound that the environment sets
// (MALLOC_ARENA_MAX) is kept. Call before any thread starts.
inline constexpr int kArenas = 2;
void returnLargeBlocks();

// Gives the free pages inside the heaps back to the system. glibc returns memory on its own only
// from the top of a heap; what is freed below a block still in use (the small leftovers of a
// decoded picture, of a rebuilt link, of a screen that was torn down) stays resident however
// long it is free. Returns whether any memory was given back. HeapTrim calls it periodically.
bool trim();
} // namespace ProcessAllocator
