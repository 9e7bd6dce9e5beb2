#!/bin/sh
# libro.exe at a console: wine's, in a tmux pane, which gives it one. Keys are
# typed once the prompt is on screen, and the screen is compared at the end.
#   console_windows.sh EMULATOR LIBRO_EXE CONSOLE_TESTS_EXE CASE
# The prompts, the names the record gives the fields and the author's limit
# are src/book.h's field table's, as the build read it, in the environment:
# LIBRO_<FIELD>_PROMPT, LIBRO_<FIELD>_LABEL, LIBRO_AUTHOR_LIMIT.
# Each CASE is one behaviour: what is typed (or given as a file) and the
# lines the screen must then show; in_process runs the console's unit tests
# there instead. Started alone, the program has the console to itself, as
# from Explorer, and asks for Enter before it ends; from cmd it does not.
set -eu
emulator=$1 program=$2 console_tests=$3 case=$4
command -v tmux > /dev/null || { echo "the console tests need tmux" >&2; exit 1; }
scratch=$(mktemp -d)
socket=$scratch/tmux
trap 'tmux -S "$socket" kill-server 2> /dev/null || true; rm -rf "$scratch"' EXIT
export LANG=C.UTF-8 LC_ALL=C.UTF-8
from_table="the build passes it from src/book.h's field table"
for fact in ISBN_PROMPT TITLE_PROMPT AUTHOR_PROMPT PUBLISHER_PROMPT PRICE_PROMPT PAGES_PROMPT \
    TITLE_LABEL AUTHOR_LABEL PRICE_LABEL PAGES_LABEL AUTHOR_LIMIT; do
    eval "[ -n \"\${LIBRO_$fact-}\" ]" || { echo "no LIBRO_$fact: $from_table" >&2; exit 1; }
done

# Starts the program in a new pane, its input from the console, or from the
# file given; the shell then shows its exit status. The console is the
# program's own, as one opened from Explorer is.
start() {
    redirect=${1:+"< '$1'"}
    in_pane "'$emulator' '$program' $redirect"
}
# Starts the program from cmd, which shares its console, as in a console
# the user opened.
start_in_cmd() { in_pane "'$emulator' cmd /c '$program'"; }
in_pane() {
    tmux -u -S "$socket" -f /dev/null new-session -d -x 250 -y 50 \
        "$1; echo status=\$?; sleep 600"
}
screen() { tmux -S "$socket" capture-pane -p -J; }
# Waits until the command succeeds; fails after a minute, showing the
# screen.
wait_until() {
    what=$1
    shift
    tries=0
    until "$@"; do
        tries=$((tries + 1))
        [ "$tries" -lt 600 ] || { echo "$what"; screen; exit 1; }
        sleep 0.1
    done
}
shows() { screen | grep -qF -- "$1"; }
# True once the screen shows the prompt at least that many times (its
# trailing space is not captured).
asked_times() {
    [ "$(screen | grep -cF -- "$(printf '%s' "$1" | sed 's/[[:space:]]*$//')")" -ge "$2" ]
}
# Types an entry once its prompt is on screen: the n-th entry typed at a
# prompt waits for the n-th on screen, as a rejected entry brings the prompt
# again.
answer() {
    echo "$1" >> "$scratch/answered"
    wait_until "never asked: $1" asked_times "$1" "$(grep -cxF -- "$1" "$scratch/answered")"
    tmux -S "$socket" send-keys -l -- "$2"
    tmux -S "$socket" send-keys Enter
}
answer_record() {
    answer "$LIBRO_ISBN_PROMPT" "$1"
    answer "$LIBRO_TITLE_PROMPT" "$2"
    answer "$LIBRO_AUTHOR_PROMPT" "$3"
    answer "$LIBRO_PUBLISHER_PROMPT" "$4"
    answer "$LIBRO_PRICE_PROMPT" "$5"
    answer "$LIBRO_PAGES_PROMPT" "$6"
}
# The screen must show every line given, each whole.
expect_lines() {
    wait_until 'never shown: status=' shows 'status='
    for line in "$@"; do
        screen | grep -qxF -- "$line" || { echo "not on screen: $line"; screen; exit 1; }
    done
}

