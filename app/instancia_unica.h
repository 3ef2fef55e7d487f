#pragma once
// One running program per desktop user: the first start listens on a local socket; a second
// start finds it, asks it to come to the front, and ends.
//
// The socket lives in a folder only the user can reach, so that nobody else can take its name
// first and keep the program from starting.

#include <QLocalServer>
#include <QObject>
#include <QString>
#include <functional>
#include <optional>
#include <string>

class InstanciaUnica : public QObject {
public:
    // The folder of the socket: the user's runtime folder (runtime, $XDG_RUNTIME_DIR) when it is
    // private, else the folder "orcamentos-<uid>" of the temporary folder, made private when
    // missing. nullopt when neither is private (owned by someone else, open to others, a link).
    static std::optional<std::string> pastaDoSocket(const std::string& runtime, const std::string& temporaria);
    // The socket's path for the current user of this machine; empty when no private folder can be
    // had, and then no instance is guarded rather than one kept from starting.
    static QString nomePadrao();

    explicit InstanciaUnica(QString nome = nomePadrao(), QObject* pai = nullptr);

    // True when another instance answers: it has been asked to come to the front, and this one
    // must end. Otherwise this instance starts listening and answers later starts.
    bool outraEmExecucao();

    // Called when a later start asks this instance to come to the front.
    std::function<void()> aoPedirFrente;

private:
    QString nome_;
    QLocalServer servidor_;
};
