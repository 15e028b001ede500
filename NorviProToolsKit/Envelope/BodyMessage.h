#pragma once
#include "KadroShared/Core/Coding/Coding.h"

#include <functional>
#include <optional>
#include <utility>

namespace norvi::protools {

// A request body: a value that writes itself as one JSON object through
// `encodeFields(kadro::KeyedEncoder&, const T&)`. Bodies are encode-only.
template <class T>
concept BodyMessage = requires(kadro::KeyedEncoder& e, const T& body) {
    encodeFields(e, body);
};

// Any body, or none, held until the request is built (a retry encodes it again).
class PTSLBody {
public:
    PTSLBody() = default; // no body: the empty body text
    template <BodyMessage B>
    PTSLBody(B body) // NOLINT(google-explicit-constructor): a body passes where a PTSLBody is wanted
        : encode_([body = std::move(body)] {
              kadro::KeyedEncoder e;
              encodeFields(e, body);
              return std::move(e.json());
          }) {}

    bool isEmpty() const { return !encode_; }
    // The body as a JSON object; only for a body that is not empty.
    kadro::Json json() const { return encode_(); }

private:
    std::function<kadro::Json()> encode_;
};

// The body without fields; encodes as {}. Commands without parameters send no body at all instead.
struct Empty {
    bool operator==(const Empty&) const = default;
};
inline void encodeFields(kadro::KeyedEncoder&, const Empty&) {}

} // namespace norvi::protools
