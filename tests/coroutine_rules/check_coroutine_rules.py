#!/usr/bin/env python3
"""Finds the coroutine patterns that break this code base's rules (docs/architecture.md,
"Coroutines"). Usage:

    check_coroutine_rules.py [--known FILE] DIR...
                                                report every finding under DIR; status 1 if any
                                                (FILE lists the drops still accepted, by file
                                                under DIR and function name)
    check_coroutine_rules.py --samples FILE...  check that the findings in FILE are exactly the
                                                lines marked "// expect: <rule>"

The rules it finds:
  dropped-task          an expression statement that calls a function returning a QCoro::Task
                        and neither awaits it nor hands it to runDetached()
  co-await-in-condition a condition that awaits a temporary: if (co_await f()) (GCC 12)
  lambda-in-co-await    a lambda written inside a co_await expression (GCC 12 destroys its
                        captures twice)
  co-return-member      co_return of a member by name (m_x, *m_x, m_x.field): QCoro moves from it

It reads the text, not the program: a name it cannot tell apart from a function of the same name
that returns no task (QObject::connect and a service's connect()) is passed over unless the call
names its class (Class::f(), di::get<Class>()->f()).
"""

import os
import re
import sys

TASK = re.compile(r"\bQCoro::Task\s*<")
IDENT = re.compile(r"[A-Za-z_]\w*")
CLASS_HEAD = re.compile(r"\b(?:class|struct)\s+(?:[A-Z_]+\s+)?([A-Za-z_]\w*)\s*(?:final\s*)?(?::[^;{]*)?\{")
# A function declared or defined with another return type (the name before its parameters).
OTHER_FUNCTION = re.compile(
    r"(?:^|[;{}]|\b(?:static|virtual|inline|explicit|constexpr|friend)\b)\s*"
    r"(?:(?:static|virtual|inline|constexpr|friend|\[\[\w+\]\])\s+)*"
    r"((?:const\s+)?(?:[A-Za-z_][\w:]*)(?:<[^;(){}]*>)?\s*[*&]*)\s+[*&]?"
    r"(?:~?[A-Za-z_]\w*::)*([A-Za-z_]\w*)\s*\(",
    re.M,
)
# Names that Qt or the standard library give to functions that return no task.
FOREIGN_NAMES = {"connect", "disconnect", "invokeMethod", "singleShot", "then", "start", "show", "close",
                 "wait", "run", "get", "push", "init", "open", "send", "write", "read", "reset", "lock",
                 "unlock"}
CONDITION_AWAIT = re.compile(r"\b(?:if|while|switch)\s*\(\s*!?\s*co_await\s+(?!\w+\s*\))[^;{]*\(")
LAMBDA_IN_AWAIT = re.compile(r"\bco_await\b[^;{}]*?\[[^\[\]]*\]\s*(?:\([^()]*\)\s*)?(?:mutable\s*)?(?:->[^{;]*)?\{")
CO_RETURN_MEMBER = re.compile(r"\bco_return\s+(?:\*\s*|this->)?m_\w+(?:\s*(?:\.|->)\s*\w+)*\s*;")
LABEL = re.compile(r"^(?:(?:case\s+(?:(?:\w+::)*\w+|'[^']*'|-?\d+)|default|public|private|protected|signals"
                   r"|(?:public\s+|private\s+|protected\s+)?slots)\s*:(?!:)|else\b|do\b)\s*")
# A variable or member that holds something callable: `std::function<…> name`, `auto name = [`.
CALLABLE_VARIABLE = re.compile(r"(?:\bstd::function<[^;{}]*>\s*&{0,2}\s*|\bauto\s*&{0,2}\s+(?=\w+\s*=\s*\[))([A-Za-z_]\w*)")


