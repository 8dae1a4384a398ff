#!/usr/bin/env python3
# Plays the first level headless: the impostor walks into the crew member from behind and stabs
# it. Checks, from the events log and the snapshot, that the kill event comes once the cut is
# taken up, that the two pieces exist with blood on their cut faces, and that 3 seconds later
# every ragdoll body lies on the floor and has come to rest.
# Usage: StabbedVictimRun.py CREWFALL CONTENT_DIR WORK_DIR
import json
import os
import shutil
import subprocess
import sys

CREWFALL, CONTENT, WORK = sys.argv[1:4]
os.makedirs(WORK, exist_ok=True)
TIMELINE = os.path.join(WORK, "walk.json")
with open(TIMELINE, "w") as f:
    # Stick held towards the crew member (ahead and a little right), let go once it is reached.
    json.dump({"events": [
        {"frame": 5, "type": "pointer_down", "x": 540, "y": 1500},
        {"frame": 6, "type": "pointer_move", "x": 570, "y": 1250},
        {"frame": 292, "type": "pointer_up", "x": 570, "y": 1250}]}, f)

failures = []


def check(ok, what):
    if not ok:
        failures.append(what)


def run(frames, tag):
    snapshot = os.path.join(WORK, "snapshot-%s.json" % tag)
    events = os.path.join(WORK, "events-%s.jsonl" % tag)
    data = os.path.join(WORK, "data-%s" % tag)
    shutil.rmtree(data, ignore_errors=True)  # a stored win would start the next level
    done = subprocess.run([CREWFALL, "--headless", "--fixed-dt", "--seed", "1", "--frames", str(frames),
                    "--content", CONTENT, "--data-dir", data, "--input", TIMELINE,
                    "--snapshot", snapshot, "--events", events],
                   stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    if done.returncode != 0:
        sys.exit("crewfall failed (%d):\n%s" % (done.returncode, done.stdout[-3000:]))
    with open(snapshot) as f:
        snap = json.load(f)
    with open(events) as f:
        log = [json.loads(line) for line in f if line.strip()]
    return snap, log


def kills(log):
    return [e for e in log if e["type"] == "kill"]


def bodies(snap, victim_path):
    """Every object below the victim or its piece that carries a rigid body (the roots excluded)."""
    out = {}
    for o in snap["objects"]:
        p = o["path"]
        if not p.startswith(victim_path + "/") and not p.startswith(victim_path + "(Clone)/"):
            continue
        if any(c["type"] == "Rigidbody" for c in o["components"]):
            out[p] = o["position"]
    return out


_, first = run(600, "find")
found = kills(first)
check(len(found) == 1, "one kill in the first 10 s, found %d" % len(found))
if found:
    k = found[0]["frame"]
    settle, log = run(k + 180, "settle")
    later, _ = run(k + 210, "later")
    check(kills(log) == found, "the same kill on every run (determinism)")
    objects = {o["path"]: o for o in settle["objects"]}
    victim = next(p for p in objects if p.endswith("/Victims/Victim 1 (Blue)"))
    piece = victim + "(Clone)"
    check(piece in objects, "the copy piece exists")
    for p in (victim, piece):
        if p in objects:
            check(objects[p]["layer"] == 10, "%s is on the dead layer" % p)
            fields = {c["type"]: c["fields"] for c in objects[p]["components"]}
            check(fields.get("Victim", {}).get("ID") == 0, "%s carries the victim's ID 0" % p)
            check(fields.get("VictimSlicer", {}).get("_maxSliceCount") == 2, "%s has 2 cuts left" % p)
            blood = [q for q in objects if q.startswith(p + "/") and q.endswith("/Blood(Clone)")]
            check(len(blood) >= 1, "blood on %s" % p)
    now, then = bodies(settle, victim), bodies(later, victim)
    check(any(q.startswith(victim + "/") for q in now), "ragdoll bodies on the victim")
    check(any(q.startswith(piece + "/") for q in now), "ragdoll bodies on the piece")
    for q, pos in now.items():
        check(-0.05 <= pos[1] <= 1.0, "%s lies on the floor (y = %.3f)" % (q, pos[1]))
        if q in then:
            moved = sum((a - b) ** 2 for a, b in zip(pos, then[q])) ** 0.5
            check(moved < 0.02, "%s at rest 3 s after the kill (moved %.3f in 0.5 s)" % (q, moved))

for f in failures:
    print("FAILED:", f)
print("%d failure(s)" % len(failures))
sys.exit(1 if failures else 0)
