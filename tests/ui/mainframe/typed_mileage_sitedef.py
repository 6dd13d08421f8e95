#!/usr/bin/env python3
"""Writes the demo's site definition source with the demo site's mileage as a range the user
types, "Mileage" from and "to", sent to the site as "mileage_from" and "mileage_to" (which
the demo site filters on), as a site that searches by mileage defines it.

Usage: typed_mileage_sitedef.py DEMOSITE.json OUTPUT.json
The files the source names are named by their absolute paths in the output, so that
make_sitedef.py reads the output from any folder.
"""
import json
import os
import sys


def absolute_files(node, folder):
    if isinstance(node, dict):
        if set(node) == {"file"}:
            return {"file": os.path.abspath(os.path.join(folder, node["file"]))}
        return {key: absolute_files(value, folder) for key, value in node.items()}
    if isinstance(node, list):
        return [absolute_files(value, folder) for value in node]
    return node


def main(source, output):
    with open(source, encoding="utf-8") as f:
        definition = absolute_files(json.load(f), os.path.dirname(os.path.abspath(source)))
    site = definition["sites"]["demosite.site"]
    parameters = site["parameters"]
    at = next(i for i, p in enumerate(parameters) if p["name"] == "mileage")
    lower = parameters[at]
    upper_id = max(p["id"] for p in parameters) + 1
    bounds = [lower["id"], upper_id, "mileage"]
    lower.update({"name": "mileage_from", "send": 0, "range": bounds, "rangeSign": 3})
    # Nothing typed is no bound: the entries keep the any value.
    lower["values"] = [{"id": lower["values"][0]["id"], "global": lower["values"][0]["global"], "number": 0,
                        "text": "any", "send": "", "type": 1, "value": "0", "any": "1"}]
    upper = {key: value for key, value in lower.items() if key != "psif"}
    upper.update({"id": upper_id, "name": "mileage_to", "number": lower["number"] + 1,
                  "ui": dict(lower["ui"], caption="to"),
                  "values": [{"id": upper_id * 100, "global": 0, "number": 0, "text": "any", "send": "",
                              "type": 1, "value": "0", "any": "1"}]})
    # The pair's parameters follow each other in the site's order.
    for parameter in parameters[at + 1:]:
        parameter["number"] += 1
    parameters.insert(at + 1, upper)
    with open(output, "w", encoding="utf-8") as f:
        json.dump(definition, f, indent=1)


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])
