#pragma once
// A widget of type `Base` that knows whether the pointer is over it. The enter and leave events set
// the flag; a subclass follows each change in `hoverChanged`.
#include <QEnterEvent>
#include <QEvent>

namespace norvi::editor {

template <class Base>
class HoverTracking : public Base {
public:
    using Base::Base;

    bool isHovered() const noexcept { return isHovered_; }
    // Sets the flag as the pointer would, and lets the subclass follow a change.
    void setHovered(bool hovered) {
        if (hovered == isHovered_) return;
        isHovered_ = hovered;
        hoverChanged();
    }

protected:
    // After each enter and leave; `isHovered()` is the new value.
    virtual void hoverChanged() = 0;

    void enterEvent(QEnterEvent* event) override {
        Base::enterEvent(event);
        setHovered(true);
    }
    void leaveEvent(QEvent* event) override {
        Base::leaveEvent(event);
        setHovered(false);
    }

private:
    bool isHovered_ = false;
};

} // namespace norvi::editor
