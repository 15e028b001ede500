#pragma once
// Draws a widget scaled around its centre (or the middle of its top edge) and faded by one progress
// value: at 0 it is transparent at the start scale, at 1 it is drawn as it is.
#include <QGraphicsEffect>

namespace kadro {

class ScaleFadeEffect final : public QGraphicsEffect {
public:
    enum class Anchor { centre, top };

    ScaleFadeEffect(double startScale, QObject* parent, Anchor anchor = Anchor::centre);

    void setProgress(double progress);
    double scale() const;
    double opacity() const { return progress_; }

protected:
    void draw(QPainter* painter) override;

private:
    double startScale_;
    Anchor anchor_;
    double progress_ = 0;
};

} // namespace kadro
