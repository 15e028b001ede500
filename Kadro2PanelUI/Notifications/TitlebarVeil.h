#pragma once
// While a popup covers the panel, the host window's title row is dimmed too: a band with the window-wide
// radial gradient over the row's container, the window's enabled title buttons disabled, clicks and
// hover over the row swallowed. The title row is found from the window's child buttons named
// "kadro.window.close", ".minimise" and ".zoom": the close button's grandparent, when it is less than a
// third of the window's height, in a window that has a toolbar. Otherwise there is no veil. Everything
// is undone when the veil goes or leaves. The band fades in and out on the overlay motion, with the
// popup's card (at once under Reduce Motion).
#include <QColor>
#include <QObject>
#include <QPointer>

#include <vector>

class QAbstractButton;
class QVariantAnimation;
class QWidget;

namespace kadro {

class TitlebarVeil final : public QObject {
public:
    static constexpr const char* closeButtonName = "kadro.window.close";
    static constexpr const char* minimiseButtonName = "kadro.window.minimise";
    static constexpr const char* zoomButtonName = "kadro.window.zoom";

    TitlebarVeil(QWidget& window, std::vector<QColor> colours, bool reduceMotion, QObject* owner);
    ~TitlebarVeil() override;

    static QWidget* titlebarContainer(const QWidget& window);
    // The band while it is installed.
    QWidget* band() const { return band_; }
    // The band's opacity now, and its running fade (none once it ended).
    double bandOpacity() const;
    QVariantAnimation* bandFade() const;
    // Undoes the veil now, fading the band out; used as the popup starts to fade.
    void leave();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void install(QWidget& window);

    std::vector<QColor> colours_;
    bool reduceMotion_;
    QPointer<QWidget> window_;
    QPointer<QWidget> container_;
    QPointer<QWidget> band_;
    std::vector<QPointer<QAbstractButton>> disabledWindowButtons_;
    bool hoverFilter_ = false;
};

} // namespace kadro
