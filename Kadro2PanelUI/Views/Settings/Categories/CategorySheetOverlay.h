#pragma once
// A sheet of the category editor over its whole window: the window is dimmed and takes no clicks, the
// sheet sits centred on it and follows its size. While it is up, Escape and Return pressed anywhere in
// the window are its own (`onEscape`, `onReturn`). Deleting the overlay removes the sheet.
#include <QPointer>
#include <QWidget>

#include <functional>

namespace kadro {

class CategorySheetOverlay final : public QWidget {
public:
    // Shows `sheet` (taken over) over `anchor`'s window.
    CategorySheetOverlay(QWidget& anchor, QWidget* sheet, std::function<void()> onEscape,
                         std::function<void()> onReturn);
    ~CategorySheetOverlay() override;

    QWidget* sheet() const { return sheet_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void fit();

    QWidget* sheet_;
    std::function<void()> onEscape_;
    std::function<void()> onReturn_;
};

} // namespace kadro
