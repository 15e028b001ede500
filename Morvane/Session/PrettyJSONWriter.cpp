#include "Morvane/Session/PrettyJSONWriter.h"

#include <algorithm>

namespace morvane {

namespace {

// Text that `dump` writes between its quotes as it stands: printable ASCII but the quote and backslash.
bool writtenAsItStands(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](unsigned char c) { return c >= 0x20 && c < 0x7F && c != '"' && c != '\\'; });
}

} // namespace

PrettyJSONWriter::PrettyJSONWriter(std::string& out)
    : out_(out),
      serializer_(nlohmann::detail::output_adapter<char, std::string>(out), ' ', nlohmann::json::error_handler_t::replace) {}

void PrettyJSONWriter::startMember() {
    if (afterKey_) {
        afterKey_ = false;
        return;
    }
    if (levels_.empty()) return;
    auto& level = levels_.back();
    if (level.empty) {
        out_ += level.open;
        out_ += '\n';
        level.empty = false;
    } else {
        out_ += ",\n";
    }
    out_.append(indent(), ' ');
}

void PrettyJSONWriter::quoted(std::string_view text) {
    if (!writtenAsItStands(text)) {
        serializer_.dump(nlohmann::json(std::string(text)), true, false, 2, indent());
        return;
    }
    out_ += '"';
    out_ += text;
    out_ += '"';
}

void PrettyJSONWriter::key(std::string_view name) {
    startMember();
    quoted(name);
    out_ += ": ";
    afterKey_ = true;
}

void PrettyJSONWriter::text(std::string_view text) {
    startMember();
    quoted(text);
}

void PrettyJSONWriter::value(const nlohmann::json& value) {
    startMember();
    serializer_.dump(value, true, false, 2, indent());
}

void PrettyJSONWriter::open(char bracket) {
    startMember();
    levels_.push_back({bracket});
}

void PrettyJSONWriter::close(char bracket) {
    const bool empty = levels_.back().empty;
    const char open = levels_.back().open;
    levels_.pop_back();
    if (empty) {
        out_ += open;
    } else {
        out_ += '\n';
        out_.append(indent(), ' ');
    }
    out_ += bracket;
}

} // namespace morvane
