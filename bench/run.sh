#!/usr/bin/env bash
# Runs every row of the speed table side by side with its peer on generated data (extraction
# also on real language files from a Debian package) and prints the ratios (one run each,
# after one warm-up of the peer where it reads files), then the memory figures. Peers: grep -P -o, find -name, msgmerge --compendium (gettext), po2php
# (translate-toolkit); sqlite3 gives the generated phrases their translations.
# Usage: bench/run.sh [BUILD_DIR] [WORK_DIR]   (WORK_DIR default /tmp/lexifold-bench, kept for
#        re-runs; LARGE=1 also runs auto-translate over 1,000,000 phrases)
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
build="$(cd "${1:-$here/../build}" && pwd)"
work="${2:-/tmp/lexifold-bench}"
cli="$build/cli/lexifold-cli"
mkdir -p "$work"

missing=()
for tool in grep find msgmerge po2php php2po sqlite3 python3; do
    command -v "$tool" >/dev/null || missing+=("$tool")
done
if ((${#missing[@]})); then
    if [ "$(id -u)" -eq 0 ]; then
        DEBIAN_FRONTEND=noninteractive apt-get install -y -qq gettext translate-toolkit sqlite3 python3 >/dev/null
    else
        echo "missing: ${missing[*]} (apt-get install gettext translate-toolkit sqlite3 python3)" >&2
        exit 1
    fi
fi
cmake --build "$build" >/dev/null

now() { date +%s.%N; }
# seconds COMMAND...: runs it and prints its wall time in seconds.
seconds() {
    local start end
    start=$(now)
    "$@" >/dev/null 2>&1
    end=$(now)
    awk -v a="$start" -v b="$end" 'BEGIN { printf "%.2f", b - a }'
}
# row JOB OURS PEER-NAME PEER GOAL: one line of the table.
row() {
    awk -v job="$1" -v ours="$2" -v name="$3" -v peer="$4" -v goal="$5" 'BEGIN {
        printf "%-58s %8.2f s   %-26s %8.2f s   %6.2fx   goal %s\n", job, ours, name, peer, (peer > 0 ? ours / peer : 0), goal }'
}
db_sql() { sqlite3 "$1" "$2"; }

# PHP language files: FILES files of ENTRIES entries each under DIR, "key_F_I" => "Text I of F".
make_language_files() {
    python3 - "$1" "$2" "$3" <<'PY'
import os, sys
root, files, entries = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
for f in range(files):
    folder = os.path.join(root, "m%02d" % (f % 50))
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, "lang%d.php" % f), "w") as out:
        out.write("<?php\n")
        for i in range(entries):
            out.write("$lang['key_%d_%d'] = 'Text %d of module %d, with it\\'s words and more words';\n" % (f, i, i, f))
PY
}

# new_project DB NAME SRC DST: a project on the stored PHP array expression, scanned.
new_project() {
    "$cli" --database "$1" project add "$2" --src "$3" --dst "$4" --mask '*.php' --expression 1 >/dev/null
    "$cli" --database "$1" scan "$2" >/dev/null 2>&1
}

echo "Lexifold $(git -C "$here" rev-parse --short HEAD 2>/dev/null || echo '?') on $(nproc) cores, $(date -u '+%F %H:%M UTC'); work folder $work"
printf "%-58s %10s   %-26s %10s   %7s\n" "job" "Lexifold" "peer" "peer" "ratio"

# 1. Extract Phrases over 25 MB of language files, against grep -P -o with the same expression.
ex="$work/extract"
if [ ! -f "$ex/.complete" ]; then
    rm -rf "$ex"; make_language_files "$ex/src" 1000 300; touch "$ex/.complete"
fi
rm -f "$ex/x.db"*
new_project "$ex/x.db" Extract "$ex/src" "$ex/dst"
expression=$(db_sql "$ex/x.db" "select RegExpr from RegExpr where id=1")
# grep's output goes to a file: to /dev/null grep would stop at its first match.
grep_all() { grep -P -o -r --include='*.php' "$expression" "$ex/src" >"$ex/grep.out"; }
grep_all  # warm the cache
ours=$(seconds "$cli" --database "$ex/x.db" extract Extract)
peer=$(seconds grep_all)
rows=$(db_sql "$ex/x.db" "select count(*) from WordsList")
[ "$rows" = "$(wc -l <"$ex/grep.out")" ] || echo "Extract Phrases stored $rows rows, grep found $(wc -l <"$ex/grep.out") matches" >&2
row "Extract Phrases, $(du -sm "$ex/src" | cut -f1) MB, $rows rows stored" "$ours" "grep -P -o" "$peer" "<= 1.0x"

