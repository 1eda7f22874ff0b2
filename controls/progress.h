// Work long enough to be felt, done on the GUI thread in steps: between steps the window repaints
// and a progress dialog offers Cancel.
//
// The work calls advance() as it goes, as often as it likes; the dialog is updated and events are
// handled at most every few tens of milliseconds, so a step costs next to nothing. Work that is
// called off must leave the score and the files as they were: it only commits what it made once
// it is through.
#pragma once

#include <QtGlobal>

class Progress {
public:
    virtual ~Progress() = default;
    // Says that `done` of the work's total is done; false once the user has cancelled.
    virtual bool advance(qint64 done) = 0;
};

// For work that nobody watches: never cancelled, shows nothing.
class NoProgress : public Progress {
public:
    bool advance(qint64) override { return true; }
};
