#pragma once
// The envelope of every request and reply value on the panel socket: {"value": T}.
//
// An absent optional is the envelope without "value"; a required value without it fails to decode.
// The same coder serves the panel (encodes requests, decodes replies) and the daemon (the reverse).
#include "KadroShared/Core/Coding/Coding.h"

#include <optional>
#include <utility>

namespace kadro {

struct PanelRPC {
    PanelRPC() = delete;

    static constexpr std::string_view valueKey = "value";

    template <class T> struct Encoded { T value; };
    template <class T> struct Decoded { T value; };

    // The envelope of `value` as a JSON dictionary.
    template <class T> static Json envelope(const T& value) {
        KeyedEncoder e;
        if constexpr (isOptional<T>)
            e.optional(valueKey, value);
        else
            e(valueKey, value);
        return std::move(e.json());
    }

    // The value of an envelope; other keys are ignored. Throws DecodingError.
    template <class T> static T open(const Json& j, const std::string& path = {}) {
        const KeyedDecoder d(j, path);
        if constexpr (isOptional<T>)
            return d.optional<typename T::value_type>(valueKey);
        else
            return d.required<T>(valueKey);
    }

private:
    template <class T> struct OptionalTrait : std::false_type {};
    template <class T> struct OptionalTrait<std::optional<T>> : std::true_type {};
    template <class T> static constexpr bool isOptional = OptionalTrait<T>::value;
};

template <class T> struct Coder<PanelRPC::Encoded<T>> {
    static Json encode(const PanelRPC::Encoded<T>& v) { return PanelRPC::envelope(v.value); }
};

template <class T> struct Coder<PanelRPC::Decoded<T>> {
    static PanelRPC::Decoded<T> decode(const Json& j, const std::string& path) {
        return {PanelRPC::open<T>(j, path)};
    }
};

} // namespace kadro
