#pragma once
// The value of an automation parameter at one point.
#include "KadroShared/Core/Coding/Coding.h"
#include "Morvane/Automation/AAFRational.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace morvane {

class AAFParameterValue {
public:
    // A value whose AAF type is not read as a number: its stored bytes, unchanged.
    struct Raw {
        std::optional<std::string> typeAUID; // AUID text of the value's type
        std::vector<std::uint8_t> bytes;
        bool operator==(const Raw&) const = default;
    };
    using Storage = std::variant<AAFRational, std::int64_t, double, Raw>;

    AAFParameterValue() = default;
    static AAFParameterValue rational(std::int32_t num, std::int32_t den) { return {AAFRational{num, den}}; }
    static AAFParameterValue integer(std::int64_t value) { return {value}; }
    static AAFParameterValue floating(double value) { return {value}; }
    static AAFParameterValue raw(std::optional<std::string> typeAUID, std::vector<std::uint8_t> bytes) {
        return {Raw{std::move(typeAUID), std::move(bytes)}};
    }

    const Storage& storage() const { return storage_; }

    // The value as a finite number: a rational with den 0, a non-finite float and raw bytes give none.
    std::optional<double> doubleValue() const;

    // Each byte as two lower-case hexadecimal digits, no separator.
    static std::string hexText(const std::vector<std::uint8_t>& bytes);
    // Pairs of hexadecimal digits from the start; a pair that is not hexadecimal gives 0 and a
    // single character left at the end is dropped.
    static std::vector<std::uint8_t> bytesFromHex(std::string_view text);

    bool operator==(const AAFParameterValue&) const = default;

private:
    AAFParameterValue(Storage storage) : storage_(std::move(storage)) {}
    Storage storage_ = Raw{};
};

void encodeFields(kadro::KeyedEncoder& e, const AAFParameterValue& v);
// "type" is required; "rational", "int" and "float" read their numbers; any other text gives `raw`,
// which requires "bytes".
void decodeFields(const kadro::KeyedDecoder& d, AAFParameterValue& v);

} // namespace morvane

template <> struct std::hash<morvane::AAFParameterValue> {
    std::size_t operator()(const morvane::AAFParameterValue& v) const noexcept;
};
