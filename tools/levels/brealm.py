#!/usr/bin/env python3
# Writes data/scenes/BRealm.json: the realm behind the gas mask, a thousand metres below everything. A
# plain of red earth under a sky the colour of an old wound; pillars of stone with hands in them, the
# pieces of mannequins that were people, a worm that talks and its priest at an altar, graves round a
# coffin. The floor reaches well past the banks at the edges, so a fall always lands on it.
import math
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from kit import box, light, model, obj, sign, sound_registry, write
from outdoor import (labelled, clickable, dialog_obj, figure, ground, hidden_for, merge_lines, point, region, rim, scatter,
                     seeded, sun, talk, thing)

Y = -1000.0  # the realm's floor
FOG = (0.03, 0.013, 0.02)  # the bruised sky at the horizon
LINES = {
    5700: ("YOU ARE NOT DREAMING", "ВЫ НЕ СПИТЕ"),
    5701: ("R — TAKE THE MASK OFF", "R — СНЯТЬ МАСКУ"),
    5702: ("A stone as big as a man, wet, breathing. There is a mouth in it, and the mouth is chewing.",
           "Камень ростом с человека, мокрый, дышит. В нём есть рот, и рот жуёт."),
    5703: ("Put your hand in the mouth.", "Сунуть руку в рот."),
    5704: ("The stone swallows and grows still. It is waiting for more.",
           "Камень сглатывает и замирает. Он ждёт ещё."),
    5705: ("Step away from it.", "Отойти от него."),
    5706: ("The priest turns a face with no eyes to you. \"You are not ours. The worm will spit you back "
           "where you came from.\"",
           "Жрец поворачивает к вам лицо без глаз. «Ты не наш. Червь выплюнет тебя обратно, откуда ты пришёл»."),
    5707: ("The priest bows to the resonator on your neck. \"You paid. You may stay with us, for ever.\"",
           "Жрец кланяется резонатору у вас на шее. «Ты заплатил. Можешь остаться с нами — навсегда»."),
    5708: ("Stay.", "Остаться."),
    5709: ("Not yet.", "Ещё нет."),
    5710: ("\"The worm speaks for the deep. Ask it, if you dare. It answers everyone once.\"",
           "«Червь говорит за глубину. Спроси его, если осмелишься. Каждому он отвечает один раз»."),
    5711: ("The worm lifts its blind head out of the ground. Its voice comes from under your feet: "
           "\"Why are you here?\"",
           "Червь поднимает из земли слепую голову. Его голос идёт из-под ваших ног: «Зачем ты здесь?»"),
    5712: ("\"I want to go back.\"", "«Я хочу назад»."),
    5713: ("Say nothing.", "Промолчать."),
    5714: ("Speak to the priest.", "Заговорить со жрецом."),
    5715: ("FLARE · PULL FOR PICK-UP", "ФАЙЕР · ДЁРНИ — ЗАБЕРУТ"),
    5716: ("The beacon's socket, cut into a block of black stone.", "Гнездо для маяка, вырубленное в чёрном камне."),
}

objects = [{"prefab": "ItemCatalogue"},
           {"prefab": "SoundRig", "set": {"Sounds#Sounds.AllUsnigSounds": sound_registry("sound:Ambient_Realm", 0.6)}}]

X0, X1, Z0, Z1 = -60, 60, -30, 90
rng = seeded(35)

# The floor is wider than the walkable plain: whatever falls lands on it.
world = [ground("Floor", X0 - 80, X1 + 80, Z0 - 80, Z1 + 80, Y, "RealmSoil", thick=2.0)]
# The banks stand far out in the fog; the floor runs on beneath and past them.
world += rim("Bank", X0 - 40, X1 + 40, Z0 - 40, Z1 + 40, Y - 0.5, 9, "RealmStoneConcrete")
world += [box(f"Scar{i}", (rng.uniform(X0, X1), Y + 0.01, rng.uniform(Z0, Z1)), (rng.uniform(0.4, 1.2), 0.02,
              rng.uniform(6, 18)), "RealmFlesh", collider=False, rot=[0, rng.uniform(0, 180), 0]) for i in range(18)]
objects.append(obj("World", children=world))

# Pillars: columns of grey stone, some with hands reaching out of them.
pillars = []
for i in range(26):
    x, z = rng.uniform(X0 + 4, X1 - 4), rng.uniform(Z0 + 4, Z1 - 4)
    if abs(x) < 6 and z < 14:
        continue
    h = rng.uniform(4, 12)
    pillars.append(box(f"Pillar{i}", (x, Y + h / 2, z), (rng.uniform(0.8, 1.6), h, rng.uniform(0.8, 1.6)),
                       "RealmStoneConcrete", rot=[0, rng.uniform(0, 90), rng.uniform(-4, 4)]))
