#!/usr/bin/env python3
"""Writes rc/filter.xrc, the layout of the search-request editor.

The editor binds every request parameter to the control named "ID_<model type>" and then
removes what the site page does not use, so the layout holds one control per model type and
keeps the sizer shape the editor's trimming walks:

- "MainPart": panel sizer -> sizer of rows -> rows of three cell sizers. A text-like control
  (combo box, text field) sits in a sizer of its own inside its cell, below its label, so a
  range's dash and second field can be appended beside it; a check box sits directly in its
  cell. Price labels end in ":" for the currency that is added to them.
- "ID_ADV": panel sizer -> the group sizer holding "Design" at position 0 and "Security" at
  position 2, each followed by one separator; the special-use boxes; the hidden "Others"
  heading beside "Line_Other". Generated rows are appended after it.

    tools/layouts/filter_xrc.py [rc folder]     (default: the repository's rc/)
"""
import os
import sys
from xml.sax.saxutils import escape

# Range FROM fields given a fixed width, so the halves of a split range can be checked.
WIDE = {5: 200, 8: 200}

# (model type, class, label) of the main part, three cells a row; None is an empty cell.
MAIN_ROWS = [
    [(4, "ComboBox", "Category"), (1, "ComboBox", "Make"), (2, "ComboBox", "Model")],
    [(3, "ComboBox", "Variant"), (14, "ComboBox", "Fuel type"), (15, "ComboBox", "Gearbox")],
    [(5, "ComboBox", "First registration"), (6, "ComboBox", "Mileage"), (7, "ComboBox", "Power")],
    [(8, "ComboBox", "Price:"), (12, "ComboBox", "Currency"), (13, "ComboBox", "VAT")],
    [(16, "ComboBox", "Cubic capacity"), (17, "ComboBox", "Operating hours"), (18, "ComboBox", "Axles")],
    [(9, "ComboBox", "Lifting capacity"), (10, "ComboBox", "Lifting height"),
     (11, "ComboBox", "Installation height")],
    [(19, "ComboBox", "Wheel formula"), (20, "ComboBox", "Licensed weight"), (21, "ComboBox", "Vehicle length")],
    [(300, "ComboBox", "Color"), (301, "CheckBox", "metallic"), (24, "TextCtrl", "VIN code")],
    [(22, "CheckBox", "Damaged vehicles"), (23, "CheckBox", "HU/AU"), None],
]

DESIGN_FIELDS = [(200, "Climate control"), (201, "Door count"), (202, "Number of seats")]
DESIGN_BOXES = [(203, "Secondary air conditioning"), (204, "Power assisted steering"), (205, "Central locking"),
                (206, "Cruise control"), (207, "Electric windows"), (208, "Leather seats"),
                (209, "Auxiliary heating"), (210, "GPS"), (211, "Parktronic"), (212, "Sunroof"), (213, "Bed"),
                (214, "Bunk bed"), (215, "Disabled accessible"), (216, "Separate shower"), (217, "Cabin"),
                (218, "TV"), (219, "Cold store"), (220, "Kitchen"), (221, "WC"),
                (222, "Driver's sleeping compartment"), (223, "Sleeper seats"), (225, "Divider"),
                (226, "Retarder/Intarder"), (227, "Central lubrication"), (228, "Road licence")]
SECURITY_FIELDS = [(400, "Emission class"), (401, "Emissions sticker"), (402, "Airbags")]
SECURITY_BOXES = [(403, "ABS"), (404, "BSS"), (405, "Protection roof"), (406, "Trailer coupling"),
                  (407, "Front jack"), (408, "Front hydraulics"), (409, "Compressor"),
                  (410, "Quick change attachment"), (411, "Catalytic converter"), (412, "Electric starter"),
                  (413, "Kickstarter"), (414, "ESP"), (415, "Air suspension"), (416, "Disc brake"),
                  (417, "Tail lift"), (418, "Four wheel drive"), (419, "Immobilizer"), (420, "Particulate filter"),
                  (421, "Xenon")]
SPECIAL_BOXES = [(500, "Taxi"), (501, "Municipal"), (502, "Renting possible")]
# Model type 224 is a choice, not a yes/no box: it gets a field of the design group.
DESIGN_EXTRA_FIELDS = [(224, "Hydraulic installation")]

