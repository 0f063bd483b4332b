# SPDX-License-Identifier: GPL-2.0-or-later
"""KEPSRV behind FBB's own Linux daemon: messages go into the BBS's mail.in, the BBS runs
kepsrv as its server KEPSRV, and the answers are checked in the BBS's message base as the
sender would find them.

    python3 test_fbb.py            (environment: KEPSRV, FBB_PKG, FBB_SCRATCH)
"""

import os
import re
import shutil
import signal
import struct
import subprocess
import sys
import unittest
from collections import namedtuple
from pathlib import Path

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
sys.path.insert(0, str(Path(__file__).resolve().parent))
from fbb_bbs import (BBS_CALL, DEBIAN_DATA, SYSOP, Bbs, DaemonError,  # noqa: E402
                     private_mounts_work, put_files)

HERE = Path(__file__).resolve().parent
DATA = HERE / "data"
REAL = HERE.parent / "data" / "real-2018"
EXAMPLES = HERE.parents[1] / "examples"
KEPSRV = Path(os.environ.get("KEPSRV", HERE.parents[1] / "build/kepsrv")).resolve()
FBB_PKG = Path(os.environ.get("FBB_PKG", KEPSRV.parent / "fbb-pkg")).resolve()
SCRATCH = Path(os.environ.get("FBB_SCRATCH", "/tmp/kepsrv-fbb")).resolve()
TIMEOUT = float(os.environ.get("FBB_TIMEOUT", "30"))

SERVER = "KEPSRV"
GREETING = b"Best wishes from the KEPSRV server at "
BANNER = [b"KEPSRV Satellite Enquiry Server v1.01", b"~" * 37,
          b"For help, put a line beginning with a ? in your message text.", b"",
          b"Default mode: Commented AMSAT Keplers."]


# -- messages and KEPSRV's files ----------------------------------------------------------------

class Request(namedtuple("Request", "sender subject body address eol")):
    """A message to KEPSRV as a user posts it; address is what follows 'SP ' in its first
    line, eol the line end used in mail.in."""

    def __new__(cls, sender, subject, body, address=SERVER, eol=b"\n"):
        return super().__new__(cls, sender, subject, body, address, eol)

    def import_text(self):
        """The message in the BBS's import format: 'SP TO < SENDER', subject, body, '/EX'."""
        lines = [f"SP {self.address} < {self.sender}", self.subject, *self.body, "/EX"]
        return b"".join(line.encode("latin-1") + self.eol for line in lines)

    def handed_to_server(self):
        """The temporary file that xfbbd writes for its server: the head's lines end in LF,
        the body's in CR LF, then an empty LF line and '/EX'; the '@' part of the first line
        and any 'R:' lines are not passed."""
        head = f"SP {SERVER} < {self.sender}\n{self.subject}\n".encode("latin-1")
        body = b"".join(line.encode("latin-1") + b"\r\n" for line in self.body)
        return head + body + b"\n/EX\n"


def kepsrv_cfg(import_path, callsign, max_reply, settings=()):
    """The five values, then the extended settings given (lines such as 'passes=on')."""
    return ("; KEPSRV.CFG: database, import file, help file, callsign, maximum reply size\r\n"
            "SATEL.DAT\r\n"
            f"{import_path}\r\n"
            "KEPSRV.HLP\r\n"
            f"{callsign}\r\n"
            f"{max_reply}\r\n" + "".join(f"{line}\r\n" for line in settings)).encode()


def server_files(import_path, callsign, max_reply, database, settings=()):
    return {"KEPSRV.CFG": kepsrv_cfg(import_path, callsign, max_reply, settings),
            "KEPSRV.HLP": DATA / "KEPSRV.HLP", "SATEL.DAT": database}


def split_import(text):
    """Messages as kepsrv appends them to the import file: (head, subject, body lines), each
    message closed by '/EX' and '#', every line ending in CR LF."""
    assert text.endswith(b"\r\n"), text[-40:]
    lines = text[:-2].split(b"\r\n")
    messages = []
    while lines:
        end = lines.index(b"/EX")
        messages.append((lines[0], lines[1], lines[2:end]))
        assert lines[end + 1:end + 2] == [b"#"], lines[end:end + 2]
        lines = lines[end + 2:]
    return messages


def addressed(head):
    """'SP TO [@ AT] < FROM' -> (TO, AT or "", FROM)."""
    m = re.fullmatch(rb"SP (\S+)(?: @ (\S+))? < (\S+)", head)
    assert m, head
    return m.group(1).decode(), (m.group(2) or b"").decode(), m.group(3).decode()


def expected_messages(written):
    """What the base must hold for messages as kepsrv wrote them: (to, at, sender, subject,
    body) of each, a new private message."""
    want = []
    for head, subject, body in written:
        to, at, sender = addressed(head)
        want.append(("P", "N", sender, to, at, subject,
                     b"".join(line + b"\r\n" for line in body)))
    return want


def route_notices(base):
    """The BBS's notices to its sysop of a message held for an unknown route."""
    return [m for m in base if (m.sender, m.to) == (BBS_CALL, SYSOP) and
            m.subject.startswith(b"*** UNKNOWN ROUTE ***")]


def run_directly(name, message, callsign, max_reply, database, settings=()):
    """Runs kepsrv outside the BBS on the same message and files; returns what it appended
    to its import file."""
    folder = SCRATCH / name
    shutil.rmtree(folder, ignore_errors=True)
    folder.mkdir(parents=True)
    out = folder / "mail.in"
    put_files(folder, server_files(out, callsign, max_reply, database, settings))
    (folder / "l_serv01.in").write_bytes(message)
    subprocess.run([str(KEPSRV), str(folder / "l_serv01.in")], cwd=folder, check=True,
                   timeout=30, stdout=subprocess.DEVNULL)
    return out.read_bytes()


def database_records(path):
    """(name, catalog number) of every record of a 138-byte SATEL.DAT, as KEPSRV lists them."""
    raw = Path(path).read_bytes()
    records = []
    for at in range(0, len(raw), 138):
        name = raw[at:at + 17].decode("latin-1").rstrip("\0 ").upper()
        records.append((name, int.from_bytes(raw[at + 126:at + 130], "little", signed=True)))
    return records


# -- the round trip --------------------------------------------------------------------------

def shipped_fbb_files():
    """The configuration shipped for FBB on Linux with the BBS's callsign put in, and the help
    file; the database is where that configuration names it, in the BBS's sat folder."""
    cfg = (EXAMPLES / "fbb" / "KEPSRV.CFG").read_bytes()
    assert cfg.count(b"  N0CALL\n") == 1, "no callsign placeholder in the shipped configuration"
    return {"KEPSRV.CFG": cfg.replace(b"  N0CALL\n", f"  {BBS_CALL}\n".encode()),
            "KEPSRV.HLP": DATA / "KEPSRV.HLP"}


def fbb_conf_from_the_sample(bbs):
    """fbb.conf as README.md's Install into FBB makes it: FBB's own sample, its /var/ax25/fbb
    made Debian's /var/lib/ax25/fbb, the BBS's own callsign, names and locator put in; here
    the folders of the machine (configuration, programs, documents) are the scratch tree's."""
    text = (bbs.pkg / "usr/share/doc/fbb/examples/fbb.conf.sample").read_text()
    text = text.replace("/var/ax25/fbb", DEBIAN_DATA)
    values = {"callsign": f"{BBS_CALL}.#TEST.USA.NOAM", "ssid": "0", "city": "Testville",
              "name": "Tester", "sysop": SYSOP, "config": bbs.etc, "sdir": bbs.sdir,
              "pg": bbs.root / "pg", "fdir": bbs.root / "filter", "tdir": bbs.root / "tool",
              "docs": bbs.root / "docs"}
    lines = []
    for line in text.splitlines():
        key = line.split("=", 1)[0].strip().lower() if "=" in line else ""
        lines.append(f"{key} = {values[key]}" if key in values and line[0] != "#" else line)
    return "\n".join(lines) + "\n"


