#!/usr/bin/env python3
"""Writes the initial (template) clone image files that ship beside the
programming programs: one per model type (MPT, CPS, FWD) and series.

The images describe a radio fresh from the factory: identity header, maker
identification and map revision in place, no conventional channel, empty
lists, display messages in plain words, protocol timers at their usual
values and one block frequency and one hunt channel so that a new network
starts from a valid minimum. One MPT 1343 fleet is laid out so that the
individual and group ranges do not overlap; the radio's own number is left
for the technician to program.

Run from the repository root:  python3 scripts/make_initial_images.py
"""
import os
import struct

MAKER_ID = bytes([0x56, 0x45, 0x4C, 0x4B, 0x20, 0x52, 0x41, 0x44, 0x49])

# Display messages: (first-series address, width, text). The slot order is
# the same in both series; the second series has 10-byte slots.
MESSAGES = [
    (0x11D9, 8, "KILLED"), (0x11E1, 8, "CONNECT"), (0x11E9, 8, "OK"),
    (0x11F1, 8, "ABORTED"), (0x11F9, 8, "FAILED"), (0x1201, 8, "SYS BUSY"),
    (0x1209, 8, "NO REPLY"), (0x1211, 8, "ENGAGED"), (0x1219, 8, "CALLBACK"),
    (0x1221, 8, "CLEARED"), (0x1229, 8, "DIVERTED"), (0x1231, 8, "INVALID"),
    (0x1239, 8, "REJECTED"), (0x1241, 8, "CANCEL"), (0x1249, 8, "TIMEOUT"),
    (0x1251, 8, "CALLING"), (0x1259, 8, "ABORTING"), (0x1269, 8, "QUEUED"),
    (0x1271, 8, "RINGING"), (0x1279, 5, "AUTO"), (0x1281, 8, "DESPATCH"),
    (0x1289, 3, "QUE"), (0x1291, 5, "LOW"), (0x1299, 3, "TMR"),
    (0x12A1, 8, "ALERTING"), (0x12A9, 8, "OVER VLT"), (0x12B1, 8, "SYS WIDE"),
    (0x12B9, 3, "GRP"), (0x12C1, 8, "DYN GRP"), (0x12C9, 8, "INTERFLT"),
    (0x12D1, 8, "PABX"), (0x12D9, 8, "PHONE"), (0x12E1, 8, "PASSWORD"),
    (0x12E9, 8, "CH"), (0x12F1, 8, "LOW BATT"), (0x12F9, 3, "OFF"),
    (0x1301, 3, "ON"), (0x1309, 3, "AUT"), (0x1311, 3, "DIM"),
    (0x1319, 3, "CLR"), (0x1321, 3, "ANS"), (0x1329, 4, "LITE"),
    (0x1331, 4, "RING"), (0x1339, 4, "BEEP"), (0x1341, 4, "CONT"),
    (0x1349, 4, "SQL"), (0x1351, 4, "AFMN"), (0x1359, 4, "COMP"),
    (0x1361, 4, "MIC"), (0x1369, 4, "VOXG"), (0x1371, 4, "VOXD"),
    (0x1379, 4, "SCRM"), (0x1381, 4, "HOOK"), (0x1389, 4, "HORN"),
    (0x1391, 8, "EMERGNCY"), (0x1399, 4, "BATT"), (0x13A1, 3, "AUT"),
]

STATUS_TEXTS = ["AVAIL", "BUSY", "ON ROUTE", "ON SCENE", "RETURN", "AT BASE",
                "CALL ME", "DELAYED", "FINISHED", "BREAK"]

# Fixed first-series settings: (address, bytes). Multi-byte values are
# big-endian, as the radio stores them.
def be16(v): return struct.pack(">H", v & 0xFFFF)
def be32(v): return struct.pack(">I", v & 0xFFFFFFFF)

