#!/usr/bin/env python3
# check_arrivals.py TARNEL DATA_DIR SOURCE_DIR SAVE_DIR: every arrival of every level stands the player on
# its point, turned the way the point faces. The arrivals are each level's ExitPoints table, and every
# arrival number the game's code or a scene asks a level for must be in that level's table. The game is
# driven through its console: each arrival is loaded the way a door loads it, and then the player's
# place and turn are read next to the point's own.
import json
import os
import re
import subprocess
import sys

tarnel, data, source, save = sys.argv[1:5]
# The arrivals only a D-class run uses: the level's first frame may treat an agent differently there.
D_CLASS = {("Bunker", 2), ("Forest", 4), ("Abandoned", 6)}


def scene(name):
    with open(os.path.join(data, "scenes", name + ".json"), encoding="utf-8") as f:
        return json.loads(re.sub(r"^\s*//.*$", "", f.read(), flags=re.M))


def find_key(v, key):
    if isinstance(v, dict):
        for k, x in v.items():
            if k == key or k.endswith("." + key):
                return x
            found = find_key(x, key)
            if found is not None:
                return found
    if isinstance(v, list):
        for x in v:
            found = find_key(x, key)
            if found is not None:
                return found
    return None


def walk(v, visit):
    if isinstance(v, dict):
        visit(v)
        for x in v.values():
            walk(x, visit)
    elif isinstance(v, list):
        for x in v:
            walk(x, visit)


levels, tables, players = {}, {}, {}
for file in sorted(os.listdir(os.path.join(data, "scenes"))):
    if not file.endswith(".json"):
        continue
    name = file[:-5]
    doc = scene(name)
    levels[name] = doc
    table = find_key(doc, "ExitPoints") or []
    points = [e.get("value") if isinstance(e, dict) else e for e in table]  # entries may carry a label
    tables[name] = {i: p for i, p in enumerate(points) if p}
    # The rig brings the player; a level that switches it off (the debriefing) has nobody to place.
    text = json.dumps(doc)
    players[name] = '"LevelRig"' in text and '"FPSController.active": false' not in text

# The arrival numbers asked for: the story's and the hub's loads in the code, level doors, location
# triggers and the menu's new-game rows in the scenes.
asked = {}
for root, _, files in os.walk(os.path.join(source, "game")):
    for file in files:
        if file.endswith((".cpp", ".h")):
            path = os.path.join(root, file)
            with open(path, encoding="utf-8") as f:
                for m in re.finditer(r'\b(?:LoadAt|LoadLevel)\("(\w+)", (\d+)\)', f.read()):
                    asked.setdefault((m[1], int(m[2])), os.path.relpath(path, source))
for name, doc in levels.items():
    def visit(o, name=name):
        if o.get("type") == "DoorsAndKeys" and o.get("DoorMode") == "DoorToAnotherLocation":
            asked.setdefault((o.get("LoadLevel", ""), o.get("DoorID", 0)), name + ".json: a level door")
        if o.get("type") == "FindLocation" and o.get("Action") == "LoadLevel":
            asked.setdefault((o.get("CallMessege", ""), o.get("DoorID", 0)), name + ".json: a location trigger")
        scenes = [v for k, v in o.items() if k.endswith("MainScene")]
        rows = [v for k, v in o.items() if k.endswith("AllButtons") and isinstance(v, list)]
        for row in (r for table in rows for r in table if scenes and r.get("Mode") == "NewGameOrContinue"):
            asked.setdefault((scenes[0], row.get("DoorEntered", 0)), name + ".json: a new-game row")
    walk(doc, visit)

failures = []
if not any(where.endswith("new-game row") for where in asked.values()) or ("Ending", 0) not in asked:
    failures.append("the scan found neither the menu's new-game rows nor the story's loads")
for (level, door), where in sorted(asked.items()):
    if level not in tables:
        failures.append(f"{where} asks for \"{level}\", which is no scene")
    elif door not in tables[level]:
        failures.append(f"{where} asks {level} for arrival {door}, which its ExitPoints table does not hold")

checked = [(level, door, point) for level in sorted(tables) for door, point in sorted(tables[level].items())
           if players[level]]
lines = ["frames 3"]
for level, door, point in checked:
    role = 0 if (level, door) in D_CLASS else 1
    lines += [f"set GameStat.PlayerRole {role}", f"load {level} {door}", "frames 75", f'expect scene "{level}"',
              "get player.position", "get player.rotation", f"get {point}.position", f"get {point}.rotation"]
script = os.path.join(save, "arrivals.txt")
os.makedirs(save, exist_ok=True)
with open(script, "w", encoding="utf-8") as f:
    f.write("\n".join(lines) + "\n")
run = subprocess.run([tarnel, "--headless", "--scene", "Men", "--dt", "0.016666667", "--seed", "1",
                      "--data-dir", data, "--save-dir", save, "--script", script],
                     capture_output=True, text=True, env=dict(os.environ, ALSOFT_DRIVERS="null"))
values = [json.loads(line.split(" = ", 1)[1]) for line in run.stdout.splitlines()
          if re.match(r"^\S+\.(position|rotation) = ", line)]
if run.returncode != 0 or len(values) != 4 * len(checked):
    failures.append("the run failed:\n" + run.stdout[-3000:] + run.stderr[-2000:])
else:
    for i, (level, door, point) in enumerate(checked):
        at, turned, spot, facing = values[4 * i:4 * i + 4]
        # The controller settles the player a little onto the ground below the point.
        off = [abs(at[0] - spot[0]), abs(at[1] - spot[1]), abs(at[2] - spot[2])]
        if off[0] > 0.01 or off[2] > 0.01 or off[1] > 0.1:
            failures.append(f"{level} arrival {door}: the player stands at {at}, the point {point} at {spot}")
        yaw = (turned[1] - facing[1] + 180) % 360 - 180
        if abs(yaw) > 0.1:
            failures.append(f"{level} arrival {door}: the player faces {turned[1]:.1f}, the point {point} "
                            f"{facing[1]:.1f}")
print(f"{len(checked)} arrivals in {len(tables)} levels checked; {len(asked)} asked for by the code and scenes")
for f in failures:
    print(f)
sys.exit(1 if failures else 0)