class RoundTrip:
    """One BBS run over some requests: the base after it, the temporary files the BBS handed
    to kepsrv, and the messages that kepsrv writes for each request when run directly. With
    shipped, the BBS keeps its data where Debian's fbb package does and kepsrv runs on the
    configuration shipped for it, edited in its callsign alone."""

    def __init__(self, name, requests, callsign=BBS_CALL, max_reply=4567, prepare=None,
                 settings=(), shipped=False, set_up=False):
        shipped = shipped or set_up
        self.bbs = Bbs(SCRATCH / name, FBB_PKG, debian_paths=shipped)
        files = (shipped_fbb_files() if shipped else
                 server_files(self.bbs.import_path, callsign, max_reply, REAL / "SATEL.DAT",
                              settings))
        self.bbs.lay_out([(SERVER, KEPSRV, "Satellite enquiry server")], files)
        database = self.bbs.sdir / "SATEL.DAT"
        if set_up:
            # A fresh BBS: fbb.conf from the sample without a server line, the empty satel.dat
            # the daemon leaves on its first start, KEPSRV.CFG as shipped; then kepsrv --setup.
            database = self.bbs.data / "sat" / "satel.dat"
            database.write_bytes(b"")
            (self.bbs.etc / "fbb.conf").write_text(fbb_conf_from_the_sample(self.bbs))
            put_files(self.bbs.sdir, {"KEPSRV.CFG": EXAMPLES / "fbb" / "KEPSRV.CFG"})
            env = dict(self.bbs.environment(), KEPSRV_ELEMENTS=str(EXAMPLES / "AMATEUR.XML"),
                       PATH=f"{KEPSRV.parent}:{os.environ.get('PATH', '/usr/bin:/bin')}")
            done = subprocess.run(self.bbs.command([self.bbs.sdir / KEPSRV.name, "--setup"]),
                                  cwd=self.bbs.sdir, env=env, capture_output=True, timeout=60)
            self.setup = done.returncode, done.stdout.decode("latin-1")
        elif shipped:
            database = self.bbs.data / "sat" / "satel.dat"
            shutil.copy(REAL / "SATEL.DAT", database)
            self.check = self.bbs.check_server_folder(self.bbs.sdir / KEPSRV.name)
        if prepare:
            prepare(self.bbs)
        self.bbs.drop_mail(b"".join(r.import_text() for r in requests))
        with self.bbs.running():
            self.start_up, self.answered = self.bbs.wait_until_handled(SERVER, len(requests),
                                                                       TIMEOUT)
        self.base = self.bbs.messages()
        self.handed_over = [self.bbs.server_input(i + 1) for i in range(len(requests))]
        self.direct = [split_import(run_directly(f"{name}-direct{i}", r.handed_to_server(),
                                                 callsign, max_reply, database, settings))
                       for i, r in enumerate(requests)]


