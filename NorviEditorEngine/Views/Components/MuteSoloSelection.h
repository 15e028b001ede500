#pragma once

namespace norvi::editor {

// What the mute and solo picker shows as active.
enum class MuteSoloSelection { none, mute, solo };

} // namespace norvi::editor
