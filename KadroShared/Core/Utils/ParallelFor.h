#pragma once
#include <asio/any_io_executor.hpp>

#include <cstddef>
#include <functional>

namespace kadro {

// Runs body(i) for every i below `count` on `pool`, at most `helpers` pool tasks beside the calling
// thread, and returns when all are done. The caller takes items like the helpers do, so the loop ends
// even when no helper gets to run; items are claimed one at a time, so make each one a chunk of work.
// The first exception a body throws is rethrown here once every claimed item has ended.
void parallelFor(const asio::any_io_executor& pool, std::size_t helpers, std::size_t count,
                 const std::function<void(std::size_t)>& body);

} // namespace kadro
