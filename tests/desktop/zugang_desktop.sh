#!/usr/bin/env bash
# The accessibility module in a private session with a real accessibility bus and a reader
# through pyatspi: the question whether the bus is on (off, the toolkits' switches, no launcher
# at all, turned on while the program runs), the tree a reader sees, its values, actions and
# events, and the libraries mapped while nobody reads.
# Usage: zugang_desktop.sh ZK_ZUGANGSPROBE ARTEFACTS
set -u
probe=$(realpath "$1")
. "$(dirname "$0")/pruefung.sh"
. "$(dirname "$0")/zugang_sitzung.sh"
artefakte=$(lauf_ordner "$2")
zugang_noetig

# A session bus without the accessibility stack: off, and nothing started to ask.
sitzung_starten || exit 1
antwort=$("$probe" frage 5000)
[ "$antwort" = aus ] || melde "without a launcher the answer is '$antwort', not 'aus'"
sleep 0.2 # a launcher the question had started would now be running
[ -z "$(nachkommen "${sitzung_pids[@]}")" ] || melde "the question started a service: $(ps -o args= $(nachkommen "${sitzung_pids[@]}"))"
antwort=$(DBUS_SESSION_BUS_ADDRESS= XDG_RUNTIME_DIR=/nonexistent "$probe" frage 5000)
[ "$antwort" = aus ] || melde "without a session bus the answer is '$antwort'"
sitzung_aufraeumen

sitzung_starten launcher || exit 1
antwort=$("$probe" frage 5000)
[ "$antwort" = aus ] || melde "with accessibility off the answer is '$antwort'"

# The probe waits, listening, and maps nothing for accessibility while the answer is no.
"$probe" baum >"$artefakte/probe.out" 2>&1 &
probe_pid=$!
sitzung_pids+=("$probe_pid")
warten_auf_zeile "$artefakte/probe.out" '^aus$' || melde "the probe did not say it is off: $(cat "$artefakte/probe.out")"
bibliotheken=$(zugangsbibliotheken "$probe_pid")
[ -z "$bibliotheken" ] || melde "with accessibility off the probe maps $bibliotheken"

zugang_schalten true
adresse=$(sitzung_fragen org.a11y.Bus.GetAddress | sed -n 's/^ *string "\(.*\)"$/\1/p')
antwort=$("$probe" frage 5000)
[ "$antwort" = "an $adresse" ] || melde "with accessibility on the answer is '$antwort', not 'an $adresse'"
for schalter in NO_AT_BRIDGE=1 GTK_A11Y=none; do
    antwort=$(env "$schalter" "$probe" frage 5000)
    [ "$antwort" = aus ] || melde "with $schalter the answer is '$antwort'"
done

# Turned on while it ran: the probe loads the module and offers its tree.
warten_auf_zeile "$artefakte/probe.out" '^bereit$' || melde "the probe did not follow the bus turned on: $(cat "$artefakte/probe.out")"
bibliotheken=$(zugangsbibliotheken "$probe_pid")
case "$bibliotheken" in *libsystemd*zk_zugang* | *zk_zugang*libsystemd*) ;; *) melde "with accessibility on the probe maps '$bibliotheken'" ;; esac
case "$bibliotheken" in *libglib* | *libatk* | *libdbus*) melde "the module maps $bibliotheken" ;; esac

leser probe >"$artefakte/leser.txt" 2>&1 || melde "the reader: $(grep -v '^$' "$artefakte/leser.txt" | tail -n 20)"
# The reader's last step is the close button's action: the probe ends by it, with status 0.
warten_auf "$probe_pid"
status=$?
[ "$status" = 0 ] || melde "the probe ended with $status after its close action: $(cat "$artefakte/probe.out")"

exit $fehler
