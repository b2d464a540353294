#!/usr/bin/env bash
# Makes the README's screenshots of the three pages from the real program: builds a small
# example project with lexifold-cli, starts lexifold on a virtual display, clicks through the
# pages with xdotool and takes each with ImageMagick's import. The last picture shows the phrase
# grid after a bulk command ("Fill the gaps"): filtered to the phrases it filled, still in its
# sort order, the find box in use. The last one shows a large file being translated in the
# background (a store of its own).
# Usage: docs/make_screenshots.sh BUILD_DIR   (needs xvfb-run, xdotool, imagemagick)
set -euo pipefail
build=$(cd "${1:?usage: $0 BUILD_DIR}" && pwd)
docs=$(cd "$(dirname "$0")" && pwd)
# A fixed, short folder, since the pictures show its path.
work=${TMPDIR:-/tmp}/lexifold-example
rm -rf "$work"
mkdir -p "$work"
trap 'rm -rf "$work"' EXIT
cli="$build/cli/lexifold-cli --database $work/example.db"

mkdir -p "$work/site/lang"
printf "<?php\r\n// Site texts\r\n\$lang['title'] = 'Welcome';\r\n\$lang['login'] = 'Log in';\r\n\$lang['logout'] = 'Log out';\r\n\$lang['search'] = 'Search the site';\r\n\$lang['footer'] = 'All rights reserved';\r\n\$lang['login_failed'] = 'Login failed';\r\n\$lang['logged_in_as'] = 'Logged in as %%s';\r\n" >"$work/site/lang/en.php"
$cli project add "Example site" --src "$work/site" --dst "$work/site-de" --mask '*.php' --expression 1 --replace en --for de >/dev/null
$cli scan "Example site" >/dev/null 2>&1
$cli extract "Example site" >/dev/null 2>&1
$cli set-translation 1 Willkommen
$cli set-translation 2 Anmelden
$cli set-translation 3 Abmelden

# start_window DB: the window on DB in the background; sets pid and wid (its X window).
start_window() {
  "$build/app/lexifold" --database "$1" >/dev/null 2>&1 &
  pid=$!
  for _ in $(seq 1 100); do
    wid=$(xdotool search --name "^Lexifold ver" 2>/dev/null | head -1 || true)
    [ -n "$wid" ] && break
    sleep 0.1
  done
}
# xvfb-run is a sh script, which drops exported bash functions: pass its text instead.
start_window_text=$(declare -f start_window)
export start_window_text

export build docs work
unset QT_QPA_PLATFORM
timeout 60 xvfb-run -a -s "-screen 0 1024x768x24" bash -c '
  set -e
  eval "$start_window_text"
  start_window "$work/example.db"
  sleep 1
  click() { xdotool mousemove --window "$wid" "$1" "$2" click 1; sleep 0.5; }
  click 570 78                           # the description memo
  xdotool type --delay 5 "The example web site, German translation."
  click 222 145                          # the navigator'"'"'s Post
  import -window "$wid" "$docs/projects-page.png"
  click 143 496                          # "Phrases Exatraction"
  click 400 400                          # the sample memo
  xdotool type --delay 5 "\$lang['"'"'title'"'"'] = '"'"'Welcome'"'"';"
  sleep 0.3
  xdotool key Return
  xdotool type --delay 5 "\$lang['"'"'hint'"'"'] = '"'"'Type here'"'"';"
  click 628 321                          # "First"
  click 680 321                          # "Next"
  import -window "$wid" "$docs/extraction-page.png"
  click 242 496                          # "Main"
  xdotool key ctrl+t                     # "Translation"
  sleep 0.5
  click 200 140                          # a phrase row
  import -window "$wid" "$docs/main-page.png"
  xdotool mousemove --window "$wid" 300 160 click 3   # the grid'"'"'s pop-up menu
  sleep 0.5
  xdotool key Down Down Down Down Return     # "Fill the gaps"
  sleep 1
  click 60 64                            # the grid'"'"'s filter
  xdotool key Down Down Return           # "needs review"
  sleep 0.5
  click 400 64                           # the grid'"'"'s find box
  xdotool type --delay 5 "log"
  sleep 0.5
  import -window "$wid" "$docs/main-page-bulk.png"
  click 420 60                           # the find box again: emptied
  xdotool key ctrl+a BackSpace
  click 60 60                            # the state filter opens its list
  xdotool key Home Down Down Return      # "needs review": the guesses Fill the gaps left
  sleep 0.5
  click 200 145                          # a phrase row
  import -window "$wid" "$docs/main-page-filtered.png"
  kill $pid
'
# The Main page while a large file is translated in the background: the progress bar, the
# translation view empty until the result. A store of its own, so the pictures above keep the
# small example.
mkdir -p "$work/large/lang"
python3 - "$work/large/lang/en.php" <<'PY'
import sys
with open(sys.argv[1], "w") as out:
    out.write("<?php\n")
    for i in range(150000):
        out.write("$lang['key_%06d'] = 'Text number %d with some words';\n" % (i, i))
PY
large="$build/cli/lexifold-cli --database $work/large.db"
$large project add "Large file" --src "$work/large" --dst "$work/large-de" --mask '*.php' --expression 1 >/dev/null
$large scan "Large file" >/dev/null 2>&1
$large extract "Large file" >/dev/null 2>&1
timeout 120 xvfb-run -a -s "-screen 0 1024x768x24" bash -c '
  set -e
  eval "$start_window_text"
  start_window "$work/large.db"
  sleep 3
  xdotool mousemove --window "$wid" 242 496 click 1   # "Main"
  sleep 2
  xdotool key ctrl+t                                  # "Translation", in the background
  sleep 0.6
  import -window "$wid" "$docs/main-page-translating.png"
  kill $pid
'
echo "screenshots written to $docs"
