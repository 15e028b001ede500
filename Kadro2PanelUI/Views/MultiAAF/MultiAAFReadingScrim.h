#pragma once
#include <QWidget>

class QLabel;

namespace kadro {

// The dark layer over the whole screen while AAFs are read: a spinner and the reading status. It takes
// the pointer events of everything beneath it.
class MultiAAFReadingScrim final : public QWidget {
public:
    explicit MultiAAFReadingScrim(QWidget* parent = nullptr);

    void setStatus(const QString& status);
    QString status() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    QLabel* status_ = nullptr;
    QWidget* spinner_ = nullptr;
    int angle_ = 0;
};

} // namespace kadro
