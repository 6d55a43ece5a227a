#!/usr/bin/env python3
"""Writes the batches in which the files of each library and test target are compiled together
(MIRE_UNITY): cmake/MireUnityGroups.cmake for the test targets (paths below tests/) and
cmake/MireUnityLayerGroups.cmake for the layer libraries (paths below the source root).

Two files compiled as one fail where both define the same name at file scope (anonymous namespaces
included). This script takes each target's files in order, in batches, and asks the compiler
(-fsyntax-only, the target's own flags) whether each batch compiles as one; a file that fails in its
batch is taken out and compiled alone, and the rest of the batch is asked again. A file no batch names
(a new one, or one used by more than one target) is compiled alone, so a new test file never breaks a
batch; rerun the script to batch it.

    cmake -S . -B build/nounity -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g" \
      -DMIRE_SANITIZE=ON -DMIRE_UNITY=OFF -DMIRE_PCH=OFF
    python3 cmake/unity_groups.py build/nounity [jobs]
"""
import collections
import concurrent.futures
import json
import os
import re
import shlex
import subprocess
import sys
import tempfile

# Files a batch: a test file is mostly GoogleTest and the kits' headers, so a batch of test files costs
# little more than one; a library file spends more of its time in code generation, so its batches stay
# smaller, to keep the longest compile of a 2-core build short.
BATCH = {"tests": 8, "layers": 8}
TARGET_RE = re.compile(r"-o (tests/)?CMakeFiles/(mire_[a-z0-9_]+_tests|mire_content_kit|mire_[a-z]+)\.dir/")
OUTPUT = {"tests": "MireUnityGroups.cmake", "layers": "MireUnityLayerGroups.cmake"}


TOKEN_RE = re.compile(r'"(?:\\.|[^"\\])*"|\'(?:\\.|[^\'\\])*\'|//[^\n]*|/\*.*?\*/|[A-Za-z_]\w*|\S',
                      re.S)


def local_names(path):
    """The names a file declares in its anonymous namespaces (declarations, types, enumerators): two
    files that declare one of them both clash when compiled as one, so they go into different batches.
    A rough scan; what it misses, the compiler's check below still catches."""
    names = set()
    stack = []  # one entry per open brace: "anon", "enum", or "other"
    pending = []  # tokens of the current declaration in an anonymous namespace
    last_ident = None
    tokens = [t for t in TOKEN_RE.findall(open(path, errors="replace").read()) if t[:2] not in ("//", "/*")]
    for i, tok in enumerate(tokens):
        in_anon = bool(stack) and stack[-1] == "anon"
        if tok == "{":
            if tokens[i - 1] == "namespace":
                stack.append("anon")
            elif in_anon and "enum" in pending:
                named = [t for t in pending if re.match(r"[A-Za-z_]\w*$", t)
                         and t not in ("enum", "class", "struct")]
                if named:
                    names.add(named[0])
                stack.append("enum")
                last_ident = None
            else:
                keyword = [j for j, t in enumerate(pending) if t in ("class", "struct", "union")]
                if in_anon and keyword and keyword[0] + 1 < len(pending):
                    names.add(pending[keyword[0] + 1])
                elif in_anon and last_ident and "(" not in pending and ":" not in pending:
                    names.add(last_ident)
                stack.append("other")
            pending = []
            continue
        if tok == "}":
            if stack:
                stack.pop()
            pending = []
            last_ident = None
            continue
        if stack and stack[-1] == "enum":
            if re.match(r"[A-Za-z_]", tok) and tokens[i - 1] in ("{", ","):
                names.add(tok)
            continue
        if not in_anon:
            continue
        if tok in ("=", "(", "[", ";") and "=" not in pending and "(" not in pending and "[" not in pending:
            if last_ident:
                names.add(last_ident)
        if tok == ";":
            pending = []
            last_ident = None
            continue
        pending.append(tok)
        if re.match(r"[A-Za-z_]\w*$", tok) and tok not in ("const", "constexpr", "static", "inline", "enum",
                                                          "class", "struct", "operator"):
            if "=" not in pending[:-1] and "(" not in pending[:-1] and "[" not in pending[:-1]:
                last_ident = tok
    # Macros (a test's TEST_F at file scope) are no declarations.
    return {n for n in names if not re.match(r"[A-Z0-9_]+$", n)}


def used_names(path):
    """The names a file uses other than as a member (after . or ->): where one of them is a local name
    of another file in the batch, that file's function could be picked by this file's call."""
    tokens = [t for t in TOKEN_RE.findall(open(path, errors="replace").read()) if t[:2] not in ("//", "/*")]
    return {t for i, t in enumerate(tokens)
            if re.match(r"[A-Za-z_]\w*$", t) and not (i and tokens[i - 1] in (".", ">"))}


