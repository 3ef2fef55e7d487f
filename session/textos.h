#pragma once
// Small text routines shared by every subsystem. Texts are UTF-8.

#include <string>
#include <string_view>

// Prefixes the text with the character until it has the given length in characters;
// a text already that long or longer comes back unchanged.
std::string CompletaEsquerda(const std::string& texto, int tamanho, char caractere);

// Keeps only the characters "0" to "9", in order.
std::string SoDigitos(const std::string& texto);

// Fourteen digits become 99.999.999/9999-99; any other length is cut as 999.999.999-99.
// A short text keeps only the groups it has, each with the separator before it
// ("12345" gives "123.45"); digits beyond the eleventh of a non-CNPJ are dropped.
std::string FormataCnpjCpf(const std::string& digitos);

// "dd/mm/yyyy" -> "'dd.mm.yyyy'", the date literal of local SQL.
std::string DataSql(const std::string& dataDdMmAaaa);

// Whether the bytes are well-formed UTF-8 (no overlong forms, surrogates or values past U+10FFFF).
bool EhUtf8Valido(const std::string& bytes);

// Converts Windows-1252 bytes (the code page of files written by the back-office system) to UTF-8.
std::string Windows1252ParaUtf8(const std::string& bytes);

// Converts UTF-8 to Windows-1252 (the code page of print files), one byte per character: a
// character the code page lacks, and each broken UTF-8 sequence, becomes "?".
std::string Utf8ParaWindows1252(std::string_view texto);
