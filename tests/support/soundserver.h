// A PulseAudio server of a test's own, on a socket in a folder of the test's, with a null sink
// whose monitor the test records, and on asking a second one, "mic", whose monitor is the default
// source: what the test plays into it is what the program hears.
#pragma once

#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <csignal>
#include <cstring>

// A PulseAudio server of the test's own, with one null sink, on a socket in `dir`.
class SoundServer {
public:
    explicit SoundServer(const QString &dir) : m_dir(dir) { }
    ~SoundServer() { stop(); }

    // Starts the server and points the program's clients at it; false when it does not start.
    bool start()
    {
        const QString pulseaudio = QStandardPaths::findExecutable(QStringLiteral("pulseaudio"));
        if (pulseaudio.isEmpty())
            return false;
        const QString socket = m_dir + QStringLiteral("/native");
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("PULSE_RUNTIME_PATH"), m_dir + QStringLiteral("/pulse"));
        m_server.setProcessEnvironment(environment);
        m_server.start(pulseaudio,
            { QStringLiteral("-n"), QStringLiteral("--daemonize=no"),
                QStringLiteral("--exit-idle-time=-1"), QStringLiteral("-L"),
                QStringLiteral("module-null-sink sink_name=null"), QStringLiteral("-L"),
                QStringLiteral("module-native-protocol-unix socket=") + socket
                    + QStringLiteral(" auth-anonymous=1") });
        if (!m_server.waitForStarted())
            return false;
        qputenv("PULSE_SERVER", QFile::encodeName(QStringLiteral("unix:") + socket));
        QDeadlineTimer until(5000);
        while (!until.hasExpired() && !answers())
            QTest::qWait(50);
        return answers();
    }
    void stop()
    {
        if (m_server.state() == QProcess::NotRunning)
            return;
        ::kill(pid_t(m_server.processId()), SIGCONT);
        m_server.kill();
        m_server.waitForFinished();
    }
    // Adds the null sink "mic" and makes its monitor the default source; false when the server
    // refuses.
    bool addMicrophone() const
    {
        return pactl({ QStringLiteral("load-module"), QStringLiteral("module-null-sink"),
                   QStringLiteral("sink_name=mic") })
            && pactl({ QStringLiteral("set-default-source"), QStringLiteral("mic.monitor") });
    }
    // Plays the file of mono float samples at 44.1 kHz into "mic", to its end.
    bool playIntoMicrophone(const QString &rawFile) const
    {
        QProcess pacat;
        pacat.start(QStandardPaths::findExecutable(QStringLiteral("pacat")),
            { QStringLiteral("-d"), QStringLiteral("mic"), QStringLiteral("--raw"),
                QStringLiteral("--format=float32le"), QStringLiteral("--rate=44100"),
                QStringLiteral("--channels=1"), rawFile });
        return pacat.waitForFinished(30000) && pacat.exitStatus() == QProcess::NormalExit
            && pacat.exitCode() == 0;
    }

    // How many clients the program `binary` (a file name) has connected to the server; -1 when the
    // server does not say.
    int clientsOf(const QString &binary) const
    {
        QProcess pactl;
        pactl.start(QStandardPaths::findExecutable(QStringLiteral("pactl")),
            { QStringLiteral("list"), QStringLiteral("short"), QStringLiteral("clients") });
        if (!pactl.waitForFinished() || pactl.exitCode() != 0)
            return -1;
        int count = 0;
        for (const QByteArray &line : pactl.readAllStandardOutput().split('\n'))
            count += line.split('\t').value(2) == QFile::encodeName(binary);
        return count;
    }

    // Stops the server's process, as a machine that stalls it for a while does, and resumes it.
    void pause() const { ::kill(pid_t(m_server.processId()), SIGSTOP); }
    void resume() const { ::kill(pid_t(m_server.processId()), SIGCONT); }

    // Records the null sink's monitor for `ms` milliseconds; its samples, 16-bit mono at 44.1 kHz.
    QList<qint16> record(int ms) const
    {
        QProcess parec;
        parec.start(recorder(),
            { QStringLiteral("-d"), QStringLiteral("null.monitor"), QStringLiteral("--raw"),
                QStringLiteral("--format=s16le"), QStringLiteral("--rate=44100"),
                QStringLiteral("--channels=1"), QStringLiteral("--latency-msec=2") });
        if (!parec.waitForStarted())
            return {};
        QTest::qWait(ms);
        parec.terminate();
        parec.waitForFinished();
        const QByteArray bytes = parec.readAllStandardOutput();
        QList<qint16> samples(bytes.size() / 2);
        std::memcpy(samples.data(), bytes.constData(), std::size_t(samples.size()) * 2);
        return samples;
    }

private:
    static QString recorder() { return QStandardPaths::findExecutable(QStringLiteral("parec")); }
    bool answers() const { return pactl({ QStringLiteral("info") }); }
    static bool pactl(const QStringList &arguments)
    {
        QProcess pactl;
        pactl.start(QStandardPaths::findExecutable(QStringLiteral("pactl")), arguments);
        return pactl.waitForFinished() && pactl.exitStatus() == QProcess::NormalExit
            && pactl.exitCode() == 0;
    }

    QString m_dir;
    QProcess m_server;
};
