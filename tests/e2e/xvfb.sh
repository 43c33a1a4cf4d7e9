# Sourced by the window tests: starts a virtual display of its own (a free display number,
# chosen by the server) and points DISPLAY at it. XVFB_PID is the server, for the caller's
# trap to stop.
start_display() {
    exec 3>"$1/display"
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
    XVFB_PID=$!
    for _ in $(seq 50); do [ -s "$1/display" ] && break; sleep 0.1; done
    export DISPLAY=":$(cat "$1/display")"
}
