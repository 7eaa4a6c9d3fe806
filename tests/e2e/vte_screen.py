"""Runs a command in a VTE terminal of 80 x 25 under X, for the end-to-end
tests: at every change of the screen its rows, one a line, go to a file.
Usage: vte_screen.py FILE WINDOW-CLASS COMMAND [ARGUMENT...]"""
import os
import sys
import warnings

import gi

gi.require_version("Gtk", "3.0")
gi.require_version("Vte", "2.91")
from gi.repository import GLib, Gtk, Vte  # noqa: E402

warnings.simplefilter("ignore", DeprecationWarning)
screen_file, window_class, command = sys.argv[1], sys.argv[2], sys.argv[3:]

window = Gtk.Window(title=window_class)
window.set_wmclass(window_class, window_class)
window.set_resizable(False)
terminal = Vte.Terminal()
terminal.set_size(80, 25)
window.add(terminal)


def write_screen(*_):
    # The rows shown; the cursor's row is counted from wherever VTE's own
    # numbering of the alternate screen starts, so it is left out.
    text = terminal.get_text()[0]
    with open(screen_file + ".new", "w", encoding="utf-8") as out:
        out.write("? ?\n" + text)
    os.replace(screen_file + ".new", screen_file)


terminal.connect("contents-changed", write_screen)
terminal.connect("child-exited", lambda *_: Gtk.main_quit())
window.connect("destroy", Gtk.main_quit)
terminal.spawn_async(Vte.PtyFlags.DEFAULT, None, command, None, GLib.SpawnFlags.SEARCH_PATH, None, None, -1, None,
                     None, None)
window.show_all()
Gtk.main()
