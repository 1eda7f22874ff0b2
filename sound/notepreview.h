// The sound of a note as it is entered: about an eighth at the tempo, cut off by the next one.
#pragma once

#include <QObject>
#include <QTimer>

namespace sound {

class SoundOutput;

class NotePreview : public QObject {
    Q_OBJECT
public:
    explicit NotePreview(SoundOutput &output, QObject *parent = nullptr);

    void play(int key, int tempo);

private:
    void release();

    SoundOutput &m_output;
    QTimer m_timer;
    int m_sounding = -1; // the key still sounding, or -1
};

} // namespace sound
