/*
 * Implements the scripted Interacao port: the espera* builders queue expectations in roteiro_, and
 * each port call consumes them from the front. Every call builds a description of what it
 * received, records the shown text in vistos_ and asks proxima to match kind and text against the
 * front. It then checks optional details such as type, buttons, title, initial value and box
 * limit, and only then removes the expectation with tira and returns its scripted answer. Any
 * mismatch goes through falha, which stores the message in falhas_ and throws ErroRoteiro, leaving
 * the expectation pending. concluido needs both an empty script and no stored failure.
 */
#include "ui/interacao_roteirizada.h"

#include <iostream>
#include <utility>

#include "engine/texto.h"

namespace {

// Names used in failure texts and pending lists; "?" covers a value outside the enumerators.
std::string nome(TipoMensagem t) {
    switch (t) {
    case TipoMensagem::Informacao: return "Informacao";
    case TipoMensagem::Aviso: return "Aviso";
    case TipoMensagem::Erro: return "Erro";
    case TipoMensagem::Confirmacao: return "Confirmacao";
    }
    return "?";
}

std::string nome(Botoes b) {
    switch (b) {
    case Botoes::OK: return "OK";
    case Botoes::SimNao: return "SimNao";
    case Botoes::OKCancelar: return "OKCancelar";
    case Botoes::SimNaoCancelar: return "SimNaoCancelar";
    }
    return "?";
}

std::string nome(Resposta r) {
    switch (r) {
    case Resposta::OK: return "OK";
    case Resposta::Cancelar: return "Cancelar";
    case Resposta::Sim: return "Sim";
    case Resposta::Nao: return "Nao";
    }
    return "?";
}

std::string aspas(const std::string& s) { return "\"" + s + "\""; }

// An empty title adds nothing to a description.
std::string comTitulo(const std::string& titulo) { return titulo.empty() ? "" : " título " + aspas(titulo); }

// Whether a scripted answer is one of the shown buttons: SimNao allows Sim or Nao, OKCancelar
// allows OK or Cancelar.
bool respostaCabe(Resposta r, Botoes b) {
    switch (b) {
    case Botoes::OK: return r == Resposta::OK;
    case Botoes::SimNao: return r == Resposta::Sim || r == Resposta::Nao;
    case Botoes::OKCancelar: return r == Resposta::OK || r == Resposta::Cancelar;
    case Botoes::SimNaoCancelar: return r == Resposta::Sim || r == Resposta::Nao || r == Resposta::Cancelar;
    }
    return false;
}

}  // namespace

// Never throws: an incomplete script, with pending expectations or stored failures, only writes
// its summary to stderr, and any exception while writing is swallowed.
InteracaoRoteirizada::~InteracaoRoteirizada() {
    if (concluido()) return;
    try {
        std::cerr << "InteracaoRoteirizada destruída com o roteiro incompleto:\n" << resumo() << std::flush;
    } catch (...) {
    }
}

// The title is checked only when one is given; the message type is always checked.
InteracaoRoteirizada& InteracaoRoteirizada::esperaMensagem(const std::string& texto, TipoMensagem tipo,
                                                           std::optional<std::string> titulo) {
    Expectativa e{Tipo::Mensagem, texto};
    e.tipoMensagem = tipo;
    e.confere.titulo = std::move(titulo);
    roteiro_.push_back(std::move(e));
    return *this;
}

// Each field of confere left empty goes unchecked.
InteracaoRoteirizada& InteracaoRoteirizada::esperaPergunta(const std::string& texto, Resposta resposta,
                                                           ConferePergunta confere) {
    Expectativa e{Tipo::Pergunta, texto};
    e.resposta = resposta;
    e.confere = std::move(confere);
    roteiro_.push_back(std::move(e));
    return *this;
}

// A nullopt answer plays a cancelled box. A limit, when given, must equal the box's, and an
// unlimited box counts as 0.
InteracaoRoteirizada& InteracaoRoteirizada::esperaEntrada(const std::string& rotulo,
                                                          std::optional<std::string> resposta,
                                                          std::optional<std::string> titulo,
                                                          std::optional<int> tamanhoMaximo) {
    Expectativa e{Tipo::Entrada, rotulo};
    e.respostaEntrada = std::move(resposta);
    e.confere.titulo = std::move(titulo);
    e.tamanhoMaximo = tamanhoMaximo;
    roteiro_.push_back(std::move(e));
    return *this;
}

