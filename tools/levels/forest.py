#!/usr/bin/env python3
# Writes data/scenes/Forest.json: the blue forest. The blue door the player comes through stands in a small
# clearing; a trail of blue lanterns leads north past a door with no house (the one the D-class is sent to
# knock on), a fire with a man beside it off to the east, a ring of stones to the west, and ends at the
# last door, the way out. Pines all round, blue fog between them, banks of earth at the edges.
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from kit import box, facing, light, model, obj, sign, sound_registry, write
from outdoor import (labelled, clickable, dialog_obj, figure, ground, hidden_for, merge_lines, point, region, reply_to, rim,
                     scatter, seeded, sun, talk, thing)

LINES = {
    5500: ("KEEP TO THE LANTERNS", "ДЕРЖИСЬ ФОНАРЕЙ"),
    5501: ("THE DOOR IN THE TREES ↑", "ДВЕРЬ СРЕДИ ДЕРЕВЬЕВ ↑"),
    5502: ("LAST DOOR · ONE WAY", "ПОСЛЕДНЯЯ ДВЕРЬ · В ОДНУ СТОРОНУ"),
    5503: ("Radio: \"Control to subject. North along the lanterns a door stands on its own among the trees. "
           "Knock on it and tell us what answers.\"",
           "Рация: «Центр — объекту. На север вдоль фонарей среди деревьев стоит отдельная дверь. "
           "Постучи в неё и доложи, что ответит»."),
    5504: ("Understood.", "Понял."),
    5505: ("Radio: \"We heard it too. Knock once more. Then do not wait for it to open.\"",
           "Рация: «Мы тоже это слышали. Постучи ещё раз. И не жди, пока она откроется»."),
    5506: ("Radio: \"That is enough. Keep north to the last door and come home through it.\"",
           "Рация: «Хватит. Дальше на север, к последней двери, и через неё домой»."),
    5507: ("Radio: \"Agent, the trees eat our signal. There is a note by the last door, north. Read it, "
           "then come back through that door.\"",
           "Рация: «Агент, деревья глушат сигнал. У последней двери, на севере, лежит записка. Прочти её "
           "и возвращайся через ту дверь»."),
    5508: ("A door with no house around it. The wood is warm, and something on the other side breathes "
           "against it. Not yours to open.",
           "Дверь, вокруг которой нет дома. Дерево тёплое, и с той стороны к нему кто-то прижимается и "
           "дышит. Не тебе её открывать."),
    5509: ("Leave it be.", "Оставить."),
    5510: ("A door with no house around it, standing in the moss. The wood is warm. Behind it something "
           "breathes, slow and heavy.",
           "Дверь, вокруг которой нет дома, стоит прямо во мху. Дерево тёплое. За ней что-то дышит, "
           "медленно и тяжело."),
    5511: ("Knock.", "Постучать."),
    5512: ("Hit it with your fist.", "Ударить кулаком."),
    5513: ("Step back.", "Отойти."),
    5514: ("A man sits by a fire that gives no heat. \"You came through the blue door as well. Sit with me "
           "till morning, or I'll show you where the other key sleeps.\"",
           "У костра, от которого нет тепла, сидит человек. «Ты тоже пришёл через синюю дверь. Посиди со "
           "мной до утра, или я покажу, где спит второй ключ»."),
    5515: ("I'll sit with you.", "Посижу с тобой."),
    5516: ("Show me the key.", "Покажи ключ."),
    5517: ("What other key?", "Какой ещё ключ?"),
    5518: ("\"There are two keys to this forest. The second sleeps in the ring of stones to the west. Carry it "
           "to the last door and the door will take you somewhere else.\"",
           "«У этого леса два ключа. Второй спит в каменном круге на западе. Донеси его до последней "
           "двери, и она выведет тебя в другое место»."),
    5519: ("Go.", "Уйти."),
    5520: ("THE BLUE DOOR · BACK TO THE BASE", "СИНЯЯ ДВЕРЬ · НАЗАД НА БАЗУ"),
    5521: ("A stake with a socket for a beacon, driven into the moss by someone who meant to come back.",
           "Кол с гнездом для маяка, вбитый в мох кем-то, кто собирался вернуться."),
    5522: ("The ring of stones. Something small and cold lies in the middle.",
           "Каменный круг. Посередине лежит что-то маленькое и холодное."),
}

