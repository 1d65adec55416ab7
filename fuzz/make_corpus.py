#!/usr/bin/env python3
"""Writes the seed corpora of the harnesses of outside files and requests.

    fuzz/make_corpus.py [BUILD_DIR]

Most seeds are written here from the files' layouts; the tide harmonics file
and the AIO database come from the project's own tools (tidegen, aiogen) in
BUILD_DIR (default "build"), the GRIB 1 seed from ecCodes' samples and the
certificate from openssl. A harness that picks its reader by the first
byte gets that byte in front of each seed. Run from the repository root;
the seeds are committed, so CI needs none of these tools.
"""
import os
import shutil
import sqlite3
import struct
import subprocess
import sys
import tempfile
import zipfile
import zlib

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
BUILD = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build"))


def seed(harness, name, data, selector=None, corpus="corpus"):
    folder = os.path.join(ROOT, "fuzz", harness, corpus)
    os.makedirs(folder, exist_ok=True)
    if isinstance(data, str):
        data = data.encode("latin-1")
    if selector is not None:
        data = bytes([selector]) + data
    with open(os.path.join(folder, name), "wb") as out:
        out.write(data)


# ---- readers of the translator, the capture, the bridge, cells, languages ----
# They need none of BUILD's tools: `fuzz/make_corpus.py --readers` writes
# only these.
def reader_seeds():
    def nmea_checked(body):
        checksum = 0
        for c in body[1:]:
            checksum ^= ord(c)
        return "%s*%02X" % (body, checksum)

    def tag_line(tag, sentence):
        return "\\%s\\%s\r\n" % (nmea_checked("!" + tag)[1:], nmea_checked(sentence))

    udpbc = b"UdPbC\x00" + (tag_line("s:GP0001,n:1", "$GPGGA,120000,5957.000,N,01040.000,E,1,8,0.9,10,M,40,M,,")
                            + tag_line("g:1-2-7,s:GP0001,n:2", "$GPGSV,2,1,08,01,40,083,46,02,17,308,41,12,07,344,39,14,22,228,45")
                            + tag_line("g:2-2-7,s:GP0001,n:3", "$GPGSV,2,2,08,15,40,083,46,16,17,308,41,17,07,344,39,18,22,228,45")
                            + tag_line("s:HE0001,d:EI0001,n:4", "$HEHDT,274.07,T")).encode()
    seed("translator", "gps_and_heading", bytes([0]) + udpbc, None, "corpus_datagram")
    seed("translator", "other_input_no_g", bytes([0x0B]) + udpbc, None, "corpus_datagram")
    seed("translator", "bad_header", bytes([1]) + b"RaUdP\x00" + udpbc[6:], None, "corpus_datagram")

    rules = [nmea_checked("$PODNNRL,,,,GP,GGA,3"), nmea_checked("$PODNNRL,MISC,GP0001,EI0001,,,1"),
             nmea_checked("$PODNNRL,,,,P,,8"), nmea_checked("$PODNNRL,NAVD,,,HE,HDT,2"), "$PODNNRL,,,,,,1*00"]
    seed("translator", "rules.nrl", "\r\n".join(rules) + "\r\n", None, "corpus_rules")
    for name in ("line_checks.json", "sentence_checks.json"):
        seed("translator", name, open(os.path.join(ROOT, "tests/translator/data", name), "rb").read(), None,
             "corpus_script")

    def udp_frame(payload, port=60001, checksum=True, pad_to=0):
        src, dst = bytes([192, 168, 1, 10]), bytes([239, 192, 0, 1])
        def fold(data, total=0):
            if len(data) % 2:
                data += b"\0"
            for i in range(0, len(data), 2):
                total += data[i] << 8 | data[i + 1]
            while total >> 16:
                total = (total & 0xFFFF) + (total >> 16)
            return total
        udp_length = 8 + len(payload)
        ip = bytearray(struct.pack(">BBHHHBBH4s4s", 0x45, 0, 20 + udp_length, 0, 0, 1, 17, 0, src, dst))
        ip[10:12] = struct.pack(">H", ~fold(bytes(ip)) & 0xFFFF)
        udp = bytearray(struct.pack(">HHHH", 50000, port, udp_length, 0) + payload)
        if checksum:
            total = ~fold(src + dst + struct.pack(">BBH", 0, 17, udp_length) + bytes(udp)) & 0xFFFF
            udp[6:8] = struct.pack(">H", total or 0xFFFF)
        frame = bytes([1, 0, 0x5E, 0x40, 0, 1, 2, 0, 0, 0, 0, 1]) + b"\x08\x00" + bytes(ip) + bytes(udp)
        return frame + b"\0" * max(0, pad_to - len(frame))

    seed("capture", "gps_datagram", udp_frame(udpbc))
    seed("capture", "no_checksum", udp_frame(udpbc, 60004, False))
    seed("capture", "short_padded", udp_frame(b"UdPbC\x00", 60001, True, 60))

    bearings = ("From lat.;From lon.;To lat.;To lon.;Date;Time;LOP;Type;Brg;Dist mtr.;Note\r\n"
                "59.900000;010.700000;59.950000;010.750000;2026-05-01;12:30:00;1;1;024.5;6100;\"Lighthouse\"\r\n"
                "59.900000;010.700000;59.910000;010.720000;2026-05-01;12:31:10;0;4;045.0;1852;\"Range 1.00 NM buoy\"\r\n"
                "59.900000;010.700000;59.890000;010.680000;2026-05-01;12:32:00;1;3;200.0;0;\"\"\r\n")
    seed("bridge", "bearings.csv", bearings, None, "corpus_bearings")

    def dr_point(lat, lon):
        return struct.pack("<ii", int(lon / 360.0 * 2**32), int(lat / 360.0 * 2**32))

    def dr_text(text):
        return bytes([len(text)]) + text.encode("latin-1")

    lop = dr_text("EBL 1") + dr_point(59.95, 10.75) + dr_text("024.5\xb0") + dr_text("3")
    dr_event = (struct.pack("<d", 46143.52) + bytes([1]) + dr_point(59.9, 10.7) + struct.pack("<ff", 123.4, 11.5)
                + bytes([2]) + lop + lop + bytes([1]) + dr_point(59.91, 10.71) + bytes([0]) + struct.pack("<d", 46143.5))
    seed("bridge", "manual_ep", dr_event, None, "corpus_dr_log")
    dr_ep = (struct.pack("<d", 46143.52) + bytes([5]) + dr_point(59.9, 10.7) + struct.pack("<ff", 123.4, 11.5) + bytes([0])
             + bytes([0]) + bytes([2]) + dr_point(59.95, 10.75) + struct.pack("<dd", 24.5, 3.2)
             + dr_point(59.85, 10.65) + struct.pack("<dd", 200.0, 2.0) + struct.pack("<d", 46143.5))
    seed("bridge", "bearing_ep", dr_ep, None, "corpus_dr_log")

    # Stored cells: a payload (selector 1, version byte) the harness heads and sums.
    def cell_str(text):
        return struct.pack("<I", len(text)) + text.encode("latin-1")

    def cell_info(name, objects):
        return (bytes(range(16)) + cell_str(name) + struct.pack("<IiHHiiii", 22000, 5, 3, 2, 20260101, 20260301, 550, 0)
                + cell_str("PM") + struct.pack("<ii", 1, 1) + struct.pack("<iiii", -10, -20, 10, 20)
                + struct.pack("<I", objects))

    def cell_feature(code, acronym, kind, points, parts=(), soundings=(), attributes=()):
        out = bytes([code % 256] * 16) + struct.pack("<H", code) + cell_str(acronym) + bytes([kind])
        out += struct.pack("<i", 0) + struct.pack("<iiii", -5, -5, 5, 5)
        out += struct.pack("<I", len(points)) + b"".join(struct.pack("<ii", x, y) for x, y in points)
        out += struct.pack("<I", len(parts)) + b"".join(struct.pack("<I", p) for p in parts)
        out += struct.pack("<I", len(parts)) + bytes([1] * len(parts))
        out += struct.pack("<I", len(soundings)) + b"".join(struct.pack("<iid", x, y, d) for x, y, d in soundings)
        out += struct.pack("<I", len(attributes))
        for code_, kind_, integer, real, text, values in attributes:
            out += struct.pack("<HBid", code_, kind_, integer, real) + cell_str(text)
            out += struct.pack("<I", len(values)) + b"".join(struct.pack("<i", v) for v in values)
        return out

    area = cell_feature(42, "DEPARE", 3, [(0, 0), (4, 0), (4, 4), (0, 0)], [4],
                        attributes=[(87, 2, 0, 5.5, "", []), (75, 3, 0, 0.0, "", [1, 3])])
    sounding = cell_feature(129, "SOUNDG", 6, [], soundings=[(1, 1, 12.5), (2, 2, 7.25)])
    point = cell_feature(17, "BOYLAT", 1, [(2, 3)], attributes=[(116, 1, 0, 0.0, "Buoy", [])])
    features = [area, sounding, point]
    cell = (cell_info("AA5PELV1", 3) + struct.pack("<I", 1) + struct.pack("<I", 4)
            + b"".join(struct.pack("<ii", x, y) for x, y in [(-10, -20), (10, -20), (10, 20), (-10, -20)])
            + struct.pack("<I", len(features)) + b"".join(features))
    seed("files", "version1", b"\x00" + cell, 1, "corpus/cell_store")
    update_part = cell_info("AA5PELV1", 1) + struct.pack("<I", 1) + point + struct.pack("<I", 1) + struct.pack("<I", 2) \
        + struct.pack("<I", 0)
    with_update = cell + struct.pack("<I", 1) + struct.pack("<i", 1) + update_part + update_part
    seed("files", "version2", b"\x01" + with_update, 1, "corpus/cell_store")
    masters = struct.pack("<I", 1) + struct.pack("<II", 0, 2) + bytes(range(16)) + bytes(range(16, 32))
    seed("files", "version3", b"\x02" + with_update + masters, 1, "corpus/cell_store")

    for name, path in (("english.lng", "data/defaults/english.lng"), ("norsk.lng", "tests/mainwindow/language/norsk.lng")):
        seed("language", name, open(os.path.join(ROOT, path), "rb").read())

    # The portrayal library: the layout byte, then s52.pct, s52.psc, aio.pct
    # and aio.psc split at NUL bytes.
    def shipped(path):
        return open(os.path.join(ROOT, "data/defaults/portrayal", path), "rb").read()

    library = b"\0".join(shipped(p) for p in ("s52/s52.pct", "s52/s52.psc", "aio/aio.pct", "aio/aio.psc"))
    seed("aio", "shipped", library, 1, "corpus_portrayal")
    seed("aio", "shipped_older_layout", library, 0, "corpus_portrayal")

    # A serial input's bytes: the input, the objects' input, then reads.
    objects = "".join(nmea_checked(s) + "\r\n" for s in (
        "$PODNS,15,1,5930.000,N,01030.000,E,150312 0830 Buoy", "$PODNS,20,2,5931.000,N,01031.000,E,Line",
        "$PODNP,5932.000,N,01032.000,E", "$PODNP,5933.000,N,01033.000,E", "$PODNS,100,0,,,,"))
    seed("userobjects", "objects", bytes([3, 3, 255]) + objects.encode("latin-1"), None, "corpus_input")
    seed("userobjects", "objects_other_input", bytes([4, 3, 16]) + objects.encode("latin-1"), None, "corpus_input")

    # The day's DR log as the bridge writes it.
    seed("bridge", "two_entries",
         "Manual positioned EP symbol 29.12.26  08:30\n"
         "EP      59 54.000'N   010 42.000'E   COG:123.4\xb0   SOG:11.5kn\n"
         "EBL 1   59 57.000'N   010 45.000'E   024.5\xb0   age: 3 min.\n"
         "1A2B3C4D\n\n"
         "Estimated position (EP) added 29.12.26 08:45\n"
         "EP      59 54.600'N   010 42.600'E\n"
         "VRM 1   59 51.000'N   010 39.000'E   2.00 NM\n"
         "5E6F7A8B\n\n", None, "corpus_dr_log_view")


