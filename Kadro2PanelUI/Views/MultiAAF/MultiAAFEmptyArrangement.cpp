/*
 * Builds the placeholder as one centred column: a painted tile with a symbol, a title and a hint.
 * Everything is created in the constructor and owned through Qt parents, so there is nothing to
 * refresh later.
 */
#include "Kadro2PanelUI/Views/MultiAAF/MultiAAFEmptyArrangement.h"

#include "Kadro2PanelUI/Components/Support/SymbolLabel.h"
#include "Kadro2PanelUI/Views/MultiAAF/MultiAAFLook.h"

#include <QLabel>
#include <QVBoxLayout>

namespace kadro {
namespace {

namespace look = multi_aaf_look;

// The 44-point tile behind the symbol.
class Tile final : public QWidget {
public:
    explicit Tile(QWidget* parent) : QWidget(parent) {
        // The size is fixed before rect() is read below, so the symbol gets the full 44 by 44
        // area.
        setFixedSize(44, 44);
        auto* symbol = new SymbolLabel("doc.on.doc", 22, look::secondary(), this);
        symbol->setGeometry(rect());
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        look::paintPlate(painter, rect(), PanelColors::grey(47 / 255.0), look::white255(20), 8);
    }
};

QLabel* text(const QString& s, TextStyle style, QFont::Weight weight, const QColor& c, QWidget* parent) {
    auto* label = new QLabel(s, parent);
    label->setFont(look::font(style, weight));
    look::colour(*label, c);
    label->setAlignment(Qt::AlignHCenter);
    return label;
}

} // namespace

MultiAAFEmptyArrangement::MultiAAFEmptyArrangement(QWidget* parent) : QWidget(parent) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 48, 0, 48);
    // Default spacing is switched off so that the explicit gaps of 18 and 6 are the only ones
    // between the items.
    column->setSpacing(0);
    column->addWidget(new Tile(this), 0, Qt::AlignHCenter);
    column->addSpacing(18);
    column->addWidget(text("No AAFs yet", TextStyle::title3, QFont::Medium, look::label(), this));
    column->addSpacing(6);
    column->addWidget(
        text("Add AAF files to start arranging them on the timeline.", TextStyle::callout, QFont::Normal, look::secondary(), this));
}

} // namespace kadro
