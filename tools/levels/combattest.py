#!/usr/bin/env python3
# Writes data/scenes/CombatTest.json: the fighting room that `--scene CombatTest` opens. A cold store
# under the base: the service pistol and a magazine on the table by the door, a husk that waits at the far
# end and hunts whoever comes in, a wisp drifting among the racks, a crawler crouched in the far corner, a
# crate that breaks, a brazier that burns whoever stands in it, a rot that creeps over the back wall, and a
# sleepwalker pacing round the pillar after a mark nobody else can see.
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from kit import box, ceiling_lamp, light, model, obj, sign, slab, sound_registry, wall_x, wall_z, write

H = 3.6
X0, X1, Z0, Z1 = -8, 8, -6, 10

objects = [{"prefab": "ItemCatalogue"},
           {"prefab": "SoundRig", "set": {"Sounds#Sounds.AllUsnigSounds": sound_registry("sound:Ambient_Bunker", 0.45)}}]

# ---- the room ----
shell = []
shell += slab("Floor", X0, X1, Z0, Z1, -0.15, "ConcreteStained")
shell += slab("Ceiling", X0, X1, Z0, Z1, H + 0.15, "ConcreteCracked", collider=False)
shell += wall_x("South", Z0 - 0.15, X0 - 0.3, X1 + 0.3, 0, H, "ConcreteCracked")
shell += wall_x("North", Z1 + 0.15, X0 - 0.3, X1 + 0.3, 0, H, "ConcreteStained")
shell += wall_z("West", X0 - 0.15, Z0, Z1, 0, H, "ConcreteStained")
shell += wall_z("East", X1 + 0.15, Z0, Z1, 0, H, "ConcreteStained")
# The pillar in the middle that the sleepwalker paces round, and the racks along the west wall.
shell += [box("Pillar", (0, H / 2, 3), (0.8, H, 0.8), "ConcreteCracked"),
          box("DrainStripe", (0, 0.005, 2), (0.25, 0.02, 15.6), "HazardPaint", collider=False)]
for i, z in enumerate((0.5, 4.5)):
    shell += [box(f"Rack{i}", (-7.3, 1.1, z), (1.0, 0.08, 2.6), "RustedMetal"),
              box(f"RackLow{i}", (-7.3, 0.35, z), (1.0, 0.08, 2.6), "RustedMetal"),
              box(f"RackPostA{i}", (-6.85, 1.1, z - 1.25), (0.08, 2.2, 0.08), "RustedMetal"),
              box(f"RackPostB{i}", (-6.85, 1.1, z + 1.25), (0.08, 2.2, 0.08), "RustedMetal")]
objects.append(obj("Shell", children=shell))

lights = [
    ceiling_lamp("DoorLamp", (0, H - 0.3, -3.5), (1, 0.82, 0.6), 2.0, 8, shadows=True),
    ceiling_lamp("BackLamp", (3, H - 0.3, 7), (0.75, 0.85, 0.9), 1.5, 8, shadows=True),
    ceiling_lamp("RackLamp", (-5, H - 0.3, 3), (1, 0.7, 0.45), 1.1, 6),
    # A caged bulb over the back wall, so the rot shows as it spreads.
    light("WallBulb", (1.5, 2.9, Z1 - 1.2), color=(0.85, 0.9, 0.8), intensity=1.0, rng=7),
]
objects.append(obj("Lights", children=lights))

# ---- the table by the door: the pistol and a magazine ----
table = [
    model("Table", "Table", (-2.5, 0, -4.2), None, collider=([0, 0.4, 0], [1.6, 0.8, 0.9])),
    obj("PistolPickup", (-2.8, 0.83, -4.2), [0, 75, 90], None,
        [{"type": "ModelInstance", "model": "model:Pistol", "colliders": False},
         {"type": "BoxCollider", "center": [0, 0.03, 0.05], "size": [0.12, 0.2, 0.34]},
         {"type": "TakableItem", "ItemID": 1, "QuantityMin": 1, "QuantityMax": 2, "UniqeObject": True}]),
    obj("Magazine", (-2.1, 0.86, -4.1), [0, 30, 0], (0.05, 0.12, 0.03),
        [{"type": "MeshFilter", "mesh": "mesh:cube"}, {"type": "MeshRenderer", "materials": ["material:GunMetal"]},
         {"type": "BoxCollider"},
         {"type": "TakableItem", "ItemID": 39, "QuantityMin": 9, "QuantityMax": 10, "UniqeObject": True}]),
    sign("Warning", (-2.5, 1.9, -5.83), 6010, yaw=180, size=0.07, color=(0.95, 0.35, 0.25)),
]
objects.append(obj("Table", children=table))

# ---- the creatures on their posts ----
objects += [
    obj("HuskPost", (3, 0, 6.5), comps=[{"type": "WayPoint", "AffectedNPC": "Husk/Mind"}, {"type": "GoPoint"}]),
    {"prefab": "Husk", "set": {"Husk.position": [3, 0, 6.5], "Husk.rotation": [0, 180, 0]}},
    obj("WispPost", (-5, 0, 6), comps=[{"type": "WayPoint", "AffectedNPC": "Wisp/Mind"}, {"type": "GoPoint"}]),
    {"prefab": "Wisp", "set": {"Wisp.position": [-5, 0, 6]}},
    # Crouched in the dark corner past the racks: it lets the player come halfway down the room.
    {"prefab": "Crawler", "set": {"Crawler.position": [-6.4, 0, 8.8], "Crawler.rotation": [0, 150, 0]}},
]

