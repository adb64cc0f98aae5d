#!/usr/bin/env bash
# Failures the real program meets and comes through, under a window manager (openbox) on a
# private X server, as a user meets them; screenshots are kept for a person to look at.
# 1. A temporary folder it may not use (TMPDIR names a file): the run-time error's box, naming
#    the folder and the cause, before any window; Enter, and the program ends normally (status 0).
# 2. A PDF export into a folder that may not be written: the "Trapped Error  70 Permission
#    denied" box; the folder is made writable, Enter (Retry, the box's default button) exports
#    again, the file is written (qpdf --check) and the program runs on.
# 3. The system's request to end (kill -TERM) with a changed project: the save question; Escape
#    (Cancel) keeps the program running; asked again, No, and it ends as File > Exit does.
# 4. Abort at that box with a changed project: the offer to mail the error log, No, then the save
#    question; Escape (Cancel) keeps the program running. Abort again, No, Yes, and the save
#    dialog names a file in the read-only folder: Abort at the save's error box, the save's
#    message and the end's own, and the program goes on. Abort again, No, Yes to the question:
#    the project is saved where the save dialog says, the recent files are stored, and the
#    program ends (status 1, after an error) with every error in the log.
# The superuser, whom no folder's permissions stop, runs the program without that power.
# Every state is waited for, never timed.
# Usage: failures_screens.sh <bin folder> <output folder>
set -euo pipefail

bin="$1"
out="$2"
mkdir -p "$out"

source "$(dirname "${BASH_SOURCE[0]}")/xserver.sh"
start_private_x_server failure-screens xwininfo xwd convert compare xdotool xprop openbox qpdf setpriv

start_window_manager "$out/openbox.log"


# The program as a user without the power to write where permissions forbid it.
run_program=("$bin/Baymora")
[ "$(id -u)" = 0 ] && run_program=(setpriv --bounding-set -dac_override "$bin/Baymora")

# The desktop's PDF viewer: a stand-in that notes the file it was asked to show.
mkdir -p "$home/bin"
printf '#!/bin/sh\necho "$@" >>"%s/viewer.txt"\n' "$home" >"$home/bin/xdg-open"
chmod 755 "$home/bin/xdg-open"
export PATH="$home/bin:$PATH"

_program_ended() { ! kill -0 "$program" 2>/dev/null; }
# Waits for the program to end and checks its status.
expect_normal_end() {
  wait_until _program_ended || fatal "$1: the program did not end"
  local status=0
  wait "$program" || status=$?
  program=""
  [ "$status" = 0 ] || fatal "$1: the program ended with status $status"
}

# Escape at the save question "$question" is its Cancel: the program and its main window stay.
escape_keeps_the_program() {
  xdotool windowfocus --sync "$question" 2>/dev/null || true
  xdotool key --clearmodifiers Escape
  wait_gone '^Project 1$' || fatal "Escape did not close the save question"
  [ -n "$(matching_window '^Baymora Version ')" ] || fatal "Cancel did not keep the main window"
  kill -0 "$program" 2>/dev/null || fatal "the program ended after Cancel"
}

# ---- 1. a temporary folder that cannot be used ---------------------------------------------
: >"$home/a-file"
TMPDIR="$home/a-file" "${run_program[@]}" >"$out/program.log" 2>&1 &
program=$!
box="$(wait_for_window '^Baymora$')" || fatal "no box for the temporary folder"
shoot_settled "$box" "$out/temporary-folder.png" 0 drawn || fatal "the box did not settle"
[ -z "$(window_names '^Baymora Version ')" ] || fatal "a main window came before the box"
xdotool windowfocus --sync "$box" 2>/dev/null || true
xdotool key --clearmodifiers Return
expect_normal_end "a temporary folder that is a file"
grep -q "terminate called" "$out/program.log" && fatal "the program aborted"
echo "a temporary folder that is a file: the box, then a normal end"

# ---- 2. a PDF export into a folder that may not be written, then Retry ----------------------
locked="$home/locked"
mkdir -p "$locked"
chmod 555 "$locked"
"${run_program[@]}" >"$out/program.log" 2>&1 &
program=$!
main="$(wait_for_window '^Baymora Version ')" || fatal "no main window"

# File > New opens the parameters editor over the new project; Escape closes it.
why="$(new_project_from_menu "$main")" || fatal "$why"

# File > Export (the sixth item) > the PDF export (its second item) into the file $1, which the
# save dialog takes and the export fails to write: the error's box is in $trapped.
export_pdf_failing() {
  local dialog
  dialog="$(menu_item_window "$main" alt+f "Down Down Down Down Down Right Down" '^Save$')" ||
    fatal "File > Export > PDF opened no save dialog"
  xdotool windowfocus --sync "$dialog" 2>/dev/null || true
  xdotool key --clearmodifiers ctrl+a
  xdotool type --delay 20 "$1"
  xdotool key --clearmodifiers Return
  trapped="$(wait_for_window '^frmMain - mnuExportSub$')" || fatal "no box for the export that failed"
}
export_pdf_failing "$locked/plan.pdf"
shoot_settled "$trapped" "$out/export-failed.png" 0 drawn || fatal "the box did not settle"
[ -z "$(ls -A "$locked")" ] || fatal "the failed export left something in the folder: $(ls -A "$locked")"

