#pragma once
#include <algorithm>
#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>
#include <vector>

namespace morvane {

// The members of one object of a session document: a record's, gathered from its field table as a
// `Fields` encoder, beside the document's own, then given to `Out` (a text's members) in key order.
// Values are held by address until `write`, the nulls of `shownNull` as the members' own: they are
// never copied.
template <class Out> class DocumentMembers {
public:
    static constexpr bool decoding = false;

    DocumentMembers() { members_.reserve(32); }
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
        members_.push_back({key, &value, [](Out& out, std::string_view k, const void* v) {
                                out.member(k, *static_cast<const T*>(v));
                            }});
    }
    template <class T> void add(std::string_view key, const T&& value) = delete;

    // Every member in key order; a key given twice is written once, as given last.
    void write(Out& out) const {
        sortByKey();
        for (std::size_t i = 0; i < members_.size(); ++i) {
            if (i + 1 < members_.size() && members_[i + 1].key == members_[i].key) continue;
            members_[i].put(out, members_[i].key, members_[i].value);
        }
    }

private:
    struct Member {
        std::string_view key;
        const void* value;
        void (*put)(Out&, std::string_view, const void*);
    };

    // Keys mostly differ in their first byte, told apart here without comparing the rest.
    static bool keyBefore(std::string_view a, std::string_view b) {
        if (!a.empty() && !b.empty() && a.front() != b.front())
            return static_cast<unsigned char>(a.front()) < static_cast<unsigned char>(b.front());
        return a < b;
    }

    // Stable: members of one key keep the order they were given in. Objects of a few dozen
    // members, the usual case, are sorted by insertion, which needs no buffer.
    void sortByKey() const {
        constexpr std::size_t insertionLimit = 64;
        if (members_.size() > insertionLimit) {
            std::stable_sort(members_.begin(), members_.end(),
                             [](const Member& a, const Member& b) { return keyBefore(a.key, b.key); });
            return;
        }
        for (std::size_t i = 1; i < members_.size(); ++i) {
            if (!keyBefore(members_[i].key, members_[i - 1].key)) continue;
            const Member moving = members_[i];
            std::size_t at = i;
            for (; at > 0 && keyBefore(moving.key, members_[at - 1].key); --at)
                members_[at] = members_[at - 1];
            members_[at] = moving;
        }
    }

    const nlohmann::json null_;
    mutable std::vector<Member> members_; // sorted when written
};

} // namespace morvane