objects = [{"prefab": "ItemCatalogue"},
           {"prefab": "SoundRig", "set": {"Sounds#Sounds.AllUsnigSounds": sound_registry("sound:Ambient_Forest", 0.55)
                                          + [{"Sound": "sound:Wolf_howling", "TypeOfSound": "InGameSound", "Volume": 0.9},
                                             {"Sound": "sound:Wolf", "TypeOfSound": "InGameSound", "Volume": 0.9}]}}]

# The trail: the start clearing at the origin, north to the end door at z 82.
TRAIL = [(0, 2), (-3, 12), (-8, 24), (-10, 36), (-7, 48), (-1, 58), (4, 68), (2, 77)]
X0, X1, Z0, Z1 = -45, 45, -14, 96
FOG = (0.07, 0.1, 0.2)

world = [ground("Ground", X0 - 30, X1 + 30, Z0 - 30, Z1 + 30, 0, "BlueGrass")]
# The banks stand deep in the fog beyond a band of trees: the forest seems to go on.
world += rim("Bank", X0 - 28, X1 + 28, Z0 - 28, Z1 + 28, -0.5, 6, "BlueTrailSoil")
for i in range(len(TRAIL) - 1):
    (ax, az), (bx, bz) = TRAIL[i], TRAIL[i + 1]
    import math
    length = math.hypot(bx - ax, bz - az)
    yaw = math.degrees(math.atan2(bx - ax, bz - az))
    world.append(box(f"Trail{i}", ((ax + bx) / 2, 0.01, (az + bz) / 2), (1.8, 0.02, length + 1.2), "BlueTrailSoil",
                     collider=False, rot=[0, yaw, 0]))
# Side paths: to the fire in the east and the stones in the west.
world.append(box("PathToFire", (4, 0.012, 30), (1.2, 0.02, 20), "BlueTrailSoil", collider=False, rot=[0, 70, 0]))
world.append(box("PathToStones", (-17, 0.012, 55), (1.2, 0.02, 14), "BlueTrailSoil", collider=False, rot=[0, -80, 0]))

rng = seeded(23)
along = [(TRAIL[i][0] + (TRAIL[i + 1][0] - TRAIL[i][0]) * k / 6, TRAIL[i][1] + (TRAIL[i + 1][1] - TRAIL[i][1]) * k / 6, 2.6)
         for i in range(len(TRAIL) - 1) for k in range(6)]
def lane(ax, az, bx, bz, n=8, r=2.2):
    return [(ax + (bx - ax) * k / n, az + (bz - az) * k / n, r) for k in range(n + 1)]


along += lane(-5.5, 26.5, 13, 33) + lane(-10, 52, -23, 57)
clear = along + [(x, z, 3.2) for x, z in TRAIL] + [(0, 0, 6), (-10, 40, 6), (14, 32, 5), (-24, 58, 6), (2, 82, 7),
                                           (-10, 30, 3), (4, 76, 3), (-3, 44, 3), (-14, 44, 3)]
trees = scatter("Pine", rng, 150, X0 + 2, X1 - 2, Z0 + 2, Z1 - 2, ["Pine", "PineSmall", "Pine"], clear, (0.9, 1.6),
                collider=([0, 2, 0], [0.6, 4, 0.6]))
trees += scatter("Dead", rng, 14, X0 + 2, X1 - 2, Z0 + 2, Z1 - 2, ["DeadTree"], clear, (0.9, 1.3),
                 collider=([0, 2, 0], [0.5, 4, 0.5]))
undergrowth = scatter("Bush", rng, 50, X0 + 2, X1 - 2, Z0 + 2, Z1 - 2, ["Bush", "GrassTuft", "GrassTuft"],
                      [(x, z, 1.4) for x, z in TRAIL], (0.7, 1.3))
rocks = scatter("Rock", rng, 16, X0 + 2, X1 - 2, Z0 + 2, Z1 - 2, ["Rock", "Boulder"], clear, (0.6, 1.2),
                collider=([0, 0.4, 0], [1.2, 0.8, 1.2]))
for i, (a0, a1, b0, b1) in enumerate([(X0 - 26, X1 + 26, Z1, Z1 + 26), (X0 - 26, X1 + 26, Z0 - 26, Z0),
                                      (X0 - 26, X0, Z0, Z1), (X1, X1 + 26, Z0, Z1)]):
    trees += scatter(f"Far{i}Pine", rng, 45, a0, a1, b0, b1, ["Pine", "PineSmall"], (), (1.0, 1.7),
                     collider=([0, 2, 0], [0.6, 4, 0.6]))
