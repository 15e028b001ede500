#pragma once
#include "Kadro2PanelUI/Components/Buttons/PlateLook.h"

#include <QAbstractButton>
#include <QFont>

#include <functional>

namespace kadro {

// A button drawn as a label on a rounded plate; its look follows its enabled and pressed state. The
// label is a text, a trailing symbol or both (6 apart); the plate is the hit area.
class PlateButton : public QAbstractButton {
public:
    using LookFor = std::function<PlateLook(bool isEnabled, bool isPressed)>;

    PlateButton(const QString& text, LookFor lookFor, QWidget* parent = nullptr);

    PlateLook currentLook() const { return lookFor_(isEnabled(), isDown()); }
    // A symbol of the icon set after the text, in `font`'s size.
    void setTrailingSymbol(const QString& name, QFont font);
    // The same before the text.
    void setLeadingSymbol(const QString& name, QFont font);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& pos) const override;

private:
    QSize labelSize() const;
    QString shownText(int width) const;
    double radius() const;

    LookFor lookFor_;
    QString symbol_;
    QFont symbolFont_;
    bool symbolLeads_ = false;
};

} // namespace kadro
