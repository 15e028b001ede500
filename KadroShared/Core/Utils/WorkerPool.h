#pragma once
#include <asio/any_io_executor.hpp>

namespace kadro {

// The process-wide pool for blocking or CPU-heavy work, one thread per core, started on first use and
// kept until the process ends or shutDown stops it. Code that is handed a pool uses that one instead.
class WorkerPool {
public:
    static asio::any_io_executor shared();
    // The cores this process may run on (its CPU affinity, which a pinned process has fewer of than the
    // machine), at least 1: how many threads CPU-heavy work can keep busy at once.
    static unsigned cores();
    // Stops the shared pool for the rest of the process and waits for the work it is running; work still
    // queued, or posted later, never runs. For the end of a process, before its exit handlers shut down
    // the libraries that running work may still use. Not from one of the pool's own threads.
    static void shutDown();
};

} // namespace kadro
