# The platform's source files, library by library (zk_quellen, cmake/Quellen.cmake).

# The window system on the headless host and the text-only one, in both builds.
zk_quellen(zk_fenstersystem_quellen fenster.cpp gpi.cpp knopf.cpp maler.cpp schriftform.cpp textmass.cpp
           textmessen.cpp host_headless.cpp menue.cpp radioknopf.cpp knopfdruck.cpp fensterzustand.cpp
           plattform.cpp tastenweg.cpp uhr.cpp zugangsbaum.cpp zugangsstelle.cpp platz.cpp host_textausgabe.cpp)
# The desktop's part of it: the font through the drawing module, PNG files, starting programs,
# choosing and loading a host.
zk_quellen(zk_fenstersystem_desktop_quellen schrift.cpp pngdatei.cpp programm.cpp hostwahl.cpp)
# The browser's part: the headless host's frames shown on canvases.
zk_quellen(zk_fenstersystem_browser_quellen host_canvas.cpp)

# The desktop's modules and build tools.
zk_quellen(zk_zeichnen_quellen zeichenmodul.cpp ../basis/cp437.cpp)
zk_quellen(zk_icon_roh_quellen icon_roh.cpp)
zk_quellen(zk_host_x11_teile_quellen x11hinweise.cpp x11ressourcen.cpp)
zk_quellen(zk_host_x11_quellen host_x11.cpp host_x11_bild.cpp)
zk_quellen(zk_host_wayland_quellen host_wayland.cpp host_wayland_ausgaben.cpp host_wayland_sitz.cpp host_wayland_deko.cpp)

# Accessibility (zugang.cmake): the question and loading the module on the desktop, the AT-SPI2
# module; the tree is the window system's, in both builds.
zk_quellen(zk_zugang_kern_quellen zugangsfrage.cpp zugangswahl.cpp)
zk_quellen(zk_zugang_quellen zugang_atspi.cpp)
