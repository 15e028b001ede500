/*
 * Turns version text into a list of integers and orders two such lists. parse cuts out the leading
 * run of digits and dots and splits it, and asciiInteger converts each piece.
 */
#include "Kadro2PanelUI/Updates/PanelVersionNumber.h"

#include "Kadro2PanelUI/Updates/HorizontalSpace.h"
#include "KadroShared/Core/Utils/CheckedMath.h"

#include <QStringList>

#include <algorithm>

namespace kadro {

namespace {

std::optional<std::int64_t> asciiInteger(const QString& piece) {
    if (piece.isEmpty()) return std::nullopt;
    std::int64_t value = 0;
    for (const QChar c : piece) {
        if (c < u'0' || c > u'9') return std::nullopt;
        // For "52" the value goes 0, 5, 52; a result beyond 64 bits gives none instead of
        // wrapping.
        const auto next = checkedAdd(checkedMul(value, std::int64_t{10}), std::int64_t{c.unicode() - u'0'});
        if (!next) return std::nullopt;
        value = *next;
    }
    return value;
}

} // namespace

std::optional<PanelVersionNumber> PanelVersionNumber::parse(const QString& text) {
    QString rest = HorizontalSpace::trimmed(text);
    qsizetype start = 0;
    while (start < rest.size() && (rest[start] == u'v' || rest[start] == u'V'))
        ++start;
    qsizetype end = start;
    // For "v2.4b3" the run covers "2.4" and gives {2, 4}. isNumber also accepts numerals outside
    // ASCII, which asciiInteger then refuses.
    while (end < rest.size() && (rest[end].isNumber() || rest[end] == u'.'))
        ++end;
    const QStringList pieces = rest.mid(start, end - start).split(u'.', Qt::KeepEmptyParts);
    // Splitting yields at least one piece even for empty text, so front() is valid; ".5" has an
    // empty first piece and is no version.
    const auto first = asciiInteger(pieces.front());
    if (!first) return std::nullopt;
    std::vector<std::int64_t> parts{*first};
    // Later pieces are lenient: "1..3" becomes {1, 0, 3}.
    for (qsizetype i = 1; i < pieces.size(); ++i)
        parts.push_back(asciiInteger(pieces[i]).value_or(0));
    return PanelVersionNumber(std::move(parts));
}

bool operator<(const PanelVersionNumber& a, const PanelVersionNumber& b) {
    const std::size_t n = std::max(a.parts_.size(), b.parts_.size());
    for (std::size_t i = 0; i < n; ++i) {
        const std::int64_t x = i < a.parts_.size() ? a.parts_[i] : 0;
        const std::int64_t y = i < b.parts_.size() ? b.parts_[i] : 0;
        // The first difference decides, by number and not by text, so 1.9 is less than 1.10.
        if (x != y) return x < y;
    }
    return false;
}

} // namespace kadro
