#pragma once
// One line of text drawn shortened to its width (at the end or in the middle), taking no clicks.
#include <QColor>
#include <QWidget>

#include <optional>

namespace kadro {

class ElidedLine final : public QWidget {
public:
    ElidedLine(QString text, Qt::TextElideMode mode, QWidget* parent = nullptr);

    const QString& text() const { return text_; }
    void setText(const QString& text);
    // The colour drawn in; the palette's text colour when not set.
    void setColour(QColor colour);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString text_;
    Qt::TextElideMode mode_;
    std::optional<QColor> colour_;
};

} // namespace kadro
