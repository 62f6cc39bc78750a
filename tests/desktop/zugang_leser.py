#!/usr/bin/python3
# A screen reader's view for the accessibility tests, through pyatspi (the library Orca reads
# with): the tree of a program as lines, and the checks of the accessibility module's probe.
#
#   zugang_leser.py zeigen PROGRAM        prints the program's tree, a node a line
#   zugang_leser.py probe                 checks zk_zugangsprobe's tree, values, actions, events
#   zugang_leser.py lauschen SECONDS      listens to every event for that long, as a reader does
#   zugang_leser.py uhr                   checks the clock (started in German at 1996-07-01
#                                         17:59:40), its meter, menu and viewer, by keys and
#                                         actions, and ends it by its close button
#
# Every wait has a limit (ZUGANG_FRIST seconds, default 20); a failure names what was missing and
# ends with status 1. Keys go through xdotool, or wtype with ZUGANG_TASTEN=wtype. ZUGANG_RAHMEN
# ("X Y WIDTH HEIGHT"): where the clock's client area lies on the screen, as the window system
# knows it (X11); unset, the places are the window's own (Wayland).
import os
import re
import subprocess
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import GLib  # noqa: E402
import pyatspi  # noqa: E402

FRIST = float(os.environ.get("ZUGANG_FRIST", "20"))
fehler = []


def pruefen(bedingung, was):
    if not bedingung:
        fehler.append(was)
        print("FEHLER: " + was, flush=True)
    return bedingung


def warten(bedingung, was):
    """Runs the event loop until the condition holds, at most FRIST seconds."""
    ende = time.monotonic() + FRIST
    kontext = GLib.MainContext.default()
    while time.monotonic() < ende:
        ergebnis = bedingung()
        if ergebnis:
            return ergebnis
        while kontext.iteration(False):
            pass
        time.sleep(0.02)
    pruefen(False, "timed out waiting for " + was)
    return None


def programm(name):
    def suchen():
        for app in pyatspi.Registry.getDesktop(0):
            if app is not None and app.name == name:
                return app
        return None

    return warten(suchen, "the program " + name + " on the accessibility bus")


def text(knoten):
    try:
        t = knoten.queryText()
    except NotImplementedError:
        return None
    return t.getText(0, -1)


def zustaende(knoten):
    namen = {
        pyatspi.STATE_FOCUSED: "focused", pyatspi.STATE_FOCUSABLE: "focusable",
        pyatspi.STATE_CHECKED: "checked", pyatspi.STATE_SHOWING: "showing",
        pyatspi.STATE_ENABLED: "enabled", pyatspi.STATE_ACTIVE: "active",
        pyatspi.STATE_VISITED: "visited",
    }
    menge = knoten.getState()
    return ",".join(n for s, n in sorted(namen.items(), key=lambda p: p[1]) if menge.contains(s))


def zeilen(knoten, tiefe=0):
    """The tree below the node: role, name, text and states, indented by depth."""
    zeile = "  " * tiefe + knoten.getRoleName() + " | " + knoten.name
    t = text(knoten)
    if t is not None:
        zeile += " | " + t
    zeile += " | " + zustaende(knoten)
    ergebnis = [zeile]
    for kind in knoten:
        ergebnis += zeilen(kind, tiefe + 1)
    return ergebnis


def suchen(knoten, bedingung):
    """The first node below the node, depth first, that meets the condition; None if none does."""
    for kind in knoten:
        if kind is None:
            continue
        if bedingung(kind):
            return kind
        tiefer = suchen(kind, bedingung)
        if tiefer is not None:
            return tiefer
    return None


def finden(knoten, name, rolle=None):
    return suchen(knoten, lambda k: k.name == name and (rolle is None or k.getRoleName() == rolle))


class Ereignisse:
    """The events of one program, as Orca would receive them."""

    def __init__(self, *arten):
        self.liste = []
        pyatspi.Registry.registerEventListener(self.merken, *arten)

    def merken(self, e):
        try:
            quelle = e.source.name
        except Exception:
            quelle = "?"
        self.liste.append((e.type, quelle, e.detail1, e.detail2, e.any_data))

    def gekommen(self, art, quelle, pruefe=lambda e: True):
        return [e for e in self.liste if e[0] == art and e[1] == quelle and pruefe(e)]


