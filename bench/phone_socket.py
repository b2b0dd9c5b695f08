"""A phone's WebSocket to the program's server, by hand (RFC 6455, with the compression of
RFC 7692 that browsers offer), counting every byte the socket gives: the bench needs no
WebSocket library."""

import base64
import os
import socket
import struct
import threading
import time
import zlib


class PhoneSocket:
    """Connects as a paired phone (`cookie` its token) and reads on a thread of its own;
    `messages` holds (monotonic time of the read that completed it, kind, size on the
    socket) of every message, and `received` every byte read."""

    def __init__(self, port, cookie, timeout=10):
        self.sock = socket.create_connection(("127.0.0.1", port), timeout=timeout)
        key = base64.b64encode(os.urandom(16)).decode()
        host = f"127.0.0.1:{port}"
        self.sock.sendall((f"GET /socket HTTP/1.1\r\nHost: {host}\r\nUpgrade: websocket\r\n"
                           f"Connection: Upgrade\r\nSec-WebSocket-Key: {key}\r\n"
                           f"Sec-WebSocket-Version: 13\r\nOrigin: http://{host}\r\n"
                           "Sec-WebSocket-Extensions: permessage-deflate; client_max_window_bits\r\n"
                           f"Cookie: rideo_phone={cookie}\r\n\r\n").encode())
        head = b""
        while b"\r\n\r\n" not in head:
            chunk = self.sock.recv(4096)
            if not chunk:
                raise ConnectionError("the server closed the handshake")
            head += chunk
        status = head.split(b"\r\n", 1)[0]
        if b" 101 " not in status:
            raise ConnectionError(f"the handshake was refused: {status.decode()}")
        self.pending = head.split(b"\r\n\r\n", 1)[1]
        self.deflated = b"permessage-deflate" in head.split(b"\r\n\r\n", 1)[0].lower()
        self.inflate = zlib.decompressobj(-15)
        self.sock.settimeout(None)
        self.lock = threading.Lock()
        self.arrived = threading.Condition(self.lock)
        self.messages = []
        self.received = len(self.pending)
        self.closed = False
        self.thread = threading.Thread(target=self._read, daemon=True)
        self.thread.start()

    def _frame(self, buffer):
        """One whole frame from the front of `buffer`: (first byte, payload, its length) or
        None."""
        if len(buffer) < 2:
            return None
        length, at = buffer[1] & 0x7F, 2
        if length == 126:
            if len(buffer) < 4:
                return None
            length, at = struct.unpack(">H", buffer[2:4])[0], 4
        elif length == 127:
            if len(buffer) < 10:
                return None
            length, at = struct.unpack(">Q", buffer[2:10])[0], 10
        if len(buffer) < at + length:
            return None
        return buffer[0], buffer[at:at + length], at + length

    def _read(self):
        buffer = self.pending
        message, compressed, sizes = b"", False, 0
        while True:
            frame = self._frame(buffer)
            while frame:
                first, payload, size = frame
                buffer = buffer[size:]
                opcode = first & 0x0F
                if opcode == 9:  # a ping is answered
                    self._send(10, payload)
                elif opcode == 8:
                    self._end()
                    return
                else:
                    if opcode != 0:
                        message, compressed, sizes = b"", bool(first & 0x40), 0
                    message += payload
                    sizes += size
                    if first & 0x80:  # the message's last frame
                        if compressed:
                            message = self.inflate.decompress(message + b"\x00\x00\xff\xff")
                        self._arrived(message, sizes)
                frame = self._frame(buffer)
            try:
                chunk = self.sock.recv(65536)
            except OSError:
                chunk = b""
            if not chunk:
                self._end()
                return
            with self.lock:
                self.received += len(chunk)
            buffer += chunk

    def _arrived(self, message, size):
        now = time.monotonic()
        with self.lock:
            self.messages.append((now, chr(message[0]) if message else "", size))
            self.arrived.notify_all()

    def _end(self):
        with self.lock:
            self.closed = True
            self.arrived.notify_all()

    def _send(self, opcode, payload):
        mask = os.urandom(4)
        head = bytes([0x80 | opcode])
        if len(payload) < 126:
            head += bytes([0x80 | len(payload)])
        else:
            head += bytes([0x80 | 126]) + struct.pack(">H", len(payload))
        masked = bytes(b ^ mask[i % 4] for i, b in enumerate(payload))
        self.sock.sendall(head + mask + masked)

    def key(self, name):
        """Sends a key by its name; gives the time it went."""
        now = time.monotonic()
        self._send(1, name.encode())
        return now

    def screen_after(self, since, timeout=5.0):
        """The time of the first screen message ('W' or 'C') read after `since`, or None."""
        end = time.monotonic() + timeout
        with self.lock:
            while True:
                for at, kind, _ in self.messages:
                    if at > since and kind in ("W", "C"):
                        return at
                left = end - time.monotonic()
                if left <= 0 or self.closed:
                    return None
                self.arrived.wait(left)

    def bytes_between(self, start, end):
        """The socket's bytes of the messages completed in [start, end)."""
        with self.lock:
            return sum(size for at, _, size in self.messages if start <= at < end)

    def largest(self, start, end, kinds):
        """The socket's bytes of the largest message of `kinds` completed in [start, end)."""
        with self.lock:
            return max((size for at, kind, size in self.messages
                        if start <= at < end and kind in kinds), default=0)

    def close(self):
        try:
            self.sock.shutdown(socket.SHUT_RDWR)
        except OSError:
            pass
        self.sock.close()
        self.thread.join(5)
