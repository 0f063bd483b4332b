# SPDX-License-Identifier: GPL-2.0-or-later
"""A headless FBB BBS (xfbbd 7.0.11, Debian package fbb 7.011) in a scratch folder.

The BBS gets one telnet port on 127.0.0.1 (without a port with a channel it never imports
mail), no console socket, and the servers that a test declares. Messages are dropped into its
import file mail.in before the start; after the run the message base is read back:

    DATA/dirmes.sys      222-byte records, record 0 a header; fields used here:
        offset  width  field
             0      1  type (P private, B bulletin, ...)
             1      1  status (N new, Y read, K killed, ...)
             2      8  number, little-endian
            33     41  "@" route
            74      7  sender
            81      7  destination
            88     13  BID
           101     61  subject
    MESSAGES/mail<N % 10>/m_<N, six digits>.mes   the body, lines ending in CR LF
"""

import contextlib
import os
import shutil
import signal
import socket
import subprocess
import time
from dataclasses import dataclass
from pathlib import Path

BBS_CALL = "N0BBS"
# Where Debian's fbb package keeps the BBS's data folder; a BBS laid out with debian_paths
# sees its scratch data folder there, in a mount namespace of its own.
DEBIAN_DATA = "/var/lib/ax25/fbb"
SYSOP = "N0SYS"
RECORD_SIZE = 222


@dataclass
class Message:
    number: int
    kind: str
    status: str
    sender: str
    to: str
    at: str
    bid: str
    subject: bytes
    body: bytes

    def __str__(self):
        at = "@" + self.at if self.at else ""
        return (f"#{self.number} {self.kind}{self.status} {self.sender} -> {self.to}{at} "
                f"{self.subject!r}\n    {self.body!r}")


def _text(raw):
    return raw.split(b"\0", 1)[0].decode("latin-1")


def read_message_base(data_dir, mail_dir):
    """Every message of the base, in the order of dirmes.sys (a trailing partial record, which
    the daemon may be writing, is left out)."""
    index = Path(data_dir, "dirmes.sys")
    if not index.exists():
        return []
    raw = index.read_bytes()
    messages = []
    for start in range(RECORD_SIZE, len(raw) - RECORD_SIZE + 1, RECORD_SIZE):
        rec = raw[start:start + RECORD_SIZE]
        if rec[0] == 0:  # a record whose type is NUL is void
            continue
        number = int.from_bytes(rec[2:10], "little", signed=True)
        path = Path(mail_dir, f"mail{number % 10}", f"m_{number:06d}.mes")
        messages.append(Message(
            number=number, kind=chr(rec[0]), status=chr(rec[1]),
            at=_text(rec[33:74]), sender=_text(rec[74:81]), to=_text(rec[81:88]),
            bid=_text(rec[88:101]), subject=rec[101:162].split(b"\0", 1)[0],
            body=path.read_bytes() if path.exists() else b""))
    return messages


def put_files(folder, files):
    """files: file name -> bytes to write, or a path to copy."""
    for name, content in files.items():
        if isinstance(content, (bytes, bytearray)):
            Path(folder, name).write_bytes(content)
        else:
            shutil.copy(content, Path(folder, name))


def private_mounts_work():
    """True when this process may mount in a mount namespace of its own (root, unshare)."""
    try:
        done = subprocess.run(["unshare", "--mount", "--propagation", "private", "sh", "-c",
                               "mount -t tmpfs kepsrv-test /mnt"], capture_output=True,
                              timeout=30)
    except (OSError, subprocess.SubprocessError):
        return False
    return done.returncode == 0


def free_port():
    """A TCP port of 127.0.0.1 that nothing listens on right now."""
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def descendants(pid):
    """The process ids of every living descendant of pid."""
    parent = {}
    for entry in Path("/proc").iterdir():
        if entry.name.isdigit():
            try:
                stat = (entry / "stat").read_text()
            except OSError:
                continue
            parent[int(entry.name)] = int(stat.rsplit(")", 1)[1].split()[1])
    found, todo = [], [pid]
    while todo:
        p = todo.pop()
        kids = [c for c, pp in parent.items() if pp == p]
        found += kids
        todo += kids
    return found


class DaemonError(Exception):
    pass


