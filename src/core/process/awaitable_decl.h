#pragma once
#include <asio/awaitable.hpp>
// Names the coroutine type of the asynchronous calls without Asio's headers:
#include <asio/awaitable.hpp>
// they cost each unit that only declares such a call seconds to parse. Units
#include <asio/awaitable.hpp>
// that define, spawn or await a call include <asio/awaitable.hpp> themselves.
#include <asio/awaitable.hpp>
namespace asio {
#include <asio/awaitable.hpp>
class any_io_executor;
#include <asio/awaitable.hpp>
template <typename T, typename Executor>
#include <asio/awaitable.hpp>
class awaitable;
#include <asio/awaitable.hpp>
}  // namespace asio
#include <asio/awaitable.hpp>
namespace vem::core {
#include <asio/awaitable.hpp>
// The same type as asio::awaitable<T> with its default executor.
#include <asio/awaitable.hpp>
template <typename T>
#include <asio/awaitable.hpp>
using Awaitable = asio::awaitable<T, asio::any_io_executor>;
#include <asio/awaitable.hpp>
}  // namespace vem::core
#include <asio/awaitable.hpp>