def ausdehnung(knoten, bezug):
    a = knoten.queryComponent().getExtents(bezug)
    return (a.x, a.y, a.width, a.height)


def probe():
    ereignisse = Ereignisse("object:text-changed", "object:state-changed", "object:children-changed",
                            "object:announcement", "object:property-change:accessible-name", "focus:")
    app = programm("zk_zugangsprobe")
    if app is None:
        return
    erwartet = [
        "application | zk_zugangsprobe | ",
        "  frame | Probe - Uhr | active,enabled,showing",
        "    label | Uhrzeit | 10:",
        "    label | Tarifzeit | Vormittagstarif | enabled,showing",
        "    push button | Zählen | | enabled,focusable,focused,showing",
        "    panel | Zone | enabled,showing",
        "      radio button | City | | checked,enabled,focusable,showing",
        "      radio button | Fern | | enabled,focusable,showing",
        "    push button | Schließen | | enabled,focusable,showing",
        "  frame | Probe - Hilfe | enabled,showing",
        "    document frame | Zonaklok | enabled,showing",
        "      paragraph |  | Siehe Kapitel Zwei. | enabled,showing",
        "        link | Kapitel Zwei | Kapitel Zwei | enabled,focusable,showing",
    ]
    gesehen = zeilen(app)
    for soll, ist in zip(erwartet, gesehen):
        # Buttons have no text interface: their line has no text column.
        soll = soll.replace(" | | ", " | ")
        pruefen(ist.startswith(soll), "tree line: expected %r, got %r" % (soll, ist))
    pruefen(len(gesehen) == len(erwartet), "tree of %d nodes, expected %d:\n%s" % (len(gesehen), len(erwartet), "\n".join(gesehen)))

    uhr = finden(app, "Probe - Uhr")
    zeit = finden(app, "Uhrzeit")
    tarif = finden(app, "Tarifzeit")
    zaehlen = finden(app, "Zählen")
    fern = finden(app, "Fern")
    city = finden(app, "City")
    # The time moves on, and readers hear of each change of it.
    erste = text(zeit)
    warten(lambda: text(zeit) != erste, "the time to move on from " + erste)
    warten(lambda: ereignisse.gekommen("object:text-changed:insert", "Uhrzeit"), "a text event of the time")
    pruefen(not ereignisse.gekommen("object:announcement", "Uhrzeit"), "the time must not be announced")

    # Places: the frame's on the screen, a label's on the screen and in its window.
    pruefen(ausdehnung(uhr, pyatspi.DESKTOP_COORDS) == (100, 50, 400, 300), "the frame's extents on the screen")
    pruefen(ausdehnung(zeit, pyatspi.DESKTOP_COORDS) == (110, 60, 80, 16), "the label's extents on the screen")
    pruefen(ausdehnung(zeit, pyatspi.WINDOW_COORDS) == (10, 10, 80, 16), "the label's extents in its window")
    treffer = uhr.queryComponent().getAccessibleAtPoint(125, 165, pyatspi.DESKTOP_COORDS)
    pruefen(treffer is not None and treffer.name == "City", "the node at a point of the screen")
    t = tarif.queryText()
    wort = t.getTextAtOffset(3, pyatspi.TEXT_BOUNDARY_WORD_START)
    pruefen((wort[0], wort[1], wort[2]) == ("Vormittagstarif", 0, 15), "a word of the text: %r" % (wort,))
    pruefen(t.characterCount == 15, "the count of characters")

    # A button's action: the period changes, and is announced politely.
    aktion = zaehlen.queryAction()
    pruefen(aktion.nActions == 1 and aktion.getName(0) == "click", "the button's action is click")
    aktion.doAction(0)
    warten(lambda: text(tarif) == "Nachmittagstarif", "the period to change after the click")
    warten(lambda: ereignisse.gekommen("object:announcement", "Tarifzeit", lambda e: e[4] == "Nachmittagstarif"),
           "the polite announcement of the new period")
    warten(lambda: ereignisse.gekommen("object:announcement", "Tarifzeit", lambda e: e[2] == 1), "a polite announcement")
    attribute = tarif.getAttributes()
    pruefen("live:polite" in attribute, "the period is a polite live region: %r" % (attribute,))

    # The focus to a radio button, and the click that checks it.
    pruefen(fern.queryComponent().grabFocus(), "the radio button takes the focus")
    warten(lambda: ereignisse.gekommen("object:state-changed:focused", "Fern", lambda e: e[2] == 1), "the focus event")
    warten(lambda: ereignisse.gekommen("object:state-changed:focused", "Zählen", lambda e: e[2] == 0),
           "the event of the focus leaving the button")
    fern.queryAction().doAction(0)
    warten(lambda: fern.getState().contains(pyatspi.STATE_CHECKED) and not city.getState().contains(pyatspi.STATE_CHECKED),
           "the other radio button to be checked")
    warten(lambda: ereignisse.gekommen("object:state-changed:checked", "City", lambda e: e[2] == 0),
           "the event of City unchecked")
    gruppe = [z for z in fern.getRelationSet() if z.getRelationType() == pyatspi.RELATION_MEMBER_OF]
    pruefen(gruppe and [gruppe[0].getTarget(i).name for i in range(gruppe[0].getNTargets())] == ["City", "Fern"],
            "the radio buttons are one group")
    pruefen(fern.getAttributes().count("posinset:2") == 1 and "setsize:2" in fern.getAttributes(), "Fern is 2 of 2")

    # The document's link: its place in the paragraph's text, and the jump.
    absatz = finden(app, "", "paragraph")
    verweise = absatz.queryHypertext()
    pruefen(verweise.getNLinks() == 1, "the paragraph has one link")
    verweis = verweise.getLink(0).queryHyperlink()
    pruefen((verweis.startIndex, verweis.endIndex, verweis.nAnchors) == (6, 18, 1), "the link's place in the paragraph")
    pruefen(verweise.getLinkIndex(10) == 0 and verweise.getLinkIndex(2) == -1, "the link at an offset")
    ziel = verweis.getObject(0)
    pruefen(ziel.queryAction().getName(0) == "jump", "the link's action is jump")
    ziel.queryAction().doAction(0)
    seite = finden(app, "Zonaklok", "document frame")
    warten(lambda: seite.childCount == 2, "the jump to add a heading")
    warten(lambda: ereignisse.gekommen("object:children-changed:add", "Zonaklok"), "the children event of the page")
    pruefen(finden(app, "Kapitel Zwei", "link").getState().contains(pyatspi.STATE_VISITED), "the link is visited")

    # The close button ends the program: the shell checks its status.
    finden(app, "Schließen").queryAction().doAction(0)