objects.append(obj("World", children=world))
objects.append(obj("Trees", children=trees + undergrowth + rocks))

# ---- light: a low blue moon and the lanterns along the trail ----
lights = [sun((0, 40, 0), (28, 200, 0), (0.45, 0.55, 0.95), 0.45)]
lanterns = []
for i, (x, z) in enumerate(TRAIL[1:-1]):
    lx = x + 1.4
    lanterns += [box(f"LanternPost{i}", (lx, 0.8, z), (0.08, 1.6, 0.08), "BlueBark"),
                 box(f"Lantern{i}", (lx, 1.65, z), (0.18, 0.22, 0.18), "BlueLanternGlow", collider=False)]
    lights.append(light(f"LanternLight{i}", (lx, 1.7, z), color=(0.45, 0.65, 1.0), intensity=1.4, rng=7))
objects.append(obj("Lights", children=lights))
objects.append(obj("Lanterns", children=lanterns))

# ---- the start clearing: the blue door back to the base ----
start = [
    box("BlueDoorFrameL", (-0.75, 1.3, -2.4), (0.15, 2.6, 0.2), "BlueBark"),
    box("BlueDoorFrameR", (0.75, 1.3, -2.4), (0.15, 2.6, 0.2), "BlueBark"),
    box("BlueDoorLintel", (0, 2.65, -2.4), (1.65, 0.15, 0.2), "BlueBark"),
    obj("BlueDoor", (0, 1.25, -2.4), None, None,
        [{"type": "BoxCollider", "size": [1.4, 2.5, 0.12]},
         {"type": "DoorsAndKeys", "DoorMode": "CallFunction", "ScriptedObject": "Script", "FunctionName": "LeaveForest"}],
        [box("Leaf", (0, 0, 0), (1.4, 2.5, 0.08), "PaintedMetal", collider=False),
         box("Paint", (0, 0, 0.045), (1.3, 2.4, 0.01), "BlueLanternGlow", collider=False)]),
    # The name board over the door on two posts of its own, the trail's sign on a post by the path (boards
    # and their posts are scenery: no collider to catch a walk or a click meant for the door).
    box("BlueDoorBoard", (0, 2.98, -2.33), (3.4, 0.34, 0.04), "WoodPlanks", collider=False),
    box("BlueDoorBoardPostL", (-1.75, 1.58, -2.38), (0.1, 3.16, 0.1), "BlueBark", collider=False),
    box("BlueDoorBoardPostR", (1.75, 1.58, -2.38), (0.1, 3.16, 0.1), "BlueBark", collider=False),
    sign("BlueDoorSign", (0, 2.98, -2.29), 5520, yaw=180, size=0.035),
    box("SignPost", (1.6, 0.9, 3), (0.1, 1.8, 0.1), "BlueBark"),
    box("SignBoard", (1.6, 1.7, 2.93), (2.2, 0.32, 0.03), "WoodPlanks", collider=False),
    sign("KeepToLanterns", (1.6, 1.7, 2.89), 5500, yaw=0, size=0.034),
    light("DoorGlow", (0, 2.2, -1.6), color=(0.4, 0.6, 1), intensity=0.9, rng=5),
]
objects.append(obj("Start", children=start))

