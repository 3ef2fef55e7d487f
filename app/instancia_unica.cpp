#include "app/instancia_unica.h"

#include <QLocalSocket>
#include <unistd.h>

namespace {

constexpr int kEsperaMs = 1000;
const QByteArray kPedidoFrente = QByteArrayLiteral("frente\n");

}  // namespace

QString InstanciaUnica::nomePadrao() { return QStringLiteral("orcamentos-%1").arg(::getuid()); }

InstanciaUnica::InstanciaUnica(QString nome, QObject* pai) : QObject(pai), nome_(std::move(nome)) {
    servidor_.setSocketOptions(QLocalServer::UserAccessOption);
    QObject::connect(&servidor_, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* s = servidor_.nextPendingConnection()) {
            QObject::connect(s, &QLocalSocket::disconnected, s, &QObject::deleteLater);
            QObject::connect(s, &QLocalSocket::readyRead, this, [this, s] {
                if (s->readAll().contains(kPedidoFrente.trimmed()) && aoPedirFrente) aoPedirFrente();
            });
        }
    });
}

bool InstanciaUnica::outraEmExecucao() {
    QLocalSocket socket;
    socket.connectToServer(nome_);
    if (socket.waitForConnected(kEsperaMs)) {
        socket.write(kPedidoFrente);
        socket.waitForBytesWritten(kEsperaMs);
        socket.disconnectFromServer();
        return true;
    }
    // Nobody answered: a socket file left by a program that died is removed before listening.
    QLocalServer::removeServer(nome_);
    servidor_.listen(nome_);
    return false;
}