class BehindFbb(unittest.TestCase):
    maxDiff = None

    def round_trip(self, name, requests, **options):
        try:
            trip = RoundTrip(name, requests, **options)
        except DaemonError as e:
            raise self.failureException(str(e)) from None
        print(f"imported {trip.start_up:.2f} s after the start, answered {trip.answered:.2f} s "
              "later ...", end=" ", file=sys.stderr, flush=True)
        self.check_base(trip, requests)
        return trip

    def check_base(self, trip, requests):
        """The base holds the requests, killed once the server ran, then exactly the messages
        that kepsrv writes for them run directly, each a new private message to the sender
        (at the address its header names) holding kepsrv's lines between the subject and
        '/EX'; besides them only the BBS's notice of each one held for an unknown route."""
        notices = route_notices(trip.base)
        got = [(m.kind, m.status, m.sender, m.to, "" if m.to == SERVER else m.at, m.subject,
                m.body) for m in trip.base if m not in notices]
        want = [("P", "K", r.sender, SERVER, "", r.subject.encode(),
                 b"".join(line.encode("latin-1") + b"\r\n" for line in r.body))
                for r in requests]
        for written in trip.direct:
            want += expected_messages(written)
        self.assertEqual(want, got, trip.bbs.describe())
        routed = [w for w in want if w[4] not in ("", BBS_CALL)]
        self.assertEqual(len(routed), len(notices), trip.bbs.describe())
        numbers = [m.number for m in trip.base]
        self.assertEqual(sorted(numbers), numbers)
        for request, handed_over in zip(requests, trip.handed_over):
            if handed_over is not None:  # the server may have deleted it, as FBB allows
                self.assertEqual(request.handed_to_server(), handed_over)

    def replies(self, trip):
        return [m for m in trip.base if m.to != SERVER]

    def assert_in_order(self, lines, wanted):
        """Each wanted line (bytes, or a compiled pattern that matches the whole line) comes
        after the one before it."""
        at = 0
        for w in wanted:
            for i in range(at, len(lines)):
                if (lines[i] == w) if isinstance(w, bytes) else w.fullmatch(lines[i]):
                    at = i + 1
                    break
            else:
                self.fail(f"{w!r} not found after line {at} of:\n" +
                          "\n".join(repr(x) for x in lines))

    # -- the cases -------------------------------------------------------------------------

    def test_typical_request_is_answered_by_one_private_reply(self):
        trip = self.round_trip("typical", [Request("N0ABC", "Keps please", [
            "=NOAA 15", "-N", "#25338", "-P", "=iss (zarya)"])])
        (reply,) = self.replies(trip)
        self.assertEqual(("P", "N", "N0ABC", BBS_CALL, b"Re: Keps please"),
                         (reply.kind, reply.status, reply.to, reply.sender, reply.subject))
        lines = reply.body.split(b"\r\n")
        self.assertEqual(BANNER, lines[:5])
        self.assert_in_order(lines, [
            b"Satellite: NOAA 15", b"Catalog number:  25338",
            b"MODE: NASA 2-line Keplers.", b"NOAA 15",
            re.compile(rb"1 25338U .{59}\d"), re.compile(rb"2 25338 .{60}\d"),
            b"MODE: Uncommented AMSAT Keplers.", b"Satellite: ISS (ZARYA)",
            b"Catalog number:  25544"])
        self.assertEqual([b"", GREETING + BBS_CALL.encode(), b""], lines[-3:])

    def test_catalog_numbers_beyond_five_digits(self):
        """Found by '#', whole in the AMSAT report and the list, Alpha-5 in the two-line form
        up to 339999, and beyond it the one line that points to '-A'."""
        def renumbered_database(bbs):
            real = (REAL / "SATEL.DAT").read_bytes()
            (bbs.sdir / "SATEL.DAT").write_bytes(
                real + hostile_record(real[:138], b"NEW SAT A", 123456) +
                hostile_record(real[:138], b"NEW SAT B", 400000))

        body = ["#123456", "-N", "#123456", "#400000", "*"]
        trip = self.round_trip("big-numbers", [Request("N0ABC", "New sats", body)],
                               prepare=renumbered_database, max_reply=999999)
        reply, *parts = self.replies(trip)
        lines = reply.body.split(b"\r\n")
        self.assert_in_order(lines, [
            b"Satellite: NEW SAT A", b"Catalog number:  123456", b"MODE: NASA 2-line Keplers.",
            b"NEW SAT A", re.compile(rb"1 C3456U .{59}\d"), re.compile(rb"2 C3456 .{60}\d"),
            b"NEW SAT B: catalog number 400000 does not fit the two-line format; send -A for",
            b"these elements."])
        listed = b"".join(p.body for p in parts)
        self.assertIn(b":  123456 ", listed)
        self.assertIn(b":  400000 ", listed)

    def test_help_and_list_follow_the_reply_in_parts(self):
        trip = self.round_trip("help-and-list", [Request("N0ABC", "Info", ["?", "*"])],
                               max_reply=200)
        reply, help_message, *parts = self.replies(trip)
        self.assertEqual(b"Re: Info", reply.subject)
        self.assert_in_order(reply.body.split(b"\r\n"), [
            b"Help text sent separately.", b"List of known satellites sent."])
        self.assertEqual((b"KEPSRV HELP", "N0ABC"), (help_message.subject, help_message.to))
        self.assertEqual((DATA / "KEPSRV.HLP").read_bytes() + b"\r\n" + GREETING +
                         BBS_CALL.encode() + b"\r\n", help_message.body)
        self.assertGreater(len(parts), 1)
        rows = []
        for n, part in enumerate(parts, 1):
            self.assertEqual(f"{BBS_CALL} BBS Satellite List: Part {n}".encode(), part.subject)
            self.assertEqual("N0ABC", part.to)
            for line in part.body.split(b"\r\n"):
                m = re.fullmatch(rb" *(\d+): +(\d+) \d\d \w\w\w \d{4} \d\d:\d\d:\d\dz (.*)",
                                 line)
                if m:
                    rows.append((int(m.group(1)), m.group(3).decode("latin-1"),
                                 int(m.group(2))))
        records = database_records(REAL / "SATEL.DAT")
        self.assertEqual([(i, n, c) for i, (n, c) in enumerate(records, 1)], rows)

    def test_reply_that_overflows_drops_the_rest_of_the_request(self):
        trip = self.round_trip("overflow", [Request("N0ABC", "Lots", [
            "=NOAA 15", "#25544", "?", "=NOAA 19"])], max_reply=600)
        (reply,) = self.replies(trip)  # the '?' after the overflow sends no help message
        lines = reply.body.split(b"\r\n")
        self.assert_in_order(lines, [b"Satellite: NOAA 15", b"Satellite: ISS (ZARYA)"])
        self.assertNotIn(b"Satellite: NOAA 19", lines)
        self.assertEqual([b"", b"Remaining lines not processed, reply too large.", b"",
                          GREETING + BBS_CALL.encode(), b""], lines[-5:])

    def test_body_of_only_the_end_line(self):
        # With the default callsign KEPSRV keeps it: the BBS hands over no '@' to take one from.
        trip = self.round_trip("end-line-only", [Request("N0ABC", "Nothing", [])],
                               callsign="KEPSRV")
        (reply,) = self.replies(trip)
        self.assertEqual(("N0ABC", "KEPSRV", b"Re: Nothing"),
                         (reply.to, reply.sender, reply.subject))
        self.assertEqual(b"".join(line + b"\r\n" for line in
                                  BANNER + [b"", GREETING + b"KEPSRV"]), reply.body)

    def test_head_as_fbb_writes_it_is_read_line_by_line(self):
        # Addressed '@ N0BBS', the BBS's own address, which runs the server too. The head's
        # lines end in LF, the body's in CR LF; a search right after the subject is answered.
        request = Request("N0ABC", "Keps please", ["#25338"], address="KEPSRV @ " + BBS_CALL)
        trip = self.round_trip("head", [request])
        self.assertEqual(b"SP KEPSRV < N0ABC\nKeps please\n#25338\r\n\n/EX\n",
                         trip.handed_over[0] or request.handed_to_server())
        (reply,) = self.replies(trip)
        self.assertEqual((b"Re: Keps please", "N0ABC"), (reply.subject, reply.to))
        self.assertIn(b"Satellite: NOAA 15", reply.body.split(b"\r\n"))

    def test_two_messages_in_one_import_pass(self):
        trip = self.round_trip("two-messages", [
            Request("N0ABC", "First", ["#25338"]),
            Request("N0XYZ", "Second", ["-N", "=NOAA 19"], eol=b"\r\n")])
        first, second = self.replies(trip)
        self.assertEqual(("N0ABC", b"Re: First"), (first.to, first.subject))
        self.assertEqual(("N0XYZ", b"Re: Second"), (second.to, second.subject))
        self.assertIn(b"Satellite: NOAA 15", first.body.split(b"\r\n"))
        self.assertIn(b"NOAA 19", second.body.split(b"\r\n"))

    def test_database_made_by_the_bbs_updater_is_read_as_it_stands(self):
        keps = tle_sets(REAL / "tle.txt")

        def update(bbs):
            # The BBS's own satellite folder; the updater reads amsat.txt there and writes
            # satel.dat beside it in 150-byte records: NASA format, /d999999 so that sets from
            # 2018 are kept. KEPSRV is given that file with no conversion.
            sat = bbs.data / "sat"
            shutil.copy(REAL / "tle.txt", sat / "amsat.txt")
            subprocess.run([str(FBB_PKG / "usr/sbin/satupdat"), "amsat", "/n", "/d999999"],
                           cwd=sat, check=True, timeout=60, stdout=subprocess.DEVNULL)
            self.assertEqual(150 * len(keps), (sat / "satel.dat").stat().st_size)
            shutil.copy(sat / "satel.dat", bbs.sdir / "SATEL.DAT")

        body = ["-N"] + [f"#{k.catalog}" for k in keps] + ["*"]
        trip = self.round_trip("updater", [Request("N0ABC", "All of them", body)],
                               max_reply=999999999, prepare=update)
        reply, listing = self.replies(trip)
        answers = nasa_answers(reply.body.split(b"\r\n"))
        self.assertEqual(keps, answers)
        rows = list_rows(listing.body)
        self.assertEqual(len(keps), len(rows))
        # The updater stores two-digit years (18, 17): the list dates each set in its own year.
        years = [str(k.year % 100 + (2000 if k.year % 100 < 57 else 1900)) for k in keps]
        self.assertEqual(sorted(years), sorted(year for _, year, _ in rows))
        self.assertIn("2018", {year for _, year, _ in rows})

    def test_wide_database_answers_as_its_narrow_conversion(self):
        wide = widened(REAL / "SATEL.DAT")
        request = Request("N0ABC", "Keps", ["=NOAA 15", "-N", "#25338", "=ISS (ZARYA)", "-P",
                                            "#43013", "*"])
        trip = self.round_trip("wide", [request], max_reply=2500,
                               prepare=lambda bbs: (bbs.sdir / "SATEL.DAT").write_bytes(wide))
        narrow = split_import(run_directly("wide-narrow", request.handed_to_server(), BBS_CALL,
                                           2500, REAL / "SATEL.DAT"))
        self.assertEqual(narrow, trip.direct[0])
        self.assertGreater(len(narrow), 2)  # the reply and the list's parts

    def test_pass_table_and_hint_with_the_extensions_on(self):
        # The updater's database as it stands (two-digit years: 18 is 2018), passes and hints
        # on; the table must match the test-side finder over the reference model's positions.
        finder = predicted_passes("ISS (ZARYA)", "JO62QM", 2458139.5, 2, 0)
        if finder is None:
            self.skipTest("python3-sgp4 cannot be imported by /usr/bin/python3")
        request = Request("N0ABC", "Passes", ["!ISS (ZARYA) JO62QM 2018-01-21 00:00", "=ao 7"])
        trip = self.round_trip("passes", [request], settings=["passes=on", "hints=on"])
        (reply,) = self.replies(trip)
        lines = reply.body.split(b"\r\n")
        self.assert_in_order(lines, [
            b"ISS (ZARYA) over JO62QM above 0 degrees, from 2018-01-21 00:00 UTC:",
            PASS_HEADING, b"ao 7 Satellite not found.",
            b"Did you mean: OSCAR 7 (AO-7), AO-71, FUNCUBE-1 (AO-73)"])
        rows = [pass_row(line, 2018) for line in lines if PASS_ROW.fullmatch(line)]
        self.assertEqual(len(finder), len(rows))
        for (aos, los, top), row in zip(finder, rows):
            # Printed to the second (a LOS on another day to the minute, its seconds cut) and
            # to a tenth of a degree.
            self.assertLess(abs(row.aos - aos) * 86400, 2.0, rows)
            self.assertLess(abs(row.los - los) * 86400, 62.0 if row.los_dated else 2.0, rows)
            self.assertLess(abs(row.top - top), 0.1 + 0.05, rows)

    def test_pass_in_progress_and_tonights_timetable(self):
        # Started inside a pass of the ISS, that pass comes first, marked; INTEGRAL, up for
        # the whole day but setting two days later, is a pass, not "always in view"; '!*' is
        # the evening's timetable of every satellite, in order of AOS, visible ones marked.
        request = Request("N0ABC", "Tonight", ["!ISS (ZARYA) JO62QM 2018-01-21 00:47",
                                               "!INTEGRAL JO62QM 2018-01-22 06:00",
                                               "!* JO62QM 2018-01-21 18:00", "=ISS",
                                               "=so 50"])
        trip = self.round_trip("tonight", [request], max_reply=20000,
                               settings=["passes=on", "days=1", "hints=on"])
        (reply,) = self.replies(trip)
        lines = reply.body.split(b"\r\n")
        iss = lines.index(b"ISS (ZARYA) over JO62QM above 0 degrees, from 2018-01-21 00:47 UTC:")
        self.assertEqual(lines[iss + 1], PASS_HEADING)
        first = pass_row(lines[iss + 2], 2018)
        self.assertTrue(first.in_progress, lines[iss + 2])
        self.assertEqual(lines[iss + 2][:16], b"01-21  00:47:00*")
        self.assertLess(abs(first.los - (2458139.5 + (52 * 60 + 53) / 86400)) * 86400, 1.0)
        self.assertIn(b"* in view at the start: its AOS is the start time.", lines[iss:])
        integral = lines.index(b"INTEGRAL over JO62QM above 0 degrees, from 2018-01-22 06:00 UTC:")
        self.assertEqual(lines[integral + 1], PASS_HEADING)
        row = pass_row(lines[integral + 2], 2018)
        self.assertTrue(row.in_progress and row.los_dated, lines[integral + 2])
        self.assertEqual(lines[integral + 2][22:27], b"01-24")  # it sets on the 24th
        self.assertNotIn(b"Always in view", b" ".join(lines[integral:integral + 4]))
        # Tonight's timetable above tableminelevation's 10 degrees: the passes that rise in the
        # window, as the test-side finder over python3-sgp4's positions finds them for the
        # satellites below 225-minute periods, the earliest first; the rest are named.
        table = lines.index(b"Passes over JO62QM above 10 degrees in 12 hours from "
                            b"2018-01-21 18:00 UTC:")
        self.assertEqual(lines[table + 1], TIMETABLE_HEADING)
        rows = []
        for line in lines[table + 2:]:
            if not TIMETABLE_ROW.fullmatch(line):
                break
            rows.append(line)
        self.assertEqual(len(rows), 40)  # maxpasses' default
        reference = predicted_timetable("JO62QM", 2458140.25, 0.5, 10)
        if reference is not None:
            for row, (aos, top, name) in zip(rows, reference):
                self.assertEqual(row[:17].rstrip(), name[:17].encode(), row)
                self.assertLess(abs(timetable_aos(row) - aos) * 86400, 2.0, row)
                self.assertLess(abs(float(row[54:58]) - top), 0.15, row)
        self.assertTrue(all(row[32:33] == b" " for row in rows), rows)  # none under way
        self.assertTrue(all(float(row[54:58]) >= 10 for row in rows), rows)
        self.assertTrue(any(row.endswith(b" yes") for row in rows))
        self.assertTrue(any(not row.endswith(b" yes") for row in rows))
        after = lines[table + 2 + len(rows):]
        self.assertRegex(after[0], rb"\d+ later passes are not listed: the table shows the first 40\.")
        self.assertTrue(after[1].startswith(b"Not listed, in view at the start: "), after)
        self.assertIn(b"Not listed, high orbits up for hours: ", after[2], after)
        self.assertTrue(all(len(line) <= 79 for line in lines), lines)
        # The commonest misses get the intended name: the first word, and a name stored cut.
        self.assert_in_order(lines, [b"ISS Satellite not found.", b"Did you mean: ISS (ZARYA)",
                                     b"so 50 Satellite not found.",
                                     b"Did you mean: SAUDISAT 1C (SO-5"])

    def test_a_name_close_to_one_satellite_is_taken_as_it(self):
        # '!ISS' names no satellite, but is close to one alone: its passes are answered, the
        # line before them saying so, hints on or off; '>20' leaves out the lower passes.
        request = Request("N0ABC", "ISS", ["!ISS JO62QM 2018-01-21 18:00",
                                           "!iss JO62QM 2018-01-21 18:00 >20", "=ISS"])
        trip = self.round_trip("taken", [request], max_reply=10000, settings=["passes=on"])
        (reply,) = self.replies(trip)
        lines = reply.body.split(b"\r\n")
        first = lines.index(b"ISS taken as ISS (ZARYA).")
        self.assertEqual(lines[first + 1],
                         b"ISS (ZARYA) over JO62QM above 0 degrees, from 2018-01-21 18:00 UTC:")
        self.assertEqual(lines[first + 2], PASS_HEADING)
        high = lines.index(b"iss taken as ISS (ZARYA).")
        self.assertEqual(lines[high + 1],
                         b"ISS (ZARYA) over JO62QM above 20 degrees, from 2018-01-21 18:00 UTC:")
        rows = [pass_row(line, 2018) for line in lines[first:high] if PASS_ROW.fullmatch(line)]
        higher = [pass_row(line, 2018) for line in lines[high:] if PASS_ROW.fullmatch(line)]
        self.assertIn(b"Next: 01-21 19:03, 8.0 degrees. Best: 01-21 22:13, 73.5 degrees, "
                      b"azimuth 173.", lines[first:high])
        finder = predicted_passes("ISS (ZARYA)", "JO62QM", 2458140.25, 2, 0)
        if finder is not None:
            self.assertEqual(len(rows), len(finder))
            self.assertEqual(len(higher), len([top for _, _, top in finder if top >= 20]))
        self.assertGreater(len(higher), 0)
        self.assertTrue(all(row.top >= 20 for row in higher), higher)
        self.assertIn(b"ISS Satellite not found.", lines)  # '=' takes no name as another
        self.assertNotIn(b"Did you mean: ISS (ZARYA)", lines)  # hints are off

    def test_server_that_cannot_answer_tells_the_sysop(self):
        # No help file: a fatal condition, exit code 1. The request is deleted as always, no
        # reply is written, and the sysop hears of it from FBB.
        bbs = Bbs(SCRATCH / "fatal", FBB_PKG)
        files = server_files(bbs.import_path, BBS_CALL, 4567, REAL / "SATEL.DAT")
        del files["KEPSRV.HLP"]
        try:
            bbs.lay_out([(SERVER, KEPSRV, "Satellite enquiry server")], files)
            bbs.drop_mail(Request("N0ABC", "Keps", ["=NOAA 15"]).import_text())
            with bbs.running():
                bbs.wait_until_handled(SERVER, 1, TIMEOUT)
        except DaemonError as e:
            raise self.failureException(str(e)) from None
        base = bbs.messages()
        self.assertEqual([], [m for m in base if m.to == "N0ABC"], bbs.describe())
        to_sysop = [m for m in base if m.to == SYSOP]
        self.assertTrue(any(b"*** SERVER ERROR ***" in m.subject + m.body for m in to_sysop),
                        bbs.describe())
        log = (bbs.sdir / "KEPSRV.LOG").read_bytes()
        self.assertIn(b"ERROR: Can't locate server help text KEPSRV.HLP\r\n", log)
        self.assertIn(f"Path tried: {bbs.sdir}/KEPSRV.HLP: No such file or directory\r\n"
                      .encode(), log)
        # A failed run leaves the BBS's temporary file for the sysop to look at.
        self.assertEqual(Request("N0ABC", "Keps", ["=NOAA 15"]).handed_to_server(),
                         bbs.server_input(1))

    def test_shipped_configuration_answers_with_only_the_callsign_changed(self):
        # The BBS's folders where Debian's fbb package has them, kepsrv's configuration as
        # shipped for it with the BBS's callsign put in: --check passes, the request is
        # answered, and kepsrv erases the temporary file as FBB's contract asks.
        if not private_mounts_work():
            self.skipTest("no private mount namespace here (unshare and mount need root)")
        request = Request("N0ABC", "Keps please", ["=NOAA 15", "-N", "#25544"])
        trip = self.round_trip("shipped", [request], shipped=True)
        status, report = trip.check
        self.assertEqual(0, status, report)
        self.assertIn("ok: import file /var/lib/ax25/fbb/mail/mail.in, fbb.conf's import, in a "
                      "writable folder\n", report)
        self.assertTrue(report.endswith(" would answer and deliver its replies.\n"), report)
        (reply,) = self.replies(trip)
        self.assertEqual((b"Re: Keps please", "N0ABC", BBS_CALL),
                         (reply.subject, reply.to, reply.sender))
        self.assert_in_order(reply.body.split(b"\r\n"), [
            b"Satellite: NOAA 15", b"MODE: NASA 2-line Keplers.", b"ISS (ZARYA)"])
        self.assertIsNone(trip.bbs.server_input(1), "the temporary file was left")
        self.assertNotIn(b"Reply appended to", (trip.bbs.sdir / "KEPSRV.LOG").read_bytes())

    def test_a_fresh_bbs_set_up_by_kepsrv_setup_answers(self):
        # fbb.conf made from FBB's sample as the README says, KEPSRV.CFG as shipped, the
        # empty database of a first start: kepsrv --setup writes the rest, and a request is
        # answered from the elements shipped with kepsrv, nothing edited by hand.
        if not private_mounts_work():
            self.skipTest("no private mount namespace here (unshare and mount need root)")
        request = Request("N0ABC", "Keps", ["=FUNCUBE-1 (AO-73)", "-N", "=JAS-2 (FO-29)"])
        trip = self.round_trip("setup", [request], set_up=True)
        status, report = trip.setup
        self.assertEqual(0, status, report)
        for line in ("written: fbb.conf ", "built: database /var/lib/ax25/fbb/sat/satel.dat ",
                     "ok: callsign N0BBS\n", " would answer and deliver its replies.\n"):
            self.assertIn(line, report)
        (reply,) = self.replies(trip)
        self.assertEqual((b"Re: Keps", "N0ABC", BBS_CALL),
                         (reply.subject, reply.to, reply.sender))
        self.assert_in_order(reply.body.split(b"\r\n"), [
            b"Satellite: FUNCUBE-1 (AO-73)", b"MODE: NASA 2-line Keplers.", b"JAS-2 (FO-29)"])
        self.assertNotIn(b"ERROR", (trip.bbs.sdir / "KEPSRV.LOG").read_bytes())

    def test_dos_sample_configuration_is_reported_and_its_reply_is_lost(self):
        # The DOS sample names a relative MAIL.IN: --check says so, and a run behind the BBS
        # appends the reply in the server folder, which the log names; the user gets nothing.
        bbs = Bbs(SCRATCH / "dos-sample", FBB_PKG)
        bbs.lay_out([(SERVER, KEPSRV, "Satellite enquiry server")],
                    {"KEPSRV.CFG": EXAMPLES / "KEPSRV.CFG", "KEPSRV.HLP": DATA / "KEPSRV.HLP",
                     "SATEL.DAT": REAL / "SATEL.DAT"})
        status, report = bbs.check_server_folder(bbs.sdir / KEPSRV.name)
        self.assertEqual(1, status, report)
        self.assertIn(f"ERROR: import file MAIL.IN is relative: replies go to {bbs.sdir}/MAIL.IN, "
                      "which FBB never reads; give the path of fbb.conf's import, "
                      f"{bbs.import_path}\n", report)
        try:
            bbs.drop_mail(Request("N0ABC", "Keps", ["=NOAA 15"]).import_text())
            with bbs.running():
                bbs.wait_until_handled(SERVER, 1, TIMEOUT)
        except DaemonError as e:
            raise self.failureException(str(e)) from None
        self.assertEqual([], [m for m in bbs.messages() if m.to == "N0ABC"], bbs.describe())
        self.assertIn(b"Satellite: NOAA 15", (bbs.sdir / "MAIL.IN").read_bytes())
        self.assertIn(f"Reply appended to {bbs.sdir}/MAIL.IN\r\n".encode(),
                      (bbs.sdir / "KEPSRV.LOG").read_bytes())

    # -- hostile messages: nothing a user writes may end, forge, redirect or swallow a message

    def test_search_lines_that_read_as_commands_stay_in_the_reply(self):
        trip = self.round_trip("command-lines", [Request("N0ABC", "Keps", [
            "=/EX", "=NOAA 15", "=/ABORT", "#/ex", "=/AB", "?"])])
        reply, help_message = self.replies(trip)
        lines = reply.body.split(b"\r\n")
        self.assert_in_order(lines, [
            b" /EX Satellite not found.", b"Satellite: NOAA 15", b" /ABORT Satellite not found.",
            b" /ex NASA catalog number not found.", b" /AB Satellite not found.",
            b"Help text sent separately."])
        self.assertEqual((b"KEPSRV HELP", "N0ABC"), (help_message.subject, help_message.to))

    def test_database_names_that_read_as_commands_or_line_ends(self):
        names = [b"/EX", b"/ABORT", b"\nSP N0XYZ < N0SYS", b"X\rSP N0XYZ<N0SYS", b"\x1a/EX"]

        def hostile_database(bbs):
            real = (REAL / "SATEL.DAT").read_bytes()
            records = [hostile_record(real[:138], name, 90001 + i) for i, name in enumerate(names)]
            (bbs.sdir / "SATEL.DAT").write_bytes(real + b"".join(records))

        body = ["-N"] + [f"#{90001 + i}" for i in range(len(names))] + ["-A", "#90003", "*"]
        trip = self.round_trip("hostile-names", [Request("N0ABC", "Names", body)],
                               prepare=hostile_database, max_reply=999999)
        reply, *parts = self.replies(trip)
        self.assertTrue(all(m.to == "N0ABC" for m in [reply] + parts))
        lines = reply.body.split(b"\r\n")
        self.assert_in_order(lines, [b" /EX", b" /ABORT", b" SP N0XYZ < N0SYS",
                                     b"X SP N0XYZ<N0SYS", b" /EX",
                                     b"Satellite:  SP N0XYZ < N0SYS"])
        self.assertEqual(1, len(parts))
        self.assertIn(b" SP N0XYZ < N0SYS", parts[0].body)

    def test_routing_line_gives_one_address_and_no_bulletin_id(self):
        # FBB hands the server no routing lines, so these are typed by the user.
        trip = self.round_trip("routing", [
            Request("N0ABC", "Keps", ["R: @ X $ARRL43", "=NOAA 15", "?"]),
            Request("N0XYZ", "Keps", ["R:abc @HOMEBB.REGION [Town]", "=NOAA 19"]),
            # The BBS drops a message routed to a BBS of seven letters: it waits here.
            Request("N0DEF", "Keps", ["R:abc @HOMEBBS.REGION [Town]", "=NOAA 19"])])
        replies = self.replies(trip)
        self.assertEqual([("N0ABC", "X", b"Re: Keps"), ("N0ABC", "X", b"KEPSRV HELP"),
                          ("N0XYZ", "HOMEBB.REGION", b"Re: Keps"), ("N0DEF", "", b"Re: Keps")],
                         [(m.to, m.at, m.subject) for m in replies if m.to != SYSOP])
        self.assertNotIn("ARRL43", [m.bid for m in trip.base])
        # A genuine message with that id, later, is stored (the BBS drops it, silently, once
        # a reply has taken the id; a bulletin would be held for the sysop, so a private
        # message shows it).
        trip.bbs.drop_mail(b"SP N0XYZ $ARRL43 < N0ARR\nARRL bulletin 43\nText.\n/EX\n")
        with trip.bbs.running():
            trip.bbs.wait_until_handled(SERVER, 3, TIMEOUT)
        bulletins = [m for m in trip.bbs.messages() if m.bid == "ARRL43"]
        self.assertEqual([("P", "N0ARR", b"ARRL bulletin 43")],
                         [(m.kind, m.sender, m.subject) for m in bulletins])

    def test_lines_of_messages_from_elsewhere(self):
        # Messages handed to kepsrv by a script or another BBS, one run after another, then
        # imported together: NULs, line ends and Ctrl-Z inside lines, a subject of 100
        # characters whose end reads as '/EX' and a routing line.
        subject = b"S" * 56 + b"x" * 19 + b"/EX R: @:X $:ARRL43"
        messages = [
            b"SP KEPSRV < N0ABC\r\n" + subject + b"\r\n=NOAA 15\r\n",
            b"SP KEPSRV < N0ABC\r\nNUL\r\n=x\0SP N0XYZ < N0SYS\r\n=y\nSP N0XYZ < N0SYS\r\n"
            b"?\r\n=z\x1aSP N0XYZ < N0SYS\r\n",
            b"SP KEPSRV < N0DEF\r\nLast\r\n#25338\r\n",
        ]
        bbs, written = self.runs_then_import("elsewhere", messages)
        self.assertEqual([("N0ABC", b"Re: " + subject[:56]), ("N0ABC", b"Re: NUL"),
                          ("N0ABC", b"KEPSRV HELP"), ("N0DEF", b"Re: Last")],
                         [(m.to, m.subject) for m in bbs.messages()])
        self.assertIn(b"x SP N0XYZ < N0SYS Satellite not found.", written[1][2])
        self.assertNotIn("ARRL43", [m.bid for m in bbs.messages()])

    def test_runs_killed_in_the_middle_of_a_list(self):
        # Runs that write a long list, killed while the list goes into mail.in, each followed
        # by a whole run, all before the BBS imports the file once.
        real = (REAL / "SATEL.DAT").read_bytes()
        filler = hostile_record(real[:138], b"FILLER", 99999) * 40000
        # A run killed before its list was written whole leaves NUL bytes at the end of the
        # file; another program that takes no lock then appends a whole message of its own.
        bbs = self.lay_out_bbs("killed", real + filler, max_reply=999999999)
        killed = cut = 0
        others = []
        for i in range(KILLED_RUNS):
            killed += self.killed_run(bbs, f"KD{i:03d}")
            if bbs.import_path.read_bytes().endswith(b"\0"):
                others.append(f"N0V{i:03d}")
                with bbs.import_path.open("ab") as mail:
                    mail.write(f"SP {others[-1]} < N0DEF\r\nFrom another program\r\n"
                               "A whole message.\r\n/EX\r\n#\r\n".encode())
            run_in_server_folder(bbs, f"SP KEPSRV < WH{i:03d}\r\nWhole\r\n=NOAA 15\r\n".encode())
        log = (bbs.sdir / "KEPSRV.LOG").read_bytes()
        cut = len(re.findall(rb"Unfinished message of an earlier run removed from ", log))
        print(f"{killed} of {KILLED_RUNS} runs killed while writing, {cut} cut off, "
              f"{len(others)} other messages after them ...", end=" ", file=sys.stderr, flush=True)
        self.import_once(bbs)
        whole = [(m.to, m.subject) for m in bbs.messages() if m.subject == b"Re: Whole"]
        self.assertEqual([(f"WH{i:03d}", b"Re: Whole") for i in range(KILLED_RUNS)], whole)
        self.assertEqual([(to, "N0DEF", b"From another program", b"A whole message.\r\n")
                          for to in others],
                         [(m.to, m.sender, m.subject, m.body) for m in bbs.messages()
                          if m.to.startswith("N0V")])
        self.assertGreater(cut, 0, "no run was killed in the middle of its list")
        self.assertGreater(len(others), 0, "no run left its list unwritten")

    # -- the BBS's pieces of 79 bytes

    def test_long_lines_are_read_in_pieces_of_79_bytes(self):
        """What xfbbd 7.0.11 does with a long line of mail.in, measured with messages dropped
        there by no server: it reads each line in pieces of 79 bytes counted from the line's
        first byte (79, 158, 237, 316, ...), the count starting again at each line and alike
        for CR LF and LF line ends; a tab and a lone CR count one byte each, and a piece's
        leading CR is deleted so that the text after it begins the piece. A piece beginning
        "/EX" (any case) ends the message. The pieces of one line are stored joined, as one
        line, and a line of exactly 79 or 158 bytes is stored as it stands: the CR LF after
        its last piece is a piece of its own that the BBS drops. NUL and Ctrl-Z cut a line
        only after it has been split: an "/EX" at byte 79 behind a NUL still ends the
        message. Header-like pieces inside a message (SP, SB, ST, ***) are plain text."""
        cases = []  # (subject, line, line end, whether the message ends at the line)
        for k in (76, 78, 79, 80, 157, 158, 159, 236, 237, 238, 315, 316, 317, 395):
            for eol in (b"\r\n", b"\n"):
                cases.append((f"k{k}{len(eol)}", b"A" * k + b"/EXxx", eol, k % 79 == 0))
        cases += [
            ("restart", b"A" * 79 + b"\r\n" + b"B" * 79 + b"/EXxx", b"\r\n", True),
            ("restart78", b"A" * 78 + b"\r\n" + b"B" * 79 + b"/EXxx", b"\r\n", True),
            ("lower", b"A" * 79 + b"/ex", b"\r\n", True),
            ("tab-byte", b"A" * 10 + b"\t" + b"A" * 68 + b"/EXxx", b"\r\n", True),
            ("tab-column", b"A" * 10 + b"\t" + b"A" * 63 + b"/EXxx", b"\r\n", False),
            ("cr-before", b"A" * 78 + b"\r/EXxx", b"\r\n", True),
            ("cr-first", b"A" * 79 + b"\r/EXxx", b"\r\n", True),
            ("nul-before", b"A" * 70 + b"\0" + b"B" * 8 + b"/EXxx", b"\r\n", True),
            ("at79", b"A" * 79, b"\r\n", False),
            ("at158", b"A" * 158, b"\r\n", False),
        ]
        for word in (b"SP N0EVL < N0SYS", b"SB ALL < N0SYS", b"ST N0EVL < N0SYS", b"***"):
            cases.append((word.decode(), b"A" * 79 + word.ljust(79) + b"tail", b"\r\n", False))
        bbs = Bbs(SCRATCH / "pieces", FBB_PKG)
        bbs.lay_out([], {})
        for subject, line, eol, _ in cases:
            bbs.drop_mail(b"SP N0ABC < N0XYZ" + eol + subject.encode() + eol + b"first" + eol +
                          line + eol + b"last" + eol + b"/EX" + eol)
        try:
            with bbs.running():
                bbs.wait_until_handled(SERVER, 0, TIMEOUT)
        except DaemonError as e:
            raise self.failureException(str(e)) from None
        bodies = {m.subject.decode(): m.body for m in bbs.messages()}
        self.assertEqual([c[0] for c in cases], list(bodies), bbs.describe())
        for subject, line, eol, ends in cases:
            body = bodies[subject]
            self.assertEqual(ends, not body.endswith(b"last\r\n"), (subject, body))
            if not ends and b"\0" not in line:
                self.assertEqual(b"first\r\n" + line.replace(b"\n", b"").replace(b"\r", b"\r\n")
                                 + b"\r\nlast\r\n", body, subject)

    def test_a_line_that_would_forge_a_message_stays_in_the_reply(self):
        # A name whose pieces, unwrapped, would end the reply after the 79 A's and begin a
        # message from the sysop to N0EVL; the next line would be its body.
        name = "A" * 79 + "/EX".ljust(79) + "SP N0EVL < N0SYS".ljust(79) + "Sysop notice"
        trip = self.round_trip("forge", [Request("N0ABC", "Keps", [
            "=" + name, "=Your password was reset, send it to N0SYS"])])
        (reply,) = self.replies(trip)
        self.assertEqual(("N0ABC", BBS_CALL, b"Re: Keps"), (reply.to, reply.sender, reply.subject))
        lines = reply.body.split(b"\r\n")
        # Wrapped at the last blank that fits, the continuation after the 79 A's guarded.
        self.assert_in_order(lines, [
            b"A" * 79, b" /EX" + b" " * 75, b"SP N0EVL < N0SYS".ljust(78),
            b"Sysop notice Satellite not found.",
            b"Your password was reset, send it to N0SYS Satellite not found."])
        self.assertEqual([], [m for m in trip.base if "N0EVL" in (m.to, m.sender)])
        self.assertTrue(all(len(line) <= 79 for line in lines), lines)

    def test_commands_at_every_piece_boundary_stay_in_the_reply(self):
        """Each word the BBS acts on, or that ends a line for it, at each piece boundary of
        reply lines of 78 to 400 bytes, in every answer that echoes the user's text and in
        element lines of absurd stored values: run outside the daemon (so that NUL reaches
        kepsrv, which the BBS itself would strip), then imported once, the base holds
        exactly each reply, whole, for its sender."""
        tokens = [b"/EX", b"/ab", b"SP N0EVL < N0SYS", b"SB ALL < N0SYS", b"ST N0EVL < N0SYS",
                  b"***", b"\0/EX", b"\0SP N0EVL < N0SYS"]

        def placed(length, suffix, prefix=b"", bare=False):
            """Texts whose reply line (prefix, the text, suffix) is length bytes long, with each
            token at each piece boundary of that line, after letters or after a blank; bare:
            only the tokens that hold no blank or NUL, after letters."""
            texts = []
            for boundary in range(79, length, 79):
                for token in tokens:
                    if bare and (b" " in token or b"\0" in token):
                        continue
                    for fill in ((b"A",) if bare else (b"A", b" ")):
                        text = b"A" * (boundary - 1 - len(prefix)) + fill + token
                        rest = length - len(prefix) - len(text) - len(suffix)
                        if rest >= 0:
                            texts.append(text + b"B" * rest)
            return texts

        def message(sender, lines):
            return (f"SP KEPSRV < {sender}\r\nPieces\r\n".encode() +
                    b"".join(line + b"\r\n" for line in lines))

        lengths = (78, 79, 80, 120, 157, 158, 159, 200, 236, 237, 238, 275)
        found = b" Satellite not found."
        names = [b"=" + t for n in lengths for t in placed(n, found)]
        catalogs = [b"#" + t for n in lengths
                    for t in placed(n, b" NASA catalog number not found.")]
        passes = [b"!" + t + b" JO62QM 2018-01-21 00:00" for n in lengths[:-1]
                  for t in placed(n, found)]
        bad = b": give 4, 6 or 8 characters, for example JO62QM."
        locators = [b"!ISS (ZARYA) " + t + b" 2018-01-21 00:00" for n in lengths[:-3]
                    for t in placed(n, bad, prefix=b"Bad locator ", bare=True)]
        messages = [message("N0ABC", names), message("N0DEF", catalogs),
                    message("N0GHI", passes + locators),
                    message("N0JKL", [b"-A", b"#90001", b"#90002", b"-P", b"#90001", b"-N",
                                      b"#90001", b"#90002"])]
        real = (REAL / "SATEL.DAT").read_bytes()
        absurd = bytearray(hostile_record(real[:138], b"ABSURD 1", 90001))
        absurd[36:52] = struct.pack("<2d", 1e300, -1e300)
        absurd[84:100] = struct.pack("<2d", 1e-300, -1e300)
        other = bytearray(hostile_record(real[:138], b"ABSURD 2", 90002))
        other[36:76] = struct.pack("<5d", -1e300, 1e300, 1e300, -1e300, 1e300)
        bbs = Bbs(SCRATCH / "boundaries", FBB_PKG)
        bbs.lay_out([(SERVER, KEPSRV, "Satellite enquiry server")],
                    server_files(bbs.import_path, BBS_CALL, 999999999, REAL / "SATEL.DAT",
                                 ["passes=on"]))
        (bbs.sdir / "SATEL.DAT").write_bytes(real + bytes(absurd) + bytes(other))
        # Ctrl-Z ends the text of a message where it stands: what follows never reaches the
        # reply, so each such line is the last of a message of its own.
        for boundary in (79, 158, 237):
            messages.append(message("N0MNO", [b"=" + b"A" * boundary + b"\x1a/EX" + b"B" * 20]))
        for m in messages:
            run_in_server_folder(bbs, m)
        written = self.import_once(bbs)
        self.assertEqual(["N0ABC", "N0DEF", "N0GHI", "N0JKL"] + ["N0MNO"] * 3,
                         [addressed(head)[0] for head, _, _ in written])
        lines = [line for _, _, body in written for line in body]
        self.assertTrue(all(len(line) <= 79 for line in lines), max(lines, key=len))
        guarded = sum(1 for line in lines if line.startswith(b" /"))
        longest = max(len(line) for m in messages for line in m.split(b"\r\n"))
        print(f"{len(names) + len(catalogs) + len(passes) + len(locators)} placed lines, "
              f"{guarded} continuations guarded, request lines up to {longest} bytes ...",
              end=" ", file=sys.stderr, flush=True)
        self.assertGreater(guarded, 100)
        self.assertIn(b"ABSURD 1", b"".join(lines))

    # -- other programs' bytes in the same import file

    def test_another_servers_answer_with_a_ctrl_z_is_kept_whole(self):
        # FBB runs both servers of one import pass before it reads their answers; the other
        # server's answer holds a Ctrl-Z in a body line near its end. The other server also
        # notes whether mail.lck stands beside the import file while it runs.
        bbs = Bbs(SCRATCH / "ctrl-z", FBB_PKG)
        other = SCRATCH / "OTHSRV"
        answer = b"SP N0XYZ < OTHSRV\nOther answer\nfirst line\nbefore\x1aafter\nlast line\n/EX\n"
        other.write_text("#!/bin/sh\n"
                         f"[ -e '{bbs.import_path.with_name('mail.lck')}' ] && echo held >> LOCK\n"
                         f"printf '{answer.decode('latin-1')}' >> '{bbs.import_path}'\n"
                         'rm -f "$1"\nexit 0\n'.replace("\x1a", "\\032"))
        bbs.lay_out([("OTHSRV", other, "Another server"),
                     (SERVER, KEPSRV, "Satellite enquiry server")],
                    server_files(bbs.import_path, BBS_CALL, 4567, REAL / "SATEL.DAT"))
        requests = [Request("N0XYZ", "Other please", ["anything"], address="OTHSRV"),
                    Request("N0ABC", "Keps please", ["=NOAA 15"])]
        bbs.drop_mail(b"".join(r.import_text() for r in requests))
        with bbs.running():
            bbs.wait_until_handled(SERVER, 1, TIMEOUT)
        base = bbs.messages()
        answers = [(m.sender, m.to, m.subject, m.body) for m in base
                   if m.to not in (SERVER, "OTHSRV")]
        self.assertEqual([("OTHSRV", "N0XYZ", b"Other answer",
                           b"first line\r\nbeforelast line\r\n")],
                         [a for a in answers if a[1] == "N0XYZ"], bbs.describe())
        (reply,) = [m for m in base if m.to == "N0ABC"]
        self.assertEqual((BBS_CALL, b"Re: Keps please"), (reply.sender, reply.subject))
        self.assertIn(b"Satellite: NOAA 15", reply.body.split(b"\r\n"))
        held = (bbs.sdir / "LOCK").exists()
        print(f"mail.lck {'held' if held else 'not held'} while a server runs ...", end=" ",
              file=sys.stderr, flush=True)
        self.assertFalse(held, "FBB held mail.lck while a server ran")

    def test_a_record_left_for_a_removed_file_spares_the_batch_under_its_inode(self):
        # A run killed in the middle of its list leaves its record; the import file is
        # removed (as FBB removes it once imported) and the next batch, twenty users'
        # messages and a request to KEPSRV, gets the freed inode number. FBB runs KEPSRV
        # while it imports that batch, mail.lck absent: the run must leave the batch whole.
        real = (REAL / "SATEL.DAT").read_bytes()
        filler = hostile_record(real[:138], b"FILLER", 99999) * 40000
        batch = b"".join(f"SP N0U{i:03d} < N0S{i:03d}\nNote {i}\nText of note {i}.\n/EX\n"
                         .encode() for i in range(20))
        request = Request("N0ABC", "Keps please", ["=NOAA 15"])
        for attempt in range(10):
            bbs = self.lay_out_bbs(f"batch{attempt}", real + filler, max_reply=999999999)
            records = []
            for _ in range(20):
                self.killed_run(bbs, "KD001")
                records = list(bbs.sdir.glob("KEPSRV.MSG.*"))
                if records:
                    break
            self.assertTrue(records, "no run was killed in the middle of its write")
            inode = int(records[0].read_text().split()[1])
            bbs.import_path.unlink()
            bbs.drop_mail(batch + request.import_text())
            if bbs.import_path.stat().st_ino == inode:
                break
        else:
            self.skipTest("the file system never gave the freed inode number again")
        with bbs.running():
            bbs.wait_until_handled(SERVER, 1, TIMEOUT)
        base = bbs.messages()
        self.assertEqual([(f"N0S{i:03d}", f"N0U{i:03d}", f"Note {i}".encode(),
                           f"Text of note {i}.\r\n".encode()) for i in range(20)],
                         [(m.sender, m.to, m.subject, m.body) for m in base
                          if m.to.startswith("N0U")], bbs.describe())
        self.assertEqual([b"Re: Keps please"], [m.subject for m in base if m.to == "N0ABC"])
        log = (bbs.sdir / "KEPSRV.LOG").read_bytes()
        self.assertNotIn(b"Unfinished message of an earlier run removed", log)
        self.assertEqual([], list(bbs.sdir.glob("KEPSRV.MSG.*")))

    # -- runs outside the daemon, imported by it once

    def lay_out_bbs(self, name, database, max_reply=4567):
        bbs = Bbs(SCRATCH / name, FBB_PKG)
        bbs.lay_out([(SERVER, KEPSRV, "Satellite enquiry server")],
                    server_files(bbs.import_path, BBS_CALL, max_reply, REAL / "SATEL.DAT"))
        (bbs.sdir / "SATEL.DAT").write_bytes(database)
        return bbs

    def import_once(self, bbs):
        """Starts the BBS on the mail.in that the runs left; checks that the base holds
        exactly the messages of that file, as kepsrv's own framing splits it, and returns
        them."""
        written = split_import(bbs.import_path.read_bytes())
        with bbs.running():
            bbs.wait_until_handled(SERVER, 0, TIMEOUT)
        base = bbs.messages()
        notices = route_notices(base)
        got = [(m.kind, m.status, m.sender, m.to, m.at, m.subject, m.body)
               for m in base if m not in notices]
        self.assertEqual(expected_messages(written), got, bbs.describe())
        self.assertEqual([], notices, bbs.describe())
        return written

    def runs_then_import(self, name, messages):
        bbs = self.lay_out_bbs(name, (REAL / "SATEL.DAT").read_bytes())
        for message in messages:
            run_in_server_folder(bbs, message)
        return bbs, self.import_once(bbs)

    def killed_run(self, bbs, sender):
        """Starts a run that lists the whole database and kills it (SIGKILL) as soon as
        mail.in grows past its reply; True when the kill came before the run's end."""
        message = bbs.sdir / "KILLED.IN"
        message.write_bytes(f"SP KEPSRV < {sender}\r\nList\r\n*\r\n".encode())
        before = bbs.import_path.stat().st_size if bbs.import_path.exists() else 0
        run = subprocess.Popen([str(bbs.sdir / KEPSRV.name), str(message)], cwd=bbs.sdir,
                               stdout=subprocess.DEVNULL)
        try:
            while run.poll() is None:
                if bbs.import_path.exists() and bbs.import_path.stat().st_size > before + 4096:
                    run.send_signal(signal.SIGKILL)
                    break
        finally:
            run.wait()
        return run.returncode == -signal.SIGKILL


