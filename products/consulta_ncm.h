#pragma once
// Where the NCM consultation window points: the public NCM classification page of the federal
// revenue, or the address an installation sets in ConfigTarsel.ini of its folder
// ([ConsultaNCM] Endereco).

#include <string>

#include "session/sessao.h"

inline constexpr const char* kEnderecoConsultaNcmPadrao =
    "https://portalunico.siscomex.gov.br/classif/#/sumario?perfil=publico";

std::string EnderecoConsultaNcm(const Sessao& sessao);
