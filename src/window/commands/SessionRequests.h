#pragma once
// What a second start of the player asks of the running one: "raise" brings the window to the
// front; "verse S:V" or "verse S:V1-V2" also opens the sura and recites the reference, as the
// clipboard link does. Anything else is ignored.

#include <QObject>

#include <functional>

namespace sarovend {

class MainWindow;

class SessionRequests : public QObject {
    Q_OBJECT
public:
    // follow: recites a verse reference; false when the text is not one.
    SessionRequests(MainWindow& window, std::function<bool(const QString&)> follow);

    // Requests that come before start-up has finished wait for it (the last one counts).
    void handle(const QString& request);
    // Start-up has finished: a waiting request is carried out.
    void startupFinished();
    void raiseWindow();

private:
    QString waiting_;
    MainWindow& w_;
    std::function<bool(const QString&)> follow_;
};

}  // namespace sarovend
