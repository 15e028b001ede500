#pragma once
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace morvane {

// Writes the text `dump(2, ' ', false, replace)` gives, piece by piece, so that a large document
// need not exist whole as a JSON value: objects and arrays are opened and closed here, their
// members written as whole values. An object's keys are written in the order given, which must be
// the sorted order `dump` uses. The text gathers in the writer's own buffer and is added to `out`
// once the outermost value is written whole.
class PrettyJSONWriter {
public:
    explicit PrettyJSONWriter(std::string& out);
    ~PrettyJSONWriter();
    PrettyJSONWriter(const PrettyJSONWriter&) = delete;
    PrettyJSONWriter& operator=(const PrettyJSONWriter&) = delete;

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

private:
    struct Level {
        char open;
        bool empty = true;
    };
    void open(char bracket);
    void close(char bracket);
    // Room for `bytes` more bytes past the text; gives where they go.
    char* room(std::size_t bytes) {
        if (buffer_.size() - size_ < bytes) grow(bytes);
        return buffer_.data() + size_;
    }
    void grow(std::size_t bytes);
    // The text now ends at `end`; a whole outermost value goes to `out_`.
    void advance(char* end);
    void flush();
    // The separator and indent before an object's key or an array's element: at most this many
    // bytes, written at `into`, giving their end.
    std::size_t separatorSize() const { return 2 + indent(); }
    char* writeSeparator(char* into);
    unsigned indent() const { return static_cast<unsigned>(2 * levels_.size()); }
    // The text quoted and escaped as `dump` does it, after the separator.
    void escaped(std::string_view text);
    // A value `dump` writes, after the separator.
    void dumped(const nlohmann::json& value);

    std::string& out_;
    std::string buffer_; // the text not yet in `out_`: its first `size_` bytes
    std::size_t size_ = 0;
    std::vector<Level> levels_;
    bool afterKey_ = false;
};

} // namespace morvane
