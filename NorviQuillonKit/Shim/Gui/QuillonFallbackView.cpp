/*
 * Builds the plain widget shown in place of the panel, with the reason as its text.
 */
#include "NorviQuillonKit/Shim/Gui/QuillonFallbackView.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QWidget>

namespace kadro::shim {

QWidget* QuillonBridge_MakeFallbackView(const std::string& text) {
    // Created without a parent, so the caller owns it until a layout or parent takes it. The label
    // and the layout are its children and are destroyed with it.
    auto* view = new QWidget;
    view->setObjectName("QuillonFallbackView");
    view->resize(900, 600);
    auto* label = new QLabel(QString::fromStdString(text.empty() ? "The panel failed to start." : text), view);
    label->setObjectName("QuillonFallbackLabel");
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QFont font = label->font();
    font.setPointSize(13);
    label->setFont(font);
    label->setForegroundRole(QPalette::PlaceholderText);
    auto* layout = new QHBoxLayout(view);
    // The side margins leave the label at most 852 of the initial 900 pixels.
    layout->setContentsMargins(24, 0, 24, 0);
    layout->addWidget(label, 0, Qt::AlignCenter);
    return view;
}

}  // namespace kadro::shim
