#!/usr/bin/env python3
"""Reads what a screen reader reads of the running brelvik-calc over AT-SPI.

Every control of its windows that a person reaches with the keyboard (focusable and showing) must
have a name, its own or that of the label that names it, and a role that says what it is. The
windows expected are given by their count; the rows of a table, the items of a list and the
entries of a drop-down list are left out (their names are their texts). Prints one line per window
and every control without a name; exits with 1 when one lacks it or a window is missing.

Usage: check_names.py WINDOWS [TIMEOUT]
"""
import sys
import time

import pyatspi

# Roles that say nothing of what a control is.
NO_ROLE = {pyatspi.ROLE_INVALID, pyatspi.ROLE_UNKNOWN, pyatspi.ROLE_FILLER, pyatspi.ROLE_PANEL}
# Whose children are rows, items or entries, each named by its text.
NOT_ENTERED = {pyatspi.ROLE_TABLE, pyatspi.ROLE_TREE_TABLE, pyatspi.ROLE_TREE, pyatspi.ROLE_LIST,
               pyatspi.ROLE_COMBO_BOX}


def find_application(timeout):
    desktop = pyatspi.Registry.getDesktop(0)
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        for index in range(desktop.childCount):
            application = desktop.getChildAtIndex(index)
            if application is not None and application.name == "brelvik-calc":
                return application
        time.sleep(0.1)
    return None


def name_of(node):
    """The node's name, else that of the label that names it."""
    if (node.name or "").strip():
        return node.name.strip()
    for relation in node.getRelationSet():
        if relation.getRelationType() != pyatspi.RELATION_LABELLED_BY:
            continue
        for index in range(relation.getNTargets()):
            label = relation.getTarget(index)
            if label is not None and (label.name or "").strip():
                return label.name.strip()
    return ""


def reached(node, found):
    """Appends to "found" every control below "node" that the keyboard reaches."""
    for index in range(node.childCount):
        child = node.getChildAtIndex(index)
        if child is None:
            continue
        states = child.getState()
        # A label is read as its text; an empty status line has nothing to say.
        if (states.contains(pyatspi.STATE_FOCUSABLE) and states.contains(pyatspi.STATE_SHOWING)
                and child.getRole() != pyatspi.ROLE_LABEL):
            found.append(child)
        if child.getRole() not in NOT_ENTERED:
            reached(child, found)


def main():
    windows_expected = int(sys.argv[1])
    timeout = float(sys.argv[2]) if len(sys.argv) > 2 else 20
    application = find_application(timeout)
    if application is None:
        print("FAIL: brelvik-calc is not on the accessibility bus")
        return 1
    end = time.monotonic() + timeout
    while application.childCount < windows_expected and time.monotonic() < end:
        time.sleep(0.1)
    failed = application.childCount < windows_expected
    if failed:
        print(f"FAIL: {application.childCount} windows, not {windows_expected}")
    for index in range(application.childCount):
        window = application.getChildAtIndex(index)
        controls = []
        reached(window, controls)
        nameless = [control for control in controls
                    if not name_of(control) or control.getRole() in NO_ROLE]
        print(f"{window.name}: {len(controls)} controls, {len(nameless)} without a name or role")
        for control in nameless:
            print(f"  FAIL: {control.getRoleName()} {control.name!r} "
                  f"({control.description or 'no description'})")
        failed = failed or bool(nameless) or not controls
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
