/*
 * Steps through the passes of a practice: following() reads the plan's state and judged() moves it
 * on, so what follows a response depends on whether that response has been judged yet.
 */
#include "practice/passplan.h"

#include <algorithm>

namespace practice {

PassPlan::PassPlan(int lines, bool loop, bool callAndResponse)
    : m_lines(std::max(1, lines)), m_loop(loop), m_callAndResponse(callAndResponse)
{
}

PlannedPass PassPlan::first() const
{
    if (!m_callAndResponse)
        return {};
    return { 0, true };
}

std::optional<PlannedPass> PassPlan::following(const PlannedPass &pass) const
{
    if (!m_callAndResponse)
        return m_loop ? std::optional(pass) : std::nullopt;
    if (pass.call)
        return PlannedPass { pass.line, false };
    if (m_done)
        return std::nullopt;
    // Before the response is judged, the plan expects the line to be tried again.
    return PlannedPass { m_line, true };
}

void PassPlan::judged(const PlannedPass &pass, double rightShare)
{
    if (!m_callAndResponse || pass.call || pass.line != m_line || m_done)
        return;
    // Only a response to the line being learnt counts as a try. A share of 0.8 on the first or
    // second try keeps the line; on the third try the plan moves on.
    ++m_tries;
    if (rightShare < enoughRight && m_tries < triesPerLine)
        return;
    m_tries = 0;
    if (++m_line < m_lines)
        return;
    m_line = 0;
    m_done = !m_loop;
}

} // namespace practice