if "--readers" in sys.argv[1:]:
    reader_seeds()
    sys.exit(0)


def run(*args):
    subprocess.run(args, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


# ---- weather: GRIB 1 and 2 ------------------------------------------------
samples = "/usr/share/eccodes/samples"
seed("weather", "grib1", open(os.path.join(samples, "regular_ll_sfc_grib1.tmpl"), "rb").read())
seed("weather", "grib2", open(os.path.join(samples, "regular_ll_sfc_grib2.tmpl"), "rb").read())
with tempfile.TemporaryDirectory() as tmp:
    out = os.path.join(tmp, "f.grb")
    run(os.path.join(BUILD, "tools/gribgen/pelvo_gribgen"), "--area", "60,59,10,11", "--start", "2024-01-01T00",
        "--period", "6", "--step", "6", "--resolution", "0.5", "--fields", "msl,10u,10v", "--out", out)
    seed("weather", "forecast", open(out, "rb").read())

# ---- S-63 medium files (selector = reader, second byte = lines skipped) ----
cell = open(os.path.join(ROOT, "fuzz/files/corpus/iso8211/cell.000"), "rb").read()
hexline = lambda n, v: " ".join("%02X%02X" % (v, v) for _ in range(n // 2)) + "."
key_text = "\r\n".join(["// BIG p", hexline(64, 0x97), "// BIG q", hexline(20, 0x89), "// BIG g", hexline(64, 0x05),
                        "// BIG y", hexline(64, 0x33)]) + "\r\n"
signature = "// Signature part R:\r\n" + hexline(20, 0x12) + "\r\n// Signature part S:\r\n" + hexline(20, 0x34) + "\r\n"
s63 = [
    ("serial", 0, "GBWK05_20   20200131BASE      02.00 01X02\x0b\x0d\x0a"),
    ("serial_update", 0, "PMWK50_26   20261201UPDATE    02.00 01X01\x0b\x0d\x0a"),
    ("catalogue", 1, cell),
    ("cell_header", 2, cell),
    ("media", 3, "PMDVD_0001  20261201BASE      M01X01\r\nM1,'Weekly DVD','Europe'\r\n"
                 "M1;B1,20261201,'Base 1','Disc 1',,\r\nM1;B2,20261201,'Base 2','Disc 2',,\r\n"),
    ("products", 4, ":DATE 20261201 10:30\n:VERSION 2\n:CONTENT FULL\n:ENC\n"
                    "AA5PELV1.000,20261101,3,20261125,2" + "," * 29 + ",M1;B1\n"),
    ("status", 5, "GBWEEK10-20  UPDATE      2020-03-06\r\nB1,GB,WEEK05_20,'Base disc 1',20200131\r\n"
                  "M2,GB,WEEK07-20,Base disc 2,20200214\r\n"),
    ("key_text", 7, key_text),
    ("signature", 8, signature + signature + key_text),
    ("bases", 9, "GB,WEEK05_20,20200131,B,1\r\nPM,WK50_26,20261201,M,2\r\n"),
]
for name, selector, data in s63:
    seed("s63", name, (b"\x00" if isinstance(data, bytes) else "\x00") + data, selector)
with tempfile.TemporaryDirectory() as tmp:
    run("openssl", "genpkey", "-genparam", "-algorithm", "DSA", "-pkeyopt", "dsa_paramgen_bits:1024",
        "-out", os.path.join(tmp, "p.pem"))
    run("openssl", "genpkey", "-paramfile", os.path.join(tmp, "p.pem"), "-out", os.path.join(tmp, "k.pem"))
    run("openssl", "req", "-x509", "-new", "-key", os.path.join(tmp, "k.pem"), "-subj", "/CN=IHO", "-days", "3650",
        "-outform", "DER", "-out", os.path.join(tmp, "c.der"))
    seed("s63", "certificate", b"\x00" + open(os.path.join(tmp, "c.der"), "rb").read(), 6)

# ---- S-63 lines (selector = line reader) ----------------------------------
products_tail = "," * 29 + ",M1;B1"
s63_lines = [
    ("contents", 0, "GB100001;3;2;20240101;20240301;3;0;\nAA5PELV1;1;0;20261101;20261125;1;0;"),
    ("outdated", 1, "(Demo);GB100001;3;2;4;0;\n(Demo);AA5PELV1;1;0;1;3;"),
    ("bases", 2, "GB,WEEK05_20,20200131,B,1\nPM,WK50-2026,20261201,M,2"),
    ("status", 3, "B1,GB,WEEK05_20,'Base disc 1',20200131\nM2,GB,WEEK07-20,Base disc 2,20200214"),
    ("products", 4, "AA5PELV1.000,20261101,3,20261125,2" + products_tail + "\n"
                    "GB100001.000,20240101,0,20240301,0" + products_tail + ",GB100002;GB100003"),
    ("serial", 5, "GBWK05_20   20200131BASE      02.00 01X02\nPMWK50_26   20261201UPDATE    01.00"),
]
for name, selector, data in s63_lines:
    seed("s63", name, data, selector, "corpus_lines")

# ---- network requests (0: line server, 1: FTP control stream) --------------
net = [
    ("line_centre", 0, "$PODNQ,2,2,5930.000,N,01045.500,E\r\n"),
    ("line_screenshot", 0, "$PODNQ,1\r\n"),
    ("line_setup", 0, "$PODNZ,1,2,1,0,800,600,50000,45\r\n"),
    ("line_display", 0, "$PODNZ,2,1.5,2.5,3.5,4.5,1,2,3,4,5,6,7,8,9,10,11,12,13,14\r\n"),
    ("line_recentre", 0, "$PODNZ,3,100,200,1,25000\r\n"),
    ("line_ack", 0, "$PODNZ,8,1001\r\n$PODNZ,8,1002\r\n"),
    ("ftp_session", 1, "USER pelvo\r\nPASS secret\r\nTYPE I\r\n\xffPASV\r\nSTOR TransferData.zip\r\n"
                       "STOR route.lst\r\nSTOR ../x\r\nQUIT\r\n"),
    ("ftp_split", 1, "US\xffER a\r\nPA\xffSS b\nNOOP\r\nMODE S\r\nEPSV\r\n"),
]
for name, selector, data in net:
    seed("net", name, data, selector)
# Whole connections (0: conning server, 1: line server), arrivals cut at 0xFF.
seed("net", "conning_talk", "hello\r\n\xff$PODNQ,1\r\n", 0, "corpus_servers")
seed("net", "line_requests", "$PODNQ,1\r\n\xff$PODNZ,1,2,1,0,800,600,50000,45\r\n\xff$PODNZ,8,1001\r\n", 1,
     "corpus_servers")

# ---- sensor datagrams: bound and radar port, sensor kinds, then datagrams --
def nmea(body):
    checksum = 0
    for c in body[1:]:
        checksum ^= ord(c)
    return "%s*%02X\r\n" % (body, checksum)

def datagram(source, text, input=0, cycle=True, radar_cycle=0):
    header = source | input << 3 | (0x20 if cycle else 0) | radar_cycle << 6
    return bytes([header]) + struct.pack("<H", len(text)) + text.encode("latin-1")

seed("net", "own_sensors", b"\x00\x00" + datagram(6, "xx" + nmea("$GPGGA,120000,5957.000,N,01040.000,E,1,8,0.9,10,M,40,M,,"))
     + datagram(6, nmea("$HEHDT,123.4,T"), 0, False) + datagram(7, nmea("$GPVTG,123.0,T,,M,10.0,N,18.5,K,A"), 1),
     None, "corpus_datagram")
seed("net", "radar_port", b"\x04\x17" + datagram(0, nmea("$RATTM,01,1.50,045.0,T,10.0,180.0,T,0.5,10.0,N,T1,T,,120000,A"))
     + datagram(3, nmea("$RATLL,02,5957.100,N,01040.200,E,T2,120000,T,"), 0, True, 1)
     + datagram(6, nmea("$RAOSD,123.4,A,123.0,B,10.0,B,,,N")), None, "corpus_datagram")
seed("net", "bounded", b"\x01\x00" + datagram(6, "noise\x00$GPZDA", 0, False) + datagram(6, "x" * 40 + nmea("$GPZDA,120000,12,12,2026,,"))
     + datagram(7, "!AIVDM,1,1,,A,13aGmP0P00PD;88MD5MTDww@2<0L,0*23\r\n" * 3), None, "corpus_datagram")

# ---- radar spokes: records after their u16 length ---------------------------
def spoke(spokes, bins, index, range_nm=3.0, heading=45.0, lat=6300000, lon=35400000):
    record = struct.pack("<4sBHHHffii", b"PRAD", 1, spokes, bins, index, range_nm, heading, lat, lon)
    record += bytes((index * 16 + i) % 256 for i in range(bins))
    return struct.pack("<H", len(record)) + record

seed("radar", "two_turns", b"".join(spoke(4, 8, i) for i in range(4)) + b"".join(spoke(4, 8, i, 6.0) for i in range(3))
     + spoke(4, 8, 0, 6.0))
seed("radar", "geometry_change", spoke(8, 16, 0) + spoke(8, 16, 1) + b"\x05\x00PRAD\x02" + spoke(2, 4, 0) + spoke(2, 4, 1))

# ---- reports (0 replay, 1 ENC ring, 2 ENC archive, 3 route.rpd, 4 charts) ---
def replay_record(minute, tag, a, b, c, d, e):
    return struct.pack("<HIiiHHH", minute, tag, a, b, c, d, e)

replay = b"".join([
    replay_record(600, 27071947, 6300000, 35400000, 1234, 2700, 120),
    replay_record(600, 27071948, 6300000, 35400000, 20000, 5, 0),
    replay_record(600, 12, 6301000, 35401000, 900, 450, 3000),
    replay_record(600, 257000001 + 99999999, 6302000, 35402000, 1800, 120, 2),
    replay_record(601, 27071947, 6300100, 35400100, 1234, 2700, 120),
    replay_record(601, 27071949, 50, -20, 0, 0, 0),
])
seed("reports", "replay", b"\x58\x02" + replay, 0)

def enc_slot(afternoon, enc, agency, cell, edition, edition_day, update, update_day):
    return struct.pack("<BBi8shHhH", afternoon, enc, agency, cell.encode(), edition, edition_day, update, update_day)

ring = bytearray(720 * 22)
ring[0:22] = enc_slot(0, 1, 550, "GB100001", 3, 45000, 2, 45100)
ring[22:44] = enc_slot(0, 1, 550, "GB100002", 1, 44000, 0, 0)
ring[44:66] = enc_slot(0, 0, 999999, "", 0, 0, 0, 0)
seed("reports", "enc_ring", bytes(ring), 1)
crc = zlib.crc32(bytes(ring)) ^ 0xFFFFFFFF
seed("reports", "enc_archive", bytes(ring) + struct.pack("<I", crc), 2)
seed("reports", "route_rpd", "Bergen - Oslo\n24.05.2024 10:00\n312.4 NM\n1 d 14 h\n"
     "1|60 23.500 N|005 19.250 E|0.0 NM|||10.0 kn|0.10 NM|0.20 NM|0 min||{FR}Bergen\\nquay 2|\n"
     "2|59 54.000 N|010 44.000 E|312.4 NM|135.2|12.0 kn|0.10 NM|0.20 NM|0 min|1 d 14 h||\n", 3)
seed("reports", "charts_chd", "Aurora\n265000001\nDemo\n\n\nofficial\ncoverage\n"
     "\xffBergen - Oslo\nBergen\nOslo\n0,20\n36230000|3196000|\n35940000|6440000|\n", 4)

# ---- skin pack ----------------------------------------------------------------
def bmp(width, height):
    row = (width * 3 + 3) & ~3
    pixels = b"".join(bytes([(x * 40) & 255, (y * 60) & 255, 128] * 1)[:3] for y in range(height)
                      for x in range(width))
    data = b"".join(pixels[y * width * 3:(y + 1) * width * 3] + b"\0" * (row - width * 3) for y in range(height))
    header = struct.pack("<2sIHHI", b"BM", 54 + len(data), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    return header + info + data

names = ["skin3BM.bmp", "skin3B1.bmp", "skin3B3.bmp", "skin3CM.bmp", "skin3C1.bmp", "skin3C3.bmp"]
entries = [(n.encode(), bmp(3, 2)) for n in names]
pack = struct.pack("<II", 161075, len(entries))
offset = 8 + 8 * len(entries)
offsets, blocks = [], []
for name, data in entries:
    offsets.append(offset)
    blocks.append(struct.pack("<II", len(data), len(name)) + bytes(c ^ 0xA7 for c in name) + data)
    offset += 8 + len(name) + len(data)
seed("bridge", "osv2.dat", pack + b"".join(struct.pack("<q", o) for o in offsets) + b"".join(blocks))

# ---- tide harmonics (tidegen) ------------------------------------------------
with tempfile.TemporaryDirectory() as tmp:
    out = os.path.join(tmp, "demo.tcd")
    run(os.path.join(BUILD, "tools/tidegen/tidegen"), out)
    seed("tides", "demo.tcd", open(out, "rb").read())

# ---- manual update: the object catalogue --------------------------------------
catalogue = """<html><body>
<UL>
<li>Aids to navigation
<ul>
<li> Beacon
<TABLE>
<Tr><TD>acronim<td>BCNLAT<td><td>PL
<tr><td>Shape<td>BCNSHP<td><td>1-7#3
<tr><td>Name<td>OBJNAM<td><td>
</table>
<li>Port beacon
<table>
<tr><td>acronim<td>BCNLAT<td><td>P
<tr><td>Category<td>CATLAM<td> +<td>1,2,5#1
<tr><td>Colour<td>COLOUR<td>+<td>#0
<tr><td>Shape<td>BCNSHP<td><td>4
</table>
</ul>
<li>Buoys
<ul><li>Lateral buoy
<table><tr><thead>acronim<td>BOYLAT<td><td>P</table>
</ul>
</ul>
</body></html>
"""
seed("manualupdate", "catalogue", catalogue)

# ---- AIO database (0 geometry record, 1 root.cat of aiogen's demo) --------
def geometry(kind, parts, members=()):
    out = struct.pack("<iI", kind, len(parts))
    for part in parts:
        out += struct.pack("<I", len(part)) + b"".join(struct.pack("<ii", x, y) for x, y in part)
    out += struct.pack("<I", len(members)) + b"".join(members)
    return out

ring_part = [(0, 0), (1000, 0), (1000, 1000), (0, 0)]
seed("aio", "geometry_point", geometry(1, [[(6300000, 35400000)]]), 0)
seed("aio", "geometry_area", geometry(4, [], [geometry(2, [ring_part])]), 0)
with tempfile.TemporaryDirectory() as tmp:
    run(os.path.join(BUILD, "tools/aiogen/aiogen"), tmp)
    seed("aio", "root.cat", open(os.path.join(tmp, "AIO", "root.cat"), "rb").read(), 1)

# ---- user objects (0 LST, 1 LST as one route, 2 backup zip, 3 sentences) ---
lst = ("$PODNR,7,Bergen - Oslo,2,1000\r\n"
       "$PODNP,1,6023.500,N,00519.250,E,10,20,100\r\n"
       "$PODNP,2,5954.000,N,01044.000,E,20,0,0\r\n"
       "$PODNT,1,{FR}Bergen\r\n"
       "$PODNS,3,5957.000,N,01040.000,E,buoy\r\n")
seed("userobjects", "objects_lst", lst, 0)
seed("userobjects", "route_lst", lst, 1)
with tempfile.TemporaryDirectory() as tmp:
    archive = os.path.join(tmp, "b.zip")
    with zipfile.ZipFile(archive, "w") as z:
        z.writestr(zipfile.ZipInfo("rorivi.dat", date_time=(2024, 6, 1, 12, 0, 0)), b"\x01\x00\x00\x00" + b"\x00" * 60)
    seed("userobjects", "backup_zip", open(archive, "rb").read(), 2)
seed("userobjects", "sentences", "$PODNS,1,5957.000,N,01040.000,E,3,buoy\n$PODNP,1,5957.100,N,01040.100,E\n"
     "$PODNS,100,1\n", 3)

reader_seeds()
