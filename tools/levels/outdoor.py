# Builders the open-air levels share (the town, the blue forest, the realm): ground, the sun, regions,
# scattered trees, people made of a few blocks, things to click, story points and dialogs by slot.
import math
import random

from kit import box, dialog, light, model, obj, talk


def ground(name, x0, x1, z0, z1, y, material, thick=1.0):
    """One large block of ground; its material repeats in world space, so size does not stretch it."""
    return box(name, ((x0 + x1) / 2, y - thick / 2, (z0 + z1) / 2), (x1 - x0, thick, z1 - z0), material)


def rim(name, x0, x1, z0, z1, y0, height, material):
    """Four high banks around the ground: nobody walks off the edge of the world."""
    w = 2.0
    cx, cz = (x0 + x1) / 2, (z0 + z1) / 2
    return [box(name + "N", (cx, y0 + height / 2, z1 + w / 2), (x1 - x0 + 2 * w, height, w), material),
            box(name + "S", (cx, y0 + height / 2, z0 - w / 2), (x1 - x0 + 2 * w, height, w), material),
            box(name + "E", (x1 + w / 2, y0 + height / 2, cz), (w, height, z1 - z0), material),
            box(name + "W", (x0 - w / 2, y0 + height / 2, cz), (w, height, z1 - z0), material)]


def sun(pos=(0, 40, 0), rot=(50, 30, 0), color=(0.6, 0.65, 0.8), intensity=0.6):
    """The light the clock turns and dims with the time of day."""
    return light("Sun", pos, "Directional", color, intensity, 100, list(rot), shadows=True)


def region(name, pos, size, region_name, kind="DetectOnly", dry=False, call=None, only=None, sun_path=None, look=None):
    """A region; `look` (fog colour, sky exposure[, share of the fog colour kept at the darkest night]) is
    what a region that keeps the level's own fog and sky sets while the player is inside."""
    c = {"type": "RegionControl", "RegionName": region_name, "RegionType": kind}
    if look:
        c["FogColor"] = list(look[0]) + [1]
        c["ExposureModifer"] = look[1]
        if len(look) > 2:
            c["NightFogShare"] = look[2]
    if dry:
        c["RegionProperties"] = "Dry"
    if call:
        c["CallText"] = call
        c["ObjectToCall"] = "Script"
    if only:
        c["RegionOnly"] = only
    if sun_path:
        c["Sun"] = sun_path
    o = obj(name, pos, comps=[{"type": "BoxCollider", "isTrigger": True, "size": list(size)}, c])
    o["layer"] = 2
    return o


def scatter(name, rng, count, x0, x1, z0, z1, models, keep_clear=(), scale=(0.8, 1.4), collider=None, y=0.0):
    """Trees or rocks at random places, none inside the clear circles (x, z, radius)."""
    out, tries = [], 0
    while len(out) < count and tries < count * 30:
        tries += 1
        x, z = rng.uniform(x0, x1), rng.uniform(z0, z1)
        if any((x - cx) ** 2 + (z - cz) ** 2 < r * r for cx, cz, r in keep_clear):
            continue
        s = rng.uniform(*scale)
        out.append(model(f"{name}{len(out)}", rng.choice(models), (x, y, z), [0, rng.uniform(0, 360), 0], (s, s, s),
                         collider=collider))
    return out


def figure(name, pos, yaw=0, cloth="Cloth", skin="HuskSkin", height=1.8, comps=None, children=None, stoop=0):
    """A person standing still, made of a few blocks: seen through fog and dark it reads as someone
    waiting. The click box covers the whole body."""
    h = height
    parts = [box("Legs", (0, h * 0.24, 0), (0.34, h * 0.48, 0.22), cloth, collider=False),
             box("Body", (0, h * 0.63, stoop * 0.1), (0.46, h * 0.32, 0.26), cloth, collider=False),
             box("ArmL", (-0.29, h * 0.58, stoop * 0.08), (0.11, h * 0.36, 0.12), cloth, collider=False),
             box("ArmR", (0.29, h * 0.58, stoop * 0.08), (0.11, h * 0.36, 0.12), cloth, collider=False),
             box("Head", (0, h * 0.87, stoop * 0.18), (0.21, h * 0.14, 0.23), skin, collider=False)]
    c = [{"type": "BoxCollider", "center": [0, h / 2, 0], "size": [0.7, h, 0.5]}] + (comps or [])
    return obj(name, pos, [0, yaw, 0], None, c, parts + (children or []))