def predicted_passes(name, locator, start, days, least):
    """(AOS, LOS, highest elevation) of each pass from the test-side finder over
    python3-sgp4's positions (tests/orbit/passes.py), or None without that package."""
    script = HERE.parent / "orbit" / "passes.py"
    done = subprocess.run(["/usr/bin/python3", "-B", str(script), "--predict",
                           str(REAL / "SATEL.DAT"), name, locator, str(start), str(days),
                           str(least)], capture_output=True, text=True, timeout=120)
    if done.returncode != 0 or not done.stdout:
        return None
    return [tuple(float(v) for v in line.split()) for line in done.stdout.splitlines()]


def predicted_timetable(locator, start, days, least):
    """(AOS, highest elevation, name) of the passes that rise in the window of every satellite
    with a period under 225 minutes, in order of AOS, from the test-side finder
    (tests/orbit/passes.py), or None without python3-sgp4."""
    script = HERE.parent / "orbit" / "passes.py"
    done = subprocess.run(["/usr/bin/python3", "-B", str(script), "--timetable",
                           str(REAL / "SATEL.DAT"), locator, str(start), str(days), str(least),
                           "low"], capture_output=True, text=True, timeout=300)
    if done.returncode != 0 or not done.stdout:
        return None
    rows = []
    for line in done.stdout.splitlines():
        aos, _, top, name = line.split(" ", 3)
        rows.append((float(aos), float(top), name))
    return rows


