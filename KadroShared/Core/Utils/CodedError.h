#pragma once
#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <variant>

namespace kadro {

// A layer's error: a case of the layer's enum, the values that case carries and the text `what()`
// gives. Each layer's error type is this template or a thin class over it that adds the named
// constructors and accessors of its cases. Equal when case, payload and text are equal.
template <class CaseEnum, class PayloadType = std::monostate> class CodedError : public std::runtime_error {
public:
    using Case = CaseEnum;
    using Payload = PayloadType;

    CodedError(Case kind, Payload payload, const std::string& text)
        : std::runtime_error(text), kind_(kind), payload_(std::move(payload)) {}
    CodedError(Case kind, const std::string& text) : CodedError(kind, Payload{}, text) {}

    Case kind() const noexcept { return kind_; }
    const Payload& payload() const noexcept { return payload_; }
    bool isOneOf(std::initializer_list<Case> cases) const {
        return std::find(cases.begin(), cases.end(), kind_) != cases.end();
    }

    friend bool operator==(const CodedError& a, const CodedError& b) {
        return a.kind_ == b.kind_ && a.payload_ == b.payload_ && std::strcmp(a.what(), b.what()) == 0;
    }

private:
    Case kind_;
    Payload payload_;
};

} // namespace kadro
