#pragma once
#include <QPointer>
#include <QWidget>

class QAbstractScrollArea;

namespace kadro {

// An invisible probe placed inside a scroll area's content: it puts the enclosing scroll area into the
// compact configuration (thin overlay scroll bars in the mini size that hide when not in use, no
// overshoot at the top and bottom) and applies it again when the style changes.
class CompactScrollers final : public QWidget {
public:
    static constexpr int miniThickness = 7;
    static constexpr int hideAfterMilliseconds = 900;

    explicit CompactScrollers(QWidget* parent = nullptr);

    // The enclosing scroll area, if any.
    QAbstractScrollArea* scrollArea() const;
    // Applies the configuration to the enclosing scroll area; nothing without one.
    void apply();
    // Applies it to `area` directly.
    static void apply(QAbstractScrollArea& area);

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Compared as an object only: a scroll area being destroyed is no longer one.
    QPointer<QObject> watched_;
};

} // namespace kadro