# ---- the door with no house, the thing behind it ----
bdoor = [
    box("FrameL", (-0.8, 1.35, 0), (0.2, 2.7, 0.25), "Bark"),
    box("FrameR", (0.8, 1.35, 0), (0.2, 2.7, 0.25), "Bark"),
    box("Lintel", (0, 2.75, 0), (1.8, 0.2, 0.25), "Bark"),
    obj("Door", (0, 1.25, 0), None, None,
        [{"type": "BoxCollider", "size": [1.4, 2.5, 0.12]},
         {"type": "ClickEffect", "AllEffects": [{"Effect": "CallFuction", "CallMessage": "BWorldDoor"}]}],
        [box("Leaf", (0, 0, 0), (1.4, 2.5, 0.1), "HallDoorWood", collider=False),
         box("Knocker", (0, 0.2, -0.07), (0.14, 0.14, 0.04), "RustedMetal", collider=False)]),
    box("DoorSignBoard", (2.2, 1.6, -0.82), (2.55, 0.34, 0.03), "WoodPlanks", collider=False),
    sign("DoorSign", (2.2, 1.6, -0.86), 5501, yaw=0, size=0.035),
    box("DoorSignPost", (2.2, 0.85, -0.75), (0.1, 1.7, 0.1), "Bark"),
    light("DoorLight", (0, 2.4, -1.8), color=(0.5, 0.65, 1), intensity=1.0, rng=5),
]
objects.append(obj("BDoor", (-10, 0, 42), children=bdoor))
# Behind the door it waits, switched on by a blow on the wood.
objects.append(obj("Wolf", active=False, children=[
    obj("Mind", comps=[{"type": "NPCAndMonsterAI", "MonsterBody": "Wolf/Body", "DeadBody": "Wolf/Dead",
                        "BodyType": "RealBody", "Behavior": "FollowPlayer", "DamageMode": "Any", "AlarmRange": 30,
                        "AttackRange": 1.6, "AttackCooldown": 1.2, "DamageMin": 6, "DamageMax": 12, "Speed": 2.2,
                        "Aggression": 1, "SizeVariation": 1.3, "DamageSound": "Husk_Hurt",
                        "AttackSound": "Husk_Strike", "CallOnDeath": True}]),
    obj("Body", (-10, 0, 46), [0, 180, 0], None, [
        {"type": "CharacterController", "height": 1.9, "radius": 0.3, "center": [0, 0.95, 0]},
        {"type": "ModelInstance", "model": "model:Husk", "colliders": False},
        {"type": "Animator", "parameters": [{"name": "Speed", "type": "Float"}, {"name": "Attack", "type": "Bool"},
                                            {"name": "HP", "type": "Float", "defaultValue": 100}]},
        {"type": "ClipPlayer", "clip": "Idle", "fade": 0.25, "choices": [
            {"parameter": "Attack", "condition": "Greater", "threshold": 0, "clip": "Strike", "loop": False},
            {"parameter": "HP", "condition": "Less", "threshold": 30, "clip": "Stagger"},
            {"parameter": "Speed", "condition": "Greater", "threshold": 0.001, "clip": "Walk"},
            {"parameter": "Speed", "condition": "Less", "threshold": 0.001, "clip": "Idle"}]}], None),
    obj("Dead", (-10, 0, 46), comps=[{"type": "ModelInstance", "model": "model:HuskDead", "colliders": False}])]))
objects[-1]["children"][1]["tag"] = "Monster"

# ---- the fire and the man beside it ----
camp = [
    figure("Stranger", (0, 0, 0), yaw=-110, cloth="Cloth", height=1.55, stoop=1,
           comps=[{"type": "ClickEffect", "AllEffects": [{"Effect": "CallFuction", "CallMessage": "ForestAnon"}]}]),
    box("FireLogs", (1.3, 0.12, 0.4), (0.9, 0.2, 0.9), "Bark", collider=False, rot=[0, 30, 0]),
    box("FireCore", (1.3, 0.3, 0.4), (0.35, 0.3, 0.35), "BlueLanternGlow", collider=False),
    light("Fire", (1.3, 0.8, 0.4), color=(0.35, 0.6, 1), intensity=2.0, rng=8, shadows=True),
    # The promise about the key: his words mark the second key as told of.
    obj("KeyTold", comps=[{"type": "ClickEffect", "AllEffects": [
        {"Effect": "IncreaseGameValueTo", "AffectedValue": "SideQuest", "GameValue": 9, "TargetValue": 1},
        {"Effect": "ShowMessage", "DialogID": 5518}]}]),
]
objects.append(obj("Camp", (14, 0, 32), children=camp))

# ---- the ring of stones: the second key, and the spot for a beacon ----
stones = [model(f"Stone{i}", "Boulder", (-24 + 4 * __import__("math").cos(i * 0.9), 0, 58 + 4 * __import__("math").sin(i * 0.9)),
                [0, i * 40, 0], (0.8, 1.4, 0.8), collider=([0, 0.5, 0], [1, 1, 1])) for i in range(7)]
stones += [
    thing("SecondKey", (-24, 0.1, 58), (0.25, 0.05, 0.12), "BlueLanternGlow", "ShowKeySec"),
    light("KeyGlow", (-24, 0.6, 58), color=(0.4, 0.6, 1), intensity=0.8, rng=3),
    thing("StoneRing", (-21, 0.35, 61), (0.6, 0.7, 0.6), "RealmStoneConcrete", line=5522),
]
objects.append(obj("Stones", children=stones))

