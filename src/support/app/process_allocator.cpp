/*
 * Sets glibc's malloc limits and trims its heaps; with other C libraries, trim returns false.
 */
#include "support/app/process_allocator.h"

#include <QtGlobal>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

void ProcessAllocator::returnLargeBlocks()
{
#if defined(__GLIBC__)
    if (!qEnvironmentVariableIsSet("MALLOC_MMAP_THRESHOLD_")) {
        // An explicit threshold also switches off glibc's own raising of it.
        mallopt(M_MMAP_THRESHOLD, 256 * 1024);
    }
    if (!qEnvironmentVariableIsSet("MALLOC_ARENA_MAX")) {
        mallopt(M_ARENA_MAX, kArenas);
    }
#endif
}

bool ProcessAllocator::trim()
{
#if defined(__GLIBC__)
    return malloc_trim(0) != 0;
#else
    return false;
#endif
}
