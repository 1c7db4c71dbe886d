"""HTTP and HTTPS servers on loopback for the network tests.

    loopback_server.py FOLDER OPENSSL

Makes a certificate for 127.0.0.1 and ::1 in FOLDER with the openssl command, starts an http and
an https server on ports the system chooses, and prints one JSON line on stdout:
{"http": PORT, "https": PORT, "closed": PORT, "certificate": PATH}; "closed" is a port nothing
listens on. It exits when its standard input closes (the test ended, or died) or after
LIFETIME_SECONDS, whichever comes first.

Paths:
  /text             a short text document
  /bytes/N          N bytes with a Content-Length
  /endless          bytes until the client hangs up, no Content-Length (the connection ends
                    the body)
  /endless-chunked  the same in chunked encoding
  /huge-length      declares 10 MiB and sends them
  /slow             waits SLOW_SECONDS, then a short text
  /status/N         status N with a short body
  /redirect?to=URL  302 to URL
  /chain/N          N redirects on the same server, the last one to /text
  anything else     the file of that path under FOLDER/site (names of letters, digits, '.',
                    '-' and '_' only), or 404

Every request's path is appended to FOLDER/requests.log as it arrives, one a line.
"""

import http.server
import json
import os
import re
import select
import socket
import ssl
import subprocess
import sys
import threading
import time
import urllib.parse

LIFETIME_SECONDS = 120
SLOW_SECONDS = 5
TEXT = b"hello from loopback\n"
SITE_NAME = re.compile(r"^[A-Za-z0-9_-][A-Za-z0-9._-]*$")
LOG_LOCK = threading.Lock()


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    server_version = "loopback"

    def log_message(self, *args):
        pass

    def send_body(self, status, body, content_type="text/plain"):
        self.send_response(status)
        if status == 204 or status == 304 or status < 200:
            # These answers never have a body. Bytes sent after one stay in the kept connection
            # and are read as the next request's answer, which the client takes for HTTP/0.9.
            self.end_headers()
            return
        self.send_header("Content-Type", content_type)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def redirect(self, location):
        self.send_response(302)
        self.send_header("Location", location)
        self.send_header("Content-Length", "0")
        self.end_headers()

    def stream(self, chunked):
        self.send_response(200)
        self.send_header("Content-Type", "application/octet-stream")
        if chunked:
            self.send_header("Transfer-Encoding", "chunked")
        else:
            self.send_header("Connection", "close")
            self.close_connection = True
        self.end_headers()
        block = b"x" * 16384
        deadline = time.monotonic() + 30
        try:
            while time.monotonic() < deadline:
                if chunked:
                    self.wfile.write(b"%x\r\n%s\r\n" % (len(block), block))
                else:
                    self.wfile.write(block)
        except OSError:
            pass  # the client hung up, as it should
        self.close_connection = True

    def site_file(self, path):
        parts = path.strip("/").split("/")
        if not all(SITE_NAME.match(part) for part in parts):
            return None
        file = os.path.join(self.server.folder, "site", *parts)
        return file if os.path.isfile(file) else None

    def do_GET(self):
        url = urllib.parse.urlsplit(self.path)
        parts = url.path.strip("/").split("/")
        with LOG_LOCK, open(os.path.join(self.server.folder, "requests.log"), "a") as log:
            log.write(url.path + "\n")
        try:
            if url.path == "/text":
                self.send_body(200, TEXT)
            elif parts[0] == "bytes" and len(parts) == 2:
                self.send_body(200, b"b" * int(parts[1]), "application/octet-stream")
            elif url.path == "/endless":
                self.stream(chunked=False)
            elif url.path == "/endless-chunked":
                self.stream(chunked=True)
            elif url.path == "/huge-length":
                size = 10 * 1024 * 1024
                self.send_response(200)
                self.send_header("Content-Length", str(size))
                self.end_headers()
                block = b"h" * 65536
                for _ in range(size // len(block)):
                    self.wfile.write(block)
            elif url.path == "/slow":
                time.sleep(SLOW_SECONDS)
                self.send_body(200, TEXT)
            elif parts[0] == "status" and len(parts) == 2:
                self.send_body(int(parts[1]), b"status body\n")
            elif url.path == "/redirect":
                self.redirect(urllib.parse.parse_qs(url.query)["to"][0])
            elif parts[0] == "chain" and len(parts) == 2:
                left = int(parts[1])
                self.redirect(self.server.base + ("/text" if left <= 1 else "/chain/%d" % (left - 1)))
            elif self.site_file(url.path):
                with open(self.site_file(url.path), "rb") as file:
                    self.send_body(200, file.read(), "application/octet-stream")
            else:
                self.send_body(404, b"no such path\n")
        except OSError:
            self.close_connection = True


class Server(http.server.ThreadingHTTPServer):
    daemon_threads = True
    address_family = socket.AF_INET

    def handle_error(self, request, client_address):
        pass  # a client that hangs up early (a cap, a timeout, a cancel) is what tests do


def make_certificate(folder, openssl):
    key = os.path.join(folder, "key.pem")
    certificate = os.path.join(folder, "certificate.pem")
    subprocess.run(
        [openssl, "req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes",
         "-keyout", key, "-out", certificate, "-days", "2", "-subj", "/CN=127.0.0.1",
         "-addext", "subjectAltName=IP:127.0.0.1,IP:::1"],
        check=True, timeout=30, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return key, certificate


def serve(server):
    server.serve_forever(poll_interval=0.1)


def closed_socket():
    # Bound but never listening: a connection to it is refused, and while the server runs no
    # other process (another test's server running beside this one) can be given its port.
    # A port merely probed and closed again was handed out anew, and the "closed" port answered.
    probe = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    probe.bind(("127.0.0.1", 0))
    return probe


def main():
    folder, openssl = sys.argv[1], sys.argv[2]
    key, certificate = make_certificate(folder, openssl)

    plain = Server(("127.0.0.1", 0), Handler)
    plain.base = "http://127.0.0.1:%d" % plain.server_address[1]
    secure = Server(("127.0.0.1", 0), Handler)
    secure.base = "https://127.0.0.1:%d" % secure.server_address[1]
    plain.folder = secure.folder = folder
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(certificate, key)
    secure.socket = context.wrap_socket(secure.socket, server_side=True)

    for server in (plain, secure):
        threading.Thread(target=serve, args=(server,), daemon=True).start()
    closed = closed_socket()
    print(json.dumps({"http": plain.server_address[1], "https": secure.server_address[1],
                      "closed": closed.getsockname()[1], "certificate": certificate}), flush=True)

    deadline = time.monotonic() + LIFETIME_SECONDS
    while time.monotonic() < deadline:
        readable, _, _ = select.select([sys.stdin], [], [], 0.5)
        if readable and not sys.stdin.buffer.read1(1024):
            break
    os._exit(0)


if __name__ == "__main__":
    main()