InteracaoRoteirizada& InteracaoRoteirizada::esperaEntradaComValor(const std::string& rotulo,
                                                                  const std::string& valorInicial,
                                                                  std::optional<std::string> resposta,
                                                                  std::optional<std::string> titulo) {
    // Relies on esperaEntrada having just pushed the expectation, so back() is that expectation;
    // this variant sets no limit.
    esperaEntrada(rotulo, std::move(resposta), std::move(titulo));
    roteiro_.back().valorInicial = valorInicial;
    return *this;
}

InteracaoRoteirizada& InteracaoRoteirizada::esperaDialogo(const std::string& nomeDialogo,
                                                          std::function<int(DialogoModal&)> preenche) {
    Expectativa e{Tipo::Dialogo, nomeDialogo};
    e.preenche = std::move(preenche);
    roteiro_.push_back(std::move(e));
    return *this;
}

Resposta InteracaoRoteirizada::pergunta(const std::string& texto, TipoMensagem tipo, Botoes botoes,
                                        const std::string& titulo) {
    // Only a single OK button makes a plain message, matching the Interacao base.
    const bool mensagem = botoes == Botoes::OK;
    const std::string recebido = mensagem
        ? "mensagem " + nome(tipo) + " " + aspas(texto) + comTitulo(titulo)
        : "pergunta " + nome(tipo) + " " + nome(botoes) + " " + aspas(texto) + comTitulo(titulo);
    // Recorded before matching, so a failing call still shows up in vistos.
    vistos_.push_back(texto);

    // proxima throws on a kind or text mismatch; e refers to the front until tira removes it.
    const Expectativa& e = proxima(mensagem ? Tipo::Mensagem : Tipo::Pergunta, texto, recebido);
    // A message always has its type checked; a question only when the script set one.
    if (mensagem && e.tipoMensagem != tipo) falha(recebido, "tipo de mensagem diferente");
    if (!mensagem && e.confere.tipo && *e.confere.tipo != tipo) falha(recebido, "tipo de mensagem diferente");
    if (e.confere.botoes && *e.confere.botoes != botoes) falha(recebido, "botões diferentes");
    if (e.confere.titulo && *e.confere.titulo != titulo) falha(recebido, "título diferente");
    // Checked last. For example, a scripted Sim with OKCancelar buttons fails with "a resposta Sim
    // não é um dos botões OKCancelar".
    if (!mensagem && !respostaCabe(e.resposta, botoes))
        falha(recebido, "a resposta " + nome(e.resposta) + " não é um dos botões " + nome(botoes));
    // Reached only when no check threw; removes the expectation and returns its answer.
    return tira().resposta;
}

std::optional<std::string> InteracaoRoteirizada::entrada(const std::string& titulo, const std::string& rotulo,
                                                         const std::string& valorInicial, bool senha) {
    // 0 marks a box without a limit.
    return responde(titulo, rotulo, valorInicial, senha, 0);
}

std::optional<std::string> InteracaoRoteirizada::entradaLimitada(const std::string& titulo, const std::string& rotulo,
                                                                 int tamanhoMaximo) {
    return responde(titulo, rotulo, {}, false, tamanhoMaximo);
}

std::optional<std::string> InteracaoRoteirizada::responde(const std::string& titulo, const std::string& rotulo,
                                                          const std::string& valorInicial, bool senha,
                                                          int tamanhoMaximo) {
    std::string recebido = std::string(senha ? "entrada de senha " : "entrada ") + aspas(rotulo) +
                           comTitulo(titulo) + " valor inicial " + aspas(valorInicial);
    // The limit appears in the description only for a limited box.
    if (tamanhoMaximo > 0) recebido += " máximo " + std::to_string(tamanhoMaximo);
    vistos_.push_back(rotulo);

    const Expectativa& e = proxima(Tipo::Entrada, rotulo, recebido);
    if (e.confere.titulo && *e.confere.titulo != titulo) falha(recebido, "título diferente");
    if (e.valorInicial && *e.valorInicial != valorInicial) falha(recebido, "valor inicial diferente");
    // Expected 8 with a call of 10 reports a different maximum; with entrada's 0 it reports that
    // the box sets no limit. The answer's length that follows is counted in UTF-8 characters, not
    // bytes.
    if (e.tamanhoMaximo && *e.tamanhoMaximo != tamanhoMaximo)
        falha(recebido, tamanhoMaximo > 0 ? "tamanho máximo diferente" : "a caixa não limita o texto");
    // A box that takes no more than its limit could not have been given a longer answer.
    if (tamanhoMaximo > 0 && e.respostaEntrada &&
        motor::caracteresUtf8(*e.respostaEntrada) > static_cast<size_t>(tamanhoMaximo))
        falha(recebido, "a resposta do roteiro não cabe na caixa");
    // The scripted answer, with nullopt for a cancelled box.
    return tira().respostaEntrada;
}

