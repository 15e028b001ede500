#pragma once
// Text of the check report's pages at 72 dots per inch (one unit is one point): fonts of a size,
// weight and tracking, and paragraphs that measure their height at a width and draw there as text.
#include <QColor>
#include <QFont>
#include <QPainter>
#include <QString>

namespace kadro {

class AAFReportText {
public:
    enum class Lines { one, wrapping }; // one: cut at its end with an ellipsis

    AAFReportText(QString text, double size, bool bold, QColor color, double tracking = 0,
                  Lines lines = Lines::wrapping, double lineSpacing = 0);

    static QFont font(double size, bool bold, double tracking = 0);
    // The advance of `text` in `font` at 72 dpi.
    static double width(const QString& text, const QFont& font);
    // The height of the font's bounding box at 72 dpi.
    static double lineHeight(const QFont& font);

    double height(double width) const;
    // The width the text takes on one line, at most `width`.
    double naturalWidth() const;
    void draw(QPainter& painter, QPointF topLeft, double width) const;
    // The first line's baseline below the top.
    double ascent() const;

private:
    QString lineText(double width) const;

    QString text_;
    QFont font_;
    QColor color_;
    Lines lines_;
    double lineSpacing_;
};

} // namespace kadro