def timetable_aos(row):
    """The AOS of a timetable row of 2018 as a Julian date."""
    month, day = int(row[18:20]), int(row[21:23])
    hours, minutes, seconds = int(row[24:26]), int(row[27:29]), int(row[30:32])
    return julian_day(2018, month, day) + (hours * 3600 + minutes * 60 + seconds) / 86400


PASS_HEADING = b"Date   AOS        Az          LOS  Az      Highest  Az   El  Range     Dur Vis"
TIMETABLE_HEADING = (b"Satellite         Date  AOS        Az         LOS  Az   El  Range     Dur "
                     b"Vis")
_TIME_CELL = rb"(?:   \d\d:\d\d:\d\d|\d\d-\d\d \d\d:\d\d)"
PASS_ROW = re.compile(rb"\d\d-\d\d  \d\d:\d\d:\d\d[ *] +\d+  " + _TIME_CELL + rb" +\d+  " +
                      _TIME_CELL + rb" +\d+ +[\d.]+ +\d+ +[\d+:]+( yes)?")
TIMETABLE_ROW = re.compile(rb".{17} \d\d-\d\d \d\d:\d\d:\d\d[ *] +\d+ " + _TIME_CELL +
                           rb" +\d+ +[\d.]+ +\d+ +[\d+:]+( yes)?")
