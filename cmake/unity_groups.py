#!/usr/bin/env python3
"""Writes cmake/MireUnityGroups.cmake: the batches in which the test files of each test target are
compiled together (MIRE_UNITY).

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

BATCH = 8
TARGET_RE = re.compile(r"tests/CMakeFiles/(mire_[a-z0-9_]+_tests|mire_content_kit)\.dir/")


def main():
    build = os.path.abspath(sys.argv[1])
    jobs = int(sys.argv[2]) if len(sys.argv) > 2 else 2
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    tests = os.path.join(root, "tests") + "/"

    commands = json.load(open(os.path.join(build, "compile_commands.json")))
    by_target = collections.defaultdict(list)
    flags = {}
    owners = collections.Counter()
    for entry in commands:
        m = TARGET_RE.search(entry["command"])
        if not m or not entry["file"].startswith(tests):
            continue
        by_target[m.group(1)].append(entry["file"])
        owners[entry["file"]] += 1
        args = shlex.split(entry["command"])
        out = args.index("-o")
        del args[out:out + 2]
        args.remove("-c")
        args.remove(entry["file"])
        flags[m.group(1)] = (entry["directory"], args)

    scratch = tempfile.mkdtemp(prefix="unity-groups-")
    work = []
    for target, files in sorted(by_target.items()):
        files = sorted(f for f in files if owners[f] == 1)
        for i in range(0, len(files), BATCH):
            work.append((target, files[i:i + BATCH]))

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

    lines = ["# Written by cmake/unity_groups.py: the test files each test target compiles as one (MIRE_UNITY).",
             "# A file named nowhere here is compiled alone."]
    for target in sorted(groups):
        for n, batch in enumerate(groups[target]):
            rel = " ".join(os.path.relpath(f, tests) for f in batch)
            lines.append("mire_unity_group(%s_%d %s)" % (target, n, rel))
    with open(os.path.join(root, "cmake", "MireUnityGroups.cmake"), "w") as out:
        out.write("\n".join(lines) + "\n")
    alone = sum(len(f) for f in by_target.values()) - sum(len(b) for g in groups.values() for b in g)
    print("%d groups, %d files alone" % (sum(len(g) for g in groups.values()), alone))


if __name__ == "__main__":
    main()
