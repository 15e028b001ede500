#pragma once
#include <asio/any_io_executor.hpp>
#include <asio/strand.hpp>

namespace kadro {

// The executor every coroutine of the code base runs on.
using Executor = asio::any_io_executor;

// The serial executor of an actor: its state is touched only by code running on it.
using Strand = asio::strand<Executor>;

} // namespace kadro
