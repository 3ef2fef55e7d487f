#pragma once

#include <string>

// Rounds to the given number of decimal places (1 to 6; any other count rounds to a whole
// number), half-way values away from zero. Four guard digits below the last place absorb the
// binary error of values such as 1.005, so that every workstation and report agrees to the cent.
double Arredonda(int casas, double valor);

// Check digit of a bar code: digits weigh 1 and 3 alternately from the left, which is the
// EAN-13 rule for a 12-digit code. An empty code gives an empty text; a character other than
// a digit throws std::invalid_argument.
std::string DigitoEan13(const std::string& codigo);
