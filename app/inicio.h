#pragma once
// The program's start: one instance per desktop, the splash, the demo installation when there
// is none, the forms that live for the run, and the message loop.

int executaPrograma(int argc, char** argv);