LABEL_COLOUR = "#414143"
FIELD_COLOUR = "#48494D"
HEADING_COLOUR = "#445A72"


class Writer:
    def __init__(self):
        self.lines = []
        self.depth = 0

    def open(self, text):
        self.lines.append("  " * self.depth + text)
        self.depth += 1

    def close(self, text):
        self.depth -= 1
        self.lines.append("  " * self.depth + text)

    def line(self, text):
        self.lines.append("  " * self.depth + text)

    def item(self, flag, border=0, option=0):
        self.open('<object class="sizeritem">')
        if option:
            self.line("<option>%d</option>" % option)
        if flag:
            self.line("<flag>%s</flag>" % flag)
        self.line("<border>%d</border>" % border)

    def end_item(self):
        self.close("</object>")

    def spacer(self, flag="wxEXPAND", option=0):
        self.open('<object class="spacer">')
        if option:
            self.line("<option>%d</option>" % option)
        if flag:
            self.line("<flag>%s</flag>" % flag)
        self.line("<size>0,0</size>")
        self.close("</object>")

    def sizer(self, orient, name=None):
        self.open('<object class="wxBoxSizer"%s>' % (' name="%s"' % name if name else ""))
        self.line("<orient>%s</orient>" % orient)

    def end_sizer(self):
        self.close("</object>")

    def label(self, text, name="wxID_STATIC", bold=False, colour=LABEL_COLOUR, hidden=False, cls="StaticText"):
        self.open('<object class="%s" name="%s">' % (cls, name))
        self.line("<label>%s</label>" % escape(text))
        self.line("<fg>%s</fg>" % colour)
        self.line("<font><size>%d</size><family>swiss</family><weight>bold</weight></font>" % (12 if bold else 10))
        if hidden:
            self.line("<hidden>1</hidden>")
        self.close("</object>")

    def control(self, model_type, cls, text=None):
        self.open('<object class="%s" name="ID_%d">' % (cls, model_type))
        if cls == "CheckBox":
            self.line("<label>%s</label>" % escape(text))
        elif cls == "ComboBox":
            self.line("<style>wxCB_DROPDOWN</style>")
            self.line("<size>%d,-1</size>" % WIDE.get(model_type, 180))
        else:
            self.line("<size>180,-1</size>")
        self.line("<fg>%s</fg>" % FIELD_COLOUR)
        self.close("</object>")

    def field_cell(self, model_type, cls, text, option=1):
        """A cell: the label over the control, which sits in a sizer of its own (not
        stretched, so the two halves of a split range keep their widths)."""
        self.item("wxLEFT|wxEXPAND", 5, option)
        self.sizer("wxVERTICAL")
        self.item("wxLEFT|wxTOP|wxBOTTOM", 5)
        self.label(text)
        self.end_item()
        self.item("", 0)
        self.sizer("wxHORIZONTAL")
        self.item("wxLEFT|wxTOP|wxBOTTOM|wxALIGN_CENTER_VERTICAL", 5)
        self.control(model_type, cls)
        self.end_item()
        self.end_sizer()
        self.end_item()
        self.end_sizer()
        self.end_item()

    def box_cell(self, model_type, text, trailing_spacer=False):
        """A cell holding a check box directly, level with the fields beside it. With a
        trailing spacer the cell counts as empty once the box is gone."""
        self.item("wxLEFT|wxALIGN_BOTTOM", 5, 1)
        self.sizer("wxVERTICAL")
        self.item("wxALL", 5)
        self.control(model_type, "CheckBox", text)
        self.end_item()
        if trailing_spacer:
            self.spacer(flag="")
        self.end_sizer()
        self.end_item()

    def empty_cell(self):
        self.item("wxLEFT|wxEXPAND", 5, 1)
        self.sizer("wxVERTICAL")
        self.spacer()
        self.end_sizer()
        self.end_item()

    def field_row(self, fields):
        self.item("wxEXPAND", 0)
        self.sizer("wxHORIZONTAL")
        for model_type, text in fields:
            self.field_cell(model_type, "ComboBox", text)
        for _ in range(3 - len(fields)):
            self.empty_cell()
        self.end_sizer()
        self.end_item()

    def boxes(self, boxes):
        self.item("wxEXPAND|wxALL", 5)
        self.open('<object class="wxWrapSizer">')
        self.line("<orient>wxHORIZONTAL</orient>")
        for model_type, text in boxes:
            self.item("wxLEFT|wxTOP|wxBOTTOM", 5)
            self.open('<object class="CheckBox" name="ID_%d">' % model_type)
            self.line("<label>%s</label>" % escape(text))
            self.line("<size>230,-1</size>")
            self.line("<fg>%s</fg>" % FIELD_COLOUR)
            self.close("</object>")
            self.end_item()
        self.close("</object>")
        self.end_item()

    def group(self, name, heading, fields, extra_fields, boxes):
        self.item("wxEXPAND", 0)
        self.sizer("wxVERTICAL")
        self.item("wxLEFT|wxTOP", 5)
        self.label(heading, name=name, bold=True, colour=HEADING_COLOUR)
        self.end_item()
        self.field_row(fields)
        if extra_fields:
            self.field_row(extra_fields)
        self.boxes(boxes)
        self.end_sizer()
        self.end_item()

    def separator(self):
        self.item("wxEXPAND|wxALL", 5)
        self.open('<object class="wxStaticLine">')
        self.line("<style>wxLI_HORIZONTAL</style>")
        self.close("</object>")
        self.end_item()


