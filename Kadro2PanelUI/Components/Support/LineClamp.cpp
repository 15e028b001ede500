/*
 * Lets QTextLayout find the line breaks, then cuts those ranges out of the original text and joins
 * them again.
 */
#include "Kadro2PanelUI/Components/Support/LineClamp.h"

#include <QFontMetricsF>
#include <QStringList>
#include <QTextLayout>
#include <QTextOption>

namespace kadro {

QString clampedLines(const QString& text, const QFont& font, double width, int lines) {
    // With no line allowed, `shown` would be empty where its last entry is shortened below.
    if (lines <= 0 || width <= 0) return {};
    QString laidOut = text;
    // QTextLayout breaks at the separator, not at '\n'. One character replaces one, so positions
    // still match `text`.
    laidOut.replace('\n', QChar::LineSeparator);
    QTextLayout layout(laidOut, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);

    QStringList shown;
    bool more = false;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        // One line beyond the limit is laid out only to learn that text remains.
        if (shown.size() == lines) {
            more = true;
            break;
        }
        QString part = text.mid(line.textStart(), line.textLength());
        while (!part.isEmpty() && part.back().isSpace()) part.chop(1);
        shown.push_back(part);
    }
    layout.endLayout();
    // The added "…" marks the cut even when the last line would fit whole.
    if (more) shown.back() = QFontMetricsF(font).elidedText(shown.back() + "…", Qt::ElideRight, width);
    return shown.join('\n');
}

} // namespace kadro
