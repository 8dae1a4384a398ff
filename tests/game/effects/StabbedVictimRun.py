#!/usr/bin/env python3
# Plays the first level headless: the impostor walks into the crew member from behind and stabs
# it. Checks, from the events log and the snapshot, that the kill event comes once the cut is
# taken up, that the two pieces exist with blood on their cut faces, that 3 seconds later every
# ragdoll body lies on the floor and has come to rest, that the copy's ragdoll was pushed away from
# the player, and that 10 seconds later both pieces' roots are still where the victim stood (a root
# body without a shape of its own must not sink through the floor) and every ragdoll body sleeps.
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
    cut, _ = run(k + 1, "cut")
    settle, log = run(k + 180, "settle")
    later, _ = run(k + 210, "later")
    tenth, _ = run(k + 600, "tenth")
    asleep, _ = run(k + 630, "asleep")
    check(kills(log) == found, "the same kill on every run (determinism)")
    types = [e["type"] for e in log if e["frame"] == k]
    check("victim_cut" in types and types.index("victim_cut") < types.index("kill"),
          "the cut is logged, and the kill follows it on the take-up frame: %s" % types)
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

    # Pushed away from the player: the copy's bones, on average, went along the horizontal direction
    # from the impostor to the victim; the rest of the body was not pushed.
    start = {o["path"]: o for o in cut["objects"]}
    if victim in start and "Player" in start:
        d = [start[victim]["position"][i] - start["Player"]["position"][i] for i in (0, 2)]
        norm = (d[0] ** 2 + d[1] ** 2) ** 0.5
        then_start = bodies(cut, victim)

        def travel(prefix):
            moved = [((now[q][0] - then_start[q][0]) * d[0] + (now[q][2] - then_start[q][2]) * d[1]) / norm
                     for q in now if q.startswith(prefix) and q in then_start]
            return sum(moved) / len(moved) if moved else 0.0

        away = travel(piece + "/")
        print("copy pushed %.2f m" % away)
        check(away > 1.0, "the copy's ragdoll is pushed away from the player (%.2f m)" % away)
    final = {o["path"]: o for o in tenth["objects"]}
    for p in (victim, piece):
        if p in final and p in start:
            sunk = [a - b for a, b in zip(final[p]["position"], start[p]["position"])]
            check(max(abs(c) for c in sunk) < 0.05,
                  "%s stays where the victim stood 10 s after the kill (moved by %s)" % (p, sunk))
    resting = bodies(asleep, victim)
    for q, pos in bodies(tenth, victim).items():
        check(-0.05 <= pos[1] <= 1.0, "%s still on the floor 10 s after the kill (y = %.3f)" % (q, pos[1]))
        # Asleep by then: not a hair of drift (a body kept awake creeps and costs every frame).
        if q in resting:
            check(resting[q] == pos, "%s asleep 10 s after the kill (%s, then %s)" % (q, pos, resting[q]))

for f in failures:
    print("FAILED:", f)
print("%d failure(s)" % len(failures))
sys.exit(1 if failures else 0)
