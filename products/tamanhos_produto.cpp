#include "products/tamanhos_produto.h"

#include "engine/consulta.h"
#include "engine/erro_banco.h"
#include "engine/tabela.h"
#include "engine/texto.h"
#include "engine/transacao.h"

namespace {

constexpr int kUltimoCodigoTamanho = 999;

bool branco(const std::string& texto) { return texto.find_first_not_of(' ') == std::string::npos; }

}  // namespace

bool CatalogaTamanho(Sessao& sessao, const std::string& tamanho) {
    motor::Consulta q(sessao.motor, Sessao::kAlias, "SELECT CODIGO FROM TAMANHOS WHERE TAMANHO = :Tamanho");
    q.defineParametro("Tamanho", tamanho);
    q.abre();
    if (!q.vazio()) return true;
    motor::Consulta codigos(sessao.motor, Sessao::kAlias,
                            "SELECT CODIGO FROM TAMANHOS WHERE CODIGO BETWEEN 1 AND 999 ORDER BY CODIGO");
    codigos.abre();
    int livre = 1;
    for (codigos.primeiro(); !codigos.eof() && codigos.valor(0).comoInteiro() == livre; codigos.proximo()) ++livre;
    if (livre > kUltimoCodigoTamanho) return false;
    motor::Tabela catalogo(sessao.motor, Sessao::kAlias, "Tamanhos.DB");
    catalogo.abre();
    catalogo.insere();
    catalogo.campo("Codigo") = livre;
    catalogo.campo("Tamanho") = tamanho;
    catalogo.campo("Descricao") = tamanho;
    catalogo.grava();
    return true;
}

bool IncluiTamanho(Sessao& sessao, int codigo, const std::string& tamanho) {
    if (branco(tamanho) || motor::caracteresUtf8(tamanho) > 4) {
        sessao.interacao.erro(kTamanhoInvalido);
        return false;
    }
    bool catalogado = true;
    try {
        motor::Transacao transacao(sessao.motor.banco(Sessao::kAlias));
        motor::Tabela tamanhos(sessao.motor, Sessao::kAlias, "Tamanho.DB");
        tamanhos.abre();
        tamanhos.insere();
        tamanhos.campo("Filial") = sessao.FilialAtual;
        tamanhos.campo("Cod_Reduz") = codigo;
        tamanhos.campo("TAMANHO") = tamanho;
        tamanhos.grava();
        catalogado = CatalogaTamanho(sessao, tamanho);
        transacao.confirma();
    } catch (const motor::ErroBanco& e) {
        if (std::string(e.what()) == motor::kViolacaoChave) sessao.interacao.informa(kTamanhoJaExiste);
        else sessao.interacao.erro(e.what());
        return false;
    }
    if (!catalogado) sessao.interacao.erro(kSemCodigoTamanho);
    return true;
}

void IncluiVariosTamanhos(Sessao& sessao, int codigo, const std::string& texto) {
    size_t inicio = 0;
    while (inicio <= texto.size()) {
        const size_t virgula = texto.find(',', inicio);
        const std::string item = texto.substr(inicio, virgula == std::string::npos ? std::string::npos : virgula - inicio);
        if (motor::caracteresUtf8(item) >= 5) sessao.interacao.erro(kTamanhoLongo);
        else if (!branco(item)) IncluiTamanho(sessao, codigo, item);
        if (virgula == std::string::npos) break;
        inicio = virgula + 1;
    }
}

void ExcluiTamanho(Sessao& sessao, int codigo, const std::string& tamanho) {
    motor::Consulta q(sessao.motor, Sessao::kAlias,
                      "DELETE FROM TAMANHO WHERE FILIAL = :Filial AND COD_REDUZ = :Codigo AND TAMANHO = :Tamanho");
    q.defineParametro("Filial", sessao.FilialAtual);
    q.defineParametro("Codigo", codigo);
    q.defineParametro("Tamanho", tamanho);
    q.executaSql();
}