def blank_comments_and_literals(text):
    """The text with comments and the insides of string and character literals blanked, so that
    offsets and line numbers stay as they were."""
    out = []
    i, n = 0, len(text)
    while i < n:
        c = text[i]
        if text.startswith("//", i):
            j = text.find("\n", i)
            j = n if j < 0 else j
            out.append(" " * (j - i))
            i = j
        elif text.startswith("/*", i):
            j = text.find("*/", i + 2)
            j = n if j < 0 else j + 2
            out.append(re.sub(r"[^\n]", " ", text[i:j]))
            i = j
        elif c == "R" and text.startswith('R"', i) and (i == 0 or not (text[i - 1].isalnum() or text[i - 1] == "_")):
            m = re.match(r'R"([^()\\\s]{0,16})\(', text[i:])
            if not m:
                out.append(c)
                i += 1
                continue
            end = text.find(")" + m.group(1) + '"', i)
            j = n if end < 0 else end + len(m.group(1)) + 2
            out.append('""' + re.sub(r"[^\n]", " ", text[i + 2:j]))
            i = j
        elif c in "\"'":
            j = i + 1
            while j < n and text[j] != c and text[j] != "\n":
                j += 2 if text[j] == "\\" else 1
            j = min(j + 1, n)
            out.append(c + " " * (j - i - 2) + c if j - i >= 2 else text[i:j])
            i = j
        else:
            out.append(c)
            i += 1
    return "".join(out)


def closing(text, i, open_char, close_char):
    """The offset after the bracket that closes the one at `i`, or -1."""
    depth = 0
    for j in range(i, len(text)):
        if text[j] == open_char:
            depth += 1
        elif text[j] == close_char:
            depth -= 1
            if depth == 0:
                return j + 1
        elif open_char == "<" and text[j] in ";{}":
            return -1
    return -1


def class_at(text, offset, heads):
    """The innermost class whose body holds `offset`, by the classes opened before it."""
    found = None
    for start, end, name in heads:
        if start <= offset < end:
            found = name
    return found


def class_heads(text):
    heads = []
    for m in CLASS_HEAD.finditer(text):
        brace = m.end() - 1
        end = closing(text, brace, "{", "}")
        heads.append((brace, end if end > 0 else len(text), m.group(1)))
    return heads


def declarations(text):
    """The (class, name) pairs of the functions that return a task, and the names of the
    functions that return something else."""
    tasks, others = set(), set()
    heads = class_heads(text)
    for m in TASK.finditer(text):
        end = closing(text, m.end() - 1, "<", ">")
        if end < 0:
            continue
        d = re.match(r"\s*((?:[A-Za-z_]\w*::)*)([A-Za-z_]\w*)\s*\(", text[end:])
        if not d:
            continue
        qualifier = d.group(1).rstrip(":").split("::")[-1] if d.group(1) else class_at(text, m.start(), heads)
        tasks.add((qualifier, d.group(2)))
    for m in OTHER_FUNCTION.finditer(text):
        kind, name = m.group(1).strip(), m.group(2)
        if kind in {"return", "co_return", "co_await", "new", "delete", "else", "case", "throw", "emit", "goto"}:
            continue
        if "Task" in kind:
            continue
        others.add(name)
    others.update(m.group(1) for m in CALLABLE_VARIABLE.finditer(text))
    return tasks, others


def call_chain(statement):
    """For a statement that is only a call chain (a.b()->c<T>(x)), the qualifier or receiver
    text and the name of the last call; otherwise None."""
    s, i, n = statement, 0, len(statement)
    last_name, last_start, called = None, 0, False
    while True:
        while i < n and s[i].isspace():
            i += 1
        if s.startswith("::", i):
            i += 2
        m = IDENT.match(s, i)
        if not m:
            return None
        last_name, last_start, called = m.group(0), m.start(), False
        i = m.end()
        while i < n and s[i].isspace():
            i += 1
        if i < n and s[i] == "<":
            j = closing(s, i, "<", ">")
            if j < 0:
                return None
            i = j
        while True:
            while i < n and s[i].isspace():
                i += 1
            if i < n and s[i] in "([":
                j = closing(s, i, s[i], ")" if s[i] == "(" else "]")
                if j < 0:
                    return None
                called = s[i] == "("
                i = j
            else:
                break
        if i >= n:
            return (s[:last_start], last_name) if called else None
        for sep in ("::", "->", "."):
            if s.startswith(sep, i):
                i += len(sep)
                break
        else:
            return None


def receiver_class(prefix):
    """The class a call chain's last call is on, when the text names it."""
    m = re.search(r"(?:^|[^\w])di::get<\s*([A-Za-z_]\w*)\s*>\(\s*\)\s*->\s*$", prefix)
    if m:
        return m.group(1)
    m = re.search(r"(?:^|[^\w:])([A-Z]\w*)::\s*$", prefix)
    if m:
        return m.group(1)
    return None


