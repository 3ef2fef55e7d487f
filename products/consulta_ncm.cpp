#include "products/consulta_ncm.h"

#include "session/arquivo_ini.h"

// A missing or empty Endereco entry falls back to the default page.
std::string EnderecoConsultaNcm(const Sessao& sessao) {
    const auto endereco = LeIni(sessao.pastaInstalacao + "ConfigTarsel.ini", "ConsultaNCM", "Endereco");
    return endereco.empty() ? kEnderecoConsultaNcmPadrao : endereco;
}
