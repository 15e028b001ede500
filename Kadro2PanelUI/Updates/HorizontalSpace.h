#pragma once
#include <QString>

namespace kadro {

// Tab and the Unicode space separators; line breaks are not horizontal space.
class HorizontalSpace {
public:
    static bool contains(QChar c) { return c == u'\t' || c.category() == QChar::Separator_Space; }
    static QString trimmed(const QString& text) {
        qsizetype start = 0, end = text.size();
        while (start < end && contains(text[start]))
            ++start;
        while (end > start && contains(text[end - 1]))
            --end;
        return text.mid(start, end - start);
    }
};

} // namespace kadro
