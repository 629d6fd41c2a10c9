#!/usr/bin/python3
# Prints the accessibility tree of a running Ostrel Prüfbuch window as assistive technology sees
# it over AT-SPI: role, name, states and screen rectangle of every element, and at the end the
# controls a person operates (buttons, fields, boxes) that carry no name. Checks that drive the
# real window from outside find their controls here and click them with xdotool.
#
# Start the application inside a D-Bus session with the accessibility bus, for example:
#   dbus-run-session -- bash -c '/usr/libexec/at-spi-bus-launcher --launch-immediately & sleep 1;
#     QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 ostrel-pruefbuch & sleep 8; tools/zugaenglichkeitsbaum.py'
# Needs Debian's at-spi2-core and python3-pyatspi. Exit code 1 when a control has no name.
import sys
import time

import pyatspi

BEDIENELEMENTE = {pyatspi.ROLE_PUSH_BUTTON, pyatspi.ROLE_TOGGLE_BUTTON, pyatspi.ROLE_CHECK_BOX,
                  pyatspi.ROLE_RADIO_BUTTON, pyatspi.ROLE_TEXT, pyatspi.ROLE_ENTRY, pyatspi.ROLE_COMBO_BOX,
                  pyatspi.ROLE_MENU_ITEM, pyatspi.ROLE_SLIDER, pyatspi.ROLE_SPIN_BUTTON}
ZUSTAENDE = {pyatspi.STATE_FOCUSABLE: "fokussierbar", pyatspi.STATE_FOCUSED: "fokussiert",
             pyatspi.STATE_SHOWING: "sichtbar", pyatspi.STATE_ENABLED: "bedienbar"}


def anwendung(warten_s=30.0):
    ende = time.monotonic() + warten_s
    while time.monotonic() < ende:
        schreibtisch = pyatspi.Registry.getDesktop(0)
        for i in range(schreibtisch.childCount):
            kind = schreibtisch.getChildAtIndex(i)
            if kind is not None and "ostrel" in (kind.name or "").lower():
                return kind
        time.sleep(0.5)
    return None


def gang(element, tiefe, namenlos):
    zustand = element.getState()
    zustaende = [text for art, text in ZUSTAENDE.items() if zustand.contains(art)]
    try:
        r = element.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        ort = f"{r.x},{r.y} {r.width}x{r.height}"
    except NotImplementedError:
        ort = "-"
    print(f"{'  ' * tiefe}{element.getRoleName()} | {element.name!r} | {','.join(zustaende)} | {ort}")
    if element.getRole() in BEDIENELEMENTE and zustand.contains(pyatspi.STATE_SHOWING) and not element.name:
        namenlos.append(f"{element.getRoleName()} bei {ort}")
    for i in range(element.childCount):
        kind = element.getChildAtIndex(i)
        if kind is not None:
            gang(kind, tiefe + 1, namenlos)


def main():
    app = anwendung()
    if app is None:
        print("Kein Fenster von Ostrel Prüfbuch im Zugänglichkeitsbaum gefunden.", file=sys.stderr)
        return 2
    namenlos = []
    gang(app, 0, namenlos)
    for eintrag in namenlos:
        print(f"Ohne Namen: {eintrag}", file=sys.stderr)
    return 1 if namenlos else 0


if __name__ == "__main__":
    sys.exit(main())
