// The sound of a note as it is entered: about an eighth at the tempo, cut off by the next one.
// Its end is timed by the output's clock, with its start, so that a busy window cannot hold it.
#pragma once

#include <QDeadlineTimer>
#include <QObject>

namespace sound {

class SoundOutput;

} // namespace sound

namespace play {

using sound::SoundOutput;

class NotePreview : public QObject {
    Q_OBJECT
public:
    explicit NotePreview(SoundOutput &output, QObject *parent = nullptr);

    void play(int key, int tempo);

private:
    SoundOutput &m_output;
    int m_sounding = -1; // the key of the last note
    QDeadlineTimer m_soundingUntil; // when it ends
};

} // namespace play
