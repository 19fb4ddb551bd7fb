#!/usr/bin/env python3
# Writes data/scenes/Abandoned.json: the abandoned town. The base's entrance opens at the south end of the
# main street; the street runs north past empty houses to the square with its dead fountain, on to the
# static tower on the hill. The desert starts east of the station; the scared forest of burnt trees lies
# west. Dust in the air, a low sun, banks of earth and sand round the edges.
import math
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from kit import box, light, model, obj, sign, slab, sound_registry, wall_x, wall_z, write
from outdoor import (labelled, clickable, dialog_obj, figure, ground, hidden_for, merge_lines, point, region, reply_to, rim,
                     scatter, seeded, sun, talk, thing)

from abandoned_text import LINES

objects = [{"prefab": "ItemCatalogue"},
           {"prefab": "SoundRig", "set": {"Sounds#Sounds.AllUsnigSounds": sound_registry("sound:Ambient_Town", 0.55)}}]

X0, X1, Z0, Z1 = -100, 110, -60, 100
SHED_FINDING = 172  # the shed's radio set, a finding of its own for the report
FOG = (0.3, 0.23, 0.17)  # the dusty sky at the horizon, so the far banks melt into it
rng = seeded(25)

# ---- ground: the town's street and square, sand to the east, ash to the west ----
world = [ground("TownGround", -30, 30, Z0, 45, 0, "DesertSoil"),
         ground("Desert", 30, X1, Z0, Z1, 0, "DesertSoil"),
         ground("Ashes", X0, -30, Z0, Z1, 0, "AshSoil"),
         ground("Hill", -30, 30, 45, Z1, 0, "AshSoil")]
world += [ground("FarSand", X0 - 40, X1 + 40, Z0 - 40, Z1 + 40, -0.02, "DesertSoil")]
world += rim("Bank", X0 - 38, X1 + 38, Z0 - 38, Z1 + 38, -0.5, 3.6, "DesertSoil")  # low: a ridge far off in the dust, too steep to climb
world += [box("MainStreet", (0, 0.02, -5), (7, 0.04, 90), "StreetConcrete"),
          box("CrossStreet", (0, 0.021, 6), (60, 0.04, 6), "StreetConcrete"),
          box("Square", (0, 0.03, 6), (16, 0.05, 16), "StreetConcrete"),
          box("TowerRoad", (0, 0.02, 62), (4, 0.04, 34), "StreetConcrete")]
objects.append(obj("World", children=world))
# The desert: wind-scoured rocks, dry scrub, a few dead trees.
desert = scatter("DesertRock", rng, 30, 36, X1 - 3, Z0 + 3, Z1 - 3, ["Rock", "Boulder", "Rock"],
                 [(55, -10, 6), (48, 14, 3), (62, 40, 3), (80, -30, 3), (70, 20, 2), (36, -6, 4)]
                 + [(x, -8, 3) for x in range(22, 56, 3)], (0.5, 1.6),
                 collider=([0, 0.4, 0], [1.2, 0.8, 1.2]))
desert += scatter("Scrub", rng, 30, 34, X1 - 3, Z0 + 3, Z1 - 3, ["Bush", "GrassTuft"], [(55, -10, 4)], (0.5, 1.0))
desert += scatter("DesertTree", rng, 6, 40, X1 - 3, Z0 + 3, Z1 - 3, ["DeadTree"], [(55, -10, 6)], (0.8, 1.2),
                  collider=([0, 2, 0], [0.5, 4, 0.5]))
objects.append(obj("DesertThings", children=desert))


def house(name, x, z, w, d, h, door="S", mat="ConcreteStained", roof=True, inside=()):
    """An empty house: four walls, a doorway, a window in the side walls, a flat roof."""
    out = []
    x0, x1, z0, z1 = x - w / 2, x + w / 2, z - d / 2, z + d / 2
    dg = [(x - 0.7, x + 0.7, 2.2)]
    win = [(z - 0.6, z + 0.6, 2.1)]
    out += wall_x(name + "S", z0, x0, x1, 0, h, mat, gaps=dg if door == "S" else [])
    out += wall_x(name + "N", z1, x0, x1, 0, h, mat, gaps=dg if door == "N" else [])
    zg = [(z - 0.7, z + 0.7, 2.2)]
    out += wall_z(name + "W", x0, z0, z1, 0, h, mat, gaps=zg if door == "W" else [])
    out += wall_z(name + "E", x1, z0, z1, 0, h, mat, gaps=zg if door == "E" else [])
    if roof:
        out.append(box(name + "Roof", (x, h + 0.15, z), (w + 0.6, 0.3, d + 0.6), "ConcreteCracked"))
    out.append(box(name + "Floor", (x, 0.05, z), (w, 0.1, d), "WoodPlanks"))
    return out + list(inside)


# ---- the town ----
town = []
HOUSES = [("HouseA", -9, -20, 8, 7, 3.2, "E"), ("HouseB", 9, -22, 7, 8, 3.0, "W"), ("HouseC", -10, -34, 7, 6, 3.4, "E"),
          ("HouseD", 10, -8, 8, 7, 3.6, "W"), ("HouseE", -10, 20, 8, 8, 3.2, "E"), ("HouseF", 10, 22, 8, 7, 3.0, "W"),
          ("HouseG", -22, 6, 7, 8, 3.0, "E"), ("Shop", 11, 36, 9, 6, 3.8, "S")]