# ---- things left in the woods: each visit the spots by the trail draw from this catalogue ----
# The catalogue itself stays switched off, so its pieces show only as the copies the spots make.
# The last entry is never drawn; it stands for "nothing here". A piece already seen at a spot on an
# earlier visit does not come back to it: the forest never shows the same thing twice in one place.
def piece(name, parts):
    return obj(name, comps=[{"type": "NoSameObject"}], children=parts)


pieces = [
    piece("Chair", [box("Seat", (0, 0.45, 0), (0.45, 0.05, 0.45), "WoodPlanks", collider=False),
                    box("Back", (0, 0.8, -0.2), (0.45, 0.65, 0.05), "WoodPlanks", collider=False)]
          + [box(f"Leg{i}", (0.2 * sx, 0.22, 0.2 * sz), (0.04, 0.45, 0.04), "WoodPlanks", collider=False)
             for i, (sx, sz) in enumerate([(-1, -1), (1, -1), (-1, 1), (1, 1)])]),
    piece("Shoes", [box("Left", (-0.08, 0.05, 0), (0.1, 0.1, 0.27), "Cloth", collider=False),
                    box("Right", (0.08, 0.05, 0.03), (0.1, 0.1, 0.27), "Cloth", collider=False)]),
    piece("Lantern", [box("Body", (0, 0.15, 0), (0.18, 0.3, 0.18), "BlueLanternGlow", collider=False),
                      light("Glow", (0, 0.4, 0), color=(0.4, 0.6, 1), intensity=0.5, rng=2.5)]),
    piece("Cairn", [box(f"Stone{i}", (0, 0.1 + 0.17 * i, 0), (0.5 - 0.1 * i, 0.17, 0.42 - 0.08 * i),
                        "RealmStoneConcrete", collider=False, rot=[0, 25 * i, 0]) for i in range(4)]),
    obj("Nothing"),
]
catalogue = obj("Catalogue", active=False, comps=[{"type": "AllPlaces", "AllStrangePlaces": [
    {"Object": "Strange/Catalogue/Chair", "Quantity": 1}, {"Object": "Strange/Catalogue/Shoes", "Quantity": 2},
    {"Object": "Strange/Catalogue/Lantern", "Quantity": 2}, {"Object": "Strange/Catalogue/Cairn", "Indefinitely": True},
    {"Object": "Strange/Catalogue/Nothing"}]}], children=pieces)
spots = [obj(f"Spot{i}", (x, 0, z), comps=[{"type": "StrangePlace", "PlaceCollection": "Strange/Catalogue"}])
         for i, (x, z) in enumerate([(1.6, 8), (-7.5, 19), (-11.8, 33), (-4.5, 53), (5.6, 71)])]
objects.append(obj("Strange", children=[catalogue] + spots))

# ---- the last door ----
end = [
    box("FrameL", (-0.9, 1.5, 0), (0.25, 3, 0.3), "RustedMetal"),
    box("FrameR", (0.9, 1.5, 0), (0.25, 3, 0.3), "RustedMetal"),
    box("Lintel", (0, 3.05, 0), (2.05, 0.25, 0.3), "RustedMetal"),
    obj("EndDoor", (0, 1.4, 0), None, None,
        [{"type": "BoxCollider", "size": [1.55, 2.8, 0.12]},
         {"type": "DoorsAndKeys", "DoorMode": "CallFunction", "ScriptedObject": "Script",
          "FunctionName": "EndDoorForest"}],
        [box("Leaf", (0, 0, 0), (1.55, 2.8, 0.1), "PaintedMetal", collider=False),
         box("Lamp", (0, 1.6, -0.12), (0.22, 0.12, 0.08), "GoGreenGlow", collider=False)]),
    # Its board spans the frame on two posts, wide enough for the words in either language.
    box("EndBoard", (0, 3.45, -0.2), (3.8, 0.38, 0.05), "WoodPlanks", collider=False),
    box("EndBoardPostL", (-1.96, 1.82, -0.2), (0.12, 3.64, 0.12), "RustedMetal", collider=False),
    box("EndBoardPostR", (1.96, 1.82, -0.2), (0.12, 3.64, 0.12), "RustedMetal", collider=False),
    sign("EndSign", (0, 3.45, -0.24), 5502, yaw=0, size=0.035),
    light("EndLight", (0, 2.9, -1.5), color=(0.6, 1, 0.7), intensity=1.2, rng=6),
    # The note by the door.
    obj("Note", (1.8, 0.45, -0.6), [0, 20, 0], None,
        [{"type": "BoxCollider", "size": [0.5, 0.9, 0.3]},
         {"type": "ClickEffect", "AllEffects": [{"Effect": "CallFuction", "CallMessage": "ReadEndNote"}]}],
        [box("Stump", (0, -0.2, 0), (0.5, 0.5, 0.5), "Bark", collider=False),
         box("Paper", (0, 0.07, 0), (0.22, 0.01, 0.3), "PaperWriting", collider=False)]),
]
objects.append(obj("End", (2, 0, 84), children=end))