# A console of its own closes as the program ends, so there the program
# asks for Enter first; it has not ended while it asks.
close_line='Premi Invio per chiudere / Press Enter to close'
close_when_asked() {
    wait_until 'never asked to close' shows "$close_line"
    ! shows 'status=' || { echo 'ended without waiting for Enter'; screen; exit 1; }
    screen | sed '/^$/d' | tail -n 1 | grep -qxF -- "$close_line" \
        || { echo 'the close line is not the last line alone'; screen; exit 1; }
    tmux -S "$socket" send-keys Enter
}
# Elsewhere nothing is asked, and the output is the dialogue's alone.
expect_no_close_line() {
    ! shows "$close_line" || { echo 'asked to close'; screen; exit 1; }
}

e_grave=$(printf '\303\250')
repeat() { printf "%$2s" '' | sed "s/ /$1/g"; }

case $case in
unicode_typed)
    # The console's code page holds neither the euro sign nor o with a
    # double acute; the console's Unicode calls hold both.
    title=$(printf 'Societ\303\240 \303\250 \342\202\254 \305\221')
    start
    answer_record 88-04 "$title" Autore Casa 12,50 300
    close_when_asked
    expect_lines "$LIBRO_TITLE_LABEL: $title" "$LIBRO_PRICE_LABEL: 12.50" "$LIBRO_PAGES_LABEL: 300" \
        'status=0'
    ;;
lengths_in_utf8)
    # Lengths count UTF-8 bytes, as at a Linux terminal: e grave (two bytes)
    # as many times as fit the author's limit, an ASCII letter filling an
    # odd one, fit an author, and once more do not.
    fits=$(repeat "$e_grave" $((LIBRO_AUTHOR_LIMIT / 2)))$(repeat a $((LIBRO_AUTHOR_LIMIT % 2)))
    start
    answer "$LIBRO_ISBN_PROMPT" 88-04
    answer "$LIBRO_TITLE_PROMPT" Titolo
    answer "$LIBRO_AUTHOR_PROMPT" "$(repeat "$e_grave" $((LIBRO_AUTHOR_LIMIT / 2 + 1)))"
    answer "$LIBRO_AUTHOR_PROMPT" "$fits"
    answer "$LIBRO_PUBLISHER_PROMPT" Casa
    answer "$LIBRO_PRICE_PROMPT" 12
    answer "$LIBRO_PAGES_PROMPT" 300
    close_when_asked
    expect_lines "$LIBRO_AUTHOR_LABEL: $fits" "$LIBRO_PAGES_LABEL: 300" 'status=0'
    ;;
utf8_file_shown)
    # A UTF-8 file read as bytes, its text shown as it is.
    title=$(printf 'Perch\303\251 cos\303\254')
    printf '88-04\r\n%s\r\nAutore\r\nCasa\r\n12,50\r\n300\r\n' "$title" > "$scratch/book.txt"
    start "$scratch/book.txt"
    expect_lines "$LIBRO_TITLE_LABEL: $title" 'status=0'
    expect_no_close_line
    ;;
not_utf8_shown_as_replacement)
    # Each maximal part of a sequence that is not UTF-8 shows as one U+FFFD:
    # a stray byte, a sequence cut short, a surrogate's encoding (three).
    printf '88-04\na\377b\342\202c\355\240\200\nAutore\nCasa\n1\n1\n' > "$scratch/book.txt"
    start "$scratch/book.txt"
    r=$(printf '\357\277\275')
    expect_lines "$LIBRO_TITLE_LABEL: a${r}b${r}c${r}${r}${r}" 'status=0'
    expect_no_close_line
    ;;
shared_console_not_held)
    # cmd shares the console and keeps it open: the program ends at once.
    start_in_cmd
    answer_record 88-04 Titolo Autore Casa 12,50 300
    expect_lines "$LIBRO_PAGES_LABEL: 300" 'status=0'
    expect_no_close_line
    ;;
in_process)
    # Only the failures are shown, on the screen printed when one fails.
    export GTEST_BRIEF=1
    program=$console_tests
    start
    expect_lines 'status=0'
    ;;
*)
    echo "no such case: $case" >&2
    exit 2
    ;;
esac
