// Grid layout files edited by hand: a file is refused whole, or it gives each designed column
// exactly once with a width of zero or more; and what was read, written back, reads the same.
//
// Input: one line with the grid's designed column names separated by '|', then the file's bytes.

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "fuzz/alvo.h"
#include "ui/qt_colunas_salvas.h"

namespace {

bool iguais(const std::vector<ColunaSalva>& a, const std::vector<ColunaSalva>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].coluna != b[i].coluna || a[i].titulo != b[i].titulo || a[i].largura != b[i].largura ||
            a[i].visivel != b[i].visivel)
            return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho) {
    const std::string_view entrada = fuzz::texto(dados, tamanho);
    const size_t fim = entrada.find('\n');
    if (fim == std::string_view::npos) return 0;
    const QStringList identidades =
        QString::fromUtf8(entrada.data(), static_cast<qsizetype>(fim)).split(QLatin1Char('|'));
    const std::string conteudo(entrada.substr(fim + 1));

    static const std::string arquivo =
        (std::filesystem::temp_directory_path() / ("fuzz_layout_" + std::to_string(getpid()) + ".ini")).string();
    std::ofstream(arquivo, std::ios::binary | std::ios::trunc) << conteudo;

    const auto lidas = LeColunasSalvas(arquivo, identidades);
    if (!lidas) return 0;
    fuzz::exige(lidas->size() == static_cast<size_t>(identidades.size()), "nem todas as colunas do desenho", entrada);
    std::set<int> vistas;
    for (const auto& c : *lidas) {
        fuzz::exige(c.coluna >= 0 && c.coluna < identidades.size(), "coluna fora do desenho", entrada);
        fuzz::exige(vistas.insert(c.coluna).second, "coluna repetida", entrada);
        fuzz::exige(c.largura >= 0, "largura negativa", entrada);
    }

    std::filesystem::remove(arquivo);
    GravaColunasSalvas(arquivo, identidades, *lidas);
    const auto relidas = LeColunasSalvas(arquivo, identidades);
    // Two designed columns may share a name without regard to case; then the first free one is
    // taken on reading, and only that order is expected back.
    QStringList distintas;
    for (const auto& i : identidades)
        if (!distintas.contains(i, Qt::CaseInsensitive)) distintas.push_back(i);
    if (distintas.size() == identidades.size())
        fuzz::exige(relidas && iguais(*lidas, *relidas), "o que foi lido, gravado de volta, não se lê igual", entrada);
    else
        fuzz::exige(relidas.has_value(), "o que foi lido, gravado de volta, foi recusado", entrada);
    return 0;
}
