/*
 * Stacks captions and views in one vertical layout on a sheet it owns until take() sizes the sheet
 * and hands it over.
 */
#include "Kadro2PanelUI/Render/RenderCanvas.h"

#include "Kadro2PanelUI/Style/PanelColors.h"
#include "Kadro2PanelUI/Style/PanelFont.h"

#include <QLabel>
#include <QVBoxLayout>

namespace kadro {

RenderCanvas::RenderCanvas(int width) : sheet_(std::make_unique<QWidget>()) {
    auto* layout = new QVBoxLayout(sheet_.get());
    layout->setContentsMargins(20, 16, 20, 20);
    layout->setSpacing(6);
    // Width 0 lets the sheet follow its content in both directions; a given width is fixed and
    // leaves the height to adjustSize().
    layout->setSizeConstraint(width ? QLayout::SetDefaultConstraint : QLayout::SetFixedSize);
    if (width) sheet_->setFixedWidth(width);
}

RenderCanvas& RenderCanvas::add(const QString& caption, QWidget* view) {
    auto* layout = static_cast<QVBoxLayout*>(sheet_->layout());
    if (!caption.isEmpty()) {
        auto* label = new QLabel(caption);
        label->setFont(PanelFont::of(TextStyle::caption));
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, PanelColors::white(0.6));
        label->setPalette(palette);
        // The extra gap separates a caption from the view before it, so the first one gets none.
        if (layout->count()) layout->addSpacing(8);
        layout->addWidget(label);
    }
    // Views that take the width offered get it; the others keep their own width, at the left.
    const bool fills = view->sizePolicy().horizontalPolicy() & QSizePolicy::ExpandFlag;
    layout->addWidget(view, 0, fills ? Qt::Alignment() : Qt::AlignLeft);
    return *this;
}

std::unique_ptr<QWidget> RenderCanvas::take() {
    sheet_->adjustSize();
    // The canvas is empty afterwards: add() and sheet() would dereference null.
    return std::move(sheet_);
}

} // namespace kadro
