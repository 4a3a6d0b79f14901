#!/usr/bin/env python3
"""Reads Quorvane's exports with real parsers and prints what they hold, one
fact a line, for the tests to compare with the installation they made.

  read_exports.py json FILE      the JSON document, through the json module
  read_exports.py html5lib FILE  the page, parsed strictly as HTML5, and its
                                 header text (the banner) line by line
  read_exports.py dom FILE       the DOM a browser built (chromium --dump-dom):
                                 the banner's lines, the rows, links and marks
  read_exports.py utf8 FILE LIST whether FILE is LIST (FList.txt) in UTF-8, as
                                 Python's own cp437 codec reads it, with control
                                 bytes other than the line ends in caret form
  read_exports.py atom FILE      the feed, through feedparser: its complaint
                                 (bozo) if any, its facts, then one entry a line
"""
import json
import sys
from html.parser import HTMLParser


def show_json(path):
    with open(path, encoding="utf-8") as f:
        doc = json.load(f)  # raises on anything that is not JSON
    print("keys", " ".join(doc.keys()))
    print("generator", doc["generator"])
    print("created", doc["created"])
    print("new_file_days", doc["new_file_days"])
    for line in doc["header"]:
        print("header", line)
    for a in doc["areas"]:
        print("area", a["number"], a["name"], a["security_level"], a["file_count"], a["size_bytes"], a["kb"],
              sep="|")
        for f in a["files"]:
            assert isinstance(f["size_bytes"], int) and isinstance(f["downloads"], int)
            assert isinstance(f["new"], bool)
            print("file", f["name"], f["size_bytes"], f["size_listed"], f["date"], f["iso_date"], f["downloads"],
                  f["downloads_stored"], "new" if f["new"] else "old", f["description"], sep="|")
    for t in doc["top10"]:
        print("top", t["rank"], t["name"], t["area"], t["downloads"], sep="|")
    t = doc["totals"]
    print("totals", t["areas"], t["files"], t["size_bytes"], t["kb"], t["downloads"], t["new_files"], sep="|")


def check_html5lib(path):
    import html5lib  # python3-html5lib
    with open(path, "rb") as f:
        tree = html5lib.HTMLParser(strict=True).parse(f)  # raises at the first parse error
    print("valid")
    for title in tree.iter("{http://www.w3.org/1999/xhtml}title"):
        print("title|" + "".join(title.itertext()))
    for pre in tree.iter("{http://www.w3.org/1999/xhtml}pre"):
        if "banner" in pre.get("class", "").split():
            for line in banner_lines("".join(pre.itertext())):
                print(line)


def banner_lines(text):
    """The header text as a parser built it, a line each (the page ends every
    header line with a line end)."""
    return ["banner|" + line for line in text.split("\n")[:-1]]


class Dom(HTMLParser):
    """Collects, from a serialised DOM: the index's links, each area table's
    rows as cell texts, the elements that run code, and the new-file marks."""

    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.stack = []  # open elements: (tag, attributes)
        self.section = None
        self.cells = None
        self.text = None
        self.link = None
        self.banner = None
        self.out = []

    def inside(self, tag, **attrs):
        return any(t == tag and all(a.get(k) == v for k, v in attrs.items()) for t, a in self.stack)

    def handle_starttag(self, tag, attrs):
        attrs = dict(attrs)
        if tag == "script" and "src" not in attrs:
            self.out.append("inline-script")
        elif tag in ("script", "iframe", "object", "embed"):
            self.out.append("code-element " + tag)
        for name in attrs:
            if name.startswith("on"):
                self.out.append("code-attribute " + name)
        if tag in ("link", "img") or (tag == "a" and attrs.get("href", "#").split(":")[0] in ("http", "https")):
            self.out.append("fetches " + tag)
        if tag == "section" and (attrs.get("id", "").startswith("area-") or attrs.get("id") == "top10"):
            self.section = attrs["id"]
        if tag == "tr" and (self.section or self.inside("nav", id="index")):
            self.cells = []
        if tag in ("td", "th") and self.cells is not None:
            self.text = ""
        if tag == "a" and (self.inside("nav", id="index") or self.section == "top10"):
            self.link = [attrs.get("href"), ""]
        if tag == "pre" and "banner" in attrs.get("class", "").split():
            self.banner = ""
        if tag == "strong" and "mark" in attrs.get("class", "").split():
            self.out.append("mark " + (self.section or "?"))
        if tag not in ("meta", "br", "hr", "input", "link", "img"):
            self.stack.append((tag, attrs))

    def handle_endtag(self, tag):
        while self.stack:
            t, _ = self.stack.pop()
            if t == tag:
                break
        if tag in ("td", "th") and self.text is not None and self.cells is not None:
            self.cells.append(" ".join(self.text.split()))
            self.text = None
        if tag == "tr" and self.cells is not None:
            where = self.section if self.section else "index"
            if self.cells and not self.inside("thead"):
                self.out.append("row " + where + " " + "|".join(self.cells))
            self.cells = None
        if tag == "a" and self.link is not None:
            where = "top10-link " if self.section == "top10" else "index-link "
            self.out.append(where + self.link[0] + " " + self.link[1])
            self.link = None
        if tag == "section":
            self.section = None
        if tag == "pre" and self.banner is not None:
            self.out.extend(banner_lines(self.banner))
            self.banner = None

    def handle_data(self, data):
        if self.banner is not None:
            self.banner += data
        if self.text is not None:
            self.text += data
        if self.link is not None:
            self.link[1] += data


def show_dom(path):
    dom = Dom()
    with open(path, encoding="utf-8") as f:
        dom.feed(f.read())
    for line in dom.out:
        print(line)


def check_utf8(path, list_path):
    with open(list_path, "rb") as f:
        lines = f.read().split(b"\r\n")
    def caret(b):
        return "^?" if b == 0x7F else "^" + chr(b + 0x40)
    want = "\r\n".join(
        "".join(caret(b) if b < 0x20 or b == 0x7F else bytes([b]).decode("cp437") for b in line) for line in lines)
    with open(path, "rb") as f:
        got = f.read().decode("utf-8")  # raises on bytes that are not UTF-8
    if got != want:
        for n, (g, w) in enumerate(zip(got.split("\r\n"), want.split("\r\n"))):
            if g != w:
                print("line", n + 1, "differs:", repr(g), "instead of", repr(w))
                return
        print("lengths differ:", len(got), "instead of", len(want))
        return
    print("same text")


def show_atom(path):
    import feedparser
    feed = feedparser.parse(path)
    print("bozo", feed.bozo, feed.get("bozo_exception", ""))
    print("version", feed.version)
    print("title", feed.feed.title)
    print("id", feed.feed.id)
    print("link", feed.feed.get("link", "-"))
    for e in feed.entries:
        print("entry", e.id, "|", e.title, "|", e.updated, "|", e.get("link", "-"), "|",
              e.tags[0].term if e.get("tags") else "-", "|", e.content[0].type, "|",
              e.content[0].value.replace("\n", "/"))


if __name__ == "__main__":
    commands = {"json": show_json, "html5lib": check_html5lib, "dom": show_dom, "utf8": check_utf8,
                "atom": show_atom}
    commands[sys.argv[1]](*sys.argv[2:])
