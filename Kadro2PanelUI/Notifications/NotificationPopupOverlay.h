#pragma once
// A notification's popup: its card centred over the whole window on a dark radial veil that also dims
// the window's title row, with a quiet "Not now" below it. Clicks beside the card reach nothing; Escape,
// anywhere in the application, is "Not now" while the overlay is shown; other keys pass. The overlay
// fades in as it is put up, its card also growing from 0.98; at once under Reduce Motion.
#include "Kadro2PanelUI/Notifications/InAppNotification.h"

#include <QSizeF>
#include <QVariantAnimation>
#include <QWidget>

#include <functional>

class QAbstractButton;

namespace kadro {

class NotificationContentView;
class TitlebarVeil;

class NotificationPopupOverlay final : public QWidget {
public:
    using OpenLink = std::function<void(const QUrl&)>;

    NotificationPopupOverlay(QWidget& window, const InAppNotification& notification,
                             std::function<void()> onDismiss, OpenLink onOpenLink, bool reduceMotion);
    ~NotificationPopupOverlay() override;

    // The room the card's content gets in an area; the veil's end radius for an area.
    static QSizeF contentSpace(QSizeF area);
    static double veilRadius(QSizeF area);
    // How many overlays watch the application's keys right now.
    static int escapeFilters();

    // Fades the overlay out and deletes it, at once under Reduce Motion; it answers nothing meanwhile.
    void leave(bool reduceMotion);
    bool isLeaving() const { return leaving_; }
    // The card's entrance: its scale and opacity now.
    double cardScale() const;
    double cardOpacity() const;
    // The veil's fade in: its opacity now, and the animation for stepping it by hand.
    double veilOpacity() const { return veilOpacity_; }
    QVariantAnimation& veilFade() { return veilFade_; }

    const InAppNotification& notification() const { return notification_; }
    QWidget& card() const { return *card_; }
    QAbstractButton& notNowButton() const { return *notNow_; }
    TitlebarVeil* titlebarVeil() const { return veil_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void fit();
    void installEscapeFilter();
    void removeEscapeFilter();

    InAppNotification notification_;
    std::function<void()> onDismiss_;
    QWidget* card_;
    QAbstractButton* notNow_;
    QWidget* front_;
    TitlebarVeil* veil_ = nullptr;
    bool escapeFilter_ = false;
    bool leaving_ = false;
    double veilOpacity_ = 1;
    QVariantAnimation veilFade_;
};

} // namespace kadro
