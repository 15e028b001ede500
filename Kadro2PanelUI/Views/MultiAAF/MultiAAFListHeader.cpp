#include "Kadro2PanelUI/Views/MultiAAF/MultiAAFListHeader.h"

#include "Kadro2PanelUI/Views/MultiAAF/MultiAAFColumns.h"
#include "Kadro2PanelUI/Views/MultiAAF/MultiAAFLook.h"

#include <array>

namespace kadro {
namespace {

namespace look = multi_aaf_look;
const std::array<const char*, 9> titles{"", "#", "", "AAF FILE", "DURATION", "START TIMECODE", "", "FPS", ""};

} // namespace

MultiAAFListHeader::MultiAAFListHeader(QWidget* parent) : QWidget(parent) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(sizeHint().height());
}

QRectF MultiAAFListHeader::columnRect(int column) const {
    const auto widths = MultiAAFColumns::header(width() - 2 * insetSide);
    double x = insetSide;
    for (int i = 0; i < column; ++i) x += widths[std::size_t(i)];
    return {x, double(insetTop), widths[std::size_t(column)], double(titleHeight)};
}

void MultiAAFListHeader::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setFont(look::font(TextStyle::caption, QFont::Medium, 1.95));
    painter.setPen(look::tertiary());
    for (int column = 0; column < int(titles.size()); ++column) {
        const auto rect = columnRect(column);
        if (rect.width() <= 0 || !*titles[std::size_t(column)]) continue;
        painter.save();
        painter.setClipRect(rect);
        painter.drawText(rect, Qt::AlignLeft | Qt::AlignVCenter, titles[std::size_t(column)]);
        painter.restore();
    }
    painter.fillRect(QRectF(0, height() - 1, width(), 1), look::white255(13));
}

} // namespace kadro
