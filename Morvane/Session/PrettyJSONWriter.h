#pragma once
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace morvane {

// Writes the text `dump(2, ' ', false, replace)` gives, piece by piece into one string, so that a
// large document need not exist whole as a JSON value: objects and arrays are opened and closed
// here, their members written as whole values. An object's keys are written in the order given,
// which must be the sorted order `dump` uses.
class PrettyJSONWriter {
public:
    explicit PrettyJSONWriter(std::string& out);

    void openObject() { open('{'); }
    void closeObject() { close('}'); }
    void openArray() { open('['); }
    void closeArray() { close(']'); }
    // Inside an object, the next member's key; its value follows.
    void key(std::string_view name);
    void value(const nlohmann::json& value);
    // Numbers and booleans as `value(nlohmann::json(v))` writes them; integers and booleans
    // straight into the text, without a JSON value.
    void number(bool v);
    void number(std::int64_t v);
    void number(std::uint64_t v);
    void number(double v) { value(nlohmann::json(v)); }
    // A string value, as `value(nlohmann::json(text))` writes it.
    void text(std::string_view text);

private:
    struct Level {
        char open;
        bool empty = true;
    };
    void open(char bracket);
    void close(char bracket);
    // The separator and indent before an object's key or an array's element.
    void startMember();
    // Their size, and the bytes written at `into`, giving the end; the writer moves past them.
    std::size_t separatorSize() const;
    char* writeSeparator(char* into);
    bool appendPlain(std::string_view text, std::string_view after);
    // Pieces of up to this many bytes are gathered on the stack and appended at once.
    static constexpr std::size_t pieceBytes = 256;
    unsigned indent() const { return static_cast<unsigned>(2 * levels_.size()); }
    // The text quoted and escaped as `dump` does; most text needs no escape and is copied as it is.
    void quoted(std::string_view text);

    std::string& out_;
    nlohmann::detail::serializer<nlohmann::json> serializer_;
    std::vector<Level> levels_;
    bool afterKey_ = false;
};

} // namespace morvane
