#pragma once
// The body of the clip inspector's sheets: a fixed width on a grey of white level 55/255, and their title.
#include <QWidget>

class QLabel;

namespace kadro {

class SheetFrame final : public QWidget {
public:
    explicit SheetFrame(int width, QWidget* parent = nullptr);

    // The sheet's title: title 2, semibold, label colour.
    static QLabel* title(const QString& text);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace kadro
