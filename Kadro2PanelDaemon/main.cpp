// The background daemon: serves the user's panel socket until it is idle or asked to shut down.
#include "Kadro2PanelDaemon/Entry/Kadro2PanelDaemon.h"

#include <cstdlib>
#include <malloc.h>

int main(int argc, char** argv) {
    // One malloc arena for every thread, set before any starts. A session read on a worker thread
    // builds and frees hundreds of megabytes of small objects; a thread's own arena hands its emptied
    // heaps back to the system after each read and faults them in again on the next, which made the
    // read 1.3x the same read on the main thread's arena.
    ::mallopt(M_ARENA_MAX, 1);
    // The arena keeps what a read freed, up to 128 MiB, for the next read instead of faulting it in
    // again; blocks of 32 MiB and more are still mapped apart and returned when freed.
    ::mallopt(M_MMAP_THRESHOLD, 32 << 20);
    ::mallopt(M_TRIM_THRESHOLD, 128 << 20);
    const int status = kadro::Kadro2PanelDaemon::main(
        std::span<const char* const>(argv + 1, static_cast<std::size_t>(argc - 1)));
    std::exit(status);
}