def dropped_tasks(text, tasks, others):
    by_name = {}
    for cls, name in tasks:
        by_name.setdefault(name, set()).add(cls)
    findings = []
    start = 0
    for m in re.finditer(r"[;{}]", text + ";"):
        piece = text[start:m.start()]
        offset = start
        start = m.end()
        if m.group(0) != ";" and m.start() < len(text):
            continue
        stripped = piece.lstrip()
        offset += len(piece) - len(stripped)
        while True:
            label = LABEL.match(stripped)
            if not label or not label.group(0):
                break
            offset += label.end()
            stripped = stripped[label.end():]
        chain = call_chain(stripped.rstrip())
        if not chain:
            continue
        prefix, name = chain
        if name not in by_name:
            continue
        cls = receiver_class(prefix)
        if cls is not None:
            if cls in by_name[name]:
                findings.append((offset, "dropped-task", name))
        elif name not in others and name not in FOREIGN_NAMES:
            findings.append((offset, "dropped-task", name))
    return findings


def pattern_findings(text):
    findings = []
    for rule, pattern in (("co-await-in-condition", CONDITION_AWAIT), ("lambda-in-co-await", LAMBDA_IN_AWAIT),
                          ("co-return-member", CO_RETURN_MEMBER)):
        for m in pattern.finditer(text):
            findings.append((m.start(), rule, m.group(0).split("(")[0].strip()))
    return findings


def line_of(text, offset):
    return text.count("\n", 0, offset) + 1


def analyse(paths):
    texts = {}
    for path in paths:
        with open(path, encoding="utf-8") as f:
            texts[path] = blank_comments_and_literals(f.read())
    tasks, others = set(), set()
    for text in texts.values():
        t, o = declarations(text)
        tasks |= t
        others |= o
    findings = []
    for path, text in texts.items():
        if not path.endswith(".cpp") and not path.endswith(".h"):
            continue
        for offset, rule, what in dropped_tasks(text, tasks, others) + pattern_findings(text):
            findings.append((path, line_of(text, offset), rule, what))
    return sorted(set(findings))


def files_under(directory):
    for root, _, names in os.walk(directory):
        for name in sorted(names):
            if name.endswith((".cpp", ".h")):
                yield os.path.join(root, name)


def main(argv):
    if argv[:1] == ["--samples"]:
        paths = argv[1:]
        expected = set()
        for path in paths:
            with open(path, encoding="utf-8") as f:
                for number, line in enumerate(f, 1):
                    m = re.search(r"//\s*expect:\s*([\w-]+)", line)
                    if m:
                        expected.add((path, number, m.group(1)))
        found = {(path, line, rule) for path, line, rule, _ in analyse(paths)}
        for path, line, rule in sorted(found - expected):
            print(f"{path}:{line}: found {rule} where none is marked")
        for path, line, rule in sorted(expected - found):
            print(f"{path}:{line}: missed the marked {rule}")
        ok = found == expected
        print(f"check_coroutine_rules: samples {'as marked' if ok else 'NOT as marked'} ({len(expected)} marked)")
        return 0 if ok else 1
    known = set()
    if argv[:1] == ["--known"]:
        with open(argv[1], encoding="utf-8") as f:
            for line in f:
                fields = line.split("#")[0].split()
                if fields:
                    known.add((fields[0], fields[1]))
        argv = argv[2:]
    paths = [(d, p) for d in argv for p in files_under(d)]
    relative = {p: os.path.relpath(p, d) for d, p in paths}
    findings = analyse([p for _, p in paths])
    accepted = set()
    failed = 0
    for path, line, rule, what in findings:
        key = (relative[path], what)
        if rule == "dropped-task" and key in known:
            accepted.add(key)
            continue
        print(f"{path}:{line}: {rule}: {what}")
        failed += 1
    for path, name in sorted(known - accepted):
        print(f"{path}: {name} is listed as a known dropped task but is no longer dropped: take it off the list")
        failed += 1
    print(f"check_coroutine_rules: {len(paths)} files, {failed} findings, {len(accepted)} known drops")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