def taste(name):
    """A key as the user types it ("Tab", "shift+Tab", "F2"), to the window that has the keyboard."""
    if os.environ.get("ZUGANG_TASTEN") == "wtype":
        *umschalter, rest = name.split("+")
        befehl = ["wtype"]
        for u in umschalter:
            befehl += ["-M", u]
        befehl += ["-k", rest]
        for u in umschalter:
            befehl += ["-m", u]
    else:
        befehl = ["xdotool", "key", "--clearmodifiers", name]
    subprocess.run(befehl, timeout=10, check=False)


def hat(knoten, zustand):
    try:
        return knoten.getState().contains(zustand)
    except Exception:
        return False


def rahmen(app, anfang):
    for kind in app:
        if kind is not None and kind.getRoleName() == "frame" and kind.name.startswith(anfang):
            return kind
    return None


def wert(knoten, name):
    """The label of a value named by the label beside it (which is its own label, named by its text)."""
    return suchen(knoten, lambda k: k.name == name and k.getRoleName() == "label" and text(k) != name)


def mit_rolle(knoten, rolle):
    return suchen(knoten, lambda k: k.getRoleName() == rolle)


def fokussiert(app, name, rolle):
    return warten(lambda: (lambda k: k if k is not None and hat(k, pyatspi.STATE_FOCUSED) else None)(
        finden(app, name, rolle)), "the focus on the %s %r" % (rolle, name))


