// The page's script (appended to emscripten's loader): reads the URL's parameters, opens the clock
// and ticks it just after each second, copies each shown frame onto a canvas of its own, and hands
// keys and the mouse's buttons to the window system.
(function () {
  "use strict";
  var optionen = { at: "--at", layout: "--layout", scale: "--scale" };
  var KC_SHIFT = 0x08, KC_CTRL = 0x10, KC_ALT = 0x20;
  var tasten = { F1: 0x20, Enter: 0x08, Escape: 0x0f, Tab: 0x06, Backspace: 0x05, " ": 0x10, PageUp: 0x11,
                 PageDown: 0x12, End: 0x13, Home: 0x14, ArrowLeft: 0x15, ArrowUp: 0x16, ArrowRight: 0x17,
                 ArrowDown: 0x18 };
  // The windows beside the clock: F2 and F3, or meter=1 and week=1 in the URL.
  var nebenfenster = { F2: 0, F3: 1, meter: 0, week: 1 };
  // CanvasMausart: a move, the left button's press and release, the right button's.
  var MAUS_BEWEGEN = 0, DRUECKEN = { 0: 1, 2: 3 }, LOSLASSEN = { 0: 2, 2: 4 };
  var start = 0;
  var steht = false;
  var leinwaende = {}; // frame -> its canvas
  var gehalten = null; // the canvas that holds a button, and which
  var knopf = 0;

  function zeile(text) {
    document.getElementById("zeile").textContent = text;
    document.getElementById("fuss").hidden = false;
  }

  // The parameters: the command line's options one a line, the zone, the windows to open; the
  // first unknown or malformed one is said, and none is used.
  function parameter() {
    var p = { woerter: [], zone: "", oeffnen: [], fehler: "" };
    new URLSearchParams(location.search).forEach(function (wert, name) {
      if (p.fehler) return;
      if (optionen[name]) p.woerter.push(optionen[name], wert);
      else if (name === "zone") p.zone = wert;
      else if ((name === "stand" || name in nebenfenster) && wert !== "1" && wert !== "0")
        p.fehler = "zonaklok: " + name + "=" + wert + ": nur 1 oder 0";
      else if (name === "stand") steht = wert === "1";
      else if (name === "meter" || name === "week") { if (wert === "1") p.oeffnen.push(nebenfenster[name]); }
      else p.fehler = "zonaklok: unbekannter Parameter \u201e" + name + "\u201c (at, layout, scale, zone, meter, week, stand)";
    });
    if (p.fehler) { p.woerter = []; p.zone = ""; p.oeffnen = []; steht = false; }
    return p;
  }

  function text(s) {
    var laenge = s.length * 4 + 1;
    var zeiger = Module._malloc(laenge);
    Module.stringToUTF8(s, zeiger, laenge);
    return zeiger;
  }

  // Logical client coordinates of the event over the canvas, from its lower left corner.
  function maus(c, art, e) {
    var r = c.getBoundingClientRect();
    var s = c.width / r.width / Module._zk_skala();
    Module._zk_maus(Number(c.dataset.rahmen), art, Math.floor((e.clientX - r.left) * s),
                    Math.floor((r.bottom - e.clientY) * s));
    eingabe();
  }

  function leinwand(rahmen) {
    var c = document.createElement("canvas");
    c.id = rahmen === Module._zk_uhr_rahmen() ? "uhr" : "rahmen-" + rahmen;
    c.dataset.rahmen = String(rahmen);
    c.addEventListener("mousedown", function (e) {
      if (!(e.button in DRUECKEN) || gehalten) return;
      e.preventDefault();
      gehalten = c;
      knopf = e.button;
      maus(c, DRUECKEN[knopf], e);
    });
    c.addEventListener("contextmenu", function (e) { e.preventDefault(); });
    document.getElementById("bildschirm").appendChild(c);
    return c;
  }

  // The i-th shown frame's place, size, fassung and changed part; with kopie (1: what changed since
  // its canvas's copy, 2: all) its picture too, a view of the program's memory to be drawn before
  // the next call into it.
  function rahmenBild(i, kopie, mass, zeiger) {
    if (!Module._zk_rahmen_bild(i, kopie, mass, zeiger)) return null;
    var m = Module.HEAP32.subarray(mass >> 2, (mass >> 2) + 10);
    var b = { x: m[0], y: m[1], breite: m[2], hoehe: m[3], rahmen: m[4], fassung: m[5],
              neu: [m[6], m[7], m[8], m[9]], daten: null };
    var p = Module.HEAP32[zeiger >> 2] >>> 0;
    if (kopie && p)
      b.daten = new ImageData(new Uint8ClampedArray(Module.HEAPU8.buffer, p, b.breite * b.hoehe * 4),
                              b.breite, b.hoehe);
    return b;
  }

  // Every shown frame onto its canvas, where it lies on the screen (the upper left one at the
  // page's corner); canvases of frames that are gone go too. Of a picture that changed since its
  // canvas got it only the changed part is copied.
  function zeichnen() {
    var n = Module._zk_rahmen_anzahl();
    var mass = Module._malloc(10 * 4);
    var zeiger = Module._malloc(4);
    var bilder = [];
    for (var i = 0; i < n; ++i) {
      var b = rahmenBild(i, 0, mass, zeiger);
      if (b) bilder.push(b);
    }
    var links = Infinity, oben = Infinity;
    bilder.forEach(function (b) { links = Math.min(links, b.x); oben = Math.min(oben, b.y); });
    var dpr = window.devicePixelRatio || 1;
    var gezeigt = {};
    var breite = 0, hoehe = 0;
    bilder.forEach(function (b, i) {
      var c = leinwaende[b.rahmen] || (leinwaende[b.rahmen] = leinwand(b.rahmen));
      var ganz = c.width !== b.breite || c.height !== b.hoehe || !c.dataset.fassung;
      if (c.width !== b.breite || c.height !== b.hoehe) {
        c.width = b.breite;
        c.height = b.hoehe;
        c.style.width = b.breite / dpr + "px";
        c.style.height = b.hoehe / dpr + "px";
      }
      c.style.left = (b.x - links) / dpr + "px";
      c.style.top = (b.y - oben) / dpr + "px";
      c.style.zIndex = String(i);
      if (ganz || c.dataset.fassung !== String(b.fassung)) {
        var bild = rahmenBild(i, ganz ? 2 : 1, mass, zeiger);
        if (bild && bild.daten && bild.neu[2] > 0)
          c.getContext("2d").putImageData(bild.daten, 0, 0, bild.neu[0], bild.neu[1], bild.neu[2], bild.neu[3]);
        c.dataset.fassung = String(b.fassung);
        // A standing page is for tests and pictures: each canvas carries its picture as PNG.
        if (steht) c.dataset.png = c.toDataURL("image/png");
      }
      gezeigt[b.rahmen] = true;
      breite = Math.max(breite, (b.x - links + b.breite) / dpr);
      hoehe = Math.max(hoehe, (b.y - oben + b.hoehe) / dpr);
    });
    Module._free(zeiger);
    Module._free(mass);
    Object.keys(leinwaende).forEach(function (r) {
      if (!gezeigt[r]) { leinwaende[r].remove(); delete leinwaende[r]; }
    });
    var bildschirm = document.getElementById("bildschirm");
    bildschirm.style.width = breite + "px";
    bildschirm.style.height = hoehe + "px";
    // The first painted canvas, from navigation start (bench/web.sh reads it); the page's foot in
    // the frame after it, so that its text does not hold the clock's first picture up.
    if (!bildschirm.dataset.erstesBild && bilder.length) {
      bildschirm.dataset.erstesBild = performance.now().toFixed(1);
      requestAnimationFrame(function () {
        setTimeout(function () { document.getElementById("fuss").hidden = false; }, 0);
      });
    }
  }

  function angehalten() {
    zeichnen();
    zeile("Die Uhr ist angehalten: ihr Fenster wurde geschlossen. Neu laden startet sie wieder.");
    document.body.dataset.angehalten = "1";
  }

  function jetzt() { return performance.now() - start; }

  // Input is handled at once, as the desktop's loop would; false once the clock has stopped.
  function eingabe() {
    if (!Module._zk_schritt(jetzt())) { angehalten(); return false; }
    zeichnen();
    return true;
  }

  // One tick just after each second of the page's clock, as on the desktop.
  function ticken() {
    if (!eingabe() || steht) return;
    setTimeout(ticken, 1000 - (jetzt() % 1000) + 2);
  }

  function taste(e) {
    if (e.key in nebenfenster && e.key.charAt(0) === "F") {
      e.preventDefault();
      Module._zk_nebenfenster(nebenfenster[e.key]);
      eingabe();
      return;
    }
    var vk = tasten[e.key];
    var zeichen = e.key.length === 1 && e.key.charCodeAt(0) < 0x80 ? e.key.charCodeAt(0) : 0;
    if (vk === undefined && !zeichen) return;
    e.preventDefault();
    var umschalter = (e.shiftKey ? KC_SHIFT : 0) | (e.ctrlKey ? KC_CTRL : 0) | (e.altKey ? KC_ALT : 0);
    Module._zk_taste(vk || 0, vk ? 0 : zeichen, umschalter);
    eingabe();
  }

  // The help book as a page of its own, in the reader's language (the window system's F1 and
  // "Über Zonaklok" come here).
  Module.hilfeOeffnen = function () {
    window.open(/^de\b/i.test(navigator.language || "") ? "hilfe.html" : "hilfe.en.html", "_blank");
  };

  Module.onRuntimeInitialized = function () {
    var p = parameter();
    var woerter = text(p.woerter.join("\n"));
    var zone = text(p.zone);
    // The glyphs the page's start-up fetched (index.html), for the device's scale and the URL's.
    Module.atlanten.forEach(function (a) {
      var zeiger = Module._malloc(a.bytes.length);
      Module.HEAPU8.set(a.bytes, zeiger);
      Module._zk_schrift(a.skala, zeiger, a.bytes.length);
      Module._free(zeiger);
    });
    var skala = Module.geraeteSkala;
    // The virtual time counts from the beginning of the second the clock starts at.
    start = performance.now() - (Date.now() % 1000);
    var offen = Module._zk_starten(woerter, zone, skala, steht ? 1 : 0);
    Module._free(woerter);
    Module._free(zone);
    var grund = Module.UTF8ToString(Module._zk_fehler());
    var fehler = p.fehler || (grund && "zonaklok: " + grund);
    if (fehler) { zeile(fehler); steht = false; }
    if (!offen) { angehalten(); return; }
    p.oeffnen.forEach(function (art) { Module._zk_nebenfenster(art); });
    if (!eingabe()) return;
    if (!steht) setTimeout(ticken, 1000 - (jetzt() % 1000) + 2);
    document.addEventListener("keydown", taste);
    document.addEventListener("mousemove", function (e) { if (gehalten) maus(gehalten, MAUS_BEWEGEN, e); });
    document.addEventListener("mouseup", function (e) {
      if (!gehalten || e.button !== knopf) return;
      var c = gehalten;
      gehalten = null;
      maus(c, LOSLASSEN[knopf], e);
    });
  };
})();
