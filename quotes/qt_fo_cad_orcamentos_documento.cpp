// The document commands of the editor's bottom bar: "Incluir", "Alterar", "Excluir", "Gravar"
// and "Cancelar".

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

#include "engine/erro_banco.h"
#include "quotes/encerramento_os.h"
#include "quotes/exclusao_documento.h"
#include "quotes/inclusao_documento.h"
#include "quotes/numeracao.h"
#include "quotes/qt_fo_cad_orcamentos.h"
#include "quotes/qt_ligacoes_documento.h"
#include "quotes/tabelas_documento.h"
#include "registers/operacoes_cadastro.h"
#include "session/acesso.h"
#include "session/registro.h"

namespace {

// Access points checked through VerificaAcesso. 153 guards deleting a document. 154 guards
// changing an ordem de serviço whose DataFimOS is already filled.
constexpr int kPontoExcluir = 153;
constexpr int kPontoAlterarEncerrada = 154;
// When ModeloFatNf equals this value, a new document does not take the client and plate of the
// list's current row.
constexpr int kModeloSemClientePadrao = 363;

// Builds the (filial, tipo, codigo) triple in the order tbOrca's key search takes it. abreItens
// builds the same triple for the items' range, so both stay on one document.
std::vector<motor::Valor> chaveDe(const ChaveDocumento& c) {
    return {c.filial, c.tipo, static_cast<long long>(c.codigo)};
}

}  // namespace

// Positions tbOrca on the document before its items are opened. When the key is not found it
// throws ErroBanco, which names the type and code, and tbOrcai is left untouched.
void TfoCadOrcamentos::abreCabecalho(const ChaveDocumento& chave) {
    if (!tbOrca.buscaChave(chaveDe(chave))) throw motor::ErroBanco("Documento não encontrado: " + chave.tipo + " " +
                                                                   std::to_string(chave.codigo));
    // Runs only after the header was found, so the items shown always belong to the header tbOrca
    // now stands on.
    abreItens(chave);
}

void TfoCadOrcamentos::btnIncOrcaClick() {
    // Fbol_fecha must be true for btCancelarClick to let the user leave the editor.
    Fbol_fecha = true;
    protegido([this] {
        TfoEscolheDocumento escolhe(*escolha_, sessao_.ModeloFatNf, this);
        // A cancelled choice returns here, having changed nothing but Fbol_fecha.
        if (sessao_.interacao.executa(escolhe) != QDialog::Accepted) return;
        NovoDocumento novo{escolhe.tipo(), 0, {}};
        // The list row's client and plate are copied only when the list has a current row.
        if (sessao_.ModeloFatNf != kModeloSemClientePadrao && listaNaLinha()) {
            novo.codClifor = qrOrc.valor("Cod_Clifor").comoInteiro();
            novo.placa = qrOrc.valor("Placa").comoTexto();
        }
        // lAlterar enables the item commands through modoItem. cOperacao 'I' later makes
        // voltaDepoisDeGravar go to the list's last row, and makes btCancelarClick call
        // CancelaDocumentoNovo.
        lAlterar = true;
        cOperacao = 'I';
        nProximo = CandidatoNumero(sessao_, sessao_.FilialAtual, novo.tipo, kTetoInclusao);
        // IncluiDocumento writes the new document with the candidate number. An empty result means
        // nothing was included, so nothing is opened.
        const auto codigo = IncluiDocumento(sessao_, novo, nProximo, MomentoAtual());
        if (!codigo) return;
        abreCabecalho({sessao_.FilialAtual, novo.tipo, *codigo});
        if (!EditaRegistro(tbOrca, sessao_.interacao)) return;
        // TabOrdemServico is not among the pages shown for a new document, whatever its type.
        mostraPaginas({TabGeral, TabItens, TabServicos, TabObservacoes}, TabGeral);
        cbBalconista->setFocus();
        modoEdicao();
    });
}

