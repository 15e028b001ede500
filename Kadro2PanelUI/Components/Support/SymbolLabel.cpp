/*
 * Paints a named icon in a centred square and repaints when the name or colour is replaced.
 */
#include "Kadro2PanelUI/Components/Support/SymbolLabel.h"

#include "NorviEditorEngine/Views/Icons/EditorIcons.h"

#include <QPainter>

namespace kadro {

SymbolLabel::SymbolLabel(QString name, int side, QColor colour, QWidget* parent)
    : QWidget(parent), name_(std::move(name)), side_(side), colour_(std::move(colour)) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void SymbolLabel::setSymbol(QString name, QColor colour) {
    name_ = std::move(name);
    colour_ = std::move(colour);
    update();
}

void SymbolLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The smallest of the three keeps the icon square and inside: side 16 in a 20 by 12 widget
    // gives 12, drawn at x 4, y 0.
    const double s = std::min({double(side_), double(width()), double(height())});
    const QRectF box((width() - s) / 2, (height() - s) / 2, s, s);
    norvi::editor::EditorIcons::paint(painter, name_, box, colour_);
}

} // namespace kadro
