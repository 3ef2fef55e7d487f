#include "session/qt_formatos.h"

#include <QLocale>

void AjustaFormatoRegional() {
    // The desktop's own settings stay untouched: the program keeps its formats to itself.
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
}
