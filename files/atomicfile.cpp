#include "files/atomicfile.h"

#include "controls/commanderror.h"

#include <QSaveFile>

namespace files {

namespace {

// How much the device gathers before it writes to the file.
constexpr qsizetype chunkBytes = 1 << 20;

// A write-only device over an open QSaveFile that gathers small writes into large ones and checks
// every one: QSaveFile can report a commit as done after a write that failed on a full disk. After
// the first failure, every write fails and failure() gives the system's reason.
class CheckedSaveDevice : public QIODevice {
public:
    explicit CheckedSaveDevice(QSaveFile &file) : m_file(file)
    {
        m_buffer.reserve(chunkBytes);
        // The gathering is done here, and QIODevice's own buffer would only copy it once more.
        open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    }
    bool isSequential() const override { return true; }
    // Writes what is gathered; false when the file could not take it.
    bool finish() { return writeBuffer() && m_failure.isEmpty(); }
    QString failure() const { return m_failure; }

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *data, qint64 size) override
    {
        if (!m_failure.isEmpty())
            return -1;
        // A large write goes straight to the file, with no copy of it.
        if (m_buffer.isEmpty() && size >= chunkBytes)
            return writeAll(data, size) ? size : -1;
        m_buffer.append(data, size);
        if (m_buffer.size() >= chunkBytes && !writeBuffer())
            return -1;
        return size;
    }

private:
    bool writeBuffer()
    {
        const bool written = writeAll(m_buffer.constData(), m_buffer.size());
        // Keeps the room for the next chunk, which clear() would give back.
        m_buffer.resize(0);
        return written;
    }
    bool writeAll(const char *data, qint64 size)
    {
        // The file is unbuffered: a short write comes back to this loop, whose next write then
        // fails with the system's reason (a full disk, say); through Qt's buffer it was lost.
        for (qint64 done = 0; done < size;) {
            const qint64 written = m_file.write(data + done, size - done);
            if (written <= 0) {
                m_failure = m_file.errorString();
                return false;
            }
            done += written;
        }
        return true;
    }

    QSaveFile &m_file;
    QByteArray m_buffer;
    QString m_failure;
};

} // namespace

void failSave(const QString &path, const QString &reason)
{
    throw CommandError(u"「" + path + u"」を保存できません。\n" + reason);
}

void writeFileAtomically(const QString &path, const QByteArray &bytes)
{
    writeFileThrough(path, [&bytes](QIODevice &device) {
        device.write(bytes);
        return true;
    });
}

bool writeFileThrough(const QString &path, const std::function<bool(QIODevice &)> &write)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        failSave(path, file.errorString());
    CheckedSaveDevice device(file);
    // An error escaping `write` drops the file unwritten, as QSaveFile does when not committed.
    if (!write(device)) {
        file.cancelWriting();
        return false;
    }
    if (!device.finish()) {
        file.cancelWriting();
        failSave(path, device.failure());
    }
    if (!file.commit())
        failSave(path, file.errorString());
    return true;
}

} // namespace files
