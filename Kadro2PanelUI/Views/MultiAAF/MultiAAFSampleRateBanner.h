#pragma once
#include <QWidget>

namespace kadro {

// The note shown while the entries have several sample rates; the import converts them.
class MultiAAFSampleRateBanner final : public QWidget {
public:
    explicit MultiAAFSampleRateBanner(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace kadro
