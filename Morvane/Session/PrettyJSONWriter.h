#pragma once
#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace morvane {

// Writes the text `dump(2, ' ', false, replace)` gives, piece by piece, so that a large document
// need not exist whole as a JSON value: objects and arrays are opened and closed here, their
// members written as whole values. An object's keys are written in the order given, which must be
// the sorted order `dump` uses. The text is written straight into `out`, past what it held; room
// is made ahead of the text, and `out` ends where the text does once the outermost value is
// written whole.
class PrettyJSONWriter {
public:
    explicit PrettyJSONWriter(std::string& out);
    ~PrettyJSONWriter();
    PrettyJSONWriter(const PrettyJSONWriter&) = delete;
    PrettyJSONWriter& operator=(const PrettyJSONWriter&) = delete;

    // Room for a text of about `bytes`, kept from the start so that it need not grow as it is written.
    void reserve(std::size_t bytes);

    void openObject() { open('{'); }
    void closeObject() { close('}'); }
    void openArray() { open('['); }
    void closeArray() { close(']'); }
    // Inside an object, the next member's key; its value follows.
    void key(std::string_view name);
    void value(const nlohmann::json& value);
    // Numbers and booleans as `value(nlohmann::json(v))` writes them, straight into the text.
    void number(bool v);
    void number(std::int64_t v);
    void number(std::uint64_t v);
    void number(double v);
    // A string value, as `value(nlohmann::json(text))` writes it.
    void text(std::string_view text);

    // Room kept past a line break's end: it is copied in chunks of this size.
    static constexpr std::size_t lineSlack = 16;
    // How far `out`'s size runs ahead of the text at most, unless one piece needs more.
    static constexpr std::size_t stretch = 64u << 10;

private:
    struct Level {
        char open;
        bool empty = true;
    };
    void open(char bracket);
    void close(char bracket);
    // Room for `bytes` more bytes past the text; gives where they go.
    char* room(std::size_t bytes) {
        if (out_.size() - size_ < bytes) grow(bytes);
        return buffer_ + size_;
    }
    void grow(std::size_t bytes);
    // The text now ends at `end`; `out_` ends there too once the outermost value is whole.
    void advance(char* end);
    void trim();
    // The separator and indent before an object's key or an array's element, written at `into`,
    // giving their end: the room they need, a chunk of slack included.
    std::size_t separatorSize() const { return 2 + indent() + lineSlack; }
    char* writeSeparator(char* into);
    unsigned indent() const { return static_cast<unsigned>(2 * levels_.size()); }
    // The text quoted and escaped as `dump` does it, after the separator.
    void escaped(std::string_view text);
    // A value `dump` writes, after the separator.
    void dumped(const nlohmann::json& value);

    // The text is `out_`'s first `size_` bytes, the rest of it room made ahead; `buffer_` is its data().
    std::string& out_;
    char* buffer_;
    std::size_t size_;
    std::vector<Level> levels_;
    bool afterKey_ = false;
};

} // namespace morvane
