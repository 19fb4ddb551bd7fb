# Small builders for level scene files: boxes, walls cut into texture-sized pieces, props, lights, signs
# and story objects, written as the scene format's plain objects.
import json
import math
import os
import re

PIECE = 3.0  # longest side of one wall or floor piece: textures repeat once per piece


def obj(name, pos=None, rot=None, scale=None, comps=None, children=None, active=None, tag=None):
    o = {"name": name}
    if tag:
        o["tag"] = tag
    if active is not None:
        o["active"] = active
    if pos is not None:
        o["position"] = [round(v, 3) for v in pos]
    if rot is not None:
        o["rotation"] = rot
    if scale is not None:
        o["scale"] = [round(v, 3) for v in scale]
    if comps:
        o["components"] = comps
    if children:
        o["children"] = children
    return o


def box(name, pos, scale, material, collider=True, rot=None):
    comps = [{"type": "MeshFilter", "mesh": "mesh:cube"},
             {"type": "MeshRenderer", "materials": ["material:" + material]}]
    if collider:
        comps.append({"type": "BoxCollider"})
    return obj(name, pos, rot, scale, comps)


def model(name, m, pos, rot=None, scale=None, collider=None):
    comps = [{"type": "ModelInstance", "model": "model:" + m}]
    if collider:
        comps.append({"type": "BoxCollider", "center": collider[0], "size": collider[1]})
    return obj(name, pos, rot, scale, comps)


