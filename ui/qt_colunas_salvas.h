#pragma once
// Reading a grid's saved column layout, apart from any widget: the file is edited by hand now and
// then and is read before the grid shows, so it must be refused whole or fit the design exactly.

#include <QString>
#include <QStringList>

#include <optional>
#include <string>
#include <vector>

struct ColunaSalva {
    int coluna;  // in the model
    QString titulo;
    int largura;
    bool visivel;
};

// The saved columns in visual order, each matched to one designed column (identidades: the name
// each model column is known by in the file, compared without regard to case); nullopt when the
// file does not fit the design or cannot be read.
std::optional<std::vector<ColunaSalva>> LeColunasSalvas(const std::string& arquivo, const QStringList& identidades);
// Writes the columns in visual order, each under the name of its model column.
void GravaColunasSalvas(const std::string& arquivo, const QStringList& identidades, const std::vector<ColunaSalva>& colunas);