objects.append(obj("Pillars", children=pillars))


def limb(name, pos, length, rot):
    return box(name, pos, (0.12, length, 0.12), "RealmFlesh", collider=False, rot=rot)


# ---- the arrival: the agent and the D-class wake by the stone marked with the way out ----
arrival = [
    box("Marker", (2.5, Y + 1.2, 4), (2.0, 2.4, 0.3), "RealmStoneConcrete"),
    sign("NotDreaming", (2.5, Y + 1.7, 3.83), 5700, size=0.028, color=(0.9, 0.35, 0.3)),
    sign("MaskOff", (2.5, Y + 1.2, 3.83), 5701, size=0.02, color=(0.85, 0.8, 0.75)),
    light("ArrivalGlow", (0, Y + 3, 2), color=(1, 0.3, 0.2), intensity=1.2, rng=9),
    # The D-class's one way out, hidden from the agent (who takes the mask off).
    obj("Extraction", (-3, Y, 5), None, None,
        [hidden_for(1), {"type": "BoxCollider", "center": [0, 0.6, 0], "size": [0.9, 1.2, 0.6]},
         {"type": "ClickEffect", "AllEffects": [{"Effect": "CallFuction", "CallMessage": "EndDClassMission"}]}],
        [box("Case", (0, 0.4, 0), (0.8, 0.8, 0.4), "HazardPaint", collider=False),
         box("Flare", (0, 0.95, 0), (0.12, 0.3, 0.12), "WarnRedGlow", collider=False),
         light("FlareLight", (0, 1.3, 0), color=(1, 0.25, 0.15), intensity=1.2, rng=5),
         # A dark plate on the case's front, wide enough for the words in either language.
         box("LabelPlate", (0, 0.55, 0.205), (0.76, 0.1, 0.01), "PaintedMetal", collider=False),
         sign("ExtractionSign", (0, 0.55, 0.22), 5715, size=0.0105, color=(0.95, 0.92, 0.85), yaw=180)]),
    obj("DClassArrival", (0.5, Y + 1, 1), [0, 0, 0]),
]
objects.append(obj("Arrival", children=arrival))

# ---- the coffin and its graves (D-class mission 35) ----
grave_yard = [
    clickable("Coffin", (0, Y, 26), (2.2, 0.8, 1), "KoffinFound",
              [box("Box", (0, 0.35, 0), (2.1, 0.7, 0.8), "HallDoorWood", collider=False),
               box("Lid", (0, 0.74, 0), (2.2, 0.08, 0.9), "HallDoorWood", collider=False),
               light("CoffinLight", (0, 3, 0), "Spot", (1, 0.5, 0.4), 2.0, 8, [90, 0, 0], 50, shadows=True)]),
    clickable("OpenGrave", (-3, Y, 28), (1.2, 0.4, 2.1), "GetOutFound",
              [box("Pit", (0, 0.02, 0), (1, 0.02, 2), "BoardBlack", collider=False),
               box("Heap", (0.9, 0.25, 0), (0.6, 0.5, 1.8), "RealmSoil", collider=False)]),
    clickable("GraveWall", (3.5, Y, 29), (3, 2.2, 0.5), "GraweWall",
              [box("Wall", (0, 1.1, 0), (3, 2.2, 0.4), "RealmStoneConcrete", collider=False)]
              + [box(f"Slot{i}", (-1 + i, 1.4, -0.21), (0.5, 0.3, 0.02), "BoardBlack", collider=False) for i in range(3)]),
    clickable("Grave", (-1.5, Y, 31), (1, 1.2, 2), "GraveFound",
              [box("Mound", (0, 0.2, 0), (1, 0.4, 1.9), "RealmSoil", collider=False),
               box("Stone", (0, 0.7, -0.9), (0.7, 1, 0.15), "RealmStoneConcrete", collider=False)]),
]
objects.append(obj("Graves", children=grave_yard))

