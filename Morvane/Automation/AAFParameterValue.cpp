/*
 * Gives a parameter value its number, JSON form and hash by visiting the one alternative its
 * storage holds: rational, integer, floating or raw bytes. The encoder writes a "type" text that
 * the decoder uses to choose the alternative again, with raw bytes travelling as hex text. Since
 * the visitors name the alternatives one by one, a new one needs a branch in doubleValue and in
 * both coding functions.
 */
#include "Morvane/Automation/AAFParameterValue.h"

#include "KadroShared/Core/Coding/HexText.h"
#include "Morvane/Automation/AutomationCoding.h"

#include <cmath>

namespace morvane {

namespace {

// Merges several lambdas into one callable, so that std::visit picks the branch by the stored
// type.
template <class... F> struct Overloaded : F... { using F::operator()...; };
template <class... F> Overloaded(F...) -> Overloaded<F...>;

} // namespace

std::optional<double> AAFParameterValue::doubleValue() const {
    return std::visit(Overloaded{
                          [](const AAFRational& r) { return r.doubleValue(); },
                          [](std::int64_t i) -> std::optional<double> { return static_cast<double>(i); },
                          [](double f) -> std::optional<double> {
                              // Keeps NaN and infinities away from callers, who see them as no
                              // number, just like raw bytes.
                              if (!std::isfinite(f)) return std::nullopt;
                              return f;
                          },
                          [](const Raw&) -> std::optional<double> { return std::nullopt; },
                      },
                      storage_);
}

std::string AAFParameterValue::hexText(const std::vector<std::uint8_t>& bytes) {
    return kadro::lowerHex(bytes);
}

std::vector<std::uint8_t> AAFParameterValue::bytesFromHex(std::string_view text) {
    std::vector<std::uint8_t> bytes;
    bytes.reserve(text.size() / 2);
    // Takes two digits at a time; an odd digit at the end is ignored, so "7f0" gives one byte.
    for (std::size_t i = 0; i + 1 < text.size(); i += 2) {
        const int high = kadro::hexDigitValue(text[i]);
        const int low = kadro::hexDigitValue(text[i + 1]);
        // "7f" gives 7 * 16 + 15 = 127. A pair with a character that is not a hex digit becomes 0
        // instead of being skipped, so the bytes after it keep their places.
        bytes.push_back(high < 0 || low < 0 ? 0 : static_cast<std::uint8_t>(high * 16 + low));
    }
    return bytes;
}

void encodeFields(kadro::KeyedEncoder& e, const AAFParameterValue& v) {
    using automationCoding::finiteOrNull;
    std::visit(Overloaded{
                   [&](const AAFRational& r) {
                       e("type", std::string("rational"));
                       e("num", r.num);
                       e("den", r.den);
                       // Derived for readers of the JSON; decoding rebuilds the value from "num"
                       // and "den" alone.
                       e("value", finiteOrNull(r.doubleValue()));
                   },
                   [&](std::int64_t i) {
                       e("type", std::string("int"));
                       e("value", i);
                   },
                   [&](double f) {
                       e("type", std::string("float"));
                       e("value", finiteOrNull(f));
                   },
                   [&](const AAFParameterValue::Raw& raw) {
                       e("type", std::string("raw"));
                       // A missing type AUID is written as null, not left out.
                       e("type_auid", automationCoding::orNull(raw.typeAUID));
                       e("bytes", AAFParameterValue::hexText(raw.bytes));
                   },
               },
               v.storage());
}

void decodeFields(const kadro::KeyedDecoder& d, AAFParameterValue& v) {
    // A type text other than the three named ones is read as raw, so "bytes" is then required.
    const auto type = d.required<std::string>("type");
    if (type == "rational")
        v = AAFParameterValue::rational(d.required<std::int32_t>("num"), d.required<std::int32_t>("den"));
    else if (type == "int")
        v = AAFParameterValue::integer(d.required<std::int64_t>("value"));
    else if (type == "float")
        v = AAFParameterValue::floating(d.required<double>("value"));
    else
        v = AAFParameterValue::raw(d.optional<std::string>("type_auid"),
                                   AAFParameterValue::bytesFromHex(d.required<std::string>("bytes")));
}

} // namespace morvane

std::size_t
std::hash<morvane::AAFParameterValue>::operator()(const morvane::AAFParameterValue& v) const noexcept {
    const std::size_t kind = v.storage().index();
    const std::size_t value = std::visit(
        [](const auto& x) -> std::size_t {
            using T = std::decay_t<decltype(x)>;
            // Hashes the bytes through their hex text, joined with the type AUID; a missing AUID
            // hashes like an empty one, although the two values differ.
            if constexpr (std::is_same_v<T, morvane::AAFParameterValue::Raw>)
                return std::hash<std::string>{}(x.typeAUID.value_or("")) ^
                       std::hash<std::string>{}(morvane::AAFParameterValue::hexText(x.bytes));
            else
                return std::hash<T>{}(x);
        },
        v.storage());
    // Mixes in which alternative is held, so that integer 1 and raw or floating values with the
    // same inner hash tend to land apart.
    return value ^ (kind + 0x9e3779b97f4a7c15ULL + (value << 6) + (value >> 2));
}
