// The key mode, major or minor, as the key-mode button and the score's mode lines write it.
//
// The key-mode button names the key mode one would switch to, so its caption is "Minor" in the
// major key and "Major" in the minor key. A switch writes a mode line naming the mode it switches
// to: "=== Minor ===" on going minor.
#pragma once

#include <QString>
#include <QStringView>
#include <optional>

namespace notation {

enum class KeyMode { Major, Minor };

// The key-mode button's caption in the key mode `current`.
QString keyModeCaption(KeyMode current);
// The key mode whose caption this is; nothing for any other caption, such as the button's design
// caption before the first chart is shown.
std::optional<KeyMode> keyModeFromCaption(QStringView caption);
// "=== Major ===" or "=== Minor ===".
QString modeLine(KeyMode switchedTo);

} // namespace notation
