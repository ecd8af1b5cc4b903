#pragma once
// One player per session. The first player listens on a local socket in the user's runtime
// folder (readable by that user alone); a second start hands its request to it and ends.
// Requests are one line of text: "raise", or "verse S:V" / "verse S:V1-V2".

#include <QObject>
#include <QString>

class QLocalServer;

namespace sarovend {

class SingleInstance : public QObject {
    Q_OBJECT
public:
    // The socket of this user's session: $XDG_RUNTIME_DIR/sarovend.socket ("" when the session
    // has no private runtime folder: then every start is a player of its own).
    static QString defaultSocketPath();

    // Hands a request to the running player; true when it took it.
    static bool forward(const QString& socketPath, const QString& request, int timeoutMs = 3000);

    explicit SingleInstance(QString socketPath, QObject* parent = nullptr);
    ~SingleInstance() override;
    // Starts listening (a socket left by a player that died is replaced); false when another
    // player already listens there or the socket cannot be made.
    bool listen();

signals:
    void requested(const QString& request);

private:
    void serve();

    QString path_;
    QLocalServer* server_ = nullptr;
};

}  // namespace sarovend