def uhr():
    ereignisse = Ereignisse("object:text-changed", "object:state-changed", "object:children-changed",
                            "object:announcement", "object:property-change:accessible-name", "focus:")
    app = programm("zonaklok")
    if app is None:
        return
    titel = "Tarifstruktur (Inland) der Deutschen TELEKOM ab Juli 1996"
    uhr = warten(lambda: rahmen(app, titel), "the clock's frame")
    if uhr is None:
        return
    zeit = wert(uhr, "Uhrzeit")
    erste = text(zeit)
    pruefen(re.fullmatch(r"17:59:[45]\d", erste or ""), "the time %r before the change of period" % erste)
    for name, soll in [("Tag", "Montag"), ("Tagesart", "normaler Werktag"), ("Datum", "01.07.1996"),
                       ("Tarifzeit", "Nachmittagstarif"), ("Stunden der Tarifzeit", "(12:00:00 bis 17:59:59)"),
                       ("Fern", "13,5 sek/TE; 1,68 DM/(3 min); 32,04 DM/h")]:
        knoten = wert(uhr, name)
        pruefen(knoten is not None and text(knoten) == soll, "the label %s says %r" % (name, knoten and text(knoten)))
    pruefen(finden(uhr, "Fenster schließen", "push button") is not None, "the close button")
    print("checked: the tree and its values", flush=True)
    # Places: on the screen where the window system knows it, else in the window.
    ort = os.environ.get("ZUGANG_RAHMEN")
    innen = ausdehnung(zeit, pyatspi.WINDOW_COORDS)
    aussen = ausdehnung(zeit, pyatspi.DESKTOP_COORDS)
    if ort:
        erwartet = tuple(int(v) for v in ort.split())
        pruefen(ausdehnung(uhr, pyatspi.DESKTOP_COORDS) == erwartet,
                "the frame on the screen at %r, not %r" % (erwartet, ausdehnung(uhr, pyatspi.DESKTOP_COORDS)))
        pruefen(aussen[:2] == (erwartet[0] + innen[0], erwartet[1] + innen[1]), "the time's place on the screen")
    else:
        pruefen(aussen == innen, "on Wayland a place is the window's: %r, %r" % (aussen, innen))
    pruefen(innen[2] > 40 and 8 < innen[3] < 40, "the time's size %r" % (innen,))

    print("checked: places", flush=True)
    # Tab and Shift+Tab move the focus between the two buttons.
    fokussiert(uhr, "Fenster schließen", "push button")
    taste("Tab")
    fokussiert(uhr, "Über Zonaklok", "push button")
    warten(lambda: ereignisse.gekommen("focus:", "Über Zonaklok") or
           ereignisse.gekommen("object:state-changed:focused", "Über Zonaklok", lambda e: e[2] == 1),
           "the focus event of the About button")
    taste("shift+Tab")
    fokussiert(uhr, "Fenster schließen", "push button")

    print("checked: Tab", flush=True)
    # Shift+F10: the context menu at the button, its first line lit; Escape closes it.
    taste("shift+F10")
    menue = warten(lambda: next((k for k in uhr if k is not None and k.getRoleName() == "menu"), None), "the menu")
    if menue is not None:
        zeilen = [(k.getRoleName(), k.name) for k in menue]
        pruefen(zeilen == [("menu item", "Gebührenzähler ..."), ("menu item", "Wochenübersicht ..."),
                           ("separator", ""), ("menu item", "Über Zonaklok"), ("menu item", "Fenster schließen")],
                "the menu's lines: %r" % (zeilen,))
        fokussiert(menue, "Gebührenzähler ...", "menu item")
        taste("Escape")
        warten(lambda: not any(k is not None and k.getRoleName() == "menu" for k in uhr), "the menu to close")

    print("checked: the context menu", flush=True)
    # F2's meter: Tab reaches the zones, an arrow checks the next, Space starts the call.
    taste("F2")
    zaehler = warten(lambda: rahmen(app, "Zonaklok - Gebührenzähler"), "the meter's frame")
    if zaehler is not None:
        fokussiert(zaehler, "Start", "push button")
        taste("Tab")
        fokussiert(zaehler, "Zurücksetzen", "push button")
        taste("Tab")
        fokussiert(zaehler, "City", "radio button")
        taste("Right")
        region = fokussiert(zaehler, "Region 50", "radio button")
        warten(lambda: hat(region, pyatspi.STATE_CHECKED), "Region 50 checked by the arrow")
        pruefen(not hat(finden(zaehler, "City", "radio button"), pyatspi.STATE_CHECKED), "City unchecked")
        taste("Tab")
        fokussiert(zaehler, "Start", "push button")
        taste("space")
        fokussiert(zaehler, "Stopp", "push button")
        dauer = wert(zaehler, "Dauer")
        warten(lambda: text(dauer) not in (None, "0:00:00"), "the meter's duration to run")
        warten(lambda: ereignisse.gekommen("object:text-changed:insert", "Dauer"), "a text event of the duration")
        taste("Escape")
        warten(lambda: rahmen(app, "Zonaklok - Gebührenzähler") is None, "the meter to close")

    print("checked: the meter", flush=True)
    # The period changes at 18:00 and is said politely, and shown as a notification; the time is not said.
    tarif = wert(uhr, "Tarifzeit")
    warten(lambda: text(tarif) == "Freizeittarif", "the period to change at 18:00")
    warten(lambda: ereignisse.gekommen("object:announcement", "Tarifzeit",
                                       lambda e: e[4] == "Freizeittarif" and e[2] == 1), "the polite announcement")
    warten(lambda: ereignisse.gekommen("object:state-changed:showing", "Freizeittarif", lambda e: e[2] == 1),
           "the notification shown")
    pruefen(not ereignisse.gekommen("object:announcement", "Uhrzeit"), "the time must not be said")
    warten(lambda: ereignisse.gekommen("object:text-changed:insert", "Uhrzeit"), "a text event of the time")

    print("checked: the change of period", flush=True)
    # F1's viewer: its page with paragraphs and links; Tab to a link, Enter follows it.
    taste("F1")
    hilfe = programm("view.exe")
    if hilfe is not None:
        seite = warten(lambda: mit_rolle(hilfe, "document frame"), "the viewer's page")
        if seite is not None:
            absaetze = [k for k in seite if k is not None and k.getRoleName() in ("paragraph", "heading")]
            pruefen(len(absaetze) > 20, "the page's paragraphs: %d" % len(absaetze))
            gezeigt = [hat(k, pyatspi.STATE_SHOWING) for k in absaetze]
            pruefen(0 < sum(gezeigt) < len(absaetze), "some paragraphs in view, not all")
            verweise = [l for a in absaetze for l in a if l is not None and l.getRoleName() == "link"]
            pruefen(len(verweise) > 3, "the contents' links: %d" % len(verweise))
            taste("Tab")
            verweis = warten(lambda: next((l for l in verweise if hat(l, pyatspi.STATE_FOCUSED)), None),
                             "a link with the focus")
            if verweis is not None:
                ziel = verweis.name
                taste("Return")
                warten(lambda: [hat(k, pyatspi.STATE_SHOWING) for k in absaetze] != gezeigt,
                       "the jump to %r: the page scrolled" % ziel)
                pruefen(any(k.getRoleName() == "heading" and k.name == ziel and hat(k, pyatspi.STATE_SHOWING)
                            for k in absaetze), "the chapter %r in view" % ziel)
            taste("Escape")

    print("checked: the viewer", flush=True)
    # The close button's action ends the clock: the shell checks its status.
    finden(uhr, "Fenster schließen", "push button").queryAction().doAction(0)


def lauschen(sekunden):
    """Listens to every event of every program for that long, asking nothing back."""
    gezaehlt = []
    pyatspi.Registry.registerEventListener(lambda e: gezaehlt.append(e.type), "object:", "window:", "focus:")
    ende = time.monotonic() + sekunden
    kontext = GLib.MainContext.default()
    print("lauscht", flush=True)
    while time.monotonic() < ende:
        kontext.iteration(False)
        time.sleep(0.02)
    print("%d events" % len(gezaehlt), flush=True)


def main():
    if len(sys.argv) == 3 and sys.argv[1] == "zeigen":
        app = programm(sys.argv[2])
        if app is not None:
            print("\n".join(zeilen(app)))
    elif len(sys.argv) == 2 and sys.argv[1] == "probe":
        probe()
    elif len(sys.argv) == 2 and sys.argv[1] == "uhr":
        uhr()
    elif len(sys.argv) == 3 and sys.argv[1] == "lauschen":
        lauschen(float(sys.argv[2]))
    else:
        print("usage: zugang_leser.py zeigen PROGRAM | probe | uhr | lauschen SECONDS", file=sys.stderr)
        return 2
    return 1 if fehler else 0


if __name__ == "__main__":
    sys.exit(main())
