/*
 * Carries out requests passed on from a second start. handle ignores everything once the window is
 * unloaded, and before loading it keeps only the latest request in waiting_. startupFinished
 * replays that request through handle. The request then raises the window, and for "verse " it
 * also hands the reference to follow_.
 */
#include "window/commands/SessionRequests.h"

#include "window/MainWindow.h"

#include <utility>

namespace sarovend {

SessionRequests::SessionRequests(MainWindow& window, std::function<bool(const QString&)> follow)
    : w_(window), follow_(std::move(follow)) {}

void SessionRequests::raiseWindow() {
    if (w_.isUnloaded()) return;
    if (w_.isMinimized())
        w_.showNormal();
    else
        w_.show();
    w_.raise();
    w_.activateWindow();
}

void SessionRequests::handle(const QString& request) {
    if (w_.isUnloaded()) return;
    if (!w_.state().loaded) {
        waiting_ = request;
        return;
    }
    if (request == QLatin1String("raise")) {
        raiseWindow();
    } else if (request.startsWith(QLatin1String("verse "))) {
        raiseWindow();
        // mid(6) skips the six characters of "verse ", so "verse 114:2" passes "114:2". The bool
        // that follow_ returns is not used here.
        if (follow_) follow_(request.mid(6));
    }
}

void SessionRequests::startupFinished() {
    if (!waiting_.isEmpty()) handle(std::exchange(waiting_, QString()));
}

}  // namespace sarovend
