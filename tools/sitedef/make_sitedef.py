#!/usr/bin/env python3
"""Writes site-definition texts in the content service's byte format from a readable
JSON source. Parser scripts, OCR scripts and mask texts are named by file (relative to the
source) with {"file": name}; everything else is written inline.

Usage: make_sitedef.py SOURCE.json OUTPUT_FOLDER [--address URL]
The source holds {"sites": {output name: site}, "additional": {output name: data}}.
With --address, every "{address}" in the texts and the named files becomes URL (a site
whose port is known only once it runs, such as the local demo classifieds site).
"""
import argparse
import json
import os

END = b"\x0b"


class Writer:
    def __init__(self, folder, address=None):
        self.folder = folder
        self.address = address

    def text(self, value):
        """Inline text, or the bytes of a file named by {"file": name}."""
        if isinstance(value, dict):
            with open(os.path.join(self.folder, value["file"]), "rb") as f:
                return self.placed(f.read())
        if value is None:
            return b""
        if isinstance(value, bool):
            return b"1" if value else b""
        return self.placed(str(value).encode("utf-8"))

    def placed(self, data):
        return data if self.address is None else data.replace(b"{address}", self.address.encode("utf-8"))

    def fields(self, *values):
        return b"".join(self.text(v) + END for v in values)

    def element(self, name, content):
        return b"<" + name.encode() + b">" + content + b"</" + name.encode() + b">"

    def optional(self, name, content_of, value):
        return b"" if value is None else self.element(name, content_of(value))

    def ns(self, ns):
        return self.fields(ns["keepAlive"], ns["method"], ns["version"], ns["timeout"], ns["url"], ns["params"],
                           ns["cookies"])

    def rng(self, r):
        return self.element("rg", self.fields(*r))

    def ui(self, ui):
        return self.fields(ui["element"], ui["map"], ui["area"], ui["compare"], ui["caption"], ui.get("validate"),
                           ui.get("changes"))

    def psif(self, p):
        out = self.fields(p["critical"], p["find"], p.get("script"), p.get("ocr"))
        if "optimistic" in p:
            out += self.fields(p["optimistic"])
        return out

    def value(self, v):
        if "number" not in v:  # an exception value of a classifieds make or model
            return self.fields(v["id"], v["global"], v["send"], v.get("value"))
        out = self.fields(v["id"], v["global"], v["number"])
        out += self.rng(v["range"]) if v.get("range") else b""
        return out + self.fields(v["text"], v["send"], v.get("default"), v.get("any"), v.get("score"), v["type"],
                                 v["value"])

    def parameter(self, p):
        out = self.fields(p["id"], p["send"], p["number"], p["name"])
        out += self.rng(p["range"]) if p.get("range") else b""
        out += self.fields(p["rangeSign"], p["modelType"], p["measureGroup"])
        out += self.optional("ui", self.ui, p.get("ui"))
        out += self.optional("psif", self.psif, p.get("psif"))
        out += self.element("pvs", b"".join(self.value(v) for v in p["values"]))
        return self.element("p", out)

    def named_values(self, values):
        out = b""
        for v in values:
            out += self.fields(v["name"], v["kind"], v["type"], v["value"])
            if v.get("bind"):
                out += self.fields(*v["bind"])
        return self.element("vs", out + END)

    def command(self, c):
        out = self.fields(c["type"], c["number"], c["name"])
        if c.get("cmset"):
            s = c["cmset"]
            out += self.element("cmset", self.fields(s["abort"], s["repeated"], s["endOfShort"], s["threads"],
                                                     s["repeats"], s["pause"]) +
                                self.optional("ns", self.ns, s.get("ns")))
        out += self.element("cmt", self.fields(*c["cmt"]) + END)
        return self.element("cmd", out + self.named_values(c["values"]))

    def workflow(self, w):
        out = self.fields(w["type"], w["action"], w["priority"]) + self.optional("ns", self.ns, w.get("ns"))
        out += self.element("cmds", b"".join(self.command(c) for c in w["commands"]))
        return self.element("wf", out + self.named_values(w["values"]))

    def workflows(self, ws):
        return self.element("wfs", b"".join(self.workflow(w) for w in ws))

    def page(self, p):
        out = self.fields(p["id"], p["global"], p["name"], p["area"], p["icon"], p["group"])
        pairs = [str(x) for pair in p["pairs"] for x in pair]
        out += self.element("pst", self.fields(p["mode"], *pairs) + END)
        return self.element("pg", out + self.workflows(p["workflows"]))

    def site(self, s):
        out = b"<site>" + self.fields(s["id"], s["lang"], s["sourceLang"], s["name"], s["type"], s["number"],
                                      s["timeZone"], s["currency"], s["optimistic"], s["flag"], s["power"],
                                      s["minRefresh"], s["proxyCountries"])
        if s.get("ers") is not None:
            out += self.element("ers", self.fields(*s["ers"]))
        if s.get("ocrMasks") is not None:
            out += self.element("ocrMasks", self.text(s["ocrMasks"]))
        out += self.optional("ns", self.ns, s.get("ns"))
        out += self.element("ps", b"".join(self.parameter(p) for p in s["parameters"]))
        out += self.element("pgs", b"".join(self.page(p) for p in s["pages"]))
        return out + self.workflows(s["workflows"]) + b"</site>"

    def additional(self, a):
        pages = b"".join(self.element("pg", self.fields(p["id"]) + self.workflows(p["workflows"]))
                         for p in a["pages"])
        return self.element("site", self.fields(a["id"], a["lang"]) + self.element("pgs", pages) +
                            self.workflows(a["workflows"]))


def main(source, output, address=None):
    writer = Writer(os.path.dirname(os.path.abspath(source)), address)
    with open(source, encoding="utf-8") as f:
        data = json.load(f)
    for name, site in data.get("sites", {}).items():
        with open(os.path.join(output, name), "wb") as f:
            f.write(writer.site(site))
    for name, extra in data.get("additional", {}).items():
        with open(os.path.join(output, name), "wb") as f:
            f.write(writer.additional(extra))


if __name__ == "__main__":
    arguments = argparse.ArgumentParser(description="Writes site-definition texts from a readable JSON source.")
    arguments.add_argument("source")
    arguments.add_argument("output")
    arguments.add_argument("--address", help='the text that replaces every "{address}"')
    parsed = arguments.parse_args()
    main(parsed.source, parsed.output, parsed.address)
