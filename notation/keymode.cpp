/*
 * Builds the key-mode button's captions and the mode lines from the two mode names.
 */
#include "notation/keymode.h"

namespace notation {

namespace {

QString modeName(KeyMode mode)
{
    return mode == KeyMode::Major ? QStringLiteral("Major") : QStringLiteral("Minor");
}

} // namespace

QString keyModeCaption(KeyMode current)
{
    // The caption names the other mode: in Major it reads "Minor".
    return modeName(current == KeyMode::Major ? KeyMode::Minor : KeyMode::Major);
}

std::optional<KeyMode> keyModeFromCaption(QStringView caption)
{
    // Inverts the caption by trying both modes, so "Minor" gives Major.
    for (const KeyMode mode : { KeyMode::Major, KeyMode::Minor }) {
        if (caption == keyModeCaption(mode))
            return mode;
    }
    return std::nullopt;
}

QString modeLine(KeyMode switchedTo)
{
    return u"=== " + modeName(switchedTo) + u" ===";
}

} // namespace notation
