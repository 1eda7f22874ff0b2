/*
 * Holds the passes in order and signals each change; clearing an empty record signals nothing.
 */
#include "practice/practicerecord.h"

namespace practice {

void PracticeRecord::add(PassRow row)
{
    m_rows.append(std::move(row));
    emit changed();
}

void PracticeRecord::clear()
{
    if (m_rows.isEmpty())
        return;
    m_rows.clear();
    emit changed();
}

} // namespace practice