COMMON_SETTINGS = [
    (0x000B, bytes([0x08])),            # set mode reachable from the keypad
    (0x0010, be32(45050000)),           # IF frequency, Hz
    (0x0014, be32(12800000)),           # PLL reference, Hz
    (0x0018, bytes([20, 20, 10, 5, 5, 10, 10])),  # maker timers
    (0x0020, bytes([0x40, 0x40, 0x80, 6, 10, 5, 2, 2])),  # attack .. power save
    (0x0110, bytes([0x11])),            # ringer and beep on
    (0x0113, bytes([0x50, 0x20, 0x02])),  # squelch, AF minimum, mic gain
    (0x0117, bytes([0xFF, 0x00, 0x01])),  # no conventional channel, DirM 0
    (0x011E, bytes([0x82])),            # backlight automatic, compander on
    (0x0130, be16(800) + be16(1600) + be16(2400)),  # beep tones, Hz
    (0x013B, bytes([60])),              # TOT timer, s
    (0x0144, bytes([2])),               # emergency switch-on timer, s
    (0x015E, bytes([0xF0])),            # info, backlight, ringer, beep in set mode
    (0x0B3B, be16(885)),                # user CTCSS 88.5 Hz
    (0x0B41, bytes([10, 10, 10])),      # DTMF durations
    (0x0D73, bytes([0])),               # no call groups
    # Fleet 2001: individuals 20..89 on idents 2..71, groups 90..99 on 72..81.
    (0x0DF6, be16(2) + be16(72)),       # individual and group fleet base idents
    (0x0DFA, be16(89) + be16(99)),      # last individual and group user numbers
    (0x0DFE, bytes([0])),               # no five-digit codes
    (0x0EEF, bytes([2, 5, 10])),        # fleet plan: large, middle, small
    (0x0EFB, bytes([0])),               # sync word
    (0x0EFC, be16(1) + be16(1023)),     # channel numbers 1..1023
    (0x0F0A, bytes([1]) + be16(1) + bytes([0x04])),  # one hunt channel, home
    (0x0FCD, bytes([0])),               # no AAD entries
    (0x109C, bytes([6, 9, 12, 15])),    # RSSI margins
    (0x10A6, be16(820)),                # derived from NV = 3
    (0x10A8, be16(533)),                # TH 5 s
    (0x10AA, be32(30000)),              # TL
    (0x10AE, bytes([3, 0])),            # NS, no preferred NDD
    (0x10D8, be32(5000)),               # TA
    (0x10DC, be32(5000)),               # TGI
    (0x10E0, be32(3000)),               # TN
    (0x10E4, be32(30000)),              # TT
    (0x10E8, be32(30000)),              # TW
    (0x10F5, bytes([3, 3])),            # NPON, NPOFF
    (0x10FB, be16(10000)),              # TJ
    (0x10FF, bytes([3, 3, 3, 3, 3, 3, 3])),  # NV, NC1, NC2, NX1, NX2, NZ1, NZ2
    (0x1106, be32(2000)),               # TS
    (0x110A, be16(100)),                # NT shown as 120
    (0x1116, bytes([1])),               # hunt home count
    (0x1142, be32(10000)),              # TB
    (0x1146, be32(30000)),              # TC
    (0x114A, be32(10000)),              # TI
    (0x114E, be16(10000)),              # TP
    (0x1150, bytes([3, 3, 8, 8, 8, 8])),  # ND1, ND2, NE, NI, NR, NW
    (0x1156, (be16(1) + be16(1023)) * 4),  # comprehensive hunting banks
    (0x116B, bytes([0x30])),
    (0x116C, be16(9600)),               # MAP27 9600 baud
    (0x116E, be32(1000)),               # MAP27 T0
    (0x1172, be32(500)),                # derived from 9600 baud
    (0x1176, be32(1000)),               # T2
    (0x117A, be32(3000)),               # T3
    (0x117E, be32(10000)),              # T3 x N3 + 1000
    (0x1182, bytes([2, 3, 3])),         # derived, N2, N3
    (0x118F, bytes([0x92, 0xAB])),      # RSSI levels -110 and -85 dBm
]

# Second-series region moves (first-series range -> offset).
S2_MOVES = [
    (0x0128, 0x012F, 0x0004), (0x0130, 0x0141, 0x0008), (0x0144, 0x0144, 0x0006),
    (0x015E, 0x015F, 0x0008), (0x0AF8, 0x0B37, -0x0990), (0x0B38, 0x0D67, -0x074C),
    (0x0D68, 0x0F0A, -0x0184), (0x0FCB, 0x10AF, -0x01CC), (0x10D8, 0x11D0, -0x01E4),
    (0x13E9, 0x1784, -0x015E),
]


def s2_addr(a):
    for lo, hi, off in S2_MOVES:
        if lo <= a <= hi:
            return a + off
    return a


class Image:
    def __init__(self, size):
        self.b = bytearray(size)

    def put(self, addr, data):
        self.b[addr:addr + len(data)] = data


def padded(text, width, fill):
    raw = text.encode("ascii")[:width]
    return raw + bytes([fill]) * (width - len(raw))


