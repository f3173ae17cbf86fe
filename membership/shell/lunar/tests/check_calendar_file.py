#!/usr/bin/env python3
"""Reads a calendar file with the icalendar library, as a calendar program importing it would, and
prints each event as a JSON line ["YYYYMMDD", "summary"]. Exits 1 with the reason when the file would be refused:
python3 check_calendar_file.py FILE.ics"""
import datetime
import json
import sys

from icalendar import Calendar


def fail(reason):
    print(reason, file=sys.stderr)
    sys.exit(1)


with open(sys.argv[1], "rb") as f:
    raw = f.read()
if not raw.startswith(b"\xff\xfe"):
    fail("no UTF-16 LE byte-order mark")
calendar = Calendar.from_ical(raw.decode("utf-16"))
for required in ("PRODID", "VERSION"):
    if required not in calendar:
        fail(f"calendar without {required}")

uids = set()
for event in calendar.walk("VEVENT"):
    for required in ("UID", "DTSTAMP", "DTSTART", "DTEND", "CREATED", "LAST-MODIFIED", "SUMMARY"):
        if required not in event:
            fail(f"event without {required}: {event.to_ical()!r}")
    uid = str(event["UID"])
    if not uid or uid in uids:
        fail(f"UID missing or repeated: {uid!r}")
    uids.add(uid)
    for stamp in ("DTSTAMP", "CREATED", "LAST-MODIFIED"):
        value = event.decoded(stamp)
        if not isinstance(value, datetime.datetime) or value.utcoffset() != datetime.timedelta(0):
            fail(f"{stamp} is not a UTC date-time: {event[stamp].to_ical()!r}")
    start, end = event.decoded("DTSTART"), event.decoded("DTEND")
    if isinstance(start, datetime.datetime) or end != start + datetime.timedelta(days=1):
        fail(f"not a one-day all-day event: {start!r} .. {end!r}")
    print(json.dumps([f"{start:%Y%m%d}", str(event["SUMMARY"])], ensure_ascii=False))