# 1b. The same on real language files: Roundcube's (Debian's roundcube-core), five copies, 25 MB.
rc="$work/extract-real"
if [ ! -f "$rc/.complete" ]; then
    rm -rf "$rc"
    if "$here/../tests/fetch_debian_package.sh" roundcube-core "$rc/package" >/dev/null 2>&1; then
        for copy in 1 2 3 4 5; do
            mkdir -p "$rc/src/c$copy"
            cp -r "$rc/package/usr/share/roundcube/program/localization" "$rc/src/c$copy/"
        done
        touch "$rc/.complete"
    fi
fi
if [ -f "$rc/.complete" ]; then
    rm -f "$rc/x.db"*
    "$cli" --database "$rc/x.db" project add Real --src "$rc/src" --dst "$rc/dst" --mask '*.inc' --expression 1 >/dev/null
    "$cli" --database "$rc/x.db" scan Real >/dev/null 2>&1
    grep_real() { grep -P -o -r --include='*.inc' "$expression" "$rc/src" >"$rc/grep.out"; }
    grep_real
    ours=$(seconds "$cli" --database "$rc/x.db" extract Real)
    peer=$(seconds grep_real)
    rows=$(db_sql "$rc/x.db" "select count(*) from WordsList")
    row "Extract Phrases, real files, $(du -sm "$rc/src" | cut -f1) MB, $rows rows" "$ours" "grep -P -o" "$peer" "<= 1.0x"
else
    echo "Extract Phrases on real files: skipped (roundcube-core could not be fetched)" >&2
fi

# 2. Scan 100,000 files, 50,000 of them stored, against find -name.
sc="$work/scan"
if [ ! -f "$sc/.complete" ]; then
    rm -rf "$sc"
    python3 - "$sc/tree" <<'PY'
import os, sys
root = sys.argv[1]
for t in range(50):
    for s in range(40):
        folder = os.path.join(root, "t%02d" % t, "s%02d" % s)
        os.makedirs(folder, exist_ok=True)
        for i in range(50):
            open(os.path.join(folder, "page%02d.%s" % (i, "php" if i % 2 == 0 else "txt")), "w").close()
PY
    touch "$sc/.complete"
fi
find "$sc/tree" -name '*.php' >/dev/null
rm -f "$sc/s.db"*
"$cli" --database "$sc/s.db" project add Scan --src "$sc/tree" --mask '*.php' >/dev/null
ours=$(seconds "$cli" --database "$sc/s.db" scan Scan)
find_all() { find "$sc/tree" -name '*.php' >"$sc/find.out"; }
peer=$(seconds find_all)
rows=$(db_sql "$sc/s.db" "select count(*) from FileName")
row "Scan, 100,000 files, $rows rows stored" "$ours" "find -name" "$peer" "<= 1.5x"

# 3. auto-translate of a whole project against msgmerge --compendium on the same texts: the
# project's phrases, and a second project holding translations of them in capitals.
auto_translate_row() {
    local phrases=$1 files=$(( $1 / 100 )) at="$work/auto-$1"
    if [ ! -f "$at/.complete" ]; then
        rm -rf "$at"; make_language_files "$at/src" "$files" 100
        new_project "$at/a.db" Site "$at/src" "$at/dst"
        "$cli" --database "$at/a.db" extract Site >/dev/null 2>&1
        # The memory: the same texts in capitals, translated, as another project's phrases.
        db_sql "$at/a.db" "insert into ProductsList (ProductName) values ('Memory');
            insert into FileName (ProductID, FileName, FilePath) select p.id, 'memory.php', '' from ProductsList p where ProductName='Memory';
            insert into WordsList (ProductID, FileNameID, Token, SrcWord, DstWord, State)
                select f.ProductID, f.id, w.Token, upper(w.SrcWord), 'DE ' || w.SrcWord, 2 from WordsList w, FileName f where f.FileName='memory.php';"
        python3 - "$at/a.db" "$at" <<'PY'
import sqlite3, sys
db, folder = sys.argv[1], sys.argv[2]
rows = sqlite3.connect(db).execute("select w.SrcWord, w.DstWord from WordsList w join ProductsList p on p.id=w.ProductID where p.ProductName='Memory'").fetchall()
q = lambda s: '"' + s.replace('\\', '\\\\').replace('"', '\\"') + '"'
header = 'msgid ""\nmsgstr ""\n"Content-Type: text/plain; charset=UTF-8\\n"\n\n'
with open(folder + "/compendium.po", "w") as c, open(folder + "/ref.pot", "w") as r, open(folder + "/empty.po", "w") as e:
    c.write(header); r.write(header); e.write(header)
    for src, dst in rows:
        # The template holds the same texts: gettext matches them exactly, Lexifold by letters alone.
        c.write("msgid %s\nmsgstr %s\n\n" % (q(src), q(dst)))
        r.write("msgid %s\nmsgstr \"\"\n\n" % q(src))
PY
        cp "$at/a.db" "$at/fresh.db"; touch "$at/.complete"
    fi
    cp "$at/fresh.db" "$at/a.db"; rm -f "$at/a.db-wal" "$at/a.db-shm"
    ours=$(seconds "$cli" --database "$at/a.db" auto-translate Site)
    peer=$(seconds msgmerge --no-fuzzy-matching --compendium="$at/compendium.po" -o "$at/out.po" "$at/empty.po" "$at/ref.pot")
    local changed
    changed=$(db_sql "$at/a.db" "select count(*) from WordsList w join ProductsList p on p.id=w.ProductID where p.ProductName='Site' and w.DstWord like 'DE %'")
    row "auto-translate, $phrases phrases in $files files ($changed translated)" "$ours" "msgmerge --compendium" "$peer" "$2"
}
auto_translate_row 100000 "<= 1.0x"
[ "${LARGE:-0}" = 1 ] && auto_translate_row 1000000 "under 30 s"

