#!/usr/bin/env python3
"""Ratios of the benchmark pairs found in Google Benchmark JSON files.

A comparison is a pair of benchmarks named <comparison>/<ours> and <comparison>/<least work>,
where <ours> is the side measuring our code (`motor` for the table engine) and the least-work side
is `bruto`, raw SQLite on the same data, or `dez` / `mil`, our same code over ten or a thousand
rows where ours has a million. The ratio is the time of the fastest repetition of ours over that of the least-work
side: other programs on the machine only ever add time, so the fastest repetition is the one
nearest to the cost of the code itself. Times are in the clock each benchmark declares: wall time
when its name says real_time or manual_time, processor time otherwise.

Prints one line per comparison, in the order the benchmarks are registered:
"ratio <comparison> <x.xx>". Exits non-zero when a benchmark failed or a pair is incomplete.
"""

import json
import sys

COMPARACOES = ("bruto", "dez", "mil")
NANOS = {"ns": 1.0, "us": 1e3, "ms": 1e6, "s": 1e9}


def tempos(arquivos):
    """{run_name: (fastest ns or None, error text or None)} in the order of registration."""
    corridas, erros, ordem = {}, {}, {}
    for n_arquivo, arquivo in enumerate(arquivos):
        try:
            with open(arquivo, encoding="utf-8") as f:
                texto = f.read()
        except FileNotFoundError:
            texto = ""
        # A program whose benchmarks a filter left out writes nothing.
        if not texto.strip():
            continue
        for b in json.loads(texto).get("benchmarks", []):
            nome = b.get("run_name", b["name"])
            # Interleaved repetitions are reported as they ran; the family index keeps
            # the order the program registered them in.
            ordem.setdefault(nome, (n_arquivo, b.get("family_index", 0)))
            corridas.setdefault(nome, [])
            if b.get("error_occurred"):
                erros[nome] = b.get("error_message", "erro")
                continue
            if b.get("run_type") == "aggregate":
                continue
            parede = "/real_time" in nome or "/manual_time" in nome
            corridas[nome].append(b["real_time" if parede else "cpu_time"] * NANOS[b.get("time_unit", "ns")])
    r = {}
    for nome in sorted(corridas, key=lambda n: ordem[n]):
        lista = corridas[nome]
        if nome in erros:
            r[nome] = (None, erros[nome])
        elif lista:
            r[nome] = (min(lista), None)
        else:
            r[nome] = (None, "sem medidas")
    return r


def main(arquivos):
    pares = {}  # comparison -> {side: (ns, error)}
    for nome, medida in tempos(arquivos).items():
        partes = nome.split("/")
        if len(partes) < 2:
            continue
        pares.setdefault(partes[0], {})[partes[1]] = medida
    falhou = False
    linhas = []
    for comparacao, lados in pares.items():
        nossos = [l for l in lados if l not in COMPARACOES]
        menores = [l for l in lados if l in COMPARACOES]
        if len(menores) != 1 or len(nossos) != 1:
            print(f"{comparacao}: esperados os lados <nosso> e um de {COMPARACOES}, encontrados {sorted(lados)}",
                  file=sys.stderr)
            falhou = True
            continue
        (nosso, erro_nosso), (bruto, erro_bruto) = lados[nossos[0]], lados[menores[0]]
        if erro_nosso or erro_bruto or not bruto:
            print(f"{comparacao}: {erro_nosso or erro_bruto or 'tempo nulo'}", file=sys.stderr)
            falhou = True
            continue
        linhas.append(f"ratio {comparacao} {nosso / bruto:.2f}")
    for linha in linhas:
        print(linha)
    return 1 if falhou or not linhas else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
