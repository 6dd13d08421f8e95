#!/usr/bin/env python3
"""Writes <header>.gch.sum, the checksum ccache uses in place of a precompiled header.

GCC writes a different .gch on every build, even of the same header in the same folder, so
ccache, which hashes the .gch of each compile that uses it, would find nothing cached after
the header was rebuilt (every fresh clone, every new build folder). With the option
"pch_external_checksum" (CCACHE_PCH_EXTSUM) ccache hashes <gch>.sum instead. The sum covers what the header's
meaning depends on: the compile command (build and source folders left out, so that clones
agree) and the path and contents of every file the header includes.

    pch_checksum.py <compile_commands.json> <gch> <source root> <build root>
"""

import hashlib
import json
import os
import shlex
import subprocess
import sys


def relative_text(text, roots):
    for name, root in roots:
        text = text.replace(root, name)
    return text


def dependency_files(make_rule):
    """The files of a make rule as written by the compiler's -M."""
    words = make_rule.replace("\\\n", " ").split(":", 1)[1]
    files, word = [], ""
    # Spaces inside a name are escaped with a backslash.
    for part in words.split():
        if part.endswith("\\"):
            word += part[:-1] + " "
            continue
        files.append(word + part)
        word = ""
    return files


def main():
    commands_file, gch, source_root, build_root = sys.argv[1:5]
    gch = os.path.abspath(gch)
    roots = sorted([("<build>", os.path.abspath(build_root)), ("<source>", os.path.abspath(source_root))],
                   key=lambda root: -len(root[1]))
    with open(commands_file, encoding="utf-8") as stream:
        entries = json.load(stream)
    header_source = gch[: -len(".gch")] + ".cxx"
    entry = next((e for e in entries if os.path.abspath(os.path.join(e["directory"], e["file"])) == header_source), None)
    if entry is None:
        sys.exit(f'pch_checksum: no compile command for "{header_source}" in "{commands_file}"')
    arguments = entry["arguments"] if "arguments" in entry else shlex.split(entry["command"])

    # The same command, asked only for the list of included files.
    listing, skip = [], False
    for argument in arguments:
        if skip:
            skip = False
            continue
        if argument in ("-o", "-MT", "-MF", "-MQ"):
            skip = True
            continue
        if argument in ("-c", "-MD", "-MMD"):
            continue
        listing.append(argument)
    listing += ["-M", "-MF", "-"]
    rule = subprocess.run(listing, cwd=entry["directory"], check=True, capture_output=True, text=True).stdout

    digest = hashlib.sha256()
    digest.update(relative_text(shlex.join(arguments), roots).encode())
    version = subprocess.run([arguments[0], "--version"], check=True, capture_output=True, text=True).stdout
    digest.update(version.encode())
    # Ordered by the names written into the sum, which are the same in every clone.
    paths = {os.path.abspath(os.path.join(entry["directory"], f)) for f in dependency_files(rule)}
    for path in sorted(paths, key=lambda path: relative_text(path, roots)):
        digest.update(relative_text(path, roots).encode() + b"\0")
        with open(path, "rb") as included:
            digest.update(hashlib.sha256(included.read()).digest())

    text = digest.hexdigest() + "\n"
    target = gch + ".sum"
    try:
        with open(target, encoding="utf-8") as stream:
            if stream.read() == text:
                return
    except OSError:
        pass
    with open(target, "w", encoding="utf-8") as stream:
        stream.write(text)


if __name__ == "__main__":
    main()
