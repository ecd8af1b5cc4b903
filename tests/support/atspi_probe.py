#!/usr/bin/python3
"""Reads and drives a running program through the accessibility bus, as a screen reader does.

    atspi_probe.py tree APP             every showing object: role, name, description, value
    atspi_probe.py press APP NAME       the press action of the object so named
    atspi_probe.py set APP NAME VALUE   the value of the slider so named
    atspi_probe.py text APP NAME        the text of the object so named
    atspi_probe.py describe APP NAME SECONDS
                                        each description the object so named takes, as told
                                        by its events, for that long (one line each)
    atspi_probe.py menus APP SECONDS    each menu an item of which takes the focus, for that
                                        long, as a screen reader reads it on entering it: a
                                        line "menu", one for each item (role, name, and
                                        "checked" when it is), and a line "end"

APP is the application's name on the bus. Exits with 2 when the application or the object is
not found within 20 seconds.
"""

import sys
import time

import pyatspi
from gi.repository import GLib


def application(name):
    deadline = time.time() + 20
    while time.time() < deadline:
        desktop = pyatspi.Registry.getDesktop(0)
        for app in desktop:
            if app is not None and app.name == name:
                return app
        time.sleep(0.2)
    sys.exit(f"no application {name} on the accessibility bus")


def walk(node, depth=0):
    if depth > 40:
        return
    yield node
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is not None:
            yield from walk(child, depth + 1)


def showing(node):
    return node.getState().contains(pyatspi.STATE_SHOWING)


def has(node, query):
    try:
        query(node)
        return True
    except NotImplementedError:
        return False


def find(app, name, query=None):
    """The first showing object so named that has the interface query asks for (a label may
    carry the name of the control it labels). A control comes before a label of the same name
    (a panel's title names its content too)."""
    deadline = time.time() + 20
    while time.time() < deadline:
        found = [node for node in walk(app)
                 if node.name == name and showing(node) and (query is None or has(node, query))]
        controls = [node for node in found if node.getRoleName() != "label"]
        if controls or found:
            return (controls or found)[0]
        time.sleep(0.2)
    print(f"no showing object named {name!r}", file=sys.stderr)
    sys.exit(2)


def value_of(node):
    try:
        return str(node.queryValue().currentValue)
    except NotImplementedError:
        return ""


def main(argv):
    command, app = argv[1], application(argv[2])
    if command == "tree":
        for node in walk(app):
            if showing(node):
                print("\t".join([node.getRoleName(), node.name, node.description, value_of(node)]))
    elif command == "press":
        action = find(app, argv[3], lambda n: n.queryAction()).queryAction()
        names = [action.getName(i).lower() for i in range(action.nActions)]
        action.doAction(names.index("press"))
    elif command == "set":
        find(app, argv[3], lambda n: n.queryValue()).queryValue().currentValue = float(argv[4])
    elif command == "text":
        text = find(app, argv[3], lambda n: n.queryText()).queryText()
        print(text.getText(0, -1))
    elif command == "describe":
        target, seconds = find(app, argv[3]), float(argv[4])

        def told(event):
            if event.source == target:
                print(event.source.description, flush=True)

        pyatspi.Registry.registerEventListener(told, "object:property-change:accessible-description")
        GLib.timeout_add(int(seconds * 1000), pyatspi.Registry.stop)
        print("listening", flush=True)
        pyatspi.Registry.start()
    elif command == "menus":
        # A pop-up menu is not among the application's windows: it is met through its items
        # taking the focus.
        seconds = float(argv[3])
        entered = []

        def focused(event):
            try:
                item = event.source
                if event.detail1 != 1 or "menu item" not in item.getRoleName() or item.getApplication() != app:
                    return
                menu = item.parent
                if menu is None or (entered and entered[-1] == menu):
                    return
                lines = ["menu"]
                for i in range(menu.childCount):
                    child = menu.getChildAtIndex(i)
                    if child is None or child.getRoleName() == "separator":
                        continue
                    checked = "checked" if child.getState().contains(pyatspi.STATE_CHECKED) else ""
                    lines.append("\t".join([child.getRoleName(), child.name, checked]))
                lines.append("end")
            except GLib.Error:
                return  # the menu closed meanwhile
            entered.append(menu)
            print("\n".join(lines), flush=True)

        pyatspi.Registry.registerEventListener(focused, "object:state-changed:focused")
        GLib.timeout_add(int(seconds * 1000), pyatspi.Registry.stop)
        print("listening", flush=True)
        pyatspi.Registry.start()
    else:
        sys.exit(f"unknown command {command}")


if __name__ == "__main__":
    main(sys.argv)
