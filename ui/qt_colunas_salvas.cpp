/*
 * A grid's column layout is kept as the QSettings INI array "Colunas", one entry per column in
 * visual order, each with Campo, Titulo, Largura and Visivel. Reading refuses the whole file with
 * nullopt unless it holds exactly one valid entry per designed column. Writing stores whatever
 * columns it is given.
 */
#include "ui/qt_colunas_salvas.h"

#include <QSettings>

std::optional<std::vector<ColunaSalva>> LeColunasSalvas(const std::string& arquivo, const QStringList& identidades) {
    QSettings ini(QString::fromStdString(arquivo), QSettings::IniFormat);
    if (ini.status() != QSettings::NoError) return std::nullopt;
    const int colunas = static_cast<int>(identidades.size());
    const int n = ini.beginReadArray(QStringLiteral("Colunas"));
    // A missing array reads as size 0. A count that differs from the design, for example 5 saved
    // against 6 designed, refuses the file.
    if (n == 0 || n != colunas) return std::nullopt;
    std::vector<ColunaSalva> lidas;
    std::vector<bool> usada(static_cast<size_t>(colunas), false);
    for (int i = 0; i < n; ++i) {
        ini.setArrayIndex(i);
        const QString campo = ini.value(QStringLiteral("Campo")).toString();
        bool larguraOk = false, visivelOk = false;
        const int l = ini.value(QStringLiteral("Largura")).toInt(&larguraOk);
        const int v = ini.value(QStringLiteral("Visivel")).toInt(&visivelOk);
        // A non-numeric Largura or Visivel, or a negative width, refuses the file.
        if (!larguraOk || !visivelOk || l < 0) return std::nullopt;
        int coluna = -1;
        // Each designed column can be claimed only once. For example, entries "Nome", "Nome"
        // against identities {"Nome", "Codigo"}: the second entry finds Nome already used, coluna
        // stays -1, and the file is refused.
        for (int c = 0; c < colunas && coluna < 0; ++c)
            if (!usada[static_cast<size_t>(c)] && identidades[c].compare(campo, Qt::CaseInsensitive) == 0) coluna = c;
        if (coluna < 0) return std::nullopt;
        usada[static_cast<size_t>(coluna)] = true;
        // Any non-zero Visivel counts as visible.
        lidas.push_back({coluna, ini.value(QStringLiteral("Titulo")).toString(), l, v != 0});
    }
    ini.endArray();
    return lidas;
}

void GravaColunasSalvas(const std::string& arquivo, const QStringList& identidades, const std::vector<ColunaSalva>& colunas) {
    QSettings ini(QString::fromStdString(arquivo), QSettings::IniFormat);
    ini.beginWriteArray(QStringLiteral("Colunas"));
    for (int visual = 0; visual < static_cast<int>(colunas.size()); ++visual) {
        const auto& c = colunas[static_cast<size_t>(visual)];
        ini.setArrayIndex(visual);
        // c.coluna must be a valid index into identidades; it is not checked here.
        ini.setValue(QStringLiteral("Campo"), identidades[c.coluna]);
        ini.setValue(QStringLiteral("Titulo"), c.titulo);
        ini.setValue(QStringLiteral("Largura"), c.largura);
        ini.setValue(QStringLiteral("Visivel"), c.visivel ? 1 : 0);
    }
    ini.endArray();
    // Writes the file to disk before returning.
    ini.sync();
}
