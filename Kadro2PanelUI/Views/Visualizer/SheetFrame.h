#pragma once
// The body of the visualiser's sheets: a fixed width on one fill colour, and their title.
#include <QColor>
#include <QWidget>

class QLabel;

namespace kadro {

class SheetFrame : public QWidget {
public:
    SheetFrame(int width, QColor fill, QWidget* parent = nullptr);

    // The sheet's title: title 2, semibold, label colour.
    static QLabel* title(const QString& text);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor fill_;
};

} // namespace kadro