# ---- things worth reporting (each once) ----
findings = [
    clickable("WolfTracks", (-6, 0, 50), (1.4, 0.3, 1.4), "WolfFound",
              [box(f"Print{i}", (0.3 * (i % 2) - 0.15, 0.01, 0.5 * i - 0.6), (0.18, 0.02, 0.22), "Soil", collider=False)
               for i in range(4)]),
    thing("BlueWall", (-18, 1.5, 30), (6, 3, 0.4), "BlueLanternGlow", "BlueWallFound", rot=[0, 70, 0]),
    thing("JoinUs", (-3.6, 1.4, 19), (0.9, 0.6, 0.06), "WoodPlanks", "JoinUsFound", rot=[0, 80, 0]),
    thing("ComeToUs", (3.0, 1.5, 62), (0.9, 0.6, 0.06), "WoodPlanks", "ComeToUsFound", rot=[0, -70, 0]),
    thing("BlueStone", (-13.5, 0.45, 44.5), (0.9, 0.9, 0.9), "BlueLanternGlow", "BFStoneFound", rot=[20, 30, 10]),
    clickable("LostCrate", (8, 0, 70), (1, 0.9, 1), "LSCrateFound", [model("Crate", "CrateBroken", (0, 0, 0))]),
    thing("TreeBlock", (-6.8, 0.5, 4.5), (2.6, 1.0, 1.0), "BlueBark", "FoudTreeBlock", rot=[0, 35, 0]),
    clickable("Grave", (-2, 0, 30), (1.2, 1.2, 2), "GraveBFFound",
              [box("Mound", (0, 0.2, 0), (1, 0.4, 1.9), "Soil", collider=False),
               box("Cross", (0, 0.8, -0.9), (0.08, 1.2, 0.08), "Bark", collider=False),
               box("Bar", (0, 1.1, -0.9), (0.6, 0.08, 0.08), "Bark", collider=False)]),
    clickable("OldLamp", (-6.5, 0, 12), (0.5, 2.2, 0.5), "LampFound",
              [box("Pole", (0, 1.0, 0), (0.1, 2.0, 0.1), "RustedMetal", collider=False),
               box("Glass", (0, 2.05, 0), (0.25, 0.3, 0.25), "DarkGlass", collider=False)]),
    thing("EndDoorFrameMark", (3.4, 1.2, 83.8), (0.5, 2.4, 0.4), "RustedMetal", "FoundEndDoor"),
    thing("Toy", (-9.3, 0.12, 40.6), (0.22, 0.24, 0.16), "Cloth", "ToyFound"),
    clickable("FarTower", (30, 0, 80), (2, 20, 2), "TowerFound",
              [box("Mast", (0, 10, 0), (0.6, 20, 0.6), "RustedMetal", collider=False),
               box("Lamp", (0, 20.2, 0), (0.4, 0.4, 0.4), "WarnRedGlow", collider=False)]),
    obj("BeaconSpot", (9, 0, 52), comps=[{"type": "BoxCollider", "center": [0, 0.6, 0], "size": [0.4, 1.2, 0.4]},
                                         {"type": "ClickEffect", "AllEffects": [
                                             {"Effect": "ShowMessage", "DialogID": 5521},
                                             {"Effect": "CallFuction", "CallMessage": "Beacon18"}]}],
        children=[box("Stake", (0, 0.6, 0), (0.12, 1.2, 0.12), "RustedMetal", collider=False),
                  box("Socket", (0, 1.25, 0), (0.2, 0.1, 0.2), "GunMetal", collider=False)]),
]
objects.append(obj("Findings", children=findings))

