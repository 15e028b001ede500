#pragma once
#include <cstddef>
#include <cstdint>
#include <unordered_map>

namespace quillon {

// The bytes of incomplete frames that the server may hold across all its connections. A connection
// claims the whole length of a large frame once its header has arrived, and is read on only once the
// claim is granted, so every granted frame fits and can complete while the others wait.
class PanelInputBudget {
public:
    explicit PanelInputBudget(std::int64_t limit) : limit_(limit) {}

    // Grants the connection's claim of `length` bytes when it fits what is free, or when nothing is
    // claimed (a frame larger than the whole budget still gets its turn); false otherwise.
    bool claim(std::uint64_t connection, std::size_t length);
    bool holds(std::uint64_t connection) const { return claims_.contains(connection); }
    // Gives the connection's claim back; false when it held none.
    bool release(std::uint64_t connection);

    std::int64_t claimed() const { return claimed_; }
    std::int64_t limit() const { return limit_; }

private:
    const std::int64_t limit_;
    std::unordered_map<std::uint64_t, std::int64_t> claims_;
    std::int64_t claimed_ = 0;
};

} // namespace quillon