# ---- the mannequins: what is left of those who came before ----
maniqs = [
    clickable("LegsBlock", (-10, Y, 14), (1.2, 1.1, 1.2), "LegsManiqBlock",
              [box("Block", (0, 0.4, 0), (1, 0.8, 1), "RealmStoneConcrete", collider=False),
               limb("LegA", (-0.2, 1.0, 0), 0.9, [0, 0, 8]), limb("LegB", (0.2, 1.0, 0), 0.9, [0, 0, -10])]),
    clickable("HandsAndLegs", (11, Y, 18), (1.4, 1.3, 1.4), "HandsAndLegsManiq",
              [limb(f"L{i}", (0.3 * math.cos(i), 0.6, 0.3 * math.sin(i)), 1.1, [20 * math.sin(i), i * 50, 25])
               for i in range(6)]),
    clickable("TwoLegs", (-7, Y, 36), (0.8, 1.8, 0.6), "ManicTwoLegsFound",
              [limb("A", (-0.12, 0.45, 0), 0.9, [0, 0, 0]), limb("B", (0.12, 0.45, 0), 0.9, [0, 0, 0]),
               box("Hips", (0, 0.95, 0), (0.38, 0.2, 0.2), "RealmFlesh", collider=False)]),
    clickable("Head", (6, Y, 40), (0.5, 0.5, 0.5), "ManiqHeadFound",
              [box("Skull", (0, 0.18, 0), (0.3, 0.36, 0.3), "RealmFlesh", collider=False, rot=[0, 0, 30])]),
    figure("Mannequin", (14, Y, 34), yaw=-120, cloth="RealmFlesh", skin="RealmFlesh", comps=[
        {"type": "ClickEffect", "AllEffects": [{"Effect": "CallFuction", "CallMessage": "ManiqFound"}]}]),
    clickable("HandColumn", (-14, Y, 26), (1.4, 6, 1.4), "HandCollumnFound",
              [box("Column", (0, 3, 0), (1.2, 6, 1.2), "RealmStoneConcrete", collider=False)]
              + [limb(f"Hand{i}", (0.7 * math.cos(i * 1.3), 0.8 + 0.8 * i, 0.7 * math.sin(i * 1.3)), 0.5,
                      [0, i * 75, 80]) for i in range(6)]),
    clickable("Hand", (4, Y, 12), (0.5, 0.9, 0.5), "ManiqHandFound",
              [limb("Arm", (0, 0.35, 0), 0.7, [0, 0, 5]),
               box("Palm", (0, 0.78, 0), (0.2, 0.18, 0.06), "RealmFlesh", collider=False)]),
    figure("BoxMan", (-12, Y, 44), yaw=60, cloth="WoodPlanks", skin="WoodPlanks", comps=[
        {"type": "ClickEffect", "AllEffects": [{"Effect": "CallFuction", "CallMessage": "BoxManTalk"}]}]),
    figure("EyeMan", (10, Y, 50), yaw=-150, cloth="RealmFlesh", skin="RealmEyeGlow", comps=[
        {"type": "ClickEffect", "AllEffects": [{"Effect": "CallFuction", "CallMessage": "EyeManTalk"}]}]),
    thing("BlackStone", (-5, Y + 0.35, 18), (0.7, 0.7, 0.7), "BoardBlack", "FoundBlackStone", rot=[15, 40, 5]),
]
# One of them keeps pace with the player at the edge of the fog, always the same distance off to the side
# and ahead or behind; it never comes closer and cannot be reached. No collider: it walks through stone.
walker = figure("Pacer", (8, Y, 8), yaw=-135, cloth="RealmFlesh", skin="RealmEyeGlow", height=2.1, stoop=1)
walker["components"] = [{"type": "Lock", "InitXDist": 8, "InitZDist": 8}]
maniqs.append(walker)
objects.append(obj("Maniqs", children=maniqs))

# ---- the eating stone ----
stone = [
    obj("EatingStone", (-8, Y, 55), None, None,
        [{"type": "BoxCollider", "center": [0, 1, 0], "size": [1.8, 2, 1.8]},
         {"type": "ClickEffect", "AllEffects": [{"Effect": "CallFuction", "CallMessage": "EatStone"}]}],
        [box("Rock", (0, 1, 0), (1.8, 2, 1.6), "RealmStoneConcrete", collider=False, rot=[0, 20, 0]),
         box("Mouth", (0, 0.9, -0.82), (0.9, 0.25, 0.05), "RealmEyeGlow", collider=False, rot=[0, 20, 0]),
         light("MouthGlow", (0, 1, -1.5), color=(1, 0.3, 0.2), intensity=1.0, rng=4)]),
]
objects.append(obj("Stone", children=stone))

# ---- the worm and the priest at the altar, far north (not for the D-class) ----
worm = [box(f"Seg{i}", (0.4 * math.sin(i * 0.7), Y + 0.3 + 0.45 * i, 0.3 * i), (0.9 - 0.05 * i, 0.6, 0.9 - 0.05 * i),
            "RealmFlesh", collider=False, rot=[10 * i, 0, 0]) for i in range(8)]
