#pragma once
// One running program per desktop user: the first start listens on a local socket; a second
// start finds it, asks it to come to the front, and ends.

#include <QLocalServer>
#include <QObject>
#include <QString>
#include <functional>

class InstanciaUnica : public QObject {
public:
    // The socket's name for the current user of this machine.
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
