#!/usr/bin/env python3
"""Reads hobrin-callers' JSON document and page with real parsers and prints
what they hold, one fact a line, for the tests to compare.

  read_callers.py json FILE   the JSON document, through the json module
  read_callers.py dom FILE    the rows of the DOM a browser built (--dump-dom)
"""
import json
import sys
from html.parser import HTMLParser


def show_json(path):
    with open(path, encoding="utf-8") as f:
        doc = json.load(f)  # raises on anything that is not JSON
    print("keys", " ".join(doc.keys()))
    print("asked", doc["asked"])
    for c in doc["calls"]:
        assert isinstance(c["record"], int) and isinstance(c["in_progress"], bool)
        figures = [c["seconds"], c["bytes_up"], c["bytes_down"]]
        assert isinstance(c["no_logoff"], bool)
        if c["in_progress"] or c["no_logoff"]:
            assert figures == [None, None, None], figures
        else:
            assert all(isinstance(v, int) for v in figures), figures
        print("call", c["record"], c["kind"], c["name"], c.get("place", "-"), c.get("address", "-"), c["date"],
              c["time"], "on line" if c["in_progress"] else "no logoff" if c["no_logoff"] else "ended", *figures,
              sep="|")


class Rows(HTMLParser):
    """The text of each table row's cells, joined by '|'."""

    def __init__(self):
        super().__init__()
        self.rows, self.row, self.cell = [], None, None

    def handle_starttag(self, tag, attrs):
        if tag == "tr":
            self.row = []
        elif tag in ("td", "th") and self.row is not None:
            self.cell = ""
        elif tag in ("script", "link", "iframe", "img") or any(k.startswith("on") for k, _ in attrs):
            print("active", tag)

    def handle_endtag(self, tag):
        if tag in ("td", "th") and self.cell is not None:
            self.row.append(self.cell)
            self.cell = None
        elif tag == "tr" and self.row is not None:
            self.rows.append(self.row)
            self.row = None

    def handle_data(self, data):
        if self.cell is not None:
            self.cell += data


def show_dom(path):
    rows = Rows()
    with open(path, encoding="utf-8") as f:
        rows.feed(f.read())
    for r in rows.rows:
        print("row", *r, sep="|")


if __name__ == "__main__":
    {"json": show_json, "dom": show_dom}[sys.argv[1]](sys.argv[2])
