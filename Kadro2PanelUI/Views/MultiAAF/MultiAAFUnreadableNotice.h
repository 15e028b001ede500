#pragma once
#include <QWidget>

class QLabel;

namespace kadro {

// The toast naming the files that could not be read.
class MultiAAFUnreadableNotice final : public QWidget {
public:
    explicit MultiAAFUnreadableNotice(QWidget* parent = nullptr);

    void setText(const QString& text);
    QString text() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* text_ = nullptr;
};

} // namespace kadro
