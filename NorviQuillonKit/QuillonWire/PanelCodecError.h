/*
 * Describes a failure to write or read a body as a kind plus a size, made only through the named
 * factories. The size is zero for the kinds that have none, so comparing both fields is enough for
 * equality.
 */
#pragma once
#include <cstdint>
#include <exception>
#include <string>

namespace quillon {

// A body that cannot be written or read.
class PanelCodecError : public std::exception {
public:
    enum class Case { payloadTooLarge, malformedPropertyList, errorBodyTooLarge };

    static PanelCodecError payloadTooLarge(std::int64_t size) { return {Case::payloadTooLarge, size}; }
    static PanelCodecError malformedPropertyList() { return {Case::malformedPropertyList, 0}; }
    static PanelCodecError errorBodyTooLarge() { return {Case::errorBodyTooLarge, 0}; }

    Case kind() const { return kind_; }
    // The encoded size (payloadTooLarge).
    std::int64_t size() const { return size_; }

    const char* what() const noexcept override;
    friend bool operator==(const PanelCodecError& a, const PanelCodecError& b) {
        return a.kind_ == b.kind_ && a.size_ == b.size_;
    }

private:
    // Not explicit, because the factories return braced lists that convert through it.
    PanelCodecError(Case kind, std::int64_t size) : kind_(kind), size_(size) {}

    Case kind_;
    std::int64_t size_;
};

} // namespace quillon
