/*
 * Gives the current local date as ISO yyyy-mm-dd and the time as hh:mm, both as text in a Momento.
 */
#include <chrono>
#include <cstdio>
#include <ctime>

#include "quotes/documento.h"

Momento MomentoAtual() {
    const std::time_t agora = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    localtime_r(&agora, &local);
    char data[48], hora[24];
    std::snprintf(data, sizeof data, "%04d-%02d-%02d", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
    std::snprintf(hora, sizeof hora, "%02d:%02d", local.tm_hour, local.tm_min);
    return {data, hora};
}