# ---- the radio's words and the dialogs, by the slots the story reads ----
dialogs = [
    talk("RadioFindDoor", 5503, [(5504, "close")]),
    talk("RadioKnockAgain", 5505, [(5504, "close")]),
    talk("RadioGoHome", 5506, [(5504, "close")]),
    talk("RadioAgent", 5507, [(5504, "close")]),
    talk("DoorAgent", 5508, [(5509, "close")]),
    talk("DoorDClass", 5510, [(5511, "call", "BWorldDoorD"), (5512, "call", "HitBDoor"), (5513, "close")]),
    dialog_obj("StrangerTalk", 5514, [(5515, "call", "ForestAnonAgree"), (5516, "call", "GoToKeyPlace"),
                                      reply_to(5517, "Camp/KeyTold"), (5519, "close")]),
]
objects.append(obj("Dialogs", children=dialogs))

# The D-class is dropped beside the door looking up the trail towards the first lanterns, not at the pine
# in front of the drop.
points = [point("FromBlueDoor", (0, 1.0, 0), 0), point("DClassDrop", (1.5, 1.0, 1.0), facing((1.5, 1), TRAIL[1])),
          # Led to the ring of stones, the agent stands at its edge looking at the key in the middle.
          point("KeyPlace", (-22.6, 1.0, 57), facing((-22.6, 57), (-24, 58))),
          point("KeyPlaceAfter", (2.5, 1.0, 79), 0)]
objects.append(obj("Points", children=points))

# The whole forest is one region; its look is the level's own fog, so the region only names the place.
# The forest is a place of dusk already: at night its blue fog dims less than the open places' do.
objects.append(obj("Regions", children=[region("BlueForest", (0, 5, (Z0 + Z1) / 2), (X1 - X0, 14, Z1 - Z0),
                                               "BlueForest", "DetectOnly", look=(FOG, 1.0, 0.7))]))

slots = [None] * 26
slots[0] = "Dialogs/RadioFindDoor"
slots[1] = "Dialogs/RadioKnockAgain"
slots[2] = "Dialogs/RadioGoHome"
slots[3] = "Dialogs/RadioAgent"
slots[4] = "Dialogs/DoorAgent"
slots[5] = "Dialogs/DoorDClass"
slots[9] = "Points/KeyPlace"
slots[10] = "Dialogs/StrangerTalk"
slots[11] = "Wolf"
slots[25] = "Points/KeyPlaceAfter"
exits = [None] * 5
exits[1] = "Points/FromBlueDoor"
exits[4] = "Points/DClassDrop"
beacons = [None] * 6
beacons[1] = "Findings/BeaconSpot"
beacons[5] = "FPSController/MainCamera/Compass"

rig = {"prefab": "LevelRig", "set": {
    "FPSController.position": [0, 1.0, 0],
    "FPSController#CharacterController.stepOffset": 0.4,
    "Script#EventHandler.ObjectsDep": labelled(slots, {
        0: "D-class radio dialog, mission stage up to 1: find the door", 1: "D-class radio dialog, stage 2: knock again",
        2: "D-class radio dialog, stage 3: go to the last door", 3: "agent radio dialog",
        4: "dialog of the door in the trees, agent", 5: "dialog of the door in the trees, D-class (knock, hit)",
        9: "key place before the second key is taken (go to)", 10: "dialog of the stranger by the fire",
        11: "what a blow on the door lets out", 25: "key place after the second key (go to)"}),
    "Script#EventHandler.ExitPoints": labelled(exits, {1: "arrival through the blue door", 4: "D-class drop point"}),
    "Script#EventHandler.Beacons": labelled(beacons, {1: "beacon spot (Beacon18)", 5: "compass"}),
    "Interface#AllGUI.InGameSaveOption": False},
    "add": {"FPSController": [{"type": "ControlsHint"}]}}
objects.insert(0, rig)

settings = {"RenderSettings": {"fog": True, "fogColor": list(FOG), "fogStartDistance": 1,
                               "fogEndDistance": 26, "skybox": "material:ForestNightSky",
                               "ambientLight": [0.07, 0.1, 0.2]}}
here = os.path.dirname(os.path.abspath(__file__))
write(os.path.join(here, "..", "..", "data", "scenes", "Forest.json"),
      "The blue forest, written by tools/levels/forest.py (change it there and run it again).", settings, objects)
merge_lines(LINES)