# ---- things that break and burn ----
objects += [
    obj("BreakableCrate", (5.5, 0, -2.5), [0, 20, 0], None,
        [{"type": "ModelInstance", "model": "model:Crate", "colliders": False},
         {"type": "BoxCollider", "center": [0, 0.5, 0], "size": [1, 1, 1]},
         {"type": "Destroyable", "HP": 30, "DestrObject": "template:CrateBroken"}]),
    obj("Brazier", (5.5, 0.95, 3.5), None, None,
        [{"type": "ParticleSystem", "emissionRate": 30, "startLifetime": 1.1, "startSpeed": 0.9, "startSize": 0.14,
          "startColor": [1, 0.55, 0.15, 1], "endColor": [0.6, 0.1, 0.02, 0], "gravityModifier": -0.05,
          "shape": "Cone", "shapeAngle": 15, "shapeRadius": 0.2, "simulationSpace": "World"},
         {"type": "Damager", "Size": [0.6, 1, 0.6], "Damage": [3, 7]},
         {"type": "Light", "lightType": "Point", "color": [1, 0.55, 0.2], "intensity": 1.6, "range": 5}],
        [model("Barrel", "Barrel", (0, -0.95, 0))]),
]

# ---- the rot on the back wall: a source under the husk's post spends its strength on the patches
# nearest it first; each patch shows a stain, then a growth, then an open sore as it is raised ----
ROT = [(-3.5, 1.6), (-1.2, 2.3), (1.4, 1.2), (5.5, 2.0), (6.8, 0.8)]
patches = []
for i, (x, y) in enumerate(ROT):
    stages = [("Clean", None, 0), ("Stain", "ConcreteStained", 3), ("Growth", "HuskSkin", 6), ("Sore", "Cloth", 9)]
    kids, records = [], []
    for name, mat, level in stages:
        if mat:
            # A few blotches turned every way, wider at every stage.
            k = 0.5 + 0.3 * level / 3
            blots = [box(f"Blot{j}", (dx * k, dy * k, -0.01 * j), (w * k, h * k, 0.03), mat, collider=False,
                         rot=[0, 0, r + 17 * i])
                     for j, (dx, dy, w, h, r) in enumerate([(0, 0, 0.7, 0.45, 0), (0.3, 0.2, 0.4, 0.3, 35),
                                                           (-0.28, -0.15, 0.45, 0.25, -20), (0.1, -0.3, 0.25, 0.35, 60)])]
            kids.append(obj(name, active=False, children=blots))
        else:
            kids.append(obj(name, active=False))
        records.append({"Object": f"Rot/Patch{i}/Rot/{name}", "StartFrom": level})
    patches.append(obj(f"Patch{i}", (x, y, Z1 - 0.02), children=[
        obj("Rot", tag="Monster", comps=[{"type": "Posession", "Mode": "Normal", "Name": "Rot",
                                          "PossesionStages": records}], children=kids)]))
objects.append(obj("Rot", children=[obj("Source", (3, 0.2, Z1 - 0.3), comps=[
    {"type": "Posession", "Mode": "Source", "Name": "Rot", "StartPoints": 18, "PointsFromCoinsTotal": 0}])] + patches))

# ---- the sleepwalker: a husk that never wakes, following a mark that circles the pillar ----
objects += [
    obj("SleepMark", (0, 0, 6), comps=[{"type": "GoPoint"},
                                       {"type": "SimpleMoving", "Move": "FlyAround", "ObjectToRotateAround": "Shell/Pillar",
                                        "RotateAroundSpeed": 14}]),
    obj("Sleepwalker", (-2.5, 0, 3), [0, 90, 0], (0.95, 0.95, 0.95), [
        {"type": "CharacterController", "height": 1.9, "radius": 0.3, "center": [0, 0.95, 0]},
        {"type": "ModelInstance", "model": "model:Husk", "colliders": False},
        {"type": "Animator", "parameters": [{"name": "Speed", "type": "Float"},
                                            {"name": "HP", "type": "Float", "defaultValue": 100}]},
        {"type": "ClipPlayer", "clip": "Idle", "fade": 0.3, "choices": [
            {"parameter": "Speed", "condition": "Greater", "threshold": 0.05, "clip": "Walk"},
            {"parameter": "Speed", "condition": "Less", "threshold": 0.05, "clip": "Idle"}]},
        {"type": "PontAndClick", "Speed": 0.6, "CurrWaypoint": "SleepMark"},
        {"type": "ClickEffect", "AllEffects": [{"Effect": "ShowMessage", "DialogID": 6011}]}]),
]

# The room is one region; its box is on the layer that bodies and the scanner pass through.
store = obj("Store", (0, H / 2, 2), comps=[{"type": "BoxCollider", "isTrigger": True, "size": [16, H, 16]},
                                          {"type": "RegionControl", "RegionName": "Dungeon", "RegionType": "Dungeon"}])
store["layer"] = 2
objects.append(obj("Regions", children=[store]))

rig = {"prefab": "LevelRig", "set": {
    "FPSController.position": [0, 1.0, -4.5],
    "FPSController#CharacterController.stepOffset": 0.35,
    "Interface#AllGUI.InGameSaveOption": False},
    "add": {"FPSController": [{"type": "ControlsHint"}]}}
objects.insert(0, rig)

settings = {"RenderSettings": {"fog": True, "fogColor": [0.035, 0.03, 0.03], "fogStartDistance": 4,
                               "fogEndDistance": 22, "ambientLight": [0.07, 0.065, 0.07]}}
here = os.path.dirname(os.path.abspath(__file__))
path = os.path.join(here, "..", "..", "data", "scenes", "CombatTest.json")
# The broken crate's pieces: a template the crate turns into.
templates = {"CrateBroken": {"components": [{"type": "ModelInstance", "model": "model:CrateBroken", "colliders": False}]}}
write(path, "The fighting room, written by tools/levels/combattest.py (change it there and run it again).", settings,
      objects, templates)
