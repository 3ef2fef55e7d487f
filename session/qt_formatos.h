#pragma once
// The program's own regional formats: dates "dd/mm/yyyy", times "HH:mm:ss", Brazilian numbers,
// whatever the desktop's settings say.

#include <QString>

inline const QString kFormatoData = QStringLiteral("dd/MM/yyyy");
inline const QString kFormatoHora = QStringLiteral("HH:mm:ss");

// Makes the program's formats the default of every widget and conversion of the process.
void AjustaFormatoRegional();