def thing(name, pos, scale, material, handler=None, rot=None, line=None, extra=()):
    """A block the player can click: it calls a story handler or shows a line."""
    comps = [{"type": "MeshFilter", "mesh": "mesh:cube"}, {"type": "MeshRenderer", "materials": ["material:" + material]},
             {"type": "BoxCollider"}]
    effects = []
    if handler:
        effects.append({"Effect": "CallFuction", "CallMessage": handler})
    if line:
        effects.append({"Effect": "ShowMessage", "DialogID": line})
    if effects:
        comps.append({"type": "ClickEffect", "AllEffects": effects})
    comps += list(extra)
    return obj(name, pos, rot, scale, comps)


def clickable(name, pos, size, handler, children, rot=None, line=None, extra=()):
    """An invisible click box over a group of parts (a model, a heap of blocks)."""
    effects = [{"Effect": "CallFuction", "CallMessage": handler}]
    if line:
        effects.append({"Effect": "ShowMessage", "DialogID": line})
    comps = [{"type": "BoxCollider", "center": [0, size[1] / 2, 0], "size": list(size)},
             {"type": "ClickEffect", "AllEffects": effects}] + list(extra)
    return obj(name, pos, rot, None, comps, children)


def hidden_for(role):
    """Hidden while the player plays this role (0 D-class, 1 agent)."""
    return {"type": "HideOnCondition", "CheckValue": "PlayerRole", "PlayerRole": role}


def reply_to(line, target, message="Click"):
    """A reply that sends a message to a scene object (a click effect that sets a quest value)."""
    return (line, "object", target, message)


def dialog_obj(name, main, replies, **extra):
    """A dialog whose replies may also send to scene objects (kind "object")."""
    plain = [r for r in replies if r[1] != "object"]
    c = dialog(main, plain, **extra)
    rs = []
    for r in replies:
        if r[1] == "object":
            rs.append({"ButtonTextID": r[0], "DoAfter": "CallObect", "DialogObject": r[2], "MessageToCall": r[3]})
        else:
            rs.append(c["ReplysAll"][plain.index(r)])
    c["ReplysAll"] = rs
    return obj(name, comps=[c])


def point(name, pos, yaw=0):
    return obj(name, pos, [0, yaw, 0])


def ring(cx, cz, r, n, start=0):
    return [(cx + r * math.cos(start + 2 * math.pi * i / n), cz + r * math.sin(start + 2 * math.pi * i / n))
            for i in range(n)]


def seeded(n):
    return random.Random(n)


def merge_lines(lines):
    """Writes a level's own text lines into data/Lang.txt ("N|English|Russian", sorted by N, no newline
    at the end), replacing earlier wordings of the same numbers."""
    import os
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "data", "Lang.txt")
    rows = {}
    with open(path, encoding="utf-8") as f:
        for row in f.read().split("\n"):
            if row.strip():
                rows[int(row.split("|", 1)[0])] = row
    for n, (en, ru) in lines.items():
        rows[n] = f"{n}|{en}|{ru}"
    with open(path, "w", encoding="utf-8") as f:
        f.write("\n".join(rows[n] for n in sorted(rows)))


def labelled(values, labels):
    """A story slot table with what each used slot is for beside it (labels: index -> meaning)."""
    from kit import slot
    return [slot(v, labels[i]) if i in labels else v for i, v in enumerate(values)]