def main_part(w):
    w.open('<object class="wxPanel" name="MainPart">')
    w.line("<style>wxTAB_TRAVERSAL</style>")
    w.sizer("wxVERTICAL")
    w.item("wxEXPAND|wxALL", 5)
    w.sizer("wxVERTICAL")
    for row in MAIN_ROWS:
        w.item("wxEXPAND", 0)
        w.sizer("wxHORIZONTAL")
        for cell in row:
            if cell is None:
                w.empty_cell()
            elif cell[0] == 301:
                # Only the metallic box goes when unused; its cell stays, as an empty one.
                w.box_cell(cell[0], cell[2], trailing_spacer=True)
            elif cell[1] == "CheckBox":
                w.box_cell(cell[0], cell[2])
            else:
                w.field_cell(cell[0], cell[1], cell[2])
        w.end_sizer()
        w.end_item()
    w.end_sizer()
    w.end_item()
    w.end_sizer()
    w.close("</object>")


def advanced_part(w):
    w.open('<object class="wxPanel" name="ID_ADV">')
    w.line("<style>wxTAB_TRAVERSAL</style>")
    w.sizer("wxVERTICAL")
    w.item("wxEXPAND|wxALL", 5)
    w.sizer("wxVERTICAL")
    w.group("Design", "Comfort and design", DESIGN_FIELDS, DESIGN_EXTRA_FIELDS, DESIGN_BOXES)
    w.separator()
    w.group("Security", "Security", SECURITY_FIELDS, None, SECURITY_BOXES)
    w.separator()
    w.end_sizer()
    w.end_item()
    w.boxes(SPECIAL_BOXES)
    # The heading of the generated "Others" rows, shown only when there are some.
    w.item("wxEXPAND|wxLEFT|wxRIGHT|wxTOP", 5)
    w.sizer("wxHORIZONTAL")
    w.item("wxLEFT|wxALIGN_CENTER_VERTICAL", 5)
    w.label("Others", name="OthersHeading", bold=True, colour=HEADING_COLOUR, hidden=True, cls="wxStaticText")
    w.end_item()
    w.item("wxLEFT|wxALIGN_CENTER_VERTICAL", 10, 1)
    w.open('<object class="wxStaticLine" name="Line_Other">')
    w.line("<style>wxLI_HORIZONTAL</style>")
    w.line("<hidden>1</hidden>")
    w.close("</object>")
    w.end_item()
    w.end_sizer()
    w.end_item()
    w.end_sizer()
    w.close("</object>")


def main():
    rc = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..", "rc")
    w = Writer()
    w.line('<?xml version="1.0" encoding="UTF-8"?>')
    w.line("<!-- Written by tools/layouts/filter_xrc.py; change the script, not this file. -->")
    w.open('<resource xmlns="http://www.wxwidgets.org/wxxrc" version="2.5.3.0">')
    main_part(w)
    advanced_part(w)
    w.close("</resource>")
    with open(os.path.join(rc, "filter.xrc"), "w") as out:
        out.write("\n".join(w.lines) + "\n")


if __name__ == "__main__":
    main()
