#pragma once
// The running program as a screen reader reads it: support/atspi_probe.py run for one command
// (the target defines SAROVEND_SOURCE_DIR).

#include <QElapsedTimer>
#include <QProcess>
#include <QStringList>
#include <QtTest>

#include <functional>

namespace sarovend::desktop {

inline const QString kProbe = QStringLiteral(SAROVEND_SOURCE_DIR "/tests/support/atspi_probe.py");

// One probe command's output lines; a failure is reported with what the probe said.
inline QStringList probe(const QStringList& arguments, bool* ok = nullptr) {
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"), QStringList{kProbe} + arguments);
    const bool finished = p.waitForFinished(60000);
    if (ok) *ok = finished && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    if (ok && !*ok) qWarning("probe %s: %s", qPrintable(arguments.join(' ')), p.readAllStandardError().constData());
    return QString::fromUtf8(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
}

// A probe command that tells of events as they come (describe, menus), running while it lives.
class ProbeListener {
public:
    ProbeListener() = default;
    ProbeListener(const ProbeListener&) = delete;
    ProbeListener& operator=(const ProbeListener&) = delete;
    ~ProbeListener() {
        process_.kill();
        process_.waitForFinished(5000);
    }
    // Starts it; false when it does not listen within 30 seconds.
    bool start(const QStringList& arguments) {
        process_.start(QStringLiteral("/usr/bin/python3"), QStringList{kProbe} + arguments);
        // A line may come in more than one piece.
        QElapsedTimer timer;
        timer.start();
        while (!process_.canReadLine()) {
            if (timer.elapsed() > 30000 || !process_.waitForStarted(30000) || process_.state() == QProcess::NotRunning)
                return false;
            process_.waitForReadyRead(1000);
        }
        return QString::fromUtf8(process_.readLine()).trimmed() == QStringLiteral("listening");
    }
    // Every line told so far.
    const QStringList& lines() {
        while (process_.canReadLine()) lines_ << QString::fromUtf8(process_.readLine()).trimmed();
        return lines_;
    }
    // Waits until what was told satisfies `done`; false after the timeout.
    bool waitUntil(const std::function<bool(const QStringList&)>& done, int timeoutMs) {
        QElapsedTimer timer;
        timer.start();
        while (!done(lines())) {
            if (timer.elapsed() > timeoutMs) return false;
            QTest::qWait(50);
        }
        return true;
    }

private:
    QProcess process_;
    QStringList lines_;
};

}  // namespace sarovend::desktop
