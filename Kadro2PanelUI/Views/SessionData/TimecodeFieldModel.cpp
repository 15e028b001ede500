/*
 * Turns typed text and focus changes into four timecode numbers, which `commit` clamps, pads for
 * display and hands to the owner in one call.
 */
#include "Kadro2PanelUI/Views/SessionData/TimecodeFieldModel.h"

#include "KadroShared/Core/Utils/TimecodeEntry.h"

namespace kadro {
namespace {

QString segmentText(std::int64_t n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); }

} // namespace

void TimecodeFieldModel::load(const QString& value) {
    const auto numbers = TimecodeEntry::parts(value.toStdString());
    for (int i = 0; i < 4; ++i)
        parts_[i] = segmentText(numbers[i]);
}

void TimecodeFieldModel::setSegment(int index, const QString& text) {
    QString digits;
    for (const QChar c : text)
        if (c.isNumber()) digits += c;
    // Keeps the newest two digits: "123" becomes "23", while a lone "5" stays unpadded until a
    // commit.
    parts_[index] = digits.right(2);
    if (digits.size() < 2 || focused_ != index) return;
    commit();
    if (index < 3) focused_ = index + 1;
}

void TimecodeFieldModel::commit() {
    std::vector<std::int64_t> numbers;
    for (int i = 0; i < 4; ++i) {
        numbers.push_back(TimecodeEntry::clamped(parts_[i].toStdString(), i));
        parts_[i] = segmentText(numbers.back());
    }
    if (onCommit_) onCommit_(numbers);
}

void TimecodeFieldModel::setFocused(std::optional<int> index) {
    const bool leaves = focused_ && !index;
    focused_ = index;
    // `focused_` is already cleared here, so a repeated call with none does not commit again.
    if (leaves) commit();
}

} // namespace kadro
