/*
 * Guards numbered actions with passwords. VerificaAcesso reads the point from Acesso.db and shows
 * the password form. Under special release, it accepts the password of any listed user from the
 * login folder's Usuarios.db; otherwise it compares the point's own password. When the form's user
 * panel is visible, it also checks that user and appends a row to the form's log table. A guard
 * clears the session's log texts on every exit, and engine errors become an error message and a
 * refusal.
 */
#include "session/acesso.h"

#include <ctime>
#include <optional>

#include "engine/erro_banco.h"
#include "engine/tabela.h"
#include "engine/texto.h"
#include "session/form_senha.h"
#include "session/registro.h"
#include "session/sessao.h"
#include "session/tabelas_auxiliares.h"
#include "session/textos.h"

namespace {

// What the caller asked the check to log is gone when the check ends, however it ends.
class LimpaTextosLog {
public:
    explicit LimpaTextosLog(Sessao& sessao) : sessao_(sessao) {}
    ~LimpaTextosLog() {
        sessao_.LogTabela.clear();
        sessao_.LogRegistro.clear();
        sessao_.LogOperacao.clear();
    }
    LimpaTextosLog(const LimpaTextosLog&) = delete;
    LimpaTextosLog& operator=(const LimpaTextosLog&) = delete;

private:
    Sessao& sessao_;
};

// Blanks and control characters off both ends.
std::string apara(const std::string& texto) {
    // Every byte up to and including space counts as blank, so tabs and CR go too. UTF-8 bytes are
    // all above 0x7F and are kept.
    size_t inicio = 0, fim = texto.size();
    while (inicio < fim && static_cast<unsigned char>(texto[inicio]) <= ' ') ++inicio;
    while (fim > inicio && static_cast<unsigned char>(texto[fim - 1]) <= ' ') --fim;
    return texto.substr(inicio, fim - inicio);
}

struct PontoAcesso {
    std::string conteudo, descricao, infUsuario, usuariosLiberacao;
    bool liberacaoEspecial = false;
};

std::optional<PontoAcesso> lePonto(Sessao& sessao, int ponto) {
    motor::Tabela acesso(sessao.motor, Sessao::kAlias, "Acesso.db");
    acesso.abre();
    // A point with no row makes VerificaAcesso let the action go on without asking.
    if (!acesso.localiza("Codigo", {motor::Valor(ponto)})) return std::nullopt;
    return PontoAcesso{acesso.campo("Conteudo").comoTexto(), acesso.campo("Descricao").comoTexto(),
                       acesso.campo("Inf_Usuario").comoTexto(), acesso.campo("UsuariosLiberacao").comoTexto(),
                       acesso.campo("LiberacaoEspecial").comoBool()};
}

// Whether the typed password is the own password of one of the listed users, as the login
// folder's copy of the users keeps them. Codes and password go in as parameters.
bool senhaDeUsuarioLiberado(Sessao& sessao, TFormSenha& form, const std::string& usuariosLiberacao) {
    // The comma-separated codes end up in JTmpFtUsu, which the loop below walks by its Codigo
    // field.
    ListaParaTabela(",", usuariosLiberacao, form.JTmpFtUsu);
    motor::Consulta& qr = form.qrAux;
    qr.fecha();
    qr.limpaParametros();
    qr.defineNomeBanco(sessao.DirBaseLogin);
    std::string lista;
    int n = 0;
    for (form.JTmpFtUsu.primeiro(); !form.JTmpFtUsu.eof(); form.JTmpFtUsu.proximo()) {
        // Each code gets its own parameter: three users give IN(:Codigo0, :Codigo1, :Codigo2),
        // each bound in upper case to match UPPER(CODIGO).
        const std::string parametro = "Codigo" + std::to_string(n++);
        lista += (lista.empty() ? ":" : ", :") + parametro;
        qr.defineParametro(parametro, motor::maiusculas(form.JTmpFtUsu.campo("Codigo").comoTexto()));
    }
    // An empty list would leave IN() with nothing in it, so no listed user means refusal.
    if (n == 0) return false;
    qr.defineSql("SELECT *\n  FROM \"Usuarios.db\"\n WHERE UPPER(CODIGO) IN(" + lista +
                 ")\n   AND UPPER(SENHA) = :Senha");
    qr.defineParametro("Senha", motor::maiusculas(form.EdSenha.texto()));
    qr.abre();
    // Any matching row passes, and which user matched is not kept.
    const bool achou = !qr.vazio();
    qr.fecha();
    return achou;
}

std::string agoraIso() {
    const std::time_t agora = std::time(nullptr);
    std::tm local{};
    // localtime_r fills the local struct rather than a shared static one.
    localtime_r(&agora, &local);
    char texto[32];
    std::strftime(texto, sizeof texto, "%Y-%m-%d %H:%M:%S", &local);
    return texto;
}

// The user panel: the user must exist in the company's users and type his own password. The
// one who passes becomes the session's user and is written to the month's access log.
bool confereUsuario(Sessao& sessao, TFormSenha& form, const std::string& descricaoPonto) {
    if (!form.tbUsu.buscaChave({motor::Valor(form.edUsuario.texto())})) {
        sessao.interacao.informa("Usuário não cadastrado!");
        return false;
    }
    // The password comparison ignores case, and a mismatch leaves the session's user unchanged.
    if (motor::maiusculas(form.tbUsu.campo("Senha").comoTexto()) != motor::maiusculas(form.edSenhaUsu.texto())) {
        sessao.interacao.informa("A senha do usuário é inválida!");
        return false;
    }
    // The session's user changes before the log is written, so it stays changed even if that write
    // fails.
    sessao.UsuarioAtual = form.tbUsu.campo("Codigo").comoTexto();
    sessao.NivelUsuario = form.tbUsu.campo("Nivel").comoTexto();

    motor::Tabela& log = form.tbLog;
    log.insere();
    log.campo("DataHora") = motor::Valor(agoraIso());
    log.campo("Tabela") = motor::Valor(sessao.LogTabela);
    // Acesso is defined with size 30 in DefinicaoLogAcesso.
    log.campo("Acesso") = motor::Valor(descricaoPonto);  // the field's size cuts it
    log.campo("Registro") = motor::Valor(sessao.LogRegistro);
    log.campo("Operacao") = motor::Valor(sessao.LogOperacao);
    log.campo("Usuario") = motor::Valor(sessao.UsuarioAtual);
    // The write's result is the check's result, so a user who passed but whose log row failed is
    // refused.
    const bool gravou = GravaRegistro(log, sessao.interacao);
    log.fecha();
    return gravou;
}

}  // namespace

