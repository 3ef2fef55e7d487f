#!/usr/bin/env bash
# Makes the Debian package from a configured and built tree and checks what a desktop gets from
# it: the files, the Depends line, the menu entry, the manual page, and that the programs run
# from an extracted root with the system's libraries only.
#   testa_pacote.sh <build folder> <source folder> <version>
set -uo pipefail
build="$1"
fonte="$2"
versao="$3"
tmp="$(mktemp -d "${TMPDIR:-/tmp}/testa-pacote.XXXXXX")"
trap 'rm -rf "$tmp"' EXIT

falhas=0
falha() {
  echo "FALHA: $*"
  falhas=$((falhas + 1))
}

for ferramenta in cpack dpkg-deb dpkg-shlibdeps desktop-file-validate man readelf ldd; do
  command -v "$ferramenta" >/dev/null || { echo "FALHA: falta $ferramenta (scripts/setup instala)"; exit 1; }
done

# ---- the package ----
if ! (cd "$tmp" && cpack --config "$build/CPackConfig.cmake" -B "$tmp/saida") >"$tmp/cpack.log" 2>&1; then
  cat "$tmp/cpack.log"
  echo "FALHA: cpack"
  exit 1
fi
debs=("$tmp"/saida/*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || { echo "FALHA: esperado um .deb em $tmp/saida"; exit 1; }
deb="${debs[0]}"

[ "$(dpkg-deb -f "$deb" Package)" = orcamentos ] || falha "Package: $(dpkg-deb -f "$deb" Package)"
[ "$(dpkg-deb -f "$deb" Version)" = "$versao" ] || falha "Version: $(dpkg-deb -f "$deb" Version), esperada $versao"

# Exactly these files, all root's: nothing of the build, the tests or the source comes along.
esperados="./usr/bin/orcamentos
./usr/bin/orcamentos-admin
./usr/share/applications/orcamentos.desktop
./usr/share/icons/hicolor/scalable/apps/orcamentos.svg
./usr/share/man/man1/orcamentos-admin.1.gz"
dpkg-deb -c "$deb" >"$tmp/conteudo"
arquivos="$(awk '$1 !~ /^d/ { print $6 }' "$tmp/conteudo" | sort)"
[ "$arquivos" = "$esperados" ] || falha "arquivos do pacote:
$arquivos"
awk '$2 != "root/root" { print }' "$tmp/conteudo" | grep -q . && falha "arquivos que não são de root:
$(awk '$2 != "root/root"' "$tmp/conteudo")"

raiz="$tmp/raiz"
dpkg-deb -x "$deb" "$raiz"

# ---- Depends: the package of every library the programs link ----
depende="$(dpkg-deb -f "$deb" Depends)"
pacotesDepende=" $(echo "$depende" | tr ',|' '\n\n' | awk '{ print $1 }' | tr '\n' ' ') "
pacoteDaBiblioteca() {
  local caminho="$1"
  { dpkg -S "$caminho" || dpkg -S "/usr$caminho" || dpkg -S "${caminho#/usr}"; } 2>/dev/null |
    head -1 | cut -d: -f1
}
for programa in orcamentos orcamentos-admin; do
  binario="$raiz/usr/bin/$programa"
  readelf -d "$binario" | grep -qE '\((RPATH|RUNPATH)\)' && falha "$programa tem RPATH: $(readelf -d "$binario" | grep -E 'RPATH|RUNPATH')"
  for pasta in "$build" "$fonte"; do
    grep -qaF "$pasta" "$binario" && falha "$programa guarda um caminho para $pasta"
  done
  env -u LD_LIBRARY_PATH ldd "$binario" >"$tmp/ldd" 2>&1
  grep -q "not found" "$tmp/ldd" && falha "$programa: bibliotecas não encontradas: $(grep 'not found' "$tmp/ldd")"
  for biblioteca in $(readelf -d "$binario" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p'); do
    caminho="$(awk -v b="$biblioteca" '$1 == b && $2 == "=>" { print $3 }' "$tmp/ldd")"
    pacote="$(pacoteDaBiblioteca "$caminho")"
    if [ -z "$pacote" ]; then
      falha "$programa: $biblioteca ($caminho) não vem de um pacote"
    elif [[ "$pacotesDepende" != *" $pacote "* ]]; then
      falha "$programa liga $biblioteca, do pacote $pacote, que falta em Depends: $depende"
    fi
  done
done

# ---- the menu entry ----
entrada="$raiz/usr/share/applications/orcamentos.desktop"
desktop-file-validate "$entrada" >"$tmp/validacao" 2>&1 || falha "desktop-file-validate: $(cat "$tmp/validacao")"
[ -s "$tmp/validacao" ] && falha "desktop-file-validate avisou: $(cat "$tmp/validacao")"
campo() { sed -n "s/^$1=//p" "$entrada"; }
[ "$(campo Name)" = "Orçamentos e Ordens de Serviço" ] || falha "Name=$(campo Name)"
[ -n "$(campo Comment)" ] || falha "a entrada não tem Comment"
[[ ";$(campo Categories)" == *";Office;"* ]] || falha "Categories=$(campo Categories)"
[ -x "$raiz/usr/bin/$(campo Exec | awk '{ print $1 }')" ] || falha "Exec=$(campo Exec) não é um programa do pacote"
[ -f "$raiz/usr/share/icons/hicolor/scalable/apps/$(campo Icon).svg" ] || falha "Icon=$(campo Icon) não é um ícone do pacote"

# ---- the manual page: rendered without warnings, with every subcommand of the help ----
export MANWIDTH=100 LC_ALL=C.UTF-8
manual="$raiz/usr/share/man/man1/orcamentos-admin.1.gz"
man --warnings -P cat -l "$manual" >"$tmp/manual" 2>"$tmp/manual.erros" || falha "man -l: $(cat "$tmp/manual.erros")"
[ -s "$tmp/manual.erros" ] && falha "man -l avisou: $(cat "$tmp/manual.erros")"
grep -q "^NOME" "$tmp/manual" || falha "o manual não tem a seção NOME"
grep -qE "^ +orcamentos-admin - administra as instalações" "$tmp/manual" || falha "o manual não diz o que o comando faz"

# ---- the installed command, run from the extracted root ----
cd "$tmp"
env -u LD_LIBRARY_PATH "$raiz/usr/bin/orcamentos-admin" ajuda >"$tmp/ajuda" 2>&1 || falha "orcamentos-admin ajuda: $(cat "$tmp/ajuda")"
subcomandos="$(awk '/^Subcomandos:/ { dentro = 1; next } /^$/ { dentro = 0 } dentro && /^  [a-z]/ { print $1 }' "$tmp/ajuda")"
[ "$(echo "$subcomandos" | wc -l)" -ge 5 ] || falha "a ajuda lista poucos subcomandos: $subcomandos"
for s in $subcomandos; do
  grep -qE "^ +$s( |$)" "$tmp/manual" || falha "o manual não descreve o subcomando $s"
done

if env -u LD_LIBRARY_PATH HOME="$tmp/casa" "$raiz/usr/bin/orcamentos-admin" cria-instalacao \
    --instalacao "$tmp/instalacao" --demo pequena >"$tmp/criacao" 2>&1; then
  grep -q "Instalação criada em $tmp/instalacao: 1 empresa, 2 filiais" "$tmp/criacao" || falha "cria-instalacao: $(tail -3 "$tmp/criacao")"
  grep -q "demonstração em 2 filiais" "$tmp/criacao" || falha "cria-instalacao sem demonstração: $(tail -3 "$tmp/criacao")"
  [ -f "$tmp/instalacao/empresas/oficina/dados.sqlite" ] || falha "cria-instalacao não criou a pasta da empresa"
else
  falha "cria-instalacao --demo pequena: $(tail -5 "$tmp/criacao")"
fi

if [ "$falhas" -ne 0 ]; then
  echo "$falhas falha(s); pacote: $(basename "$deb")"
  exit 1
fi
echo "Pacote $(basename "$deb") conferido: Depends: $depende"
