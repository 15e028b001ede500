#pragma once
// A titled section: a heading of title and subtitle above its content, tighter and smaller when the
// start screen is compact.
#include <QWidget>

class QLabel;
class QVBoxLayout;

namespace kadro {

class SectionPanel : public QWidget {
public:
    SectionPanel(const QString& title, const QString& subtitle, QWidget* content, QWidget* parent = nullptr);

    bool isCompact() const { return compact_; }
    QLabel& titleLabel() const { return *title_; }
    QLabel& subtitleLabel() const { return *subtitle_; }
    QWidget& content() const { return *content_; }

protected:
    bool event(QEvent* event) override;

private:
    void restyle();

    QVBoxLayout* column_;
    QVBoxLayout* heading_;
    QLabel* title_;
    QLabel* subtitle_;
    QWidget* content_;
    bool compact_ = true;
};

} // namespace kadro
