#include "NorviQuillonKit/QuillonIdentity/IdentifierRules.h"

namespace quillon {

namespace {
bool isLabelByte(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-';
}

bool isLabel(std::string_view label) {
    if (label.empty() || label.front() == '-' || label.back() == '-') return false;
    for (char c : label)
        if (!isLabelByte(c)) return false;
    return true;
}
} // namespace

bool isReverseDNSIdentifier(std::string_view text) {
    std::size_t labels = 0;
    while (true) {
        auto dot = text.find('.');
        if (!isLabel(text.substr(0, dot))) return false;
        ++labels;
        if (dot == std::string_view::npos) break;
        text.remove_prefix(dot + 1);
    }
    return labels >= 2;
}

bool isSinglePathComponent(std::string_view text) {
    if (text.empty() || text == "." || text == "..") return false;
    return text.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

} // namespace quillon
