# The benchmarks' print server: the tests' private one (tests/print/cupsd.sh) in a folder of the
# caller's, with one queue, "Sheets", that writes each job's PDF into its out/ folder. Sourced
# from the repository's top; the caller ends the server by its id.
#
#   start_print_server DIR
#
# starts the server in DIR, sets server to its id, points CUPS_SERVER at it, waits until it
# answers and adds the queue; returns 1, with a message, where it does not answer in 10 s.
start_print_server() {
    local dir=$1
    mkdir -p "$dir"
    bash tests/print/cupsd.sh "$dir" &
    server=$!
    export CUPS_SERVER=$dir/cups.sock
    local _
    for _ in $(seq 1 200); do
        [ "$(lpstat -r 2>/dev/null)" = "scheduler is running" ] && break
        sleep 0.05
    done
    if [ "$(lpstat -r 2>/dev/null)" != "scheduler is running" ]; then
        echo "the private print server in $dir does not answer" >&2
        return 1
    fi
    lpadmin -p Sheets -E -v "file://$dir/out/Sheets" -P tests/print/pdffile.ppd 2>&1 |
        grep -v "drivers are deprecated" >&2 || true
}
