#pragma once
// Single lines of text kept shaped between paints. Drawing a text leaves the pixels of
// painter.drawText(rect, flags, text) in the painter's font, without laying the text out again, for
// flags of left or centred alignment and single lines; a text is shaped anew when the painter's font,
// its layout direction or the device's resolution changes. What a kept line cannot stand for (other
// flags, right-to-left painters, decorated fonts, texts of several lines or length variants) is drawn
// by the painter as it is.
#include <QFont>
#include <QSizeF>
#include <QString>

#include <cstddef>
#include <memory>
#include <unordered_map>

class QPainter;
class QRectF;
class QTextLayout;

namespace norvi::editor {

class ShapedTextCache {
public:
    // Past `capacity` texts, a new one starts the cache afresh.
    explicit ShapedTextCache(std::size_t capacity = 512);
    ~ShapedTextCache();
    ShapedTextCache(ShapedTextCache&&) noexcept;
    ShapedTextCache& operator=(ShapedTextCache&&) noexcept;

    static constexpr int keptFlags =
        Qt::AlignLeft | Qt::AlignHCenter | Qt::AlignTop | Qt::AlignVCenter | Qt::TextSingleLine;

    void draw(QPainter& painter, const QRectF& rect, int flags, const QString& text);
    void clear();
    // Texts kept shaped.
    std::size_t size() const noexcept { return lines_.size(); }

private:
    struct Line {
        QFont font;
        int dpi = 0;
        Qt::LayoutDirection direction = Qt::LayoutDirectionAuto;
        bool laidOut = false;
        std::unique_ptr<QTextLayout> layout; // none when the painter draws this text itself
        QSizeF size;
        double advance = 0;
    };
    const Line& shaped(QPainter& painter, const QString& text);

    std::size_t capacity_;
    std::unordered_map<QString, Line> lines_;
};

} // namespace norvi::editor