class Bbs:
    """One BBS laid out under root. Use it as: lay_out(), drop_mail(), then `with running():`
    wait_until_handled(); the daemon is stopped by its process id when the block is left,
    whatever happened inside it."""

    def __init__(self, root, package_dir, debian_paths=False):
        self.root = Path(root).resolve()
        self.debian_paths = debian_paths
        self.pkg = Path(package_dir).resolve()
        self.etc = self.root / "etc"
        self.data = self.root / "var"
        self.mail = self.data / "mail"
        self.sdir = self.root / "srv"
        self.import_path = self.mail / "mail.in"
        self.pid_file = self.root / "daemon.pids"
        self.log = self.root / "xfbbd.out"
        self.port = None
        self._daemon = None
        self._yes = None

    # -- lay-out ------------------------------------------------------------------------------

    def lay_out(self, servers, server_files):
        """servers: (name, program path, description) triples; each program is copied into the
        server folder, as are server_files (file name -> bytes or a path to copy)."""
        if self.root.exists():
            shutil.rmtree(self.root)
        sample = self.pkg / "etc/ax25/fbb"
        (self.etc / "lang").mkdir(parents=True)
        for name in ("bbs.sys", "cron.sys", "langue.sys", "passwd.sys", "redist.sys",
                     "reject.sys", "swapp.sys", "themes.sys"):
            shutil.copy(sample / name, self.etc / name)
        for name in ("english.txt", "francais.txt"):
            shutil.copy(sample / "lang" / name, self.etc / "lang" / name)
        (self.etc / "forward.sys").write_bytes(b"")
        for base in ("mail", "binmail"):
            for i in range(10):
                (self.data / base / f"mail{i}").mkdir(parents=True)
        for folder in ("fbbdos/yapp", "log", "sat", "wp", "oldmail"):
            (self.data / folder).mkdir(parents=True)
        for folder in ("srv", "pg", "filter", "tool", "docs"):
            (self.root / folder).mkdir()
        self.port = free_port()
        (self.etc / "fbb.conf").write_text(self._conf(servers))
        (self.etc / "port.sys").write_text(self._ports())
        for _, program, _ in servers:
            target = self.sdir / Path(program).name
            shutil.copy(program, target)
            target.chmod(0o755)
        put_files(self.sdir, server_files)

    def _conf(self, servers):
        r = self.root
        # The folders the BBS is told of: the scratch data folder, or Debian's path to it.
        data = DEBIAN_DATA if self.debian_paths else str(self.data)
        lines = [
            "version = FBB7.0.11",
            f"callsign = {BBS_CALL}.#TEST.USA.NOAM",
            "ssid = 0",
            "qraloc = JN03QL",
            "city = Testville",
            "name = Tester",
            f"sysop = {SYSOP}",
        ]
        lines += [f"server = {name}  {Path(prog).name}  {text}" for name, prog, text in servers]
        lines += [
            f"data = {data}",
            f"config = {self.etc}",
            f"messages = {data}/mail",
            f"compressed = {data}/binmail",
            f"fbbdos = *,*,{data}/fbbdos,*,*,*,*,*",
            f"yapp = {data}/fbbdos/yapp",
            f"docs = {r}/docs",
            f"pg = {r}/pg",
            f"fdir = {r}/filter",
            f"sdir = {self.sdir}",
            f"tdir = {r}/tool",
            f"import = {data}/mail/mail.in",
        ]
        return "\n".join(lines) + "\n"

    def _ports(self):
        # Port 0 is the file forward; port 1 one telnet channel bound to loopback only.
        return ("#Ports TNCs\n"
                "  1      1\n"
                "#Com Interface Address    Port\n"
                f" 1   9         127.0.0.1  {self.port}\n"
                "#TNC NbCh Com MultCh Pacln Maxfr NbFwd MxBloc M/P-Fwd Mode Freq\n"
                "  0   0    0   0      0     0     0     0      00/01   ---- File-fwd.\n"
                "  1   1    1   0      250   2     1     10     15/15   TU   Telnet\n")

    def drop_mail(self, text):
        """Appends messages in the BBS's import format to mail.in."""
        with open(self.import_path, "ab") as f:
            f.write(text)

    # -- the daemon ---------------------------------------------------------------------------

    def command(self, argv):
        """argv as the BBS's programs see the file system: with debian_paths, in a private
        mount namespace where DEBIAN_DATA is the scratch data folder (a tmpfs over /var/lib
        holds the mount point, so nothing of the machine's own /var/lib is touched)."""
        if not self.debian_paths:
            return list(argv)
        script = ("mount -t tmpfs kepsrv-test /var/lib && mkdir -p \"$1\" && "
                  "mount --bind \"$0\" \"$1\" && shift && exec \"$@\"")
        return ["unshare", "--mount", "--propagation", "private", "sh", "-c", script,
                str(self.data), DEBIAN_DATA, *map(str, argv)]

    def environment(self):
        return dict(os.environ, FBBCONF=str(self.etc / "fbb.conf"))

    def check_server_folder(self, program):
        """`program --check` in the server folder as the BBS would run it: (exit code,
        standard output)."""
        done = subprocess.run(self.command([program, "--check"]), cwd=self.sdir,
                              env=self.environment(), capture_output=True, timeout=60)
        return done.returncode, done.stdout.decode("latin-1")

    @contextlib.contextmanager
    def running(self):
        try:
            self.start()
            yield self
        finally:
            self.stop()

    def start(self):
        env = self.environment()
        out = open(self.log, "wb")
        # On its first start the daemon asks (Y/N) before it creates its files, and asks again
        # for ever while its input gives no answer.
        self._yes = subprocess.Popen(["yes", "Y"], stdout=subprocess.PIPE,
                                     stderr=subprocess.DEVNULL)
        # unshare and sh exec the daemon: its process id is the one started here.
        self._daemon = subprocess.Popen(
            self.command([self.pkg / "usr/sbin/xfbbd", "-v", "-n"]), cwd=self.root, env=env,
            stdin=self._yes.stdout, stdout=out, stderr=subprocess.STDOUT)
        self._yes.stdout.close()
        out.close()
        self._started = time.monotonic()
        self.pid_file.write_text(f"{self._daemon.pid} {self._yes.pid}\n")

    def stop(self):
        """Stops whatever the daemon started that still runs (a server that hangs), the
        daemon, then the `yes` that fed it; each by its process id."""
        # While a server runs the daemon waits for it and does not act on SIGTERM.
        for pid in descendants(self._daemon.pid) if self._daemon else ():
            try:
                os.kill(pid, signal.SIGKILL)
            except ProcessLookupError:
                pass
        for proc in (self._daemon, self._yes):
            if proc is None or proc.poll() is not None:
                continue
            proc.send_signal(signal.SIGTERM)  # the daemon ignores SIGINT
            try:
                proc.wait(5.0)
            except subprocess.TimeoutExpired:
                proc.kill()
                proc.wait()
        if self.pid_file.exists():
            self.pid_file.unlink()

    def messages(self):
        return read_message_base(self.data, self.mail)

    def wait_until_handled(self, server, count, timeout):
        """Waits until `count` messages to `server` are killed (the server ran), the import
        file has been taken in and the base has stopped changing. Returns the seconds from the
        daemon's start to the first message in the base, and from then to the last change.
        Raises DaemonError after `timeout` seconds or when the daemon dies."""
        deadline = time.monotonic() + timeout
        last, since, first = None, None, None
        while time.monotonic() < deadline:
            if self._daemon.poll() is not None:
                raise DaemonError(f"xfbbd ended with {self._daemon.returncode}\n" + self.tail())
            base = self.messages()
            handled = sum(1 for m in base if m.to == server and m.status == "K")
            busy = (self.import_path.exists() and self.import_path.stat().st_size > 0) or \
                self.import_path.with_name("mail.lck").exists()
            state = [(m.number, m.status) for m in base]
            now = time.monotonic()
            if first is None and base:
                first = now
            if handled >= count and not busy:
                if state == last and now - since >= 0.3:
                    return first - self._started, since - first
            if state != last:
                last, since = state, now
            time.sleep(0.05)
        raise DaemonError(f"timed out after {timeout} s waiting for {count} message(s) to "
                          f"{server}\n" + self.describe())

    def tail(self, lines=30):
        if not self.log.exists():
            return ""
        text = self.log.read_text("latin-1").splitlines()
        return "\n".join(text[-lines:])

    def describe(self):
        return ("message base:\n" + "\n".join(str(m) for m in self.messages()) +
                "\nxfbbd output (end):\n" + self.tail())

    def server_input(self, n):
        """The temporary file that the BBS wrote for the nth server call (1 to 9), if the
        server left it."""
        path = self.data / f"l_serv{n:02d}.in"
        return path.read_bytes() if path.exists() else None
