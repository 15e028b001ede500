#pragma once
// Equality and hashing of records whose texts compare as Unicode texts (canonically equivalent texts
// are equal), over the record's `fields` table: texts and optional texts by their canonical form,
// every other field as it is. The table lists the same fields for every record of its type.
#include "KadroShared/Core/Coding/FieldVisitor.h"
#include "KadroShared/Core/Utils/UnicodeText.h"
#include "KadroShared/Models/Project/Hashing.h"

#include <array>
#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>

namespace kadro {

struct CanonicalValue {
    template <class T> static bool equal(const T& a, const T& b) { return a == b; }
    static bool equal(const std::string& a, const std::string& b) { return UnicodeText::canonicallyEqual(a, b); }
    static bool equal(const std::optional<std::string>& a, const std::optional<std::string>& b) {
        return a && b ? equal(*a, *b) : a.has_value() == b.has_value();
    }

    template <class T> std::size_t operator()(const T& value) const { return hashOf(value); }
    std::size_t operator()(const std::string& text) const { return hashOf(UnicodeText::normalized(text)); }
    std::size_t operator()(const std::optional<std::string>& text) const {
        return text ? (*this)(*text) : hashOf(text);
    }
};

// Where the fields of one record lie, in the table's order (tables of up to 16 fields).
class FieldAddresses : public FieldVisitor<FieldAddresses> {
public:
    template <class T> void visit(const T& value) {
        if (count == addresses.size()) throw std::length_error("more fields than FieldAddresses holds");
        addresses[count++] = &value;
    }
    std::array<const void*, 16> addresses{};
    std::size_t count = 0;
};

// Compares each field of a record with the same field of another record of its type, as FieldAddresses
// listed them.
class CanonicalFieldComparer : public FieldVisitor<CanonicalFieldComparer> {
public:
    explicit CanonicalFieldComparer(const FieldAddresses& other) : other_(other) {}
    template <class T> void visit(const T& value) {
        equal = equal && CanonicalValue::equal(value, *static_cast<const T*>(other_.addresses[next_]));
        ++next_;
    }
    bool equal = true;

private:
    const FieldAddresses& other_;
    std::size_t next_ = 0;
};

template <class Record> bool canonicallyEqualFields(const Record& a, const Record& b) {
    FieldAddresses other;
    fields(other, b);
    CanonicalFieldComparer comparer(other);
    fields(comparer, a);
    return comparer.equal;
}

template <class Record> std::size_t canonicalFieldsHash(const Record& record) {
    return hashFields<CanonicalValue>(record);
}

} // namespace kadro
