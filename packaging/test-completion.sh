#!/usr/bin/env bash
# test-completion.sh COMPLETION-SCRIPT LEXIFOLD-CLI: what the bash completion offers for a
# table of command lines (the last word is the one being completed).
set -uo pipefail
source "$1"
cli=$2
# The completion reads the program's help, which speaks the user's language.
export LANGUAGE=de
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
touch "$folder/sample.php"

status=0
# expect "WORDS..." "COMPLETIONS": the command line after the program's name, then what it offers.
expect()
{
  local line=$1 wanted=$2
  read -r -a COMP_WORDS <<<"$line"
  [[ $line == *" " || -z $line ]] && COMP_WORDS+=("")
  COMP_WORDS=("$cli" "${COMP_WORDS[@]}")
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  _lexifold_cli
  local got
  got=$(printf '%s\n' "${COMPREPLY[@]}" | sort | tr '\n' ' ')
  got=${got% }
  if [ "$got" != "$wanted" ]; then
    echo "completion: \"lexifold-cli $line\" offers \"$got\", not \"$wanted\""
    status=1
  fi
}

expect "sc" "scan"
expect "project " "add list set"
expect "--database x.db expression a" "add"
expect "--database = x.db project l" "list"
expect "fill" "fill-gaps"
expect "-" "--database --help --json --lang --version"
expect "--lang de sc" "scan"
expect "scan P --m" "--mask"
expect "project add N --e" "--encoding --expression"
expect "project add N --src $folder/s" "$folder/sample.php"
expect "try EXPR $folder/sa" "$folder/sample.php"
expect "--database $folder/sam" "$folder/sample.php"
expect "nosuchcommand --" ""
((status)) || echo "completion: every case offers what it should"
exit $status
