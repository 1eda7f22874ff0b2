/*
 * Tracks the key mode in force at the end of the memo. After the constructor's scan, each call
 * rereads only the lines from the last one seen onward.
 */
#include "listen/scorekeymode.h"

#include "controls/memo.h"
#include "notation/scorereader.h"

#include <algorithm>

namespace listen {

namespace {

// The key mode the last mode line of line i sets, if it holds one.
std::optional<notation::KeyMode> modeSetBy(const Memo &memo, int i)
{
    // Each line is parsed starting from Major on its own, so only a mode change written in that
    // line counts.
    notation::KeyMode mode = notation::KeyMode::Major;
    notation::ScoreReading reading;
    notation::parseLine(memo.line(i), i, mode, reading);
    if (reading.modeChanges.isEmpty())
        return std::nullopt;
    return reading.modeChanges.constLast().mode;
}

} // namespace

ScoreKeyMode::ScoreKeyMode(const Memo &memo) : m_memo(memo), m_linesRead(memo.lineCount())
{
    // Scans backward and stops at the last line that sets a mode; if no line does, m_mode keeps
    // its initial value.
    for (int i = m_linesRead - 1; i >= 0; --i) {
        if (const std::optional<notation::KeyMode> mode = modeSetBy(m_memo, i)) {
            m_mode = *mode;
            break;
        }
    }
}

notation::KeyMode ScoreKeyMode::atEnd()
{
    const int lines = m_memo.lineCount();
    for (int i = std::max(0, std::min(m_linesRead, lines) - 1); i < lines; ++i) {
        if (const std::optional<notation::KeyMode> mode = modeSetBy(m_memo, i))
            m_mode = *mode;
    }
    m_linesRead = lines;
    return m_mode;
}

} // namespace listen
