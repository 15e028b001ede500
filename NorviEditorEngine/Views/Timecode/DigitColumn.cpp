/*
 * Models a rolling digit as a stack of layers whose offsets follow from their start time, so
 * nothing is stepped between frames. An animated set() turns the current layer into an outgoing
 * one and adds the new digit last. The caller passes the time in and calls prune() to drop what
 * has rolled out.
 */
#include "NorviEditorEngine/Views/Timecode/DigitColumn.h"

#include "NorviEditorEngine/Views/Motion/EditorSpring.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace norvi::editor {

namespace {

// Mass 1, stiffness 438, damping 36 as a response and a damping fraction.
EditorSpring rollSpring() {
    constexpr double mass = 1, stiffness = 438, damping = 36;
    // The square root of 438 is about 20.93, which makes the response about 0.30 s and the damping
    // fraction about 0.86.
    const double omega = std::sqrt(stiffness / mass);
    return {2 * std::numbers::pi / omega, damping / (2 * std::sqrt(stiffness * mass))};
}

} // namespace

double DigitColumn::rollDuration() {
    // Worked out once, about 0.48 s, since each layer's offset asks for it.
    static const double duration = rollSpring().settlingTime();
    return duration;
}

double DigitColumn::rollProgress(double seconds) {
    if (seconds >= rollDuration()) return 1;
    return rollSpring().position(seconds);
}

double DigitColumn::Layer::offset(double now) const {
    if (!rolls) return to;
    // Halfway, the incoming digit is at 0.5 and the outgoing at -0.5, so the two stay one cell
    // apart.
    return from + (to - from) * rollProgress(now - startedAt);
}

bool DigitColumn::Layer::isSettled(double now) const {
    return !rolls || now - startedAt >= rollDuration();
}

// The layer holds 0 while the value is still -1, so a first set(0) counts as a change.
DigitColumn::DigitColumn(QColor color) { layers_.push_back({0, std::move(color)}); }

bool DigitColumn::set(int digit, bool animated, double now) {
    if (digit == value_) return false;
    value_ = digit;
    if (!animated) {
        // Only the digit is swapped; a roll already under way on this layer carries on with the
        // new one.
        layers_.back().digit = digit;
        return true;
    }
    Layer outgoing = layers_.back();
    outgoing.startedAt = now;
    outgoing.from = 0;
    outgoing.to = -1;
    outgoing.rolls = true;
    layers_.back() = outgoing;
    // Going from 5 to 6 leaves 5 moving from 0 to -1 and 6 from 1 to 0, both started at `now`.
    layers_.push_back({digit, outgoing.color, now, 1, 0, true});
    return true;
}

void DigitColumn::settle() {
    Layer last = layers_.back();
    last.rolls = false;
    last.to = 0;
    layers_ = {last};
}

void DigitColumn::prune(double now) {
    // Set aside so it survives even when settled: the other methods rely on the list having a last
    // layer.
    const Layer current = layers_.back();
    layers_.pop_back();
    std::erase_if(layers_, [&](const Layer& layer) { return layer.isSettled(now); });
    layers_.push_back(current);
}

bool DigitColumn::isRolling(double now) const {
    return std::any_of(layers_.begin(), layers_.end(), [&](const Layer& layer) { return !layer.isSettled(now); });
}

void DigitColumn::setColor(const QColor& color) { layers_.back().color = color; }

} // namespace norvi::editor
