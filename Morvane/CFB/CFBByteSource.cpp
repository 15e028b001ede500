/*
 * Checks a requested range against the source's size before allocating, then fills the buffer
 * through the virtual `read`.
 */
#include "Morvane/CFB/CFBByteSource.h"
#include "Morvane/CFB/CFBError.h"

namespace morvane {

Bytes CFBByteSource::bytes(std::int64_t lower, std::int64_t upper) const {
    if (lower < 0 || upper < lower || upper > count()) throwCFBFailure(CFBFailure::truncated);
    Bytes out(static_cast<std::size_t>(upper - lower));
    if (!out.empty()) read(out, lower);
    return out;
}

} // namespace morvane
