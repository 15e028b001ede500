/*
 * Builds the byte-to-symbol table once, on first use; characters not filled in, capitals included,
 * keep -1, which tells "no symbol" apart from symbol 0, 'a'.
 */
#include "NorviRenameKit/Internal/KBBinaryFormat.h"

namespace norvi::rename {

const std::array<std::int8_t, 128>& KBBinaryFormat::asciiOrdinals() {
    static const std::array<std::int8_t, 128> table = [] {
        std::array<std::int8_t, 128> t{};
        t.fill(-1);
        for (int c = 'a'; c <= 'z'; ++c) t[c] = static_cast<std::int8_t>(c - 'a');
        for (int c = '0'; c <= '9'; ++c) t[c] = static_cast<std::int8_t>(26 + c - '0');
        t[' '] = 36;
        return t;
    }();
    return table;
}

} // namespace norvi::rename