def series1(model_type):
    img = Image(0x1FE0)
    img.put(0x0000, bytes([0x27, 0x21, 0x01]))
    img.put(0x0100, MAKER_ID[:8] + bytes([1]))
    for a, data in COMMON_SETTINGS:
        img.put(a, data)
    for r in range(32):                  # conventional channels: not present
        base = 0x0160 + 18 * r
        img.put(base + 8, bytes([0x80, 0, 0x80, 0, 0x80, 0]))
    for r in range(44):                  # directory memory: empty
        img.put(0x03A4 + 27 * r, b" " * 8 + b"\xFF" * 16)
    for r in range(16):                  # selective groups: empty
        img.put(0x0848 + 27 * r, b" " * 8 + b"\xFF" * 16)
    for r in range(1, 31):               # status texts
        t = STATUS_TEXTS[r - 1] if r - 1 < len(STATUS_TEXTS) else ""
        img.put(0x09F8 + 8 * r, padded(t, 8, 0x20))
    img.put(0x0B18, b" " * 32)           # clone comments
    img.put(0x0B49, b"\xFF" * 12)        # DTMF code: no digits
    # Block frequency row 0: channel 1 = the minimum channel number.
    img.put(0x0B88, be16(1) + be32(165012500) + be32(169812500) + be16(12500))
    img.put(0x0DF5, bytes([model_type]))
    for r in range(100):                 # AAD texts
        img.put(0x1465 + 8 * r, b" " * 8)
    img.put(0x11D1, padded("WELCOME", 8, 0))
    for a, w, t in MESSAGES:
        img.put(a, padded(t, w, 0) + bytes(8 - w))
    return img, 0x2727, 1, 0x1FDF


def series2(model_type):
    img = Image(0x4000)
    img.put(0x0000, bytes([0x25, 0x26, 0x01]))
    img.put(0x0100, MAKER_ID[:8] + bytes([2]))
    for a, data in COMMON_SETTINGS:
        if a < 0x0100:
            img.put(a, data)
            continue
        for i, byte in enumerate(data):
            img.put(s2_addr(a + i), bytes([byte]))
    for r in range(32):
        img.put(0x01A8 + 18 * r + 8, bytes([0x80, 0, 0x80, 0, 0x80, 0]))
    for r in range(44):                  # directory memory: 10-character names
        img.put(0x061C + 29 * r if r < 40 else 0x166F + 29 * (r - 40), b" " * 10 + b"\xFF" * 16)
    for r in range(1, 31):
        t = STATUS_TEXTS[r - 1] if r - 1 < len(STATUS_TEXTS) else ""
        img.put(0x0AA4 + 10 * r, padded(t, 10, 0x20))
    img.put(0x0188, b" " * 32)
    img.put(s2_addr(0x0B49), b"\xFF" * 12)
    img.put(0x043C, be16(1) + be32(165012500) + be32(169812500) + be16(12500))
    img.put(0x0C71, bytes([model_type]))
    img.put(0x0FE7, bytes([1]))          # data version of current data
    for r in range(100):
        img.put(0x1307 + 8 * r, b" " * 8)
    img.put(0x0FED, padded("WELCOME", 10, 0))
    for a, w, t in MESSAGES:
        slot = (a - 0x11D1) // 8
        if slot > 56:
            continue                     # the second series has 57 slots
        img.put(0x0FED + 10 * slot, padded(t, 10, 0))
    return img, 0x2527, 2, 0x1FFF


def write_qdx(path, img, code, maprev, last):
    lines = ["%04X%04X" % (code, 0),
             "#Comment=", "#MapRev=%d" % maprev]
    a = 0
    while a <= last:
        n = min(16 - a % 16, last - a + 1)
        lines.append("%04X%02X" % (a, n) + "".join("%02X" % x for x in img.b[a:a + n]))
        a += n
    with open(path, "w", newline="\r\n") as f:
        f.write("\n".join(lines) + "\n")


def main():
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data")
    names = ("MPT", "CPS", "FWD")
    for t, name in enumerate(names):
        img, code, rev, last = series1(t)
        write_qdx(os.path.join(root, "series1", "PR52QX_%s.QDX" % name), img, code, rev, last)
        img, code, rev, last = series2(t)
        write_qdx(os.path.join(root, "series2", "PR5200QX_%s.QDX" % name), img, code, rev, last)


if __name__ == "__main__":
    main()
