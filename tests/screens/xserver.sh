# Shared by the screen tests (sourced): checks the tools, makes a private home, starts a private
# X server on a display it picks itself, and cleans everything up when the script ends.
# After `start_private_x_server NAME TOOL...`: $home, $display and the exported DISPLAY, HOME,
# XDG_* and TMPDIR are set; a test puts the program it starts into $program.

start_private_x_server() {
  local name="$1"
  shift
  local tool
  for tool in Xvfb "$@"; do
    command -v "$tool" >/dev/null || { echo "$tool missing: skipped"; exit 77; }
  done

  home="$(mktemp -d "/tmp/bym-$name-XXXXXX")"
  xvfb=""
  program=""
  trap 'stop_private_x_server' EXIT

  # The server picks a free display and tells its number once it accepts clients.
  local fifo="$home/displayfd" number
  mkfifo "$fifo"
  # -noreset: without it the server resets when its last client leaves and refuses a program
  # started during the reset, so a test's second program can fail to find a display.
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$fifo" >/dev/null 2>&1 &
  xvfb=$!
  read -r -t 30 number <"$fifo" || { echo "Xvfb did not start"; exit 1; }
  display=":$number"

  export DISPLAY="$display" HOME="$home" XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" TMPDIR="$home"
  unset QT_QPA_PLATFORM
}

stop_private_x_server() {
  [ -n "${program:-}" ] && kill "$program" 2>/dev/null || true
  [ -n "${xvfb:-}" ] && kill "$xvfb" 2>/dev/null || true
  rm -rf "$home"
}