std::string AnoMesLogAcesso(int mes, int ano) {
    // The year modulo 100 and the month are each padded to two digits: a year ending in 5 with
    // month 3 gives "0503".
    return CompletaEsquerda(std::to_string(ano % 100), 2, '0') + CompletaEsquerda(std::to_string(mes), 2, '0');
}

motor::DefinicaoTabela DefinicaoLogAcesso(int mes, int ano) {
    // Written only after a user passed an access point's check; never searched, so no key.
    using motor::TipoCampo;
    return {"Log" + AnoMesLogAcesso(mes, ano),
            {{"DataHora", TipoCampo::DataHora, 0},
             {"Tabela", TipoCampo::Texto, 20},
             {"Acesso", TipoCampo::Texto, 30},
             {"Registro", TipoCampo::Texto, 100},
             {"Operacao", TipoCampo::Texto, 1},
             {"Usuario", TipoCampo::Texto, 6}},
            {}};
}

bool VerificaAcesso(Sessao& sessao, int ponto) {
    // It is built outside the try, so the texts are cleared on every return path and after the
    // catch too.
    LimpaTextosLog limpa(sessao);
    try {
        const std::optional<PontoAcesso> p = lePonto(sessao, ponto);
        // Trimming first means a password made only of blanks also counts as none.
        if (!p || apara(p->conteudo).empty()) return true;

        TFormSenha form(sessao);
        form.Caption = "Entre com a senha " + std::to_string(ponto);
        form.FormShow(p->infUsuario, p->liberacaoEspecial);
        // Any answer other than OK, such as cancel, refuses without a message.
        if (sessao.interacao.executa(form) != TFormSenha::kResultadoOK) return false;

        // Special release ignores the point's own password; only a listed user's password counts.
        if (p->liberacaoEspecial) {
            if (senhaDeUsuarioLiberado(sessao, form, p->usuariosLiberacao)) return true;
            sessao.interacao.erro("Senha invalida");
            return false;
        }
        // Both sides are trimmed and upper-cased, so blanks around the typed password and its case
        // don't matter.
        if (motor::maiusculas(apara(p->conteudo)) != motor::maiusculas(apara(form.EdSenha.texto()))) {
            sessao.interacao.erro("Senha invalida");
            return false;
        }
        // Without the user panel, the point's password alone passes and nothing is logged.
        if (!form.Panel1Visivel) return true;
        return confereUsuario(sessao, form, p->descricao);
    } catch (const motor::ErroBanco& e) {
        sessao.interacao.erro(e.what());
        return false;
    }
}
