/*
 * Lets one running player take requests from later starts over a local socket in a private runtime
 * folder. defaultSocketPath chooses the path, forward is the sending side, and listen with serve
 * is the receiving side. listen must succeed before anything arrives. serve answers each
 * connection's first complete line with the acknowledgement, closes it, and only then emits
 * requested with the trimmed text, so a sender's wait ends before the running player acts on the
 * request.
 */
#include "platform/SingleInstance.h"

#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>

#include <unistd.h>

namespace sarovend {

namespace {
// Cap on a request: a line is read no further than this, and a sender that passes this many bytes
// without a newline is cut off unanswered.
constexpr int kMaxRequestBytes = 256;
// forward compares the whole reply to this, newline included, so extra or missing bytes count as a
// refusal.
const QByteArray kTaken = "ok\n";
}  // namespace

QString SingleInstance::defaultSocketPath() {
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (runtime.isEmpty()) return {};
    // Only a folder of this user's that nobody else can enter.
    const QFileInfo folder(runtime);
    // An empty path is returned unless the folder is a directory owned by the current user and
    // grants no group or other permission bit.
    if (!folder.isDir() || folder.ownerId() != ::getuid() ||
        (folder.permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther |
                                 QFile::WriteOther | QFile::ExeOther)))
        return {};
    return QDir(runtime).filePath(QStringLiteral("sarovend.socket"));
}

bool SingleInstance::forward(const QString& socketPath, const QString& request, int timeoutMs) {
    if (socketPath.isEmpty()) return false;
    QLocalSocket socket;
    socket.connectToServer(socketPath);
    // Connecting, writing and each read get the full timeout each, so a slow answer can take
    // several times timeoutMs in all.
    if (!socket.waitForConnected(timeoutMs)) return false;
    socket.write(request.toUtf8() + '\n');
    if (!socket.waitForBytesWritten(timeoutMs)) return false;
    QByteArray reply;
    while (!reply.contains('\n') && socket.waitForReadyRead(timeoutMs)) reply += socket.readAll();
    // Reading stops at the first newline or the first wait that times out; a server that closes
    // without answering leaves reply short of "ok\n", giving false.
    return reply == kTaken;
}

SingleInstance::SingleInstance(QString socketPath, QObject* parent) : QObject(parent), path_(std::move(socketPath)) {}

SingleInstance::~SingleInstance() {
    if (server_) server_->close();  // removes the socket file
}

// False on an empty path, on a live player answering within 500 ms, or on a failed listen; the
// server is made once and reused on later calls.
bool SingleInstance::listen() {
    if (path_.isEmpty()) return false;
    if (!server_) {
        server_ = new QLocalServer(this);
        // UserAccessOption limits the socket to the current user, matching the private folder
        // check.
        server_->setSocketOptions(QLocalServer::UserAccessOption);
        connect(server_, &QLocalServer::newConnection, this, &SingleInstance::serve);
    }
    // A live player answers; a socket file left behind by one that died does not. (Listening
    // first would not tell: a private socket is made aside and renamed over the path.)
    QLocalSocket probe;
    probe.connectToServer(path_);
    if (probe.waitForConnected(500)) return false;
    // Reached only when nothing answered, so the file removed is a leftover.
    QLocalServer::removeServer(path_);
    return server_->listen(path_);
}

void SingleInstance::serve() {
    // Drains every pending connection, as one newConnection signal may stand for several.
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            // A partial line waits for more data, unless the buffer already exceeds the cap: then
            // the connection is dropped without "ok", and forward returns false.
            if (!socket->canReadLine()) {
                if (socket->bytesAvailable() > kMaxRequestBytes) socket->disconnectFromServer();
                return;
            }
            const QString request = QString::fromUtf8(socket->readLine(kMaxRequestBytes)).trimmed();
            socket->write(kTaken);
            socket->flush();
            socket->disconnectFromServer();
            emit requested(request);
        });
    }
}

}  // namespace sarovend
