/*
 * Keeps the setting in one atomic flag; relaxed order is enough because no other data is published
 * through it.
 */
#include "NorviEditorEngine/Views/Motion/ReduceMotion.h"

#include <atomic>

namespace norvi::editor {
namespace {

std::atomic<bool> flag{false};

} // namespace

bool ReduceMotion::isOn() { return flag.load(std::memory_order_relaxed); }
void ReduceMotion::set(bool on) { flag.store(on, std::memory_order_relaxed); }

} // namespace norvi::editor
