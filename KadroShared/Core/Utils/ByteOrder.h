/*
 * Turns raw bytes into unsigned integers and back, whatever the machine's own order. The
 * fixed-width forms end in loadOrdered or storeOrdered, which copy the whole value and swap it
 * only when the two orders differ. The variable-width forms build the number byte by byte with
 * shifts instead. The append forms grow the buffer first, then store into its new tail.
 */
#pragma once
// Loads and stores of unsigned integers in a fixed byte order. They read or write exactly sizeof(T)
// bytes at `p`: the caller has checked the bounds.
#include "KadroShared/Core/Utils/Bytes.h"

#include <bit>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace kadro {

template <std::unsigned_integral T> constexpr T byteSwapped(T value) {
    if constexpr (sizeof(T) == 1)
        return value;
    else if constexpr (sizeof(T) == 2)
        return __builtin_bswap16(value);
    else if constexpr (sizeof(T) == 4)
        return __builtin_bswap32(value);
    else
        return __builtin_bswap64(value);
}

// Native-order bytes turned into the wanted order: one plain load on either kind of machine.
template <std::unsigned_integral T, std::endian Order> T loadOrdered(const std::uint8_t* p) {
    T value;
    // Copied rather than read through a cast pointer, since `p` may have any alignment and need
    // not point at a T.
    std::memcpy(&value, p, sizeof value);
    return std::endian::native == Order ? value : byteSwapped(value);
}

template <std::unsigned_integral T, std::endian Order> void storeOrdered(std::uint8_t* p, T value) {
    if (std::endian::native != Order) value = byteSwapped(value);
    std::memcpy(p, &value, sizeof value);
}

template <std::unsigned_integral T> T loadLE(const std::uint8_t* p) {
    return loadOrdered<T, std::endian::little>(p);
}
template <std::unsigned_integral T> T loadBE(const std::uint8_t* p) {
    return loadOrdered<T, std::endian::big>(p);
}
template <std::unsigned_integral T> T load(const std::uint8_t* p, bool bigEndian) {
    return bigEndian ? loadBE<T>(p) : loadLE<T>(p);
}
template <std::unsigned_integral T> void storeLE(std::uint8_t* p, T value) {
    storeOrdered<T, std::endian::little>(p, value);
}
template <std::unsigned_integral T> void storeBE(std::uint8_t* p, T value) {
    storeOrdered<T, std::endian::big>(p, value);
}

// The type of `value` decides how many bytes are added; a plain int does not compile, as T must be
// unsigned.
template <std::unsigned_integral T> void appendLE(Bytes& out, T value) {
    // Growing may move the buffer, so the address is taken afterwards; earlier pointers into `out`
    // may no longer hold.
    out.resize(out.size() + sizeof(T));
    storeLE(out.data() + out.size() - sizeof(T), value);
}
template <std::unsigned_integral T> void appendBE(Bytes& out, T value) {
    out.resize(out.size() + sizeof(T));
    storeBE(out.data() + out.size() - sizeof(T), value);
}

// The low `width` bytes of `value`, 0 to 8, stored or appended in little- or big-endian order.
inline void storeUIntLE(std::uint8_t* p, std::uint64_t value, std::size_t width) {
    // Bits above `width` bytes are dropped without notice: 0x010203 at width 2 is stored as 03 02.
    // A width above 8 would shift by 64 or more, which is undefined.
    for (std::size_t i = 0; i < width; ++i)
        p[i] = static_cast<std::uint8_t>(value >> (8 * i));
}
inline void storeUIntBE(std::uint8_t* p, std::uint64_t value, std::size_t width) {
    // The highest kept byte goes first: 0x010203 at width 2 shifts by 8, then by 0, and stores 02
    // 03.
    for (std::size_t i = 0; i < width; ++i)
        p[i] = static_cast<std::uint8_t>(value >> (8 * (width - 1 - i)));
}
inline void appendUIntLE(Bytes& out, std::uint64_t value, std::size_t width) {
    out.resize(out.size() + width);
    storeUIntLE(out.data() + out.size() - width, value, width);
}
inline void appendUIntBE(Bytes& out, std::uint64_t value, std::size_t width) {
    out.resize(out.size() + width);
    storeUIntBE(out.data() + out.size() - width, value, width);
}

// A big-endian unsigned number of `width` bytes, 0 to 8.
inline std::uint64_t loadUIntBE(const std::uint8_t* p, std::size_t width) {
    std::uint64_t value = 0;
    // Each step moves the earlier bytes up by eight bits: 01 02 gives 1, then 256 + 2 = 258. Width
    // 0 gives 0.
    for (std::size_t i = 0; i < width; ++i)
        value = value << 8 | p[i];
    return value;
}

// A little-endian unsigned number of `width` bytes, 0 to 8.
inline std::uint64_t loadUIntLE(const std::uint8_t* p, std::size_t width) {
    std::uint64_t value = 0;
    // Starts at the last byte, the most significant. `i` stays one above the index, so the
    // unsigned counter can end the loop at 0.
    for (std::size_t i = width; i > 0; --i)
        value = value << 8 | p[i - 1];
    return value;
}

inline std::uint16_t loadU16LE(const std::uint8_t* p) {
    return loadLE<std::uint16_t>(p);
}
inline std::uint32_t loadU32LE(const std::uint8_t* p) {
    return loadLE<std::uint32_t>(p);
}
inline std::uint64_t loadU64LE(const std::uint8_t* p) {
    return loadLE<std::uint64_t>(p);
}
inline std::uint16_t loadU16BE(const std::uint8_t* p) {
    return loadBE<std::uint16_t>(p);
}
inline std::uint32_t loadU32BE(const std::uint8_t* p) {
    return loadBE<std::uint32_t>(p);
}
inline std::uint64_t loadU64BE(const std::uint8_t* p) {
    return loadBE<std::uint64_t>(p);
}
inline std::uint32_t loadU32(const std::uint8_t* p, bool bigEndian) {
    return load<std::uint32_t>(p, bigEndian);
}
// The parameter type fixes the width here, unlike in storeLE: a wider argument is cut to its low
// 16 bits.
inline void storeU16LE(std::uint8_t* p, std::uint16_t value) {
    storeLE(p, value);
}
inline void storeU32LE(std::uint8_t* p, std::uint32_t value) {
    storeLE(p, value);
}
inline void storeU64LE(std::uint8_t* p, std::uint64_t value) {
    storeLE(p, value);
}

} // namespace kadro
