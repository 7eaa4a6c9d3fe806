#!/usr/bin/env python3
"""Serves the browser edition's site to the phones and tablets nearby.

Usage: serve.py SITE_DIR [PORT]   (`make serve` builds the site and runs it)

Serves SITE_DIR, and nothing outside it, read-only (Python's own static
server answers GET and HEAD alone) on every IPv4 interface, and prints the
addresses a device on the same network opens, with a QR code of the first
where qrencode is installed. PORT 0 takes a free port. Ctrl+C stops it.
"""
import functools
import http.server
import ipaddress
import os
import shutil
import signal
import socket
import subprocess
import sys


class SiteHandler(http.server.SimpleHTTPRequestHandler):
    # The manifest's own type, whatever the system's list of types says.
    extensions_map = {
        **http.server.SimpleHTTPRequestHandler.extensions_map,
        ".webmanifest": "application/manifest+json",
        ".js": "text/javascript",
    }


def outward_address():
    """The address this computer's traffic leaves by (its default route):
    the one a device nearby most likely reaches. No packet is sent."""
    try:
        with socket.socket(socket.AF_INET, socket.SOCK_DGRAM) as probe:
            probe.connect(("192.0.2.1", 9))
            return probe.getsockname()[0]
    except OSError:
        return None


def interface_addresses():
    """Every IPv4 address of the interfaces that are up, by iproute2; where
    it is missing, each interface's own address, as Linux gives it."""
    found = []
    if shutil.which("ip"):
        try:
            listing = subprocess.run(["ip", "-4", "-o", "addr", "show", "up"],
                                     capture_output=True, text=True, check=True).stdout
        except (OSError, subprocess.CalledProcessError):
            listing = ""
        for line in listing.splitlines():
            fields = line.split()
            if "inet" in fields:
                found.append(fields[fields.index("inet") + 1].split("/")[0])
    if not found and sys.platform.startswith("linux"):
        import fcntl
        import struct
        siocgifaddr = 0x8915
        with socket.socket(socket.AF_INET, socket.SOCK_DGRAM) as probe:
            for _, name in socket.if_nameindex():
                try:
                    answer = fcntl.ioctl(probe.fileno(), siocgifaddr, struct.pack("256s", name.encode()[:15]))
                except OSError:
                    continue  # no IPv4 address
                found.append(socket.inet_ntoa(answer[20:24]))
    return found


def network_addresses():
    """This computer's IPv4 addresses other than its loopback, the
    outward one first."""
    found = []
    for address in [outward_address(), *interface_addresses()]:
        if address and address not in found and not ipaddress.ip_address(address).is_loopback:
            found.append(address)
    return found


def print_qr_code(url):
    qrencode = shutil.which("qrencode")
    if not qrencode:
        return
    # With colours of its own on a terminal, so that a dark one scans alike.
    kind = "ANSIUTF8" if sys.stdout.isatty() else "UTF8"
    subprocess.run([qrencode, "-t", kind, "-m", "2", url], check=False)


def main():
    if len(sys.argv) not in (2, 3):
        sys.exit(__doc__.strip().splitlines()[2])
    site = sys.argv[1]
    try:
        port = int(sys.argv[2]) if len(sys.argv) == 3 else 8000
        if not 0 <= port <= 65535:
            raise ValueError
    except ValueError:
        sys.exit(f"serve: no such port: {sys.argv[2]}")
    if not os.path.isfile(os.path.join(site, "index.html")):
        sys.exit(f"serve: {site} holds no index.html: build it with make web")
    handler = functools.partial(SiteHandler, directory=site)
    try:
        server = http.server.ThreadingHTTPServer(("0.0.0.0", port), handler)
    except OSError as error:
        sys.exit(f"serve: cannot listen on port {port}: {error.strerror} (make serve PORT=... chooses another)")
    port = server.server_address[1]
    addresses = network_addresses()
    urls = [f"http://{address}:{port}/" for address in addresses]
    with server:
        if urls:
            print(f"Serving {site} on port {port}. On a phone or a tablet on this network, open:")
            for url in urls:
                print(f"  {url}")
        else:
            print(f"Serving {site} on port {port}; this computer is on no network a device could reach.")
        print(f"On this computer: http://127.0.0.1:{port}/")
        sys.stdout.flush()
        if urls:
            print_qr_code(urls[0])
        print("Ctrl+C stops it.", flush=True)
        # Ctrl+C stops it even where it was started in the background of a
        # shell without job control, which leaves SIGINT ignored.
        signal.signal(signal.SIGINT, signal.default_int_handler)
        try:
            server.serve_forever()
        except KeyboardInterrupt:
            # A second Ctrl+C while it closes changes nothing.
            signal.signal(signal.SIGINT, signal.SIG_IGN)
            print("\nStopped.", flush=True)


if __name__ == "__main__":
    main()
