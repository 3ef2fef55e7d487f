/*
 * Program entry point; all start-up and the message loop are in executaPrograma.
 */
#include "app/inicio.h"

int main(int argc, char** argv) { return executaPrograma(argc, argv); }