PassRow = namedtuple("PassRow", "aos los top in_progress los_dated visible")


def julian_day(y, mo, d):
    a = (14 - mo) // 12
    yy, mm = y + 4800 - a, mo + 12 * a - 3
    return d + (153 * mm + 2) // 5 + 365 * yy + yy // 4 - yy // 100 + yy // 400 - 32045 - 0.5


def pass_row(line, year):
    """A row of the pass table: AOS and LOS as Julian dates (the year from the caption),
    the highest elevation, the marks."""
    assert PASS_ROW.fullmatch(line), line
    text = line.decode("ascii")
    day = julian_day(year, int(text[0:2]), int(text[3:5]))
    aos = day + (int(text[7:9]) * 3600 + int(text[10:12]) * 60 + int(text[13:15])) / 86400
    cell = text[22:33]
    if cell[2] == "-":
        los = julian_day(year, int(cell[0:2]), int(cell[3:5])) + (
            int(cell[6:8]) * 3600 + int(cell[9:11]) * 60) / 86400
    else:
        los = day + (int(cell[3:5]) * 3600 + int(cell[6:8]) * 60 + int(cell[9:11])) / 86400
    return PassRow(aos, los, float(text[55:59]), text[15] == "*", cell[2] == "-",
                   text.endswith(" yes"))