for i, (n, x, z, w, d, h, door) in enumerate(HOUSES):
    town += house(n, x, z, w, d, h, door, ["ConcreteStained", "ConcreteCracked", "Wallpaper"][i % 3])
# The house of the table (HouseE): table, chair, the figure's place.
town += [model("Table", "Table", (-11, 0.1, 21), None, collider=([0, 0.4, 0], [1.6, 0.8, 0.9])),
         model("Chair", "Chair", (-11.8, 0.1, 20.2), [0, 30, 0]),
         model("Shelf", "Shelf", (-13.6, 0.1, 23), [0, 90, 0], collider=([0, 1, 0], [1.2, 2, 0.5])),
         model("Bed", "Bed", (-7, 0.1, -18.5), [0, 90, 0]),
         model("Locker", "Locker", (12.8, 0.1, -22), [0, -90, 0], collider=([0, 0.9, 0], [0.5, 1.8, 0.6]))]
# Street clutter: burnt car, fences, barrels, poles with dead wires.
town += [box("CarBody", (-2.6, 0.6, -12), (1.8, 0.9, 4.2), "RustedMetal"),
         box("CarRoof", (-2.6, 1.3, -12.3), (1.6, 0.6, 2.2), "RustedMetal"),
         box("CarGlass", (-2.6, 1.3, -11.15), (1.5, 0.5, 0.05), "DarkGlass", collider=False)]
for i, z in enumerate(range(-36, 40, 12)):
    town += [box(f"Pole{i}", (4.2, 3, z), (0.2, 6, 0.2), "Bark"),
             box(f"PoleArm{i}", (4.2, 5.7, z), (1.6, 0.12, 0.12), "Bark")]
town += [model(f"Fence{i}", "Fence", (x, 0, z), [0, yaw, 0]) for i, (x, z, yaw) in
         enumerate([(-5, -27, 0), (5, -15, 0), (-5, 12, 0), (5, 28, 90), (-16, 2, 90), (16, 11, 0)])]
town += [model(f"Barrel{i}", "Barrel", (x, 0, z), None, collider=([0, 0.45, 0], [0.6, 0.9, 0.6]))
         for i, (x, z) in enumerate([(3.5, -30), (-3.8, 2), (6, 14), (-4.2, 30)])]
town += [model("CrateA", "Crate", (5.5, 0, -4), None, collider=([0, 0.4, 0], [0.8, 0.8, 0.8])),
         model("CrateB", "CrateBroken", (-5.5, 0, 17), [0, 40, 0])]
# The dead fountain in the square.
town += [box("FountainRim", (0, 0.35, 6), (4, 0.7, 4), "ConcreteCracked"),
         box("FountainBasin", (0, 0.72, 6), (3.4, 0.05, 3.4), "Soil", collider=False),
         box("FountainPillar", (0, 1.4, 6), (0.5, 2, 0.5), "ConcreteStained")]
# The station east of the square: a platform, a roof on posts, a bench, a rail.
town += [box("Platform", (24, 0.35, 6), (6, 0.7, 20), "ConcreteClean"),
         box("PlatformRoof", (24, 3.6, 6), (6.4, 0.2, 14), "RustedMetal"),
         box("Rail0", (28.2, 0.1, 6), (0.15, 0.2, 120), "RustedMetal", collider=False),
         box("Rail1", (29.6, 0.1, 6), (0.15, 0.2, 120), "RustedMetal", collider=False),
         box("Bench", (23, 0.95, 8), (0.5, 0.5, 2.2), "WoodPlanks"),
         box("StepUp", (20.6, 0.17, 6), (0.8, 0.35, 4), "ConcreteClean")]
