/*
 * Prints the rows of a table view as a text report. ImprimeRelatorioGrade lets the user pick
 * columns, saved per report under RelCfg in the program folder, and presets text printing at
 * compressed pitch. It then asks for the print type and a confirmation. With a progress window
 * open and the grid not repainting, it hands the model to ImprimeModeloGrade. That function
 * fetches every row and gives EscreveRelatorioGrade one row per call. Any exception on the way
 * ends in a single error message.
 */
#include "printing/qt_relatorio_grade.h"

#include <QAbstractItemModel>
#include <QTableView>
#include <exception>
#include <filesystem>
#include <system_error>

#include "printing/qt_fo_tipo_impr.h"
#include "ui/qt_janela_progresso.h"
#include "ui/qt_modelo_grade.h"

namespace {

// The grid stops repainting while the report walks its rows, and always starts again.
class GradeParada {
public:
    // Because the destructor turns updates back on, an exception thrown while printing still
    // leaves the grid repainting.
    explicit GradeParada(QTableView& grade) : grade_(grade) { grade_.setUpdatesEnabled(false); }
    ~GradeParada() { grade_.setUpdatesEnabled(true); }

private:
    QTableView& grade_;
};

// The text in UTF-8, into a string whose buffer is reused from row to row: a report converts
// every cell it prints, and most are plain ASCII.
void emUtf8(const QString& texto, std::string& saida) {
    // ASCII is copied unit by unit into the reused buffer; the first non-ASCII unit makes the
    // whole string go through toUtf8 instead. Example: "Joao" is copied as 4 bytes, while "João"
    // reaches 'ã' and becomes 5 bytes.
    const auto n = static_cast<size_t>(texto.size());
    saida.resize(n);
    const QChar* p = texto.constData();
    for (size_t i = 0; i < n; ++i) {
        if (p[i].unicode() >= 0x80) {
            const QByteArray utf8 = texto.toUtf8();
            saida.assign(utf8.constData(), static_cast<size_t>(utf8.size()));
            return;
        }
        saida[i] = static_cast<char>(p[i].unicode());
    }
}

}  // namespace

std::string DirRelCfg(const Sessao& sessao) {
    const std::string pasta = sessao.pastaPrograma + "RelCfg/";
    std::error_code erro;
    // A folder that cannot be created is not reported; the path is returned all the same.
    std::filesystem::create_directories(pasta, erro);
    return pasta;
}

void ImprimeModeloGrade(ImpressaoTexto& impressao, const std::string& titulo, QAbstractItemModel& modelo,
                        const std::vector<ColunaModelo>& colunas,
                        const std::function<void(int64_t, int64_t)>& progresso) {
    while (modelo.canFetchMore({})) modelo.fetchMore({});
    const int total = modelo.rowCount();
    std::vector<ColunaRelatorio> colunasRelatorio;
    for (const auto& c : colunas) colunasRelatorio.push_back(c.relatorio);
    // A ModeloGrade supplies cell text directly through textoCelula; any other model goes through
    // data() as a string.
    const auto* grade = dynamic_cast<const ModeloGrade*>(&modelo);
    int linha = 0;
    EscreveRelatorioGrade(impressao, titulo, colunasRelatorio, [&](std::vector<std::string>& textos) {
        // Each call fills one row; false ends the report. Progress is 1-based: the first row
        // reports 1 of total.
        if (linha >= total) return false;
        if (progresso) progresso(linha + 1, total);
        for (size_t i = 0; i < colunas.size(); ++i) {
            if (grade) textos[i] = grade->textoCelula(linha, colunas[i].coluna);
            else emUtf8(modelo.data(modelo.index(linha, colunas[i].coluna)).toString(), textos[i]);
        }
        ++linha;
        return true;
    });
}

void ImprimeRelatorioGrade(ImpressaoTexto& impressao, const std::string& titulo, QTableView& grade,
                           const std::string& nomeRelatorio) {
    Sessao& sessao = impressao.sessao();
    try {
        QAbstractItemModel* modelo = grade.model();
        if (!modelo) return;
        TfoColunasRelatorio escolha(*modelo, DirRelCfg(sessao) + nomeRelatorio + ".cfg");
        escolha.FormShow(grade);
        sessao.interacao.executa(escolha);
        // A failure to save the column choice becomes an exception, reported by the catch below.
        if (!escolha.erroGravacao().empty()) throw std::runtime_error(escolha.erroGravacao());
        const std::vector<ColunaModelo> colunas = ColunasVisiveis(*escolha.grade);

        // Set before the dialog, so that compressed text printing is what the dialog shows first;
        // the dialog's result is not checked, and only the confirmation decides whether printing
        // goes on.
        impressao.CodigoCompressao = std::string(kCompactada);
        impressao.TipoImpressao = std::string("T");
        EscolheTipoImpressao(impressao);
        if (!sessao.interacao.confirma("Confirma Emissao")) return;

        JanelaProgresso janela(QStringLiteral("Aguarde o procedimento..."));
        janela.resize(428, 98);
        janela.show();
        const std::string etapa = "Gerando " + titulo + "...";
        janela.atualiza(etapa, 0, 0);
        // Declared after the progress window, so the grid repaints again before that window is
        // destroyed.
        GradeParada parada(grade);
        ImprimeModeloGrade(impressao, titulo, *modelo, colunas,
                           [&](int64_t feitas, int64_t total) { janela.atualiza(etapa, feitas, total); });
    } catch (const std::exception& e) {
        // Any standard exception from the dialogs or the report ends here as one message with its
        // text.
        sessao.interacao.erro(std::string("Erro ao gerar relatório padronizado :\r\r") + e.what());
    }
}
