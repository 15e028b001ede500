#pragma once
// Small widgets the account screens build from: texts in a style and ink, plain link buttons, a busy
// spinner.
#include "Kadro2PanelUI/Style/PanelFont.h"

#include <QLabel>
#include <QPushButton>
#include <QWidget>

namespace kadro {

class AccountWidgets {
public:
    enum class Ink { primary, secondary, tertiary, red };

    static QLabel* text(const QString& text, TextStyle style, Ink ink = Ink::primary,
                        QFont::Weight weight = QFont::Normal, QWidget* parent = nullptr);
    // A borderless button that looks like its text.
    static QPushButton* link(const QString& text, TextStyle style, Ink ink, QWidget* parent = nullptr);
    static void setInk(QWidget& widget, Ink ink);
    // A small indeterminate spinner of `side` points.
    static QWidget* spinner(int side, QWidget* parent = nullptr);
};

} // namespace kadro
