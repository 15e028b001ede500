#pragma once
#include "KadroShared/Core/Async/Executor.h"

namespace kadro {

// The process-wide pool for blocking or CPU-heavy work, one thread per core, started on first use and
// kept for the life of the process. Code that is handed a pool uses that one instead.
class WorkerPool {
public:
    static Executor shared();
};

} // namespace kadro