town += [box(f"RoofPost{i}", (22 + 4 * (i % 2), 2.1, 0 + 12 * (i // 2)), (0.15, 3, 0.15), "RustedMetal")
         for i in range(4)]
# The signal shed past the platform's north end, locked: the hobo's rusty key opens it. Inside, the
# station's old radio set still runs a tape in his voice; that is where his radio's dead voices come from.
SHED_X, SHED_Z = 24, 20.5  # the door is in the south wall, facing the platform
town += house("Shed", SHED_X, SHED_Z, 4, 3, 2.6, "S", "RustedMetal")
town += [obj("ShedDoor", (SHED_X - 0.7, 0, SHED_Z - 1.5), None, None,
             [{"type": "BoxCollider", "center": [0.7, 1.1, 0], "size": [1.4, 2.2, 0.12]},
              {"type": "DoorsAndKeys", "DoorMode": "Door", "LockedWithKey": True, "KeyItemID": 33, "Angle": -95}],
             [box("Leaf", (0.7, 1.1, 0), (1.4, 2.2, 0.08), "HallDoorWood", collider=False),
              box("Padlock", (1.25, 1.05, -0.07), (0.1, 0.14, 0.05), "RustedMetal", collider=False)]),
         box("ShedBoard", (SHED_X, 2.35, SHED_Z - 1.68), (1.8, 0.3, 0.04), "PaintedMetal", collider=False),
         sign("ShedSign", (SHED_X, 2.35, SHED_Z - 1.71), 8700, size=0.022, color=(0.85, 0.8, 0.7)),
         box("RadioBench", (SHED_X + 0.6, 0.45, SHED_Z + 0.9), (2.2, 0.9, 0.7), "WoodPlanks"),
         obj("RadioSet", (SHED_X + 0.6, 1.15, SHED_Z + 0.95), None, (0.9, 0.5, 0.45),
             [{"type": "MeshFilter", "mesh": "mesh:cube"}, {"type": "MeshRenderer", "materials": ["material:PaintedMetal"]},
              {"type": "BoxCollider"},
              {"type": "ClickEffect", "AllEffects": [
                  {"Effect": "CallFuctionWithGameValue", "CallMessage": "UniItemFound", "ObjectToCall": "Script",
                   "GameValue": SHED_FINDING},
                  {"Effect": "ShowMessage", "DialogID": 8701}]}]),
         box("RadioDial", (SHED_X + 0.45, 1.22, SHED_Z + 0.71), (0.22, 0.08, 0.02), "GoGreenGlow", collider=False),
         box("TapeReel", (SHED_X + 1.2, 1.0, SHED_Z + 0.85), (0.3, 0.3, 0.06), "GunMetal", collider=False),
         light("ShedGlow", (SHED_X + 0.5, 1.7, SHED_Z + 0.4), color=(0.6, 1.0, 0.7), intensity=0.9, rng=3.5),
         # A bare bulb over the door, so the padlock and the board show from the platform.
         light("ShedLamp", (SHED_X, 2.7, SHED_Z - 2.2), color=(1, 0.78, 0.55), intensity=1.0, rng=4.5)]
objects.append(obj("Town", children=town))

# ---- signs a stranger can read ----
# Each text stands a little in front of its board, and the board in front of whatever holds it up.
PALE = (0.85, 0.8, 0.7)
signs = [
    box("WelcomePost", (5, 1.2, -37.9), (0.12, 2.4, 0.12), "Bark"),
    box("WelcomeBoard", (5, 2.2, -38), (2.75, 0.7, 0.06), "WoodPlanks"),
    sign("Welcome", (5, 2.2, -38.045), 5600, size=0.027, color=PALE),
    box("FingerPost", (-3.6, 1.3, 2.56), (0.1, 2.6, 0.1), "Bark"),
    box("FingerTower", (-3.6, 2.3, 2.485), (1.75, 0.25, 0.05), "WoodPlanks"),
    sign("ToTower", (-3.6, 2.3, 2.45), 5601, size=0.027, color=PALE),
    box("FingerDesert", (-3.6, 1.9, 2.485), (1.75, 0.25, 0.05), "WoodPlanks"),
    sign("ToDesert", (-3.6, 1.9, 2.45), 5602, size=0.027, color=PALE),
    box("FingerForest", (-3.6, 1.5, 2.485), (1.75, 0.25, 0.05), "WoodPlanks"),
    sign("ToForest", (-3.6, 1.5, 2.45), 5603, size=0.027, color=PALE),
    # The station's name board hangs under the roof's south edge, painted on both faces; the shop's is
    # over its door.
    box("StationBoard", (24, 3.0, -0.82), (3.6, 0.45, 0.05), "PaintedMetal", collider=False),
    sign("StationName", (24, 3.0, -0.86), 5604, size=0.05, color=PALE),
    sign("StationNameBack", (24, 3.0, -0.78), 5604, yaw=180, size=0.05, color=PALE),
    box("ShopBoard", (11, 3.2, 32.82), (3.2, 0.5, 0.04), "WoodPlanks", collider=False),
    sign("ShopName", (11, 3.2, 32.78), 5605, size=0.045, color=(0.85, 0.75, 0.6)),
    # Over the base's door, read from the street.
    box("BaseBoard", (0, 3.45, -49.35), (4.9, 0.5, 0.06), "BoardBlack", collider=False),
    sign("BaseSign", (0, 3.45, -49.3), 5606, yaw=180, size=0.05, color=(0.95, 0.35, 0.25)),
]
objects.append(obj("Signs", children=signs))

# ---- the base's entrance at the south end ----
base = [box("Bunker", (0, 2, -51.5), (8, 4, 4), "ConcreteStained"),
        box("BunkerLintel", (0, 2.9, -49.4), (3, 0.4, 0.3), "HazardPaint"),
        obj("BaseDoor", (0, 1.25, -49.5), None, None,
            [{"type": "BoxCollider", "size": [1.6, 2.5, 0.12]},
             {"type": "DoorsAndKeys", "DoorMode": "DoorToAnotherLocation", "LoadLevel": "Bunker", "DoorID": 8},
             hidden_for(0)],
            [box("Leaf", (0, 0, 0), (1.6, 2.5, 0.1), "PaintedMetal", collider=False)]),
        # The D-class sees the hatch welded shut and the flare that calls the pick-up.
        obj("Welded", (0, 1.25, -49.45), None, None, [hidden_for(1), {"type": "BoxCollider", "size": [1.6, 2.5, 0.12]},
                                                      {"type": "ClickEffect", "AllEffects": [
                                                          {"Effect": "ShowMessage", "DialogID": 5607}]}],
            [box("Leaf", (0, 0, 0), (1.6, 2.5, 0.1), "RustedMetal", collider=False),
             box("Seam", (0.8, 0, -0.06), (0.05, 2.4, 0.03), "GunMetal", collider=False)]),
        obj("Extraction", (3.2, 0, -47.5), None, None,
            [hidden_for(1), {"type": "BoxCollider", "center": [0, 0.6, 0], "size": [0.9, 1.2, 0.6]},
             {"type": "ClickEffect", "AllEffects": [{"Effect": "CallFuction", "CallMessage": "EndDClassMission"}]}],
            [box("Case", (0, 0.4, 0), (0.8, 0.8, 0.4), "HazardPaint", collider=False),
             box("Flare", (0, 0.95, 0), (0.12, 0.3, 0.12), "WarnRedGlow", collider=False),
             light("FlareLight", (0, 1.3, 0), color=(1, 0.25, 0.15), intensity=1.2, rng=5),
             # On the face towards the street, where the subject comes out of the hatch.
             box("LabelPlate", (0, 0.55, 0.205), (0.76, 0.12, 0.01), "PaintedMetal", collider=False),
             sign("ExtractionSign", (0, 0.55, 0.22), 5608, yaw=180, size=0.015, color=(0.95, 0.92, 0.85))]),
        light("BaseLamp", (0, 3.4, -48.6), color=(1, 0.8, 0.55), intensity=1.4, rng=7)]
objects.append(obj("Base", children=base))

# ---- the scared forest: burnt trees, a coffin, the figure ----
rngf = seeded(26)
forest = scatter("Burnt", rngf, 70, X0 + 3, -34, Z0 + 3, Z1 - 3, ["DeadTree"], [(-60, 10, 5), (-45, 30, 4), (-70, -20, 4)],
                 (1.0, 1.7), collider=([0, 2, 0], [0.5, 4, 0.5]))
forest += scatter("Stump", rngf, 20, X0 + 3, -34, Z0 + 3, Z1 - 3, ["Rock", "Bush"], [(-60, 10, 5)], (0.6, 1.1))
objects.append(obj("ScaredForest", children=forest))

# ---- the static tower on the hill ----


def railing():
    """The deck's rail: two bars on posts, and an unseen wall behind them a jump cannot clear."""
    out = []
    for n, (cx, cz, sx, sz) in {"N": (0, 82.45, 5, 0.1), "S": (0, 77.55, 5, 0.1), "E": (2.45, 80, 0.1, 5),
                                "W": (-2.45, 80, 0.1, 5)}.items():
        out.append(obj(f"Guard{n}", (cx, 23.1, cz), scale=(sx, 1.9, sz), comps=[{"type": "BoxCollider"}]))
        for y in (23.25, 23.75):
            out.append(box(f"Bar{n}{y}", (cx, y, cz), (max(sx, 0.06), 0.06, max(sz, 0.06)), "RustedMetal",
                           collider=False))
        for k in (-2, -1, 0, 1, 2):
            px, pz = (cx + k * 1.2, cz) if sx > sz else (cx, cz + k * 1.2)
            out.append(box(f"Post{n}{k}", (px, 23.0, pz), (0.06, 1.6, 0.06), "RustedMetal", collider=False))
    return out


tower = []
for i, (dx, dz) in enumerate([(-2, -2), (2, -2), (-2, 2), (2, 2)]):
    tower.append(box(f"Leg{i}", (dx * 0.6, 11, 80 + dz * 0.6), (0.35, 22, 0.35), "RustedMetal",
                     rot=[dz * 2.5, 0, -dx * 2.5]))
for k in range(1, 8):
    y = 3 * k
    tower.append(box(f"Brace{k}", (0, y, 80), (3.4 - 0.2 * k, 0.15, 0.15), "RustedMetal", collider=False))
    tower.append(box(f"BraceZ{k}", (0, y, 80), (0.15, 0.15, 3.4 - 0.2 * k), "RustedMetal", collider=False))
tower += [box("TopDeck", (0, 22, 80), (5, 0.3, 5), "RustedMetal"),
          *railing(),
          box("Mast", (0, 27, 80), (0.25, 10, 0.25), "RustedMetal"),
          box("Beacon", (0, 32.2, 80), (0.5, 0.4, 0.5), "WarnRedGlow", collider=False),
          light("MastLamp", (0, 31.5, 80), color=(1, 0.2, 0.1), intensity=2.5, rng=20),
          box("Hut", (4.5, 1.3, 76), (3, 2.6, 3), "PaintedMetal"),
          box("Fence", (0, 0.9, 73.5), (10, 1.8, 0.08), "StairRail", collider=False)]
# The ladder: climbing it takes the player to the deck (and its rungs are worth a report).
tower.append(clickable("Ladder", (0, 0, 78.6), (0.9, 3, 0.4), "GhostDoorLadder",
                       [model("Rungs", "Ladder", (0, 0, 0), None, (1, 2, 1))]))
tower.append(thing("LadderTag", (0.7, 1.6, 78.5), (0.3, 0.2, 0.03), "HazardPaint", "LadderTowerFound"))
# On the deck: the thing that hums in the static, the way down, the beacon spot.
tower += [figure("RadioMonster", (1.3, 22.15, 81.5), yaw=180, cloth="GunMetal", skin="StaticGlow", height=2.1,
                 comps=[{"type": "ClickEffect", "AllEffects": [{"Effect": "CallFuction", "CallMessage": "RadioMonsterFound"}]}],
                 children=[light("Hum", (0, 2.3, 0.3), color=(0.8, 0.85, 1), intensity=1.6, rng=6)]),
          obj("WayDown", (-1.6, 22.15, 78.2), None, None,
              [{"type": "BoxCollider", "center": [0, 0.3, 0], "size": [0.8, 0.6, 0.8]},
               {"type": "ClickEffect", "AllEffects": [{"Effect": "StartDialog", "ObjectToCall": "Dialogs/LadderDown"}]}],
              [box("Hatch", (0, 0.05, 0), (0.8, 0.1, 0.8), "RustedMetal", collider=False)]),
          obj("TowerBeaconSpot", (-1.6, 22.15, 81.5), comps=[
              {"type": "BoxCollider", "center": [0, 0.5, 0], "size": [0.4, 1, 0.4]},
              {"type": "ClickEffect", "AllEffects": [{"Effect": "CallFuction", "CallMessage": "Beacon22"}]}],
              children=[box("Socket", (0, 0.5, 0), (0.15, 1, 0.15), "GunMetal", collider=False)]),
          # The phone at the foot of the tower.
          obj("TowerPhone", (6.1, 0, 76), [0, -90, 0], None,
              [{"type": "BoxCollider", "center": [0, 1.3, 0], "size": [0.4, 0.6, 0.3]},
               {"type": "ClickEffect", "AllEffects": [{"Effect": "StartDialog", "ObjectToCall": "Dialogs/TowerPhone"}]}],
              [box("Box", (0, 1.3, 0), (0.4, 0.6, 0.2), "PaintedMetal", collider=False),
               box("Receiver", (0.12, 1.3, -0.12), (0.08, 0.35, 0.08), "GunMetal", collider=False)]),
          box("TowerSignPlate", (0, 1.6, 73.43), (3.2, 0.5, 0.04), "PaintedMetal", collider=False),
          sign("TowerSign", (0, 1.6, 73.395), 5609, size=0.03, color=(0.95, 0.9, 0.8))]
objects.append(obj("Tower", children=tower))

# ---- people ----
D = "Dialogs/"
people = [
    # He waits beside the first house's doorway, not in it: the house behind him stays open.
    figure("ManAtDoor", (-4.5, 0, -21.6), yaw=90, comps=[
        {"type": "ClickEffect", "AllEffects": [{"Effect": "CallFuction", "CallMessage": "ManInAbandoned"}]}]),
    figure("Wanderer", (-36, 0, 12), yaw=70, cloth="Cloth", stoop=1, comps=[
        {"type": "ClickEffect", "AllEffects": [{"Effect": "CallFuction", "CallMessage": "WanderingMan"}]}]),
    # The man of the square: the D-class is sent to hear him out.
    figure("SquareMan", (3, 0, 9.5), yaw=200, height=1.75, comps=[
        {"type": "ClickEffect", "AllEffects": [{"Effect": "CallFuction", "CallMessage": "ManTalkStart"},
                                               {"Effect": "CallFuction", "CallMessage": "ManTalkReport"}]}]),
    figure("Trader", (10, 0, 35), yaw=180, cloth="HallCarpet", comps=[
        {"type": "ClickEffect", "AllEffects": [{"Effect": "CallFuction", "CallMessage": "TraderManTalk"}]}]),
    # The hobo stands at the end of the station's bench, facing whoever comes up the platform.
    figure("Hobo", (23, 0.7, 6.3), yaw=180, cloth="Cloth", height=1.5, stoop=1, comps=[
        {"type": "ClickEffect", "AllEffects": [{"Effect": "StartDialog", "ObjectToCall": D + "Hobo"}]}]),
    # The ghost keeps its eyes on the rails.
    figure("StationGhost", (25.5, 0.7, 2), yaw=90, cloth="WispShroud", skin="StaticGlow", comps=[
        {"type": "ClickEffect", "AllEffects": [{"Effect": "CallFuction", "CallMessage": "StationGhostTalk"}]}]),
    figure("Driver", (-3.5, 0, 70), yaw=90, cloth="PaintedMetal", comps=[
        {"type": "ClickEffect", "AllEffects": [{"Effect": "StartDialog", "ObjectToCall": D + "DriverTower"}]}]),
    figure("DriverTown", (-2.6, 0, -9.2), yaw=180, cloth="PaintedMetal", comps=[
        {"type": "ClickEffect", "AllEffects": [{"Effect": "StartDialog", "ObjectToCall": D + "DriverTown"}]}]),
    figure("LatexMan", (17.5, 0, -15), yaw=-60, cloth="DarkGlass", skin="DarkGlass", comps=[
        {"type": "ClickEffect", "AllEffects": [{"Effect": "CallFuction", "CallMessage": "LatexManTalk"}]}]),
    box("Truck", (-5.5, 1.1, 70), (2.4, 2.2, 5), "RustedMetal"),
    box("TruckLamp", (-5.5, 1.0, 72.55), (1.8, 0.2, 0.05), "LampGlow", collider=False),
    light("TruckLight", (-5.5, 1.0, 73.5), "Spot", (1, 0.85, 0.6), 1.8, 14, [10, 0, 0], 60),
]
objects.append(obj("People", children=people))

# ---- the story's things ----
story = [
    # The leaking pipe in the desert, the D-class's water.
    obj("Pipe", (55, 0, -10), None, None,
        [{"type": "BoxCollider", "center": [0, 0.5, 0], "size": [6, 1, 1]},
         {"type": "ClickEffect", "AllEffects": [{"Effect": "CallFuction", "CallMessage": "FoundLeakedTube"}]}],
        [box("Tube", (0, 0.5, 0), (6, 0.6, 0.6), "RustedMetal", collider=False),
         box("Leak", (0.8, 0.05, 0.5), (0.8, 0.02, 0.6), "MazeWellWater", collider=False),
         box("Valve", (-2, 0.95, 0), (0.3, 0.3, 0.3), "GunMetal", collider=False)]),
    box("PipeMarker", (55, 1.8, -12), (0.1, 3.6, 0.1), "HazardPaint"),
    box("PipeFlag", (55.4, 3.4, -12), (0.8, 0.4, 0.03), "WarnRedGlow", collider=False),
    # The table of the house where the figure belongs.
    obj("HouseTable", (-11, 0.1, 21), None, None,
        [{"type": "BoxCollider", "center": [0, 0.9, 0], "size": [1.6, 0.2, 0.9]},
         {"type": "ClickEffect", "AllEffects": [{"Effect": "CallFuction", "CallMessage": "AbandonedHouseTable"}]}]),
    # The figure in the burnt forest.
    obj("Figure", (-60, 0, 10), None, None,
        [{"type": "BoxCollider", "center": [0, 0.5, 0], "size": [0.5, 1, 0.5]},
         {"type": "ClickEffect", "AllEffects": [{"Effect": "StartDialog", "ObjectToCall": D + "Figure"}]},
         {"type": "QuestDependentObject", "QuestType": "SideQuests", "QuestID": 27, "QuestObjects": [
             {"Name": "still in the forest", "Object": "Story/Figure/Statue", "QuestIDState": 0,
              "QuestLogic": "ShowIfQuestStateSame"}]}],
        [obj("Statue", children=[box("Base", (0, 0.15, 0), (0.4, 0.3, 0.4), "ConcreteCracked", collider=False),
                                 box("Body", (0, 0.6, 0), (0.18, 0.6, 0.14), "MazeIdol", collider=False)])]),
    # The drain where a key glints.
    thing("Drain", (1.5, 0.05, -26), (0.6, 0.05, 0.6), "RustedMetal", "KeyFound"),
    obj("DrainKey", (1.5, 0.12, -26), active=False, comps=[
        {"type": "MeshFilter", "mesh": "mesh:cube"}, {"type": "MeshRenderer", "materials": ["material:GunMetal"]},
        {"type": "BoxCollider"}], scale=(0.1, 0.02, 0.04)),
    # The pay phone in the street and a rubbish bin by the station.
    obj("PayPhone", (-4.7, 0, -4), [0, 90, 0], None,
        [{"type": "BoxCollider", "center": [0, 1.3, 0], "size": [0.4, 0.6, 0.3]},
         {"type": "ClickEffect", "AllEffects": [{"Effect": "StartDialog", "ObjectToCall": D + "PayPhone"}]}],
        [box("Pole", (0, 0.6, 0), (0.1, 1.2, 0.1), "GunMetal", collider=False),
         box("Box", (0, 1.3, 0), (0.4, 0.6, 0.2), "PaintedMetal", collider=False)]),
    thing("Bin", (20, 0.45, 18), (0.7, 0.9, 0.7), "RustedMetal"),
    # In the first house a telephone on the wall answers the pay phone's call; a note in the caller's own
    # hand lies on the floor below it once the voice has spoken.
    obj("HousePhone", (-12.85, 0, -18), [0, 90, 0], None,
        [{"type": "BoxCollider", "center": [0, 1.3, 0], "size": [0.4, 0.6, 0.3]},
         {"type": "ClickEffect", "AllEffects": [{"Effect": "CallFuction", "CallMessage": "TakeL"}]}],
        [box("Box", (0, 1.3, 0), (0.35, 0.5, 0.12), "PaintedMetal", collider=False),
         box("Receiver", (0.1, 1.32, -0.08), (0.07, 0.3, 0.07), "GunMetal", collider=False)]),
    obj("NoteAfterCall", comps=[{"type": "QuestDependentObject", "QuestType": "SideQuests", "QuestID": 11, "QuestObjects": [
        {"Name": "the voice has spoken", "Object": "Story/NoteAfterCall/CellarNote", "QuestIDState": 4,
         "QuestLogic": "ShowIfQuestStateSameOrMore"}]}],
        children=[thing("CellarNote", (-12.2, 0.11, -19.5), (0.3, 0.01, 0.22), "PaperWriting", "AbandonedQuest7")]),
    # A stone key half buried in the sand.
    obj("StoneKey", (70, 0.1, 20), None, (0.2, 0.08, 0.1),
        [{"type": "MeshFilter", "mesh": "mesh:cube"}, {"type": "MeshRenderer", "materials": ["material:ConcreteCracked"]},
         {"type": "BoxCollider"}, {"type": "TakableItem", "ItemID": 18, "QuantityMin": 1, "QuantityMax": 1}]),
    # A water canister dropped at the edge of the sand: walking into it takes it.
    obj("WaterCanister", (66, 0.2, 16), None, (0.25, 0.4, 0.15),
        [{"type": "MeshFilter", "mesh": "mesh:cube"}, {"type": "MeshRenderer", "materials": ["material:PaintedMetal"]},
         {"type": "TakeItem", "ItemID": 4, "InteractorMode": "PlayerComeClose"}]),
    obj("ForestBeaconSpot", (-45, 0, 30), comps=[
        {"type": "BoxCollider", "center": [0, 0.6, 0], "size": [0.4, 1.2, 0.4]},
        {"type": "ClickEffect", "AllEffects": [{"Effect": "CallFuction", "CallMessage": "Beacon24"}]}],
        children=[box("Stake", (0, 0.6, 0), (0.12, 1.2, 0.12), "RustedMetal", collider=False)]),
]
objects.append(obj("Story", children=story))

# ---- things worth reporting ----
findings = [
    thing("WindowShape", (-9, 1.7, -16.4), (0.6, 1.0, 0.05), "DarkGlass", "ManAtHouseReport"),
    clickable("HorseBones", (48, 0, 14), (2.4, 0.8, 1), "StrangeHorceFound",
              [box("Spine", (0, 0.35, 0), (2.2, 0.15, 0.15), "HuskSkin", collider=False),
               box("Skull", (1.3, 0.3, 0), (0.6, 0.3, 0.3), "HuskSkin", collider=False)]
              + [box(f"Rib{i}", (-0.8 + 0.35 * i, 0.25, 0), (0.06, 0.5, 0.7), "HuskSkin", collider=False) for i in range(5)]),
    clickable("Coffin", (-70, 0, -20), (2.2, 0.7, 0.9), "AnotherCoffinFound",
              [box("Box", (0, 0.3, 0), (2.1, 0.6, 0.8), "HallDoorWood", collider=False),
               box("Lid", (0.3, 0.65, 0.2), (2.1, 0.08, 0.8), "HallDoorWood", collider=False, rot=[0, 12, 0])]),
    thing("Box", (12.4, 0.45, -6), (0.8, 0.7, 0.8), "WoodPlanks", "BoxFound"),
    thing("AgentRadio", (-2.6, 1.1, -13.5), (0.3, 0.18, 0.15), "GunMetal", "AgentRadioFound"),
    thing("Statue", (-5, 1.1, 8), (0.6, 2.2, 0.6), "MazeIdol", "MovingStatueFound"),
    thing("Monitor", (8, 1.2, 33.2), (0.7, 0.5, 0.4), "DarkGlass", "StrangeMonitorReport"),
    thing("RailWheel", (28.9, 0.55, 20), (1.1, 1.1, 0.2), "RustedMetal", "RRWheelFound", rot=[0, 90, 0]),
    thing("SpaceJunk", (80, 0.7, -30), (1.6, 1.4, 1.2), "GunMetal", "SpaceTrachFound", rot=[20, 35, 15]),
    thing("SandDrift", (36, 0.3, -6), (3, 0.6, 1.6), "DesertSoil", "SandFound"),
    thing("GasMask", (-16.2, 1.1, 2), (0.3, 0.3, 0.2), "HuskSkin", "MaskFound"),
    thing("Device", (62, 0.6, 40), (0.9, 1.2, 0.9), "StaticGlow", "FuturThingExplored", rot=[0, 45, 0]),
    thing("WorldNote", (23.4, 1.22, 7.4), (0.3, 0.01, 0.2), "PaperWriting", "NoteClostWorldExplored"),
]
objects.append(obj("Findings", children=findings))


def moveto(line, target):
    return {"ButtonTextID": line, "DoAfter": "MoveTo", "MoveTo": target}


dialogs = [
    dialog_obj("GiveUp", 5610, [(5611, "call", "EndGameD"), (5612, "close")]),
    talk("Wanderer", 5613, [(5614, "close")]),
    talk("Tube", 5615, [(5616, "call", "CollectWaterTube"), (5617, "close")]),
    dialog_obj("TablePlace", 5618, [(5619, "call", "SetStrangeStatue"), (5617, "close")]),
    dialog_obj("Ghost", 5620, [(5621, "call", "TakeGhostCard"), (5622, "call", "GhostDoorLadder"), (5617, "close")]),
    talk("KeyInDrain", 5623, [(5624, "close")], ActivateObj="Story/DrainKey"),
    talk("SquareMan", 5625, [(5626, "call", "ManTalkNext"), (5617, "close")]),
    talk("Trader", 5627, [(5628, "call", "TraderManBuy"), (5629, "call", "SellStoneKey"), (5630, "call", "Exchange"),
                          (5617, "close")]),
    talk("Hobo", 5631, [(5632, "call", "HoboGivesKey"), (5633, "call", "SetGhostRadio"), (5634, "next", D + "HoboTask"),
                        (5617, "close")]),
    talk("HoboTask", 8400, [(8401, "call", "NextHoboQuest"), (5617, "close")]),
    talk("Figure", 5635, [(5636, "call", "TakeFigure"), (5617, "close")]),
    talk("PayPhone", 5637, [(5638, "call", "CallTrush"), (5617, "close")]),
    talk("TowerPhone", 5637, [(5638, "call", "CallTower"), (5617, "close")]),
    talk("DriverTower", 5639, [(5640, "call", "GoToAbandoned"), (5641, "call", "GoToBace"), (5617, "close")]),
    talk("DriverTown", 5639, [(5642, "call", "GoToTower"), (5641, "call", "GoToBace"), (5617, "close")]),
    obj("LadderDown", comps=[{"type": "ReplyAndAnswers", "MainTextID": 5643,
                              "ReplysAll": [moveto(5644, "Points/TowerFoot"), {"ButtonTextID": 5617}],
                              "PlayerCanLeave": False}]),
]
# The sale of the stone key is offered only while it is held.
dialogs[7]["components"][0]["ReplysAll"][1].update({"Condition": "HaveItem", "ConditionNo": 18})
objects.append(obj("Dialogs", children=dialogs))

points = [point("TowerFoot", (0, 1.0, 74.5), 0), point("FromStation", (23, 1.7, 4), -90),
          point("FromRealmSix", (20, 1.0, -14), 0), point("TowerTop", (1.3, 23.2, 78.4), 0),
          point("DClassDrop", (0, 1.0, -46.5), 0), point("SquareSide", (-2, 1.0, 1), 0),
          point("BaseEntrance", (0, 1.0, -47.8), 180)]
objects.append(obj("Points", children=points))

objects.append(obj("Lights", children=[
    sun((0, 60, 0), (18, 250, 0), (1.0, 0.62, 0.4), 0.75),
    light("SquareLamp", (0, 4.5, 6), color=(1, 0.7, 0.45), intensity=1.2, rng=10),
    light("StationLamp", (24, 3.2, 6), color=(0.9, 0.85, 0.7), intensity=1.4, rng=9),
    light("ShopGlow", (11, 1.8, 33.5), color=(0.6, 0.9, 0.7), intensity=0.9, rng=4),
    light("HouseEGlow", (-11, 2.4, 21), color=(1, 0.7, 0.4), intensity=1.0, rng=6),
    # A porch lamp over the first house's door, on the man who waits beside it.
    light("HouseAPorch", (-4.2, 2.8, -20.8), color=(1, 0.78, 0.55), intensity=1.0, rng=4.5),
    # A weak bulb over the telephone in the first house.
    light("HouseABulb", (-12, 2.6, -18.5), color=(1, 0.75, 0.5), intensity=0.8, rng=4.5)]))

# Regions: each names its place on every entry and switches a fast sky off outside the tower.
regions = [
    region("Town", (0, 10, -8), (60, 24, 104), "Town", call="EventOneOff", only="Regions/TownMark",
           look=(FOG, 0.8)),
    region("Desert", (70, 10, 20), (80, 24, 160), "Desert", dry=True, call="EventOneOff", only="Regions/DesertMark",
           look=((0.4, 0.31, 0.22), 0.9)),
    region("ScaredForestArea", (-65, 10, 20), (70, 24, 160), "ScaredForest", call="EventOneOff",
           only="Regions/ForestMark", look=((0.2, 0.15, 0.11), 0.65)),
    region("StaticTowerArea", (0, 20, 70), (60, 44, 52), "StaticTower", look=((0.23, 0.18, 0.13), 0.7)),
    obj("TownMark", active=False), obj("DesertMark", active=False), obj("ForestMark", active=False)]
objects.append(obj("Regions", children=regions))

slots = [None] * 19
slots[0] = D + "GiveUp"
slots[1] = D + "Wanderer"
slots[2] = D + "Tube"
slots[3] = D + "TablePlace"
slots[4] = D + "Ghost"
slots[6] = D + "KeyInDrain"
slots[7] = D + "SquareMan"
slots[12] = "Points/SquareSide"
slots[13] = D + "Trader"
slots[18] = "Points/BaseEntrance"
exits = [None] * 7
exits[1] = "Points/TowerFoot"
exits[2] = "Points/FromStation"
exits[3] = "Points/FromRealmSix"
exits[5] = "Points/TowerTop"
exits[6] = "Points/DClassDrop"
beacons = [None] * 6
beacons[2] = "Tower/TowerBeaconSpot"
beacons[3] = "Story/ForestBeaconSpot"
beacons[5] = "FPSController/MainCamera/Compass"
happenings = [{"ActivationChance": 15, "DeactivationChance": 40}, {"ActivationChance": 10, "DeactivationChance": 30}]

rig = {"prefab": "LevelRig", "set": {
    "FPSController.position": [0, 1.0, -46.5],
    "FPSController#CharacterController.stepOffset": 0.4,
    "Script#EventHandler.ObjectsDep": labelled(slots, {
        0: "dialog: the man in the doorway (give up)", 1: "dialog: the wandering man",
        2: "talk target: the leaking pipe (collect water)", 3: "dialog at the house table with the figure",
        4: "dialog: the station ghost (ticket, ladder)", 6: "talk target: the key in the drain",
        7: "dialog for the D-class: the man in the square", 12: "town square (go to)",
        13: "dialog: the trader", 18: "base entrance by the door back to the base (go to)"}),
    "Script#EventHandler.ExitPoints": labelled(exits, {
        1: "foot of the static tower", 2: "arrival from realm 5 (the station)", 3: "arrival from realm 6",
        5: "top of the tower ladder", 6: "D-class drop point"}),
    "Script#EventHandler.Beacons": labelled(beacons, {2: "tower beacon spot (Beacon22)",
                                                      3: "burnt forest beacon spot (Beacon24)", 5: "compass"}),
    "Clock#InGameTime.Happenings": happenings,
    "Interface#AllGUI.InGameSaveOption": False},
    "add": {"FPSController": [{"type": "ControlsHint"}]}}
objects.insert(0, rig)

settings = {"RenderSettings": {"fog": True, "fogColor": list(FOG), "fogStartDistance": 4,
                               "fogEndDistance": 60, "skybox": "material:DustSky", "ambientLight": [0.15, 0.12, 0.1]}}
here = os.path.dirname(os.path.abspath(__file__))
write(os.path.join(here, "..", "..", "data", "scenes", "Abandoned.json"),
      "The abandoned town, written by tools/levels/abandoned.py (change it there and run it again).", settings,
      objects)
merge_lines(LINES)
