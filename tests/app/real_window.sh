#!/usr/bin/env bash
# Drives the real program on an X server of its own: real_window.sh FOLDER_OF_THE_PROGRAMS
set -euo pipefail
if [[ ${1-} != --inside ]]; then
  exec xvfb-run -a -s '-screen 0 1200x800x24' "$0" --inside "$@"
fi
programs=$2
home=$(mktemp -d)
tool=
trap '[[ -z $tool ]] || kill -KILL "$tool"; rm -rf "$home"' EXIT
export XDG_CONFIG_HOME=$home XDG_DATA_HOME=$home XDG_RUNTIME_DIR=$home SDL_VIDEODRIVER=x11
cd "$home"

fail() {
  echo "real_window.sh: $*" >&2
  exit 1
}

# await WHAT COMMAND...: repeats the command until it succeeds.
await() {
  for _ in {1..150}; do
    "${@:2}" >/dev/null 2>&1 && return
    sleep 0.2
  done
  fail "waited in vain for $1"
}

start() {
  "$programs/zqtool" Sample.ZQB &
  tool=$!
  await "the database's name in the title" xdotool search --name '^Sample.ZQB'
  xdotool mousemove 600 600
}

has_quit() { ! kill -0 "$tool"; }

# The keys are sent again until they take, since nothing outside the frame shows when a dialog is up.
press_until() {
  xdotool key --delay 200 $1
  "${@:2}"
}

expect_clean_exit() {
  local process=$tool
  tool=
  wait "$process" || fail "the tool ended with status $?"
}

# One record is damaged, so that the log shows the verification's work.
"$programs/zq_sample_database" Sample.ZQB --records 200 --damage checksum

start
await "the finding in the log" press_until "ctrl+r Return" grep 'Record 1 of table' ZQTool.log
await "the quit" press_until "Return ctrl+q" has_quit
expect_clean_exit

start
"$programs/zqtool" 2>&1 | grep -q 'running already' || fail "a second instance did not give way"
kill -TERM "$tool"
await "the quit after SIGTERM" has_quit
expect_clean_exit

env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "$programs/zqtool" 2>stderr && status=0 || status=$?
[[ $status == 1 && -s stderr ]] || fail "without a display the tool ended with status $status"

# Without its resource file beside it, the tool says which file it could not read and ends.
mkdir alone
ln "$programs/zqtool" alone/zqtool 2>/dev/null || cp "$programs/zqtool" alone/zqtool
alone/zqtool 2>stderr && status=0 || status=$?
[[ $status == 1 ]] && grep -q "cannot read its resource file, $home/alone/zqtool.rsr" stderr ||
  fail "without its resource file the tool ended with status $status"
