/*
 * Makes, reads, writes and hashes UUIDs held as sixteen bytes in text order. Parsing takes only
 * the 36-character hyphenated form that text() writes, so a written UUID reads back equal.
 */
#include "KadroShared/Core/Coding/Uuid.h"

#include "KadroShared/Core/Coding/HexText.h"

#include <random>

namespace kadro {

namespace {
bool isHyphenPosition(std::size_t i) { return i == 8 || i == 13 || i == 18 || i == 23; }
} // namespace

Uuid Uuid::random() {
    // One engine per thread, seeded at that thread's first call, so callers need no lock.
    static thread_local std::mt19937_64 engine{std::random_device{}()};
    std::array<std::uint8_t, 16> b{};
    for (std::size_t i = 0; i < 16; i += 8) {
        auto v = engine();
        for (std::size_t k = 0; k < 8; ++k) b[i + k] = static_cast<std::uint8_t>(v >> (8 * k));
    }
    // Sets the version and variant bits and keeps the other random bits: 0xAB in byte 6 becomes
    // 0x4B, and 0xFF in byte 8 becomes 0xBF.
    b[6] = static_cast<std::uint8_t>((b[6] & 0x0F) | 0x40);
    b[8] = static_cast<std::uint8_t>((b[8] & 0x3F) | 0x80);
    return Uuid(b);
}

std::optional<Uuid> Uuid::parse(std::string_view text) {
    if (text.size() != 36) return std::nullopt;
    std::array<std::uint8_t, 16> b{};
    std::size_t byte = 0;
    for (std::size_t i = 0; i < 36;) {
        if (isHyphenPosition(i)) {
            if (text[i] != '-') return std::nullopt;
            ++i;
            continue;
        }
        // The digit runs between hyphens have even lengths (8, 4, 4, 4, 12), so i + 1 never lands
        // on a hyphen position or past the end.
        int hi = hexDigitValue(text[i]), lo = hexDigitValue(text[i + 1]);
        if (hi < 0 || lo < 0) return std::nullopt;
        b[byte++] = static_cast<std::uint8_t>(hi << 4 | lo);
        i += 2;
    }
    return Uuid(b);
}

std::string Uuid::text() const {
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(36);
    for (std::size_t i = 0; i < 16; ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10) out.push_back('-');
        out.push_back(digits[bytes_[i] >> 4]);
        out.push_back(digits[bytes_[i] & 0x0F]);
    }
    return out;
}

bool Uuid::isNil() const noexcept {
    for (auto b : bytes_)
        if (b) return false;
    return true;
}

} // namespace kadro

std::size_t std::hash<kadro::Uuid>::operator()(const kadro::Uuid& u) const noexcept {
    std::size_t h = 1469598103934665603ull;
    for (auto b : u.bytes()) h = (h ^ b) * 1099511628211ull;
    return h;
}