int InteracaoRoteirizada::executa(DialogoModal& dialogo) {
    const std::string nomeDialogo = dialogo.nomeDialogo();
    const std::string recebido = "diálogo " + nomeDialogo;
    vistos_.push_back(nomeDialogo);

    // Only the kind and the dialog name are checked.
    proxima(Tipo::Dialogo, nomeDialogo, recebido);
    // Taken out before the callback runs, so the script has already advanced if the callback calls
    // the port again or throws.
    Expectativa e = tira();
    // Without a callback the result is 0.
    return e.preenche ? e.preenche(dialogo) : 0;
}

bool InteracaoRoteirizada::concluido() const { return roteiro_.empty() && falhas_.empty(); }

std::vector<std::string> InteracaoRoteirizada::pendentes() const {
    std::vector<std::string> lista;
    for (const auto& e : roteiro_) lista.push_back(descreve(e));
    return lista;
}

// Pending expectations are listed first, then the failures.
std::string InteracaoRoteirizada::resumo() const {
    std::string s;
    for (const auto& p : pendentes()) s += "  pendente: " + p + "\n";
    for (const auto& f : falhas_) s += "  falha: " + f + "\n";
    return s;
}

// For example, a question expecting Nao with no type or buttons set reads 'pergunta "Segunda?" ->
// Nao', and an input scripted as cancelled ends in "-> cancelada".
std::string InteracaoRoteirizada::descreve(const Expectativa& e) {
    // Appended piece by piece: GCC 12 at -O3 warns falsely on " " + std::string temporaries.
    std::string s;
    auto junta = [&s](const std::string& parte) {
        s += ' ';
        s += parte;
    };
    switch (e.tipo) {
    case Tipo::Mensagem:
        s = "mensagem";
        junta(nome(e.tipoMensagem));
        junta(aspas(e.texto));
        break;
    case Tipo::Pergunta:
        s = "pergunta";
        if (e.confere.tipo) junta(nome(*e.confere.tipo));
        if (e.confere.botoes) junta(nome(*e.confere.botoes));
        junta(aspas(e.texto));
        break;
    case Tipo::Entrada:
        s = "entrada";
        junta(aspas(e.texto));
        if (e.tamanhoMaximo) junta("máximo " + std::to_string(*e.tamanhoMaximo));
        break;
    case Tipo::Dialogo:
        s = "diálogo";
        junta(e.texto);
        break;
    }
    if (e.confere.titulo) s += " título " + aspas(*e.confere.titulo);
    if (e.tipo == Tipo::Pergunta) s += " -> " + nome(e.resposta);
    if (e.tipo == Tipo::Entrada) s += " -> " + (e.respostaEntrada ? aspas(*e.respostaEntrada) : "cancelada");
    return s;
}

// Throws when the script is empty or when the front differs in kind or text; the returned
// reference stays valid until tira removes the front.
const InteracaoRoteirizada::Expectativa& InteracaoRoteirizada::proxima(Tipo tipo, const std::string& texto,
                                                                       const std::string& recebido) {
    if (roteiro_.empty()) falha(recebido, "nada era esperado");
    const Expectativa& e = roteiro_.front();
    // No extra reason is given here, because the message already shows both the received and the
    // expected side.
    if (e.tipo != tipo || e.texto != texto) falha(recebido, "");
    return e;
}

InteracaoRoteirizada::Expectativa InteracaoRoteirizada::tira() {
    // Moved out before popping, so the caller owns the expectation and its callback.
    Expectativa e = std::move(roteiro_.front());
    roteiro_.pop_front();
    return e;
}

// Always throws after storing the message, so a failure swallowed by the calling code still makes
// concluido false. The expected part is added only while an expectation remains.
void InteracaoRoteirizada::falha(const std::string& recebido, const std::string& motivo) {
    std::string msg = "Roteiro de interação: recebido " + recebido;
    if (!roteiro_.empty()) msg += "\n  esperado: " + descreve(roteiro_.front());
    if (!motivo.empty()) msg += "\n  (" + motivo + ")";
    falhas_.push_back(msg);
    throw ErroRoteiro(msg);
}
