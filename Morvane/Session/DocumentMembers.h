#pragma once
#include <algorithm>
#include <array>
#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>
#include <vector>

namespace morvane {

// The members of one object of a session document: a record's, gathered from its field table as a
// `Fields` encoder, beside the document's own, then given to `Out` (a text's members) in key order.
// Values are held by address until `write`, the nulls of `shownNull` as the members' own: they are
// never copied. The members of an object of a few dozen are held in place.
template <class Out> class DocumentMembers {
public:
    static constexpr bool decoding = false;

    DocumentMembers() = default;
    DocumentMembers(const DocumentMembers&) = delete;
    DocumentMembers& operator=(const DocumentMembers&) = delete;

    // The forms a record's `fields` uses; `shownNull` members the record leaves empty are written null.
    template <class T> void required(std::string_view key, const T& value) { add(key, value); }
    template <class T> void defaulted(std::string_view key, const T& value) { add(key, value); }
    template <class T> void optional(std::string_view key, const std::optional<T>& value) {
        if (value) add(key, *value);
    }
    template <class T> void shownNull(std::string_view key, const std::optional<T>& value) {
        if (value)
            add(key, *value);
        else
            add(key, null_);
    }
    template <class T> void nullable(std::string_view key, const std::optional<T>& value) {
        shownNull(key, value);
    }
    void flag(std::string_view key, const bool& value) {
        if (value) add(key, value);
    }

    // A member of the document's own; `value` lives until `write`.
    template <class T> void add(std::string_view key, const T& value) {
        push({key, &value,
              [](Out& out, std::string_view k, const void* v) { out.member(k, *static_cast<const T*>(v)); }});
    }
    template <class T> void add(std::string_view key, const T&& value) = delete;

    // Every member in key order; a key given twice is written once, as given last.
    void write(Out& out) const {
        sortByKey();
        const auto* members = data();
        for (std::size_t i = 0; i < size_; ++i) {
            if (i + 1 < size_ && members[i + 1].key == members[i].key) continue;
            members[i].put(out, members[i].key, members[i].value);
        }
    }

private:
    struct Member {
        std::string_view key;
        const void* value;
        void (*put)(Out&, std::string_view, const void*);
    };

    // Keys mostly differ in their first byte, told apart here without comparing the rest.
    static bool keyBefore(const Member& a, const Member& b) {
        if (!a.key.empty() && !b.key.empty() && a.key.front() != b.key.front())
            return static_cast<unsigned char>(a.key.front()) < static_cast<unsigned char>(b.key.front());
        return a.key < b.key;
    }

    // An object's members, the usual few dozen in place, more in a vector.
    static constexpr std::size_t heldMembers = 40;
    void push(const Member& member) {
        if (size_ < heldMembers) {
            held_[size_++] = member;
            return;
        }
        if (size_ == heldMembers) more_.assign(held_.begin(), held_.end());
        more_.push_back(member);
        ++size_;
    }
    Member* data() const { return size_ <= heldMembers ? held_.data() : more_.data(); }

    // Stable: members of one key keep the order they were given in. Objects of a few dozen
    // members, the usual case, are sorted by insertion, which needs no buffer.
    void sortByKey() const {
        constexpr std::size_t insertionLimit = 64;
        auto* members = data();
        if (size_ > insertionLimit) {
            std::stable_sort(members, members + size_, keyBefore);
            return;
        }
        for (std::size_t i = 1; i < size_; ++i) {
            if (!keyBefore(members[i], members[i - 1])) continue;
            const Member moving = members[i];
            std::size_t at = i;
            for (; at > 0 && keyBefore(moving, members[at - 1]); --at)
                members[at] = members[at - 1];
            members[at] = moving;
        }
    }

    const nlohmann::json null_;
    // Sorted when written.
    mutable std::array<Member, heldMembers> held_;
    mutable std::vector<Member> more_;
    std::size_t size_ = 0;
};

} // namespace morvane
