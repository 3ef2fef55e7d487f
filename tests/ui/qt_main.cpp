// Widget tests need one QApplication for the whole run. They always run headless, even when the
// executable is started by hand on a desktop or listed by CTest at build time.
#include <QApplication>
#include <gtest/gtest.h>

namespace {

// The offscreen platform warns about what it cannot do for a real window manager; the rest of
// Qt's messages still reach the log.
QtMessageHandler anterior = nullptr;

void filtraAvisos(QtMsgType tipo, const QMessageLogContext& contexto, const QString& mensagem) {
    if (mensagem.contains(QLatin1String("This plugin does not support"))) return;
    anterior(tipo, contexto, mensagem);
}

}  // namespace

int main(int argc, char** argv) {
    anterior = qInstallMessageHandler(filtraAvisos);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
