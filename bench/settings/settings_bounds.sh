#!/usr/bin/env bash
# What a large settings file costs the start and the close: seconds and peak memory of the
# real binary, from /usr/bin/time -v, for each binary given (a before and an after run in the
# same sitting, one case after the other).
#
#   bench/settings/settings_bounds.sh build/before/bin/tamrie build/release/bin/tamrie
#
# Start cases (offscreen, "P.TPR /R /E err stamp", a one-statement program):
#   keys16m      [OPTIONS] and 16 MiB of "a=" lines (just under the reader's limit)
#   sections16m  16 MiB of "[a]" lines
#   history100k  [History] Count=100000 and File1..File100000, programs that are not there
#   history400k  the same with 400000
# Close cases (on a virtual display of our own, the window asked to close as its close box
# does once it shows, ExitPrompt=0): close10k, close30k: [History] of that many names.
# A case that runs past LIMIT seconds (default 200) is stopped and shown as "> LIMIT".
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
limit="${LIMIT:-200}"
cases="${CASES:-keys16m sections16m history100k history400k close10k close30k}"
work="$(mktemp -d)"
trap 'rm -rf "$work"; [ -n "${xvfb:-}" ] && kill "$xvfb" 2>/dev/null || true' EXIT
gcc -O2 -o "$work/close_window" "$here/close_window.c" -lX11

write_settings() { # case file
    python3 - "$1" "$2" <<'PY'
import sys
case, path = sys.argv[1], sys.argv[2]
with open(path, 'wb') as f:
    if case == 'keys16m':
        f.write(b'[OPTIONS]\r\n' + b'a=\n' * 5592395)
    elif case == 'sections16m':
        f.write(b'[a]\n' * 4194303)
    elif case.startswith('history'):
        n = int(case[len('history'):-1]) * 1000
        f.write(b'[History]\r\nCount=%d\r\n' % n + b''.join(b'File%d=/tmp/none/P%07d.TPR\r\n' % (i, i) for i in range(1, n + 1)))
    elif case.startswith('close'):
        n = int(case[len('close'):-1]) * 1000
        f.write(b'[OPTIONS]\r\nExitPrompt=0\r\n[History]\r\nCount=%d\r\n' % n + b''.join(b'File%d=/tmp/none/P%07d.TPR\r\n' % (i, i) for i in range(1, n + 1)))
PY
}

# Prints "seconds peakMB" of the finished /usr/bin/time -v report.
figures() {
    local wall rss
    wall=$(sed -n 's/.*Elapsed (wall clock) time (h:mm:ss or m:ss): //p' "$1")
    rss=$(sed -n 's/.*Maximum resident set size (kbytes): //p' "$1")
    python3 -c "import sys; p=sys.argv[1].split(':'); s=sum(float(x)*60**i for i,x in enumerate(reversed(p))); print('%.2f s %d MB' % (s, int(sys.argv[2])//1024))" "$wall" "$rss"
}

display=":53"
if [[ "$cases" == *close* ]]; then
    Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
    xvfb=$!
    sleep 1
fi

bins=()
n=0
for bin in "$@"; do
    n=$((n + 1))
    bins+=("$(realpath "$bin")")
    echo "[$n] $bin"
done
printf '%-14s' case; for ((i = 1; i <= n; i++)); do printf '  %-28s' "[$i]"; done; echo
for c in $cases; do
    printf '%-14s' "$c"
    for bin in "${bins[@]}"; do
        d="$work/$c"; rm -rf "$d"; mkdir -p "$d/home" "$d/share/Qel Systems/Qel Tamrie 3" "$d/tmp"
        write_settings "$c" "$d/share/Qel Systems/Qel Tamrie 3/TAMRIE.INI"
        cp "$root/tests/data/reliability/SAVES_A7.TPR" "$d/P.TPR"
        env=(env HOME="$d/home" XDG_DATA_HOME="$d/share" XDG_CONFIG_HOME="$d/home/.config" TMPDIR="$d/tmp")
        if [[ "$c" == close* ]]; then
            ( cd "$d" && "${env[@]}" DISPLAY="$display" QT_QPA_PLATFORM=xcb timeout "$limit" /usr/bin/time -v -o "$d/time" "$bin" 2>"$d/stderr" ) &
            pid=$!
            if shown=$(DISPLAY="$display" "$work/close_window" "${TITLE:- - Tamrie}" "$limit"); then
                t0=$(date +%s.%N)
                wait "$pid" && status=ok || status="exit $?"
                t1=$(date +%s.%N)
                printf '  %-28s' "$(python3 -c "print('%.2f s close' % ($t1 - $t0))"), $(figures "$d/time" | cut -d' ' -f3-4)"
            else
                kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true
                printf '  %-28s' "no window"
            fi
        else
            if ( cd "$d" && "${env[@]}" QT_QPA_PLATFORM=offscreen timeout "$limit" /usr/bin/time -v -o "$d/time" "$bin" P.TPR /R /E "$d/err" "$d/stamp" 2>"$d/stderr" ); then
                printf '  %-28s' "$(figures "$d/time")"
            else
                printf '  %-28s' "> $limit s"
            fi
        fi
    done
    echo
done
echo "load: $(cut -d' ' -f1-3 /proc/loadavg)"
