#pragma once
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>

namespace morvane {

// A directory entry's name as UTF-8, held inside the entry: a stored name has at most 31 UTF-16
// units, so at most 93 bytes, and reading a directory allocates nothing per name. Reads as a
// std::string_view; converts to std::string where a caller needs one. Bytes past the size are
// left unset, so a directory of many entries is not cleared before it is filled.
class CFBEntryName {
public:
    static constexpr std::size_t capacity = 93;

    CFBEntryName() = default;
    // Text past `capacity` bytes is cut.
    CFBEntryName(std::string_view text) { assign(text); }
    CFBEntryName(const char* text) : CFBEntryName(std::string_view(text)) {}
    CFBEntryName(const std::string& text) : CFBEntryName(std::string_view(text)) {}

    void assign(std::string_view text) {
        size_ = static_cast<std::uint8_t>(std::min(text.size(), capacity));
        std::copy_n(text.data(), size_, buffer());
    }
    char* buffer() { return reinterpret_cast<char*>(text_.data()); }
    void resize(std::size_t size) { size_ = static_cast<std::uint8_t>(std::min(size, capacity)); }

    std::string_view view() const { return {reinterpret_cast<const char*>(text_.data()), size_}; }
    operator std::string_view() const { return view(); }
    operator std::string() const { return std::string(view()); }
    std::string str() const { return std::string(view()); }

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    char operator[](std::size_t i) const { return static_cast<char>(text_[i]); }
    bool starts_with(std::string_view prefix) const { return view().starts_with(prefix); }
    bool ends_with(std::string_view suffix) const { return view().ends_with(suffix); }
    std::size_t find(std::string_view text, std::size_t from = 0) const { return view().find(text, from); }

    friend bool operator==(const CFBEntryName& a, const CFBEntryName& b) { return a.view() == b.view(); }
    friend bool operator==(const CFBEntryName& a, std::string_view b) { return a.view() == b; }
    friend bool operator==(const CFBEntryName& a, const char* b) { return a.view() == std::string_view(b); }
    friend bool operator==(const CFBEntryName& a, const std::string& b) { return a.view() == std::string_view(b); }
    friend std::ostream& operator<<(std::ostream& out, const CFBEntryName& name) { return out << name.view(); }

private:
    std::array<unsigned char, capacity> text_; // unsigned char: copying unset bytes is defined
    std::uint8_t size_ = 0;
};

} // namespace morvane