def pieces(a0, a1):
    """Splits [a0, a1] into pieces no longer than PIECE."""
    n = max(1, int(-(-(a1 - a0) // PIECE)))
    step = (a1 - a0) / n
    return [(a0 + i * step, a0 + (i + 1) * step) for i in range(n)]


def wall_x(name, z, x0, x1, y0, y1, material, gaps=(), thick=0.3):
    """A wall along x at depth z from x0 to x1, with door gaps (gx0, gx1, gap top)."""
    out, spans, cur = [], [], x0
    for g0, g1, top in sorted(gaps):
        if g0 > cur:
            spans.append((cur, g0, y0, y1))
        if top < y1:
            spans.append((g0, g1, top, y1))
        cur = g1
    if cur < x1:
        spans.append((cur, x1, y0, y1))
    i = 0
    for a0, a1, b0, b1 in spans:
        for p0, p1 in pieces(a0, a1):
            out.append(box(f"{name}{i}", ((p0 + p1) / 2, (b0 + b1) / 2, z), (p1 - p0, b1 - b0, thick), material))
            i += 1
    return out


def wall_z(name, x, z0, z1, y0, y1, material, gaps=(), thick=0.3):
    """A wall along z at x from z0 to z1, with door gaps (gz0, gz1, gap top)."""
    out = []
    for o in wall_x(name, 0, z0, z1, y0, y1, material, gaps, thick):
        px, py, _ = o["position"]
        sx, sy, sz = o["scale"]
        o["position"] = [x, py, px]
        o["scale"] = [sz, sy, sx]
        out.append(o)
    return out


def slab(name, x0, x1, z0, z1, y, material, thick=0.3, collider=True):
    out, i = [], 0
    for a0, a1 in pieces(x0, x1):
        for b0, b1 in pieces(z0, z1):
            out.append(box(f"{name}{i}", ((a0 + a1) / 2, y, (b0 + b1) / 2), (a1 - a0, thick, b1 - b0), material,
                           collider))
            i += 1
    return out


def light(name, pos, kind="Point", color=(1, 0.8, 0.6), intensity=1.0, rng=6, rot=None, spot=None, shadows=False):
    c = {"type": "Light", "lightType": kind, "color": list(color), "intensity": intensity, "range": rng}
    if spot:
        c["spotAngle"] = spot
    if shadows:
        c["shadows"] = True
    return obj(name, pos, rot, None, [c])


def ceiling_lamp(name, pos, color=(1, 0.78, 0.5), intensity=2.2, rng=8, shadows=False, spot=110):
    """A shaded lamp hanging from the ceiling, throwing its light down."""
    lamp = light(name, pos, "Spot", color, intensity, rng, [90, 0, 0], spot, shadows)
    # A bare bulb on a short flex, just above the light itself: nothing hangs below it to shadow the pool.
    lamp["children"] = [box("Bulb", (0, 0, -0.12), (0.1, 0.1, 0.13), "LampGlow", collider=False),
                        box("Flex", (0, 0, -0.45), (0.015, 0.015, 0.55), "StairRail", collider=False)]
    return lamp


def sign(name, pos, line, yaw=0, size=0.12, color=(0.92, 0.88, 0.78), font=48):
    """A text painted on a wall, read from the side it faces (yaw 0: read looking along +z)."""
    return obj(name, pos, [0, yaw, 0], None,
               [{"type": "TextMesh", "characterSize": size, "fontSize": font, "anchor": "MiddleCenter",
                 "alignment": "Center", "color": list(color) + [1]},
                {"type": "SignText", "TextLine": line}])


def region(name, pos, size, region_name, kind, **extra):
    """A region's trigger box, on the layer that interaction rays, bodies and the view scanner pass."""
    o = obj(name, pos, comps=[{"type": "BoxCollider", "isTrigger": True, "size": list(size)},
                              {"type": "RegionControl", "RegionName": region_name, "RegionType": kind, **extra}])
    o["layer"] = 2
    return o


def message_on_click(line):
    return {"type": "ClickEffect", "AllEffects": [{"Effect": "ShowMessage", "DialogID": line}]}


def call_on_click(handler, target=None):
    e = {"Effect": "CallFuction", "CallMessage": handler}
    if target:
        e["ObjectToCall"] = target
    return {"type": "ClickEffect", "AllEffects": [e]}


def dialog(main, replies, **extra):
    """A dialog: main line and replies (line, kind, target or message)."""
    rs = []
    for r in replies:
        line, kind = r[0], r[1]
        e = {"ButtonTextID": line}
        if kind == "next":
            e["DialogObject"] = r[2]
        elif kind == "call":
            e["DoAfter"] = "CallObect"
            e["MessageToCall"] = r[2]
        rs.append(e)
    c = {"type": "ReplyAndAnswers", "MainTextID": main, "ReplysAll": rs}
    if any(r[1] == "close" for r in replies):
        c["PlayerCanLeave"] = False  # its own way out stands in for the panel's "5. Leave"
    c.update(extra)
    return c


def talk(name, main, replies, **extra):
    """A dialog object, with no body of its own."""
    return obj(name, comps=[dialog(main, replies, **extra)])


def facing(frm, to):
    """The yaw in degrees (0 looks along +z, 90 along +x) of a look from `frm` towards `to`, each (x, z) or
    (x, y, z): an arrival point turned so that whoever arrives looks into the place."""
    return round(math.degrees(math.atan2(to[0] - frm[0], to[-1] - frm[-1])), 2)


def slot(value, label):
    """One slot of a story slot table (ObjectsDep, Beacons, ExitPoints, Sprites) with what it is for beside it;
    value None leaves the slot empty but still names it."""
    s = {"label": label}
    if value is not None:
        s["value"] = value
    return s


def read_prefab(name):
    """A prefab of data/prefabs as data, its comment lines dropped."""
    here = os.path.dirname(os.path.abspath(__file__))
    text = open(os.path.join(here, "..", "..", "data", "prefabs", name + ".json"), encoding="utf-8").read()
    return json.loads(re.sub(r"^\s*//.*$", "", text, flags=re.M))


def sound_registry(ambient, volume):
    """The shared registry of the sound rig with a level's own ambient bed in place of the wind."""
    rig = read_prefab("SoundRig")
    sounds = rig["objects"][0]["components"][0]["AllUsnigSounds"]
    for s in sounds:
        if s["TypeOfSound"] == "LevelAmbient":
            s["Sound"], s["Volume"] = ambient, volume
    return sounds


def write(path, comment, settings, objects, templates=None):
    doc = {"settings": settings, "objects": objects}
    if templates:
        doc["templates"] = templates
    with open(path, "w", encoding="utf-8") as f:
        for line in comment.strip().splitlines():
            f.write("// " + line + "\n")
        f.write(dumps(doc) + "\n")


def dumps(v, indent=0, width=118):
    """JSON with anything that fits on one line kept on one line."""
    flat = json.dumps(v, ensure_ascii=False)
    if len(flat) + indent <= width or not isinstance(v, (dict, list)) or not v:
        return flat
    pad = " " * (indent + 1)
    if isinstance(v, dict):
        items = [pad + json.dumps(k, ensure_ascii=False) + ": " + dumps(x, indent + 1, width).lstrip()
                 for k, x in v.items()]
        return "{\n" + ",\n".join(items) + "\n" + " " * indent + "}"
    return "[\n" + ",\n".join(pad + dumps(x, indent + 1, width).lstrip() for x in v) + "\n" + " " * indent + "]"


def shaded_lamp(name, pos, color=(1, 0.78, 0.5), intensity=2.2, rng=8, shadows=False, spot=150):
    """A ceiling lamp in a steel shade on a rod, its bulb glowing under the rim; the cone is wide enough to
    reach up the walls, and the shade sits wholly above the light so it shadows nothing."""
    lamp = light(name, pos, "Spot", color, intensity, rng, [90, 0, 0], spot, shadows)
    # The shade model hangs 0.8 down from its rod's top and turns with the light, whose z points down.
    lamp["children"] = [obj("Fitting", (0, 0, -0.83), [-90, 0, 0], None,
                            [{"type": "ModelInstance", "model": "model:CeilingLamp"}])]
    return lamp


def wall_lamp(name, pos, yaw, color=(1, 0.8, 0.55), intensity=1.2, rng=5):
    """A caged bulkhead fitting on a wall (yaw 0: on a wall facing +z), its point light a hand in front of
    the glass so it washes the wall it hangs on, up to the ceiling and down to the floor."""
    cage = [box(f"Bar{i}", (x, 0, 0.075), (0.015, 0.2, 0.015), "StairRail", collider=False)
            for i, x in enumerate((-0.06, 0, 0.06))]
    cage += [box("Hoop", (0, 0, 0.075), (0.15, 0.015, 0.015), "StairRail", collider=False)]
    fitting = obj(name, pos, [0, yaw, 0], None, None,
                  [box("Plate", (0, 0, 0.015), (0.2, 0.28, 0.03), "GunMetal", collider=False),
                   box("Glass", (0, 0, 0.05), (0.12, 0.18, 0.05), "LampGlow", collider=False),
                   box("Hood", (0, 0.12, 0.06), (0.18, 0.03, 0.09), "GunMetal", collider=False)] + cage +
                  [light("Light", (0, -0.05, 0.3), color=color, intensity=intensity, rng=rng)])
    return fitting


def door_frame(name, x, z, width, top, along="x", depth=0.44, material="PaintedMetal"):
    """Steel jambs and a lintel round a doorway of a wall along x or z, standing proud of both faces."""
    w = 0.09
    parts = [box("JambL", (-width / 2 - w / 2, top / 2, 0), (w, top, depth), material, collider=False),
             box("JambR", (width / 2 + w / 2, top / 2, 0), (w, top, depth), material, collider=False),
             box("Lintel", (0, top + w / 2, 0), (width + 2 * w, w, depth), material, collider=False)]
    return obj(name, (x, 0, z), [0, 0 if along == "x" else 90, 0], None, None, parts)


def trim(name, x0, x1, z0, z1, doors=(), h=0.14, material="GunMetal"):
    """Skirting along the inside of a room's four walls, cut where a doorway (x, z, half width) opens."""
    out, i = [], 0
    sides = [("x", z0 + 0.02, x0, x1), ("x", z1 - 0.02, x0, x1), ("z", x0 + 0.02, z0, z1), ("z", x1 - 0.02, z0, z1)]
    for axis, at, a0, a1 in sides:
        cuts = sorted(((d[0], d[2]) if axis == "x" else (d[1], d[2])) for d in doors
                      if abs((d[1] if axis == "x" else d[0]) - at) < 0.6)
        cur = a0
        for c, hw in cuts + [(a1, 0)]:
            if c - hw - cur > 0.05:
                mid, length = (cur + c - hw) / 2, c - hw - cur
                p = (mid, h / 2, at) if axis == "x" else (at, h / 2, mid)
                s = (length, h, 0.04) if axis == "x" else (0.04, h, length)
                out.append(box(f"{name}{i}", p, s, material, collider=False))
                i += 1
            cur = c + hw
    return out
