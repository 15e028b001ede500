#pragma once
// Text held once by all its copies (kadro::Shared), read as a std::string or a view of one.
#include "KadroShared/Core/Utils/Shared.h"

#include <functional>
#include <string>
#include <string_view>

namespace kadro {

class SharedText : public Shared<std::string, SharedText> {
public:
    using Shared::Shared;
    SharedText(std::string_view text) : Shared(std::string(text)) {}

    operator std::string_view() const { return get(); }
    friend bool operator==(const SharedText& a, std::string_view b) { return a.get() == b; }

    // What std::string reads, for code that read the field when it was one.
    bool empty() const { return get().empty(); }
    std::size_t size() const { return get().size(); }
    const char* data() const { return get().data(); }
    const char* c_str() const { return get().c_str(); }
    std::string::const_iterator begin() const { return get().begin(); }
    std::string::const_iterator end() const { return get().end(); }
    char operator[](std::size_t at) const { return get()[at]; }
    bool starts_with(std::string_view prefix) const { return get().starts_with(prefix); }
    bool ends_with(std::string_view suffix) const { return get().ends_with(suffix); }
    std::size_t find(std::string_view part, std::size_t from = 0) const { return get().find(part, from); }
    std::string substr(std::size_t from, std::size_t count = std::string::npos) const {
        return get().substr(from, count);
    }
};

} // namespace kadro

template <> struct std::hash<kadro::SharedText> {
    std::size_t operator()(const kadro::SharedText& text) const { return std::hash<std::string>{}(text.get()); }
};