def pack(files, size):
    """Batches of at most `size` files, no two of whose files declare the same local name, as even in
    size as that allows (on two cores one big batch compiled last is the build's longest step). The
    files that share the most common names are placed first, each in the smallest batch it fits."""
    names = {f: local_names(f) for f in files}
    used = {f: used_names(f) for f in files}
    freq = collections.Counter(n for f in files for n in names[f])
    count = max(-(-len(files) // size), max(freq.values(), default=1))
    batches = [([], set(), set()) for _ in range(count)]  # files, their local names, the names they use
    for f in sorted(files, key=lambda f: (-max((freq[n] for n in names[f]), default=0), f)):
        fits = [b for b in batches if len(b[0]) < size and not b[1] & used[f] and not b[2] & names[f]]
        if not fits:
            fits = [([], set(), set())]
            batches.append(fits[0])
        batch = min(fits, key=lambda b: len(b[0]))
        batch[0].append(f)
        batch[1].update(names[f])
        batch[2].update(used[f])
    return [sorted(b[0]) for b in batches if b[0]]


def main():
    build = os.path.abspath(sys.argv[1])
    jobs = int(sys.argv[2]) if len(sys.argv) > 2 else 2
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    bases = {"tests": os.path.join(root, "tests") + "/", "layers": root + "/"}

    commands = json.load(open(os.path.join(build, "compile_commands.json")))
    by_target = collections.defaultdict(list)
    kind_of = {}
    file_flags = {}
    owners = collections.Counter()
    for entry in commands:
        m = TARGET_RE.search(entry["command"])
        if not m or not entry["file"].endswith(".cpp"):
            continue
        kind = "tests" if m.group(1) else "layers"
        if not entry["file"].startswith(bases[kind]):
            continue
        target = m.group(2)
        kind_of[target] = kind
        by_target[target].append(entry["file"])
        owners[entry["file"]] += 1
        args = shlex.split(entry["command"])
        out = args.index("-o")
        del args[out:out + 2]
        args.remove("-c")
        args.remove(entry["file"])
        file_flags[entry["file"]] = (entry["directory"], args)
    # A file compiled with options of its own (the software device's kernels) is never batched.
    flags = {}
    for target, files in by_target.items():
        common = collections.Counter(tuple(file_flags[f][1]) for f in files).most_common(1)[0][0]
        by_target[target] = [f for f in files if tuple(file_flags[f][1]) == common]
        flags[target] = (file_flags[files[0]][0], list(common))

    scratch = tempfile.mkdtemp(prefix="unity-groups-")
    work = []
    for target, files in sorted(by_target.items()):
        files = sorted(f for f in files if owners[f] == 1)
        for batch in pack(files, BATCH[kind_of[target]]):
            work.append((target, batch))

    def settle(item):
        target, batch = item
        directory, args = flags[target]
        unity = os.path.join(scratch, "%s_%s.cxx" % (target, abs(hash(tuple(batch)))))
        while len(batch) > 1:
            with open(unity, "w") as out:
                out.writelines('#include "%s"\n' % f for f in batch)
            run = subprocess.run(args + ["-fsyntax-only", unity], cwd=directory,
                                 capture_output=True, text=True)
            failed = set()
            member = None
            for line in run.stderr.splitlines():
                m = re.search(re.escape(unity) + r":(\d+)", line)
                if m:
                    member = batch[int(m.group(1)) - 1]
                elif " error: " in line and member:
                    failed.add(member)
            if run.returncode == 0:
                break
            if not failed:  # an error outside any member: keep every file alone
                return target, []
            batch = [f for f in batch if f not in failed]
        return target, batch if len(batch) > 1 else []

    groups = collections.defaultdict(list)
    with concurrent.futures.ThreadPoolExecutor(jobs) as pool:
        for target, batch in pool.map(settle, work):
            if batch:
                groups[target].append(batch)

    for kind, what in (("tests", "test files each test target"), ("layers", "files each layer library")):
        lines = ["# Written by cmake/unity_groups.py: the %s compiles as one (MIRE_UNITY)." % what,
                 "# A file named nowhere here is compiled alone."]
        for target in sorted(t for t in groups if kind_of[t] == kind):
            for n, batch in enumerate(groups[target]):
                rel = " ".join(os.path.relpath(f, bases[kind]) for f in batch)
                lines.append("mire_unity_group(%s_%d %s)" % (target, n, rel))
        with open(os.path.join(root, "cmake", OUTPUT[kind]), "w") as out:
            out.write("\n".join(lines) + "\n")
    alone = sum(len(f) for f in by_target.values()) - sum(len(b) for g in groups.values() for b in g)
    print("%d groups, %d files alone" % (sum(len(g) for g in groups.values()), alone))


if __name__ == "__main__":
    main()
