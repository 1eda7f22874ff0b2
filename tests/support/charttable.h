// The stored table of each of the four charts, for tests that go through them all.
#pragma once

#include "notation/chart.h"
#include "notation/charttables.h"

inline const notation::ChartTable &chartTable(notation::Chart chart)
{
    switch (chart) {
    case notation::Chart::Major:
        return notation::major;
    case notation::Chart::Minor:
        return notation::minor;
    case notation::Chart::Bend:
        return notation::bend;
    case notation::Chart::Over:
        break;
    }
    return notation::over;
}
