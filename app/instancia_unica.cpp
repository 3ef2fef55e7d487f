#include "app/instancia_unica.h"

#include <QDir>
#include <QLocalSocket>
#include <cerrno>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int kEsperaMs = 1000;
const QByteArray kPedidoFrente = QByteArrayLiteral("frente\n");
constexpr const char* kSocket = "orcamentos.sock";

// A real folder (not a link to one) of this user that no one else can enter or write to.
bool privada(const std::string& pasta) {
    struct stat info {};
    return ::lstat(pasta.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::getuid() &&
           (info.st_mode & (S_IRWXG | S_IRWXO)) == 0;
}

}  // namespace

std::optional<std::string> InstanciaUnica::pastaDoSocket(const std::string& runtime, const std::string& temporaria) {
    if (!runtime.empty() && privada(runtime)) return runtime;
    const std::string pasta = temporaria + "/orcamentos-" + std::to_string(::getuid());
    // mkdir never follows a link and fails on anything already there; what is there is then
    // trusted only when it passes the same check.
    if (::mkdir(pasta.c_str(), S_IRWXU) != 0 && errno != EEXIST) return std::nullopt;
    if (!privada(pasta)) return std::nullopt;
    return pasta;
}

QString InstanciaUnica::nomePadrao() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    const auto pasta = pastaDoSocket(runtime ? runtime : "", QDir::tempPath().toStdString());
    if (!pasta) return {};
    return QString::fromStdString(*pasta + "/" + kSocket);
}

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
    if (nome_.isEmpty()) return false;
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
