#include "Morvane/Session/PrettyJSONWriter.h"

namespace morvane {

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

void PrettyJSONWriter::key(const std::string& name) {
    startMember();
    serializer_.dump(nlohmann::json(name), true, false, 2, indent());
    out_ += ": ";
    afterKey_ = true;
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
