#!/usr/bin/env python3
"""Finds registry lookups outside the registration code (docs/architecture.md, "Time, threads
and the registry"): a service gets its collaborators when its registration builds it, so
`di::get<…>` (or `registry.get<…>` on the registry itself) belongs only in the registration
functions and the factories they register. Usage:

    check_registry_lookups.py [--allowed FILE] DIR
                                        report every lookup under DIR outside the registration
                                        files; status 1 if any (FILE lists the files, relative
                                        to DIR, still allowed to look up; a listed file without
                                        a lookup fails as well, so the list only shrinks)
    check_registry_lookups.py --samples DIR
                                        check the check: the lookups found under DIR are exactly
                                        the lines marked "// expect: lookup", and DIR's
                                        "allowed.txt" gives exactly the complaints listed in its
                                        "expected.txt"

Registration code is a file named `di.cpp`, `support_di.cpp`, `*_registration.cpp` or
`*_registrations.cpp` (with its header). It reads the text, not the program: comments and
string literals are passed over.
"""

import os
import re
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "coroutine_rules"))
from check_coroutine_rules import blank_comments_and_literals, files_under, line_of  # noqa: E402

LOOKUP = re.compile(
    r"\b(?:(?:support_)?di\s*::\s*get"
    r"|(?:di\s*::\s*registry\s*\(\s*\)|ServiceRegistry\s*::\s*instance\s*\(\s*\)|\bregistry(?:\s*\(\s*\))?)"
    r"\s*(?:\.|->)\s*get)\s*<"
)
REGISTRATION_FILE = re.compile(r"^(?:di|support_di|\w+_registrations?)\.(?:cpp|h)$")
# The registry's own header defines the lookup.
REGISTRY_FILE = "service_registry.h"


def is_registration(path):
    name = os.path.basename(path)
    return bool(REGISTRATION_FILE.match(name)) or name == REGISTRY_FILE


def lookups(path):
    """The line numbers of the lookups in the file at `path`."""
    with open(path, encoding="utf-8") as f:
        text = blank_comments_and_literals(f.read())
    return [line_of(text, m.start()) for m in LOOKUP.finditer(text)]


def read_allowed(path):
    allowed = set()
    with open(path, encoding="utf-8") as f:
        for line in f:
            fields = line.split("#")[0].split()
            if fields:
                allowed.add(fields[0])
    return allowed


def check(directory, allowed):
    """The complaints about the lookups under `directory` with `allowed` listed, and the number
    of files read."""
    complaints = []
    looking = set()
    count = 0
    for path in files_under(directory):
        count += 1
        if is_registration(path):
            continue
        relative = os.path.relpath(path, directory).replace(os.sep, "/")
        lines = lookups(path)
        if not lines:
            continue
        looking.add(relative)
        if relative not in allowed:
            for line in lines:
                complaints.append(f"{relative}:{line}: registry lookup outside the registration code: "
                                  "take the service as a constructor argument from its registration")
    for relative in sorted(allowed - looking):
        complaints.append(f"{relative}: listed as allowed to look up but looks nothing up: take it off the list")
    return complaints, count


def samples(directory):
    expected = set()
    found = set()
    for path in files_under(directory):
        with open(path, encoding="utf-8") as f:
            for number, line in enumerate(f, 1):
                if re.search(r"//\s*expect:\s*lookup\b", line):
                    expected.add((path, number))
        if not is_registration(path):
            found.update((path, line) for line in lookups(path))
    ok = True
    for path, line in sorted(found - expected):
        print(f"{path}:{line}: found a lookup where none is marked")
        ok = False
    for path, line in sorted(expected - found):
        print(f"{path}:{line}: missed the marked lookup")
        ok = False
    complaints, _ = check(os.path.join(directory, "src"), read_allowed(os.path.join(directory, "allowed.txt")))
    with open(os.path.join(directory, "expected.txt"), encoding="utf-8") as f:
        wanted = [line.rstrip("\n") for line in f if line.strip() and not line.startswith("#")]
    if sorted(complaints) != sorted(wanted):
        print("complaints over the samples' allow-list:")
        for complaint in complaints:
            print(f"  {complaint}")
        print("expected:")
        for complaint in wanted:
            print(f"  {complaint}")
        ok = False
    print(f"check_registry_lookups: samples {'as marked' if ok else 'NOT as marked'} "
          f"({len(expected)} marked, {len(wanted)} complaints expected)")
    return 0 if ok else 1


def main(argv):
    if argv[:1] == ["--samples"]:
        return samples(argv[1])
    allowed = set()
    if argv[:1] == ["--allowed"]:
        allowed = read_allowed(argv[1])
        argv = argv[2:]
    complaints, count = check(argv[0], allowed)
    for complaint in complaints:
        print(complaint)
    print(f"check_registry_lookups: {count} files, {len(complaints)} findings, {len(allowed)} files allowed")
    return 1 if complaints else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
