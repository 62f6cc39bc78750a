# A local web server for the page's tests and its benchmark: a browser loads no .wasm from
# file://. Source it after pruefung.sh, which ends the server with the script.
# webserver_starten DIR LOG: serves DIR on a free port of 127.0.0.1 and sets port; the array
# vorrang, where set, comes before the server's command (bench/web.sh: nice).
webserver_starten() {
    local verzeichnis=$1 protokoll=$2
    ${vorrang[@]+"${vorrang[@]}"} python3 -u -m http.server --bind 127.0.0.1 --directory "$verzeichnis" 0 >"$protokoll" 2>&1 &
    for _ in $(seq 100); do
        port=$(sed -n 's/.* port \([0-9]*\) .*/\1/p' "$protokoll" | head -1)
        [[ -n $port ]] && return 0
        sleep 0.1
    done
    echo "the web server did not start"
    cat "$protokoll"
    return 1
}
