#pragma once
// Records nested in request bodies are encode-only, like the bodies: these write them as JSON values.
#include "NorviProToolsKit/Envelope/BodyMessage.h"

#include <optional>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <vector>

namespace norvi::protools {

template <BodyMessage R> kadro::Json encodeObject(const R& record) {
    kadro::KeyedEncoder e;
    encodeFields(e, record);
    return std::move(e.json());
}

template <BodyMessage R> kadro::Json encodeObjects(const std::vector<R>& records) {
    kadro::Json list = kadro::Json::array();
    for (const auto& record : records)
        list.push_back(encodeObject(record));
    return list;
}

// One field of a record and the key it is written under.
template <class R, class T> struct BodyKey {
    std::string_view key;
    T R::*member;
};

// A record whose fields are each written under a key of their own, listed once beside them:
//   static constexpr std::tuple keys{BodyKey{"name", &R::name}, ...};
template <class R>
concept KeyedBody = requires {
    std::tuple_size<std::remove_cvref_t<decltype(R::keys)>>::value;
};

template <class T> inline constexpr bool isOptional = false;
template <class T> inline constexpr bool isOptional<std::optional<T>> = true;
template <class T> inline constexpr bool isBodyList = false;
template <BodyMessage T> inline constexpr bool isBodyList<std::vector<T>> = true;

// An absent optional is left out; a nested record or list of records is written as objects.
template <class T> void encodeKey(kadro::KeyedEncoder& e, std::string_view key, const T& value) {
    if constexpr (isOptional<T>) {
        if (value) encodeKey(e, key, *value);
    } else if constexpr (BodyMessage<T>) {
        e(key, encodeObject(value));
    } else if constexpr (isBodyList<T>) {
        e(key, encodeObjects(value));
    } else {
        e(key, value);
    }
}

template <KeyedBody R> void encodeFields(kadro::KeyedEncoder& e, const R& record) {
    std::apply([&](const auto&... k) { (encodeKey(e, k.key, record.*k.member), ...); }, R::keys);
}

} // namespace norvi::protools