# 4. and 5. The window's dictionary commands: Auto translate with the Main page shown against
# the Projects page; Fill the gaps at 100,000 and 1,000,000 phrases.
main_ms=$("$build/bench/bench_growth" 100000 2 "auto translate" main | awk '$1 == "Auto" && $5 == 100000 { print $6 }')
projects_ms=$("$build/bench/bench_growth" 100000 2 "auto translate" projects | awk '$1 == "Auto" && $5 == 100000 { print $6 }')
row "Auto translate, window, Main page shown, 100,000 phrases" "$(awk -v m="$main_ms" 'BEGIN { print m / 1000 }')" \
    "the Projects page" "$(awk -v m="$projects_ms" 'BEGIN { print m / 1000 }')" "under 1 s"
fill=$("$build/bench/bench_growth" 100000 10 "fill" main | awk '$1 == "Fill" { print $7 }' | tr '\n' ' ')
set -- $fill
row "Fill the gaps, 1,000,000 phrases (100,000 as the peer)" "$(awk -v m="$2" 'BEGIN { print m / 1000 }')" \
    "x10 of 100,000 (linear)" "$(awk -v m="$1" 'BEGIN { print m * 10 / 1000 }')" "linear, under 10 s"

# 6. translate --save of 1,000,000 phrases in 10,000 files, with the extraction's memory.
ts="$work/save"
if [ ! -f "$ts/.complete" ]; then
    rm -rf "$ts"; make_language_files "$ts/src" 10000 100; touch "$ts/.complete"
fi
rm -rf "$ts/dst" "$ts/t.db"*
new_project "$ts/t.db" Save "$ts/src" "$ts/dst"
/usr/bin/time -f '%M' -o "$ts/extract.kb" "$cli" --database "$ts/t.db" extract Save >/dev/null 2>&1
extract_kb=$(tail -1 "$ts/extract.kb")
db_sql "$ts/t.db" "update WordsList set DstWord = 'Übersetzt: ' || SrcWord, State = 2"
ours=$(seconds "$cli" --database "$ts/t.db" translate Save --save)
saved=$(find "$ts/dst" -name '*.php' | wc -l)
row "translate --save, 1,000,000 phrases, $saved files written" "$ours" "the goal" 30 "under 30 s"

# 7. One 100,000-phrase file translated, against po2php writing the same file.
# bench_translate writes the same two files each time; php2po takes minutes over them, so its
# PO file is kept for later runs.
one="$work/one"
bench_out=$("$build/bench/bench_translate" "$one" 100000)
ours_ms=$(echo "$bench_out" | awk '/^translate, use token on/ { print $(NF - 6) }')
[ -f "$one/lang.po" ] || php2po -t "$one/en/lang.php" -i "$one/de/lang.php" -o "$one/lang.po" >/dev/null 2>&1
peer=$(seconds po2php -t "$one/en/lang.php" -i "$one/lang.po" -o "$one/po2php.php")
row "Translation of one 100,000-phrase file" "$(awk -v m="${ours_ms:-0}" 'BEGIN { print m / 1000 }')" "po2php" "$peer" "under 1 s"

echo
echo "memory: Extract Phrases of 1,000,000 phrases, peak $(( extract_kb / 1024 )) MB resident"
"$build/bench/bench_dictionary" 1000 200000 | grep "dictionary memory"