void TfoCadOrcamentos::btnAltOrcaClick() {
    protegido([this] {
        if (!listaNaLinha()) return;
        Fbol_fecha = true;
        const ChaveDocumento chave = chaveDaLinha();
        abreCabecalho(chave);
        lAlterar = true;
        cOperacao = 'A';
        // bRegAtual keeps the key, so that saving or cancelling puts the list back on this
        // document.
        bRegAtual = chave;
        const bool ordem = chave.tipo == documento::kOrdemServico;
        // A closed ordem de serviço opened without access point 154 still puts its header into
        // edit. lAlterar false only turns off the item commands and BtEncerrarOS.
        if (ordem && !tbOrca.valor("DataFimOS").ehNulo() && !VerificaAcesso(sessao_, kPontoAlterarEncerrada))
            lAlterar = false;
        if (!EditaRegistro(tbOrca, sessao_.interacao)) return;
        std::vector<QWidget*> paginas{TabGeral, TabItens, TabServicos, TabObservacoes};
        if (ordem) paginas.push_back(TabOrdemServico);
        mostraPaginas(paginas, TabGeral);
        BtEncerrarOS->setEnabled(lAlterar);
        cbBalconista->setFocus();
        modoEdicao();
    });
}

void TfoCadOrcamentos::btnExcOrcaClick() {
    protegido([this] {
        if (!listaNaLinha()) return;
        Fbol_fecha = true;
        const ChaveDocumento chave = chaveDaLinha();
        // RecusaExclusao returns a message when the document may not be deleted. The message is
        // shown before any access check or confirmation is asked.
        if (const auto recusa = RecusaExclusao(sessao_, chave)) {
            sessao_.interacao.erro(*recusa);
            return;
        }
        if (!VerificaAcesso(sessao_, kPontoExcluir)) return;
        if (!sessao_.interacao.confirma(kConfirmaExclusao)) return;
        ExcluiDocumento(sessao_, chave);
        Fbol_fecha = true;
        // The list is refreshed after deleting, so it no longer shows the removed document.
        AtualizaLista();
        DBGrid1->setFocus();
    });
}

void TfoCadOrcamentos::btGravarClick() {
    protegido([this] {
        // When the pending typed values cannot be written, nothing is saved and the editor stays
        // in edit.
        if (!escrevePendentes()) return;
        // The code is read before saving. After saving it is put into Edit1, so the list search
        // lands on the saved document.
        const std::string codigo = tbOrca.valor("Codigo").comoTexto();
        if (!GravaCabecalho(sessao_, tbOrca)) return;
        voltaDepoisDeGravar(codigo);
    });
}

void TfoCadOrcamentos::voltaDepoisDeGravar(const std::string& codigo) {
    mostraPaginas({TabLista}, TabLista);
    AtualizaLista();
    Edit1->setText(QString::fromStdString(codigo));
    // Edit1Change is called directly with the new text, so the search runs on the code just set.
    Edit1Change(Edit1->text());
    DBGrid1->setFocus();
    // After Alterar the cursor returns to bRegAtual. After Incluir it goes to the last row.
    if (cOperacao != "I") vaiParaChave(bRegAtual);
    else vaiParaUltima();
    modoNavegacao();
    Fbol_fecha = true;
}

void TfoCadOrcamentos::btCancelarClick() {
    // Fbol_fecha is false after an item was changed or deleted during a document's change. Leaving
    // is then refused with a message, and the user must save.
    if (!Fbol_fecha) {
        mostraErro(kMensagemModoAlteracao);
        return;
    }
    protegido([this] {
        // The key is read before anything is cancelled, so CancelaDocumentoNovo still receives the
        // new document's key.
        const ChaveDocumento chave = ChaveDoCabecalho(tbOrca);
        // An item in edit is cancelled before the header.
        if (itemEmEdicao()) tbOrcai.cancela();
        tbOrca.cancela();
        if (cOperacao != "I") {
            vaiParaChave(bRegAtual);
        } else {
            // The document that IncluiDocumento already wrote is removed here. The list is then
            // refreshed and positioned on its last row.
            CancelaDocumentoNovo(sessao_, chave);
            AtualizaLista();
            vaiParaUltima();
        }
    });
    voltaALista();
}