altar = [
    obj("Worm", (6, 0, 74), None, None,
        [{"type": "BoxCollider", "center": [0, Y + 2, 1], "size": [1.6, 4, 3]},
         {"type": "ClickEffect", "AllEffects": [{"Effect": "CallFuction", "CallMessage": "WormTalk"},
                                                {"Effect": "CallFuction", "CallMessage": "FoundWorm"}]}], worm),
    figure("Priest", (-3, Y + 0.6, 72), yaw=160, cloth="HallCarpet", skin="RealmFlesh", height=2.0, comps=[
        {"type": "ClickEffect", "AllEffects": [{"Effect": "CallFuction", "CallMessage": "PriestBWorld"}]}]),
    box("Altar", (-3, Y + 0.3, 72), (3, 0.6, 2), "RealmStoneConcrete"),
    box("AltarStep", (-3, Y + 0.15, 70.5), (3, 0.3, 1), "RealmStoneConcrete"),
    light("AltarLight", (0, Y + 5, 72), "Spot", (1, 0.35, 0.25), 2.5, 14, [90, 0, 0], 70, shadows=True),
]
objects.append(obj("Altar", comps=[hidden_for(0)], children=altar))

objects.append(obj("BeaconSpot", (16, Y, 60), comps=[
    {"type": "BoxCollider", "center": [0, 0.5, 0], "size": [1, 1, 1]},
    {"type": "ClickEffect", "AllEffects": [{"Effect": "ShowMessage", "DialogID": 5716},
                                           {"Effect": "CallFuction", "CallMessage": "Beacon25"}]}],
    children=[box("Block", (0, 0.5, 0), (1, 1, 1), "BoardBlack", collider=False)]))

dialogs = [
    talk("StoneMouth", 5702, [(5703, "call", "EatingStone"), (5705, "close")]),
    talk("StoneFed", 5704, [(5705, "close")]),
    talk("PriestStranger", 5706, [(5709, "close")]),
    talk("PriestPaid", 5707, [(5708, "call", "QuestEnding"), (5709, "close")]),
    talk("PriestTalk", 5710, [(5709, "close")]),
    talk("WormTalk", 5711, [(5712, "call", "WormMan"), (5714, "call", "PriestTalk"), (5713, "close")]),
]
objects.append(obj("Dialogs", children=dialogs))
objects.append(obj("Points", children=[point("AgentArrival", (0, Y + 1, 0), 0)]))

objects.append(obj("Lights", children=[
    sun((0, Y + 60, 0), (35, 160, 0), (0.7, 0.2, 0.15), 0.35),
    light("FarGlow", (0, Y + 8, 60), color=(1, 0.2, 0.1), intensity=1.5, rng=30),
    light("HandsGlow", (-11, Y + 3, 22), color=(1, 0.35, 0.25), intensity=1.6, rng=12),
    light("ManiqGlow", (10, Y + 3, 26), color=(1, 0.35, 0.25), intensity=1.4, rng=12),
    light("NorthGlow", (0, Y + 3, 44), color=(0.9, 0.3, 0.3), intensity=1.3, rng=14)]))
objects.append(obj("Regions", children=[
    region("Realm", (0, Y + 10, 30), (X1 - X0 + 80, 60, Z1 - Z0 + 80), "BRealm", look=(FOG, 0.45))]))

slots = [None] * 17
slots[1] = "Arrival/DClassArrival"
slots[7] = "Dialogs/StoneMouth"
slots[8] = "Dialogs/StoneFed"
slots[11] = "Dialogs/PriestStranger"
slots[12] = "Dialogs/PriestPaid"
slots[15] = "Dialogs/PriestTalk"
slots[16] = "Dialogs/WormTalk"
exits = [None] * 1
exits[0] = "Points/AgentArrival"
beacons = [None] * 6
beacons[4] = "BeaconSpot"
beacons[5] = "FPSController/MainCamera/Compass"

rig = {"prefab": "LevelRig", "set": {
    "FPSController.position": [0, Y + 1, 0],
    "FPSController#CharacterController.stepOffset": 0.4,
    "Script#EventHandler.ObjectsDep": labelled(slots, {
        1: "D-class arrival spot", 7: "talk target: the eating stone", 8: "talk target: the stone after feeding",
        11: "priest dialog without the resonator", 12: "priest dialog with the resonator (stay)", 15: "dialog: the priest",
        16: "dialog: the worm (go back)"}),
    "Script#EventHandler.ExitPoints": labelled(exits, {0: "agent arrival"}),
    "Script#EventHandler.Beacons": labelled(beacons, {4: "beacon spot (Beacon25)", 5: "compass"}),
    "Interface#AllGUI.InGameSaveOption": False},
    "add": {"FPSController": [{"type": "ControlsHint"}]}}
objects.insert(0, rig)

settings = {"RenderSettings": {"fog": True, "fogColor": list(FOG), "fogStartDistance": 2,
                               "fogEndDistance": 34, "skybox": "material:RealmSky", "ambientLight": [0.24, 0.1, 0.09]}}
here = os.path.dirname(os.path.abspath(__file__))
write(os.path.join(here, "..", "..", "data", "scenes", "BRealm.json"),
      "The realm behind the gas mask, written by tools/levels/brealm.py (change it there and run it again).",
      settings, objects)
merge_lines(LINES)
