#pragma once
#include <QFont>
#include <QString>

namespace kadro {

// `text` wrapped at `width` (at word boundaries, inside a word too long for a line) into at most `lines`
// lines joined by line breaks, to be shown without further wrapping; when more text follows, the last
// line is shortened at its end with "…". Explicit line breaks are kept.
QString clampedLines(const QString& text, const QFont& font, double width, int lines);

} // namespace kadro