# The folder writable again; Enter presses the box's default button, Retry.
chmod 755 "$locked"
xdotool windowfocus --sync "$trapped" 2>/dev/null || true
xdotool key --clearmodifiers Return
_pdf_written() { [ -s "$locked/plan.pdf" ] && qpdf --check "$locked/plan.pdf" >/dev/null 2>&1; }
wait_until _pdf_written || fatal "Retry wrote no PDF file"
saved="$(wait_for_window '^Baymora$')" || fatal "no box telling where the PDF file went"
shoot_settled "$saved" "$out/export-saved.png" 0 drawn || true
xdotool windowfocus --sync "$saved" 2>/dev/null || true
xdotool key --clearmodifiers Return
wait_gone '^Baymora$' || fatal "the saved box stayed"
kill -0 "$program" 2>/dev/null || fatal "the program ended after Retry"
_viewer_asked() { grep -q "$locked/plan.pdf" "$home/viewer.txt" 2>/dev/null; }
wait_until _viewer_asked || fatal "the PDF viewer was not asked to show the file"
echo "the export into a read-only folder: the box, then Retry wrote $(stat -c %s "$locked/plan.pdf") bytes"

# ---- 3. the system's request to end with a changed project ----------------------------------
kill -TERM "$program"
question="$(wait_for_window '^Project 1$')" || fatal "SIGTERM asked no save question"
shoot_settled "$question" "$out/sigterm-question.png" 0 drawn || fatal "the question did not settle"
escape_keeps_the_program

kill -TERM "$program"
question="$(wait_for_window '^Project 1$')" || fatal "the second SIGTERM asked no save question"
xdotool windowfocus --sync "$question" 2>/dev/null || true
# Yes, No, Cancel: Tab moves from Yes to No.
xdotool key --clearmodifiers Tab Return
expect_normal_end "SIGTERM answered No"
grep -rq 'MainLeft' "$home/config" || fatal "the window's placement was not stored as at File > Exit"
echo "SIGTERM with a changed project: the save question, Cancel kept the program, No ended it"

# ---- 4. Abort at the error's box with a changed project ---------------------------------------
# A log in the user's data folder is the one written, so none goes beside the program.
mkdir -p "$home/data/Baymora"
: >"$home/data/Baymora/BYM_ERROR_LOG.TXT"
"${run_program[@]}" >"$out/program.log" 2>&1 &
program=$!
main="$(wait_for_window '^Baymora Version ')" || fatal "no main window for the Abort"
why="$(new_project_from_menu "$main")" || fatal "$why"

# The PDF export into the read-only folder, Abort at its box, No to the mail: the save question.
abort_export() {
  local trapped offer
  export_pdf_failing "$locked/aborted.pdf"
  offer="$(key_window "$trapped" alt+a '^SEND ERROR LOG TO SUPPORT$')" || fatal "Abort offered no mail of the log"
  shoot_settled "$offer" "$out/abort-mail-offer.png" 0 drawn || fatal "the offer did not settle"
  question="$(key_window "$offer" alt+n '^Project 1$')" || fatal "no save question after the mail offer"
}
chmod 555 "$locked"
abort_export
shoot_settled "$question" "$out/abort-question.png" 0 drawn || fatal "the question did not settle"
escape_keeps_the_program

# Yes at the question, and the file named in the save dialog, $1: the dialog is in $dialog.
save_at_yes() {
  dialog="$(key_window "$question" alt+y '^Save$')" || fatal "Yes opened no save dialog"
  xdotool windowfocus --sync "$dialog" 2>/dev/null || true
  xdotool key --clearmodifiers ctrl+a
  xdotool type --delay 20 "$1"
  xdotool key --clearmodifiers Return
}

# Enter at the box $1 and the next box of the program's own title, another window, in $box.
_another_box() { box="$(matching_window '^Baymora$')" && [ -n "$box" ] && [ "$box" != "$1" ]; }
enter_then_next_box() {
  xdotool windowfocus --sync "$1" 2>/dev/null || true
  xdotool key --clearmodifiers Return
  wait_until _another_box "$1"
}

# A save that fails at the end's Yes stops the end, Abort in its error box included: the
# project would otherwise go unsaved.
abort_export
save_at_yes "$locked/kept.bym"
failed="$(wait_for_window '^frmProject - SaveFile$')" || fatal "the save into the read-only folder showed no error"
not_saved="$(key_window "$failed" alt+a '^Baymora$')" || fatal "Abort at the save's error told nothing"
enter_then_next_box "$not_saved" || fatal "the end did not say it stopped"
shoot_settled "$box" "$out/abort-end-stopped.png" 0 drawn || fatal "the end's message did not settle"
xdotool windowfocus --sync "$box" 2>/dev/null || true
xdotool key --clearmodifiers Return
wait_gone '^Baymora$' || fatal "the end's message stayed"
kill -0 "$program" 2>/dev/null || fatal "the program ended though the project was not saved"
[ -n "$(matching_window '^Baymora Version ')" ] || fatal "the main window went though the project was not saved"
[ ! -e "$locked/kept.bym" ] || fatal "the failed save left a file"
echo "a save failing at the end's Yes: Abort at its error, and the end stopped with the program running"

abort_export
save_at_yes "$home/kept.bym"
wait_until _program_ended || fatal "the program did not end after the save"
status=0
wait "$program" || status=$?
program=""
[ "$status" = 1 ] || fatal "the program ended with status $status after Abort"
[ -s "$home/kept.bym" ] || fatal "Yes saved no project"
grep -q '^\[MRUFiles\]' "$home/config/Baymora/Baymora.ini" || fatal "the recent files were not stored"
grep -q "kept.bym" "$home/config/Baymora/Baymora.ini" || fatal "the saved project is not a recent file"
[ "$(grep -c 'Error In Subroutine' "$home/data/Baymora/BYM_ERROR_LOG.TXT")" = 4 ] || fatal "not every error was logged"
[ ! -e "$locked/aborted.pdf" ] || fatal "the failed export left a file"
echo "Abort with a changed project: Cancel and a failed save kept the program; Yes saved the project, the recent files were stored"
echo "ok"
