#pragma once
// The password form of the access points: the point's password and, when the point asks for
// it, a user code and that user's own password. This object holds the form's state and its
// show step; its desktop look is drawn by whoever fills Sessao::mostraFormSenha, and tests fill
// it in through the scripted interaction port.

#include <string>

#include "engine/consulta.h"
#include "engine/tabela.h"
#include "engine/tabela_memoria.h"
#include "session/sessao.h"
#include "ui/interacao.h"

// The text of an edit box; a maximum length cuts what is typed, as the box itself does.
class TextoEdicao {
public:
    explicit TextoEdicao(int tamanhoMaximo = 0) : tamanhoMaximo_(tamanhoMaximo) {}
    const std::string& texto() const { return texto_; }
    void define(const std::string& texto);
    void limpa() { texto_.clear(); }
    int tamanhoMaximo() const { return tamanhoMaximo_; }  // 0: no limit

private:
    std::string texto_;
    int tamanhoMaximo_;
};

class TFormSenha : public DialogoModal {
public:
    // Result codes of the modal form.
    static constexpr int kResultadoOK = 1;
    static constexpr int kResultadoCancelar = 2;

    explicit TFormSenha(Sessao& sessao);

    std::string nomeDialogo() const override { return "TFormSenha"; }
    // Shows the desktop look; without one the form answers as cancelled.
    int executaModal() override;

    // The show step, run just before the form appears. infUsuario and liberacaoEspecial are the
    // access point's Inf_Usuario and LiberacaoEspecial: a point without special release whose
    // Inf_Usuario is "S" (any case) shows the user panel and opens this month's access log,
    // creating it when missing. Branches of variant 164 first see Inf_Usuario in a message.
    void FormShow(const std::string& infUsuario, bool liberacaoEspecial);

    std::string Caption;
    bool Panel1Visivel = false;
    TextoEdicao EdSenha;
    TextoEdicao edUsuario{6};
    TextoEdicao edSenhaUsu{8};
    std::string cAnoMes;  // today's "YYMM"

    motor::Tabela tbUsu;             // the company's Usuarios.db
    motor::Tabela tbLog;             // the month's access log, once the user panel is shown
    motor::TabelaMemoria JTmpFtUsu;  // the users of a special release, field Codigo
    motor::Consulta qrAux;

private:
    Sessao& sessao_;
};