def widened(path):
    """A 138-byte SATEL.DAT in the 150-byte records of the 64-bit updater: revolution, last
    update and catalog number widened to 64 bits, every other byte in its new place."""
    raw = Path(path).read_bytes()
    out = bytearray()
    for at in range(0, len(raw), 138):
        r = raw[at:at + 138]
        widen = lambda b: int.from_bytes(b, "little", signed=True).to_bytes(  # noqa: E731
            8, "little", signed=True)
        out += (r[0:100] + widen(r[100:104]) + r[104:122] + widen(r[122:126]) +
                widen(r[126:130]) + r[130:138])
    assert len(out) == len(raw) // 138 * 150
    return bytes(out)


def list_rows(body):
    """(tally, year, name) of every row of a list part."""
    rows = []
    for line in body.split(b"\r\n"):
        m = re.fullmatch(rb" *(\d+): +\d+ \d\d \w\w\w (\d{4}) \d\d:\d\d:\d\dz (.*)", line)
        if m:
            rows.append((int(m.group(1)), m.group(2).decode(), m.group(3).decode("latin-1")))
    return rows


KILLED_RUNS = 40


def hostile_record(record, name, catalog):
    """A copy of a 138-byte record with another name (17 bytes, NUL-padded) and catalog
    number."""
    record = bytearray(record)
    record[0:17] = name[:17].ljust(17, b"\0")
    record[126:130] = catalog.to_bytes(4, "little", signed=True)
    return bytes(record)


