#pragma once
// A visitor of a record's `fields` table (see Coding.h) that takes every field alike, whatever its form:
// `Derived` gives `void visit(const T& value)`, `value` the record's own member. It sees the record as the
// encoder does, const.
#include <optional>
#include <string_view>

namespace kadro {

template <class Derived> class FieldVisitor {
public:
    static constexpr bool decoding = false;

    template <class T> void operator()(std::string_view, const T& value) { self().visit(value); }
    template <class T> void required(std::string_view, const T& value) { self().visit(value); }
    template <class T> void defaulted(std::string_view, const T& value) { self().visit(value); }
    template <class T> void optional(std::string_view, const std::optional<T>& value) { self().visit(value); }
    template <class T> void nullable(std::string_view, const std::optional<T>& value) { self().visit(value); }
    template <class T> void shownNull(std::string_view, const std::optional<T>& value) { self().visit(value); }
    void flag(std::string_view, const bool& value) { self().visit(value); }

private:
    Derived& self() { return static_cast<Derived&>(*this); }
};

} // namespace kadro