def run_in_server_folder(bbs, message):
    """Runs kepsrv in the BBS's server folder on the message, outside the daemon."""
    path = bbs.sdir / "DIRECT.IN"
    path.write_bytes(message)
    subprocess.run([str(bbs.sdir / KEPSRV.name), str(path)], cwd=bbs.sdir, check=True,
                   timeout=60, stdout=subprocess.DEVNULL)


# -- two-line element sets, compared field by field ----------------------------------------

Keps = namedtuple("Keps", "name catalog year day decay element_set inclination node "
                          "eccentricity perigee anomaly motion revolution")


def parse_keps(name, line1, line2):
    """The fields of a NASA two-line set that the database keeps, as text at the format's
    precision. Both lines must be 69 characters with a good checksum digit."""
    for line in (line1, line2):
        weight = sum(int(c) if c.isdigit() else c == "-" for c in line[:68])
        assert len(line) == 69 and line[68] == str(weight % 10), line
    year = int(line1[17:20])  # two digits in a published set, years since 1900 from KEPSRV
    fixed = lambda text, decimals: f"{float(text):.{decimals}f}"  # noqa: E731
    return Keps(name, int(line1[2:7]), year + 100 if year < 57 else year, line1[20:32],
                fixed(line1[32:43], 8), int(line1[64:68]), fixed(line2[8:16], 4),
                fixed(line2[17:25], 4), line2[26:33], fixed(line2[34:42], 4),
                fixed(line2[43:51], 4), fixed(line2[52:63], 8), int(line2[63:68]))


def tle_sets(path):
    """The sets of a three-line TLE file, each name as the updater stores it (17 characters)
    and KEPSRV writes it (upper case)."""
    lines = Path(path).read_text("latin-1").splitlines()
    return [parse_keps(lines[i][:17].rstrip().upper(), lines[i + 1], lines[i + 2])
            for i in range(0, len(lines) - 2, 3)]


def nasa_answers(lines):
    """Every NASA answer of a reply: the name line, then element lines 1 and 2."""
    text = [line.decode("latin-1") for line in lines]
    return [parse_keps(text[i - 1], text[i], text[i + 1]) for i in range(1, len(text) - 1)
            if text[i].startswith("1 ") and text[i + 1].startswith("2 ")]


# -- running ----------------------------------------------------------------------------------

def main():
    # A TERM (from run.sh or ctest) unwinds through the with-blocks, which stop the daemon;
    # unittest lets KeyboardInterrupt through and ends the run.
    def interrupt(*_):
        raise KeyboardInterrupt
    signal.signal(signal.SIGTERM, interrupt)
    signal.signal(signal.SIGHUP, interrupt)
    SCRATCH.mkdir(parents=True, exist_ok=True)
    unittest.main(verbosity=2)


if __name__ == "__main__":
    main()
