#!/usr/bin/env python3
# Writes data/scenes/Bunker_combat.json: the world inside the wardrobe. Behind the wardrobe's back lies a
# papered back room (the hub, where everyone arrives); from it a door opens on the endless maze of rooms
# at the world's origin, an opening leads to a stairwell that goes down fifty floors to a sealed exit,
# and a steel door gives on the ward where the dead walk. Deep floors, the maze's first tile and the ward
# each have a door straight back to the back room, where the wardrobe's door leads out.
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from kit import (box, call_on_click, dialog, door_frame, light, message_on_click, model, obj, read_prefab,
                 shaded_lamp, sign, slab, slot, sound_registry, trim, wall_x, wall_z, write)

# The registry of the rig with the void's drone for a bed, and the radio's burst under the name the story
# plays it by.
registry = sound_registry("sound:Ambient_Void", 0.55)
registry.append({"Sound": "sound:Radio_Burst", "TypeOfSound": "InGameSound", "Volume": 0.8, "Name": "Radio"})
objects = [{"prefab": "ItemCatalogue"},
           {"prefab": "SoundRig", "set": {"Sounds#Sounds.AllUsnigSounds": registry}}]


def region(name, pos, size, region_name, kind, only=None):
    """A region box on the layer that bodies and the scanner pass through."""
    c = {"type": "RegionControl", "RegionName": region_name, "RegionType": kind}
    if only:
        c["RegionOnly"] = only
    o = obj(name, pos, comps=[{"type": "BoxCollider", "isTrigger": True, "size": list(size)}, c])
    o["layer"] = 2
    return o


def finding(name, pos, scale, material, handler, rot=None):
    """Something worth a look: clicked, it tells the story what was found."""
    return obj(name, pos, rot, scale, [{"type": "MeshFilter", "mesh": "mesh:cube"},
                                       {"type": "MeshRenderer", "materials": ["material:" + material]},
                                       {"type": "BoxCollider"}, call_on_click(handler)])


def teleport(name, pos, yaw, exit_point, leaf="Door", lamp=(0.9, 0.75, 0.5)):
    """A door that puts whoever opens it at another place of the level."""
    return obj(name, pos, [0, yaw, 0], None,
               [{"type": "BoxCollider", "center": [0, 1.1, 0], "size": [1.2, 2.2, 0.12]},
                {"type": "DoorsAndKeys", "DoorMode": "Teleport", "ExitHere": exit_point}],
               [box("Leaf", (0, 1.1, 0), (1.2, 2.2, 0.08), leaf, collider=False),
                box("Handle", (0.45, 1.0, -0.07), (0.06, 0.22, 0.05), "StairRail", collider=False),
                light("Glow", (0, 2.45, -0.4), color=lamp, intensity=0.7, rng=3)])


# ---------------------------------------------------------------------------------------------------
# The back room (the hub), far east of the maze, on the stairwell's top floor band (0 <= y < 3).
HX0, HX1, HZ0, HZ1, HH = 144, 156, -6, 6, 2.9
hub = []
hub += slab("Floor", HX0, HX1, HZ0, HZ1, -0.15, "WoodPlanks")
hub += slab("Ceiling", HX0, HX1, HZ0, HZ1, HH + 0.15, "ConcreteCracked", collider=False)
hub += wall_x("South", HZ0 - 0.15, HX0 - 0.3, HX1 + 0.3, 0, HH, "Wallpaper", gaps=[(149.3, 150.7, 2.3)])
hub += wall_x("North", HZ1 + 0.15, HX0 - 0.3, HX1 + 0.3, 0, HH, "Wallpaper", gaps=[(149.3, 150.7, 2.3)])
hub += wall_z("West", HX0 - 0.15, HZ0, HZ1, 0, HH, "Wallpaper", gaps=[(-0.7, 0.7, 2.3)])
hub += wall_z("East", HX1 + 0.15, HZ0, HZ1, 0, HH, "Wallpaper", gaps=[(-1.0, 1.0, 2.3)])
# The passage from the east doorway to the stairwell's top floor.
hub += [box("PassageFloor", (156.65, -0.1, 0), (1.0, 0.2, 2.0), "ConcreteStained"),
        box("PassageA", (156.65, 1.15, -1.1), (1.0, 2.3, 0.2), "ConcreteStained"),
        box("PassageB", (156.65, 1.15, 1.1), (1.0, 2.3, 0.2), "ConcreteStained"),
        box("PassageTop", (156.65, 2.4, 0), (1.0, 0.2, 2.4), "ConcreteStained", collider=False)]
hub += [
    # The wardrobe seen from behind: coats hang in the doorway the player came through.
    obj("WardrobeDoor", (150, 0, HZ0 - 0.05), [0, 0, 0], None,
        [{"type": "BoxCollider", "center": [0, 1.15, 0], "size": [1.4, 2.3, 0.12]},
         {"type": "DoorsAndKeys", "DoorMode": "CallFunction", "ScriptedObject": "Script", "FunctionName": "DoorInWardobe"}],
        [box("Leaf", (0, 1.15, 0), (1.4, 2.3, 0.08), "HallDoorWood", collider=False),
         box("Knob", (0.55, 1.05, 0.07), (0.06, 0.06, 0.06), "StairRail", collider=False)]),
    sign("WardrobeSign", (150, 2.55, HZ0 + 0.02), 6030, yaw=180, size=0.05),
    finding("Coats", (148.6, 1.3, -5.7), (0.9, 1.2, 0.25), "Cloth", "WardInsideFound"),
    finding("RustyBarrel", (145.2, 0.45, 4.8), (0.7, 0.9, 0.7), "RustedMetal", "RustyBarrelInspected"),
    finding("RustyDoor", (HX0 + 0.02, 1.1, -3.5), (0.06, 2.2, 1.1), "RustedMetal", "RustyDoorInspected"),
    finding("Pipe", (155.7, 2.55, 3.5), (0.16, 0.16, 5.0), "PaintedMetal", "UndamagedPipeFound"),
    model("Chair", "Chair", (147.6, 0, 4.6), [0, 200, 0]),
    model("Table", "Table", (146.6, 0, 3.6), [0, 90, 0], collider=([0, 0.4, 0], [1.6, 0.8, 0.9])),
    model("Bed", "Bed", (153.4, 0, 4.6), [0, 180, 0]),
    model("Radiator", "Radiator", (155.8, 0, -3.6), [0, -90, 0]),
    sign("Scrawl", (153.1, 1.85, HZ1 - 0.02), 6031, yaw=0, size=0.03, color=(0.7, 0.14, 0.1)),
    # The ways on: the maze through the west door, the ward through the north one, the stairs east.
    teleport("MazeDoor", (HX0 + 0.1, 0, 0), 90, "Points/MazeArrival"),
    sign("MazeSign", (HX0 + 0.02, 2.55, 0), 6032, yaw=-90, size=0.05),
    teleport("WardDoor", (150, 0, HZ1 - 0.1), 180, "Points/WardArrival", leaf="RustedMetal", lamp=(1, 0.3, 0.2)),
    sign("WardSign", (150, 2.55, HZ1 - 0.02), 6033, yaw=0, size=0.05, color=(0.95, 0.4, 0.3)),
    # Beside the ward door, a box of rounds someone left for whoever goes in next: taken, it is gone.
    box("RoundsStand", (151.6, 0.3, HZ1 - 0.45), (0.7, 0.6, 0.5), "WoodPlanks"),
    obj("RoundsBox", (151.6, 0.7, HZ1 - 0.45), [0, 8, 0], None,
        [{"type": "BoxCollider", "size": [0.5, 0.2, 0.35]},
         {"type": "Click3DHandler", "Mode": "GiveItem", "AddVal": 39, "QuantityMin": 4, "QuantityMax": 8}],
        [box("Box", (0, 0, 0), (0.5, 0.2, 0.35), "GunMetal", collider=False),
         box("Lid", (0, 0.12, 0.04), (0.52, 0.04, 0.3), "PaintedMetal", collider=False),
         sign("Label", (0, 0.01, -0.181), 8110, yaw=0, size=0.008, color=(0.9, 0.8, 0.5))]),
    sign("StairSign", (HX1 - 0.02, 2.55, 0), 6034, yaw=90, size=0.05),
    # A mount for a beacon by the way down, where its signal would carry down the well.
    obj("BeaconSpot", (155.3, 0, -1.9), comps=[{"type": "BoxCollider", "center": [0, 0.6, 0], "size": [0.4, 1.2, 0.4]},
                                               call_on_click("Beacon19")],
        children=[box("Stake", (0, 0.6, 0), (0.12, 1.2, 0.12), "RustedMetal", collider=False),
                  box("Socket", (0, 1.25, 0), (0.2, 0.1, 0.2), "GunMetal", collider=False),
                  box("Plate", (0.03, 1.45, 0), (0.02, 0.18, 1.3), "PaintedMetal", collider=False),
                  sign("Label", (0.01, 1.45, 0), 7100, yaw=90, size=0.025, color=(0.4, 1, 0.5))]),
]
# Skirting and steel frames round the four doorways; the lamp's flex runs along the ceiling to the wall.
hub += trim("Skirt", HX0, HX1, HZ0, HZ1, [(150, HZ0, 0.7), (150, HZ1, 0.7), (HX0, 0, 0.7), (HX1, 0, 1.0)],
            material="WoodPlanks")
hub += [door_frame("SouthFrame", 150, HZ0 - 0.15, 1.4, 2.3), door_frame("NorthFrame", 150, HZ1 + 0.15, 1.4, 2.3),
        door_frame("WestFrame", HX0 - 0.15, 0, 1.4, 2.3, "z"), door_frame("EastFrame", HX1 + 0.15, 0, 2.0, 2.3, "z"),
        box("Flex", (147, HH - 0.02, -1), (6, 0.03, 0.03), "BoardBlack", collider=False),
        box("DampStain", (HX0 + 0.01, 1.9, 3.2), (0.01, 1.4, 1.6), "Soil", collider=False)]
objects.append(obj("Hub", children=hub))
objects.append(obj("HubLights", children=[
    shaded_lamp("HubLamp", (150, HH - 0.3, -1), (1, 0.7, 0.42), 1.5, 8, shadows=True, spot=150),
    light("WardrobeGlow", (150, 1.8, -5.2), color=(0.6, 0.55, 0.45), intensity=0.6, rng=3),
    light("BedsideBulb", (153.5, 1.9, 3.5), color=(1, 0.7, 0.45), intensity=0.9, rng=6)]))

# ---------------------------------------------------------------------------------------------------
# The stairwell: its top floor beside the back room; floors of 3 go down fifty times to the last room.
SX, SZ = 157.15, -3.0  # the top floor's pivot: the walkway's corner, the doorway at local z 3
stair_mats = ["material:ConcreteStained", "material:PaintedMetal", "material:RustedMetal"]


def number():
    return obj("Number", (0.02, 2.2, 3), [0, 270, 0], None,
               [{"type": "TextMesh", "text": "", "characterSize": 0.1, "fontSize": 64, "anchor": "MiddleCenter",
                 "color": [0.9, 0.88, 0.8, 1]}])


def flight(name, extra=(), lamp=(0.8, 0.9, 1.0), intensity=0.9):
    return obj(name, comps=[{"type": "MeshFilter", "mesh": "mesh:corridor/StairFloor"},
                            {"type": "MeshRenderer", "materials": stair_mats},
                            {"type": "MeshCollider"}, {"type": "RoomNumberSign"}],
               children=[number(), light("Tube", (1, 2.7, 3), color=lamp, intensity=intensity, rng=7)] + list(extra))


def crawler(place, pos, yaw):
    """The crawler prefab written out inside a room template at `place` (the corridor copies templates
    with everything in them, and a copy's references follow it to its own parts)."""
    root = read_prefab("Crawler")["objects"][0]

    def anchor(v):
        if isinstance(v, dict):
            return {k: anchor(x) for k, x in v.items()}
        if isinstance(v, list):
            return [anchor(x) for x in v]
        return place + "/" + v if isinstance(v, str) and v.startswith("Crawler/") else v
    root = anchor(root)
    root["position"], root["rotation"] = list(pos), [0, yaw, 0]
    return root


back_door = teleport("BackDoor", (0.1, 0, 4.3), 90, "Points/FromLadder", leaf="RustedMetal", lamp=(0.4, 1, 0.5))
rooms = [
    flight("Flight"),
    flight("FlightDim", intensity=0.35),
    flight("FlightPipes", [model("Pipes", "PipeRun", (0.2, 2.5, 3), [0, 0, 0])], intensity=0.6),
    flight("FlightRed", lamp=(1, 0.25, 0.15), intensity=0.8),
    # Deep floors: a steel door in the walkway wall leads straight back to the back room.
    flight("DeepDoor", [back_door, sign("Up", (0.05, 2.45, 4.3), 6035, yaw=-90, size=0.045, color=(0.4, 1, 0.5))],
           lamp=(0.6, 1, 0.6), intensity=0.6),
    # The darkest deep floors: something waits crouched at the far end of the walkway.
    flight("DeepDoorDark", [back_door, sign("Up", (0.05, 2.45, 4.3), 6035, yaw=-90, size=0.045, color=(0.4, 1, 0.5)),
                            crawler("LadderRooms/DeepDoorDark", (1.0, 0, 0.9), 20)],
           intensity=0.25),
]
# The last room: the flight comes down, a barred door locked with the red card, and behind it the exit.
bottom_extra = [
    # The flight comes down at the north end; the walkway leads south to a barred door, and behind it, in
    # a pen walled off from the flight, the exit.
    # Hung on the walkway's west wall, it swings back against that wall.
    obj("SealedDoor", (0.02, 0, 2.3), None, None,
        [{"type": "BoxCollider", "center": [0.98, 1.15, 0], "size": [1.96, 2.3, 0.12]},
         {"type": "DoorsAndKeys", "DoorMode": "Door", "LockedWithKey": True, "KeyItemID": 30, "Angle": -95}],
        [box("Leaf", (0.98, 1.15, 0), (1.96, 2.3, 0.08), "RustedMetal", collider=False),
         box("CardSlot", (1.7, 1.2, 0.07), (0.12, 0.2, 0.04), "WarnRedGlow", collider=False)]),
    box("Pen", (2.0, 1.5, 1.15), (0.12, 3.0, 2.3), "PaintedMetal"),
    box("PenTop", (1.0, 2.65, 2.3), (2.0, 0.7, 0.12), "PaintedMetal"),
    obj("Exit", (1.0, 1.1, 0.12), None, (1.4, 2.2, 0.1),
        [{"type": "MeshFilter", "mesh": "mesh:cube"}, {"type": "MeshRenderer", "materials": ["material:GoGreenGlow"]},
         {"type": "BoxCollider"}, call_on_click("ExitFound")]),
    sign("ExitSign", (1.0, 2.45, 0.2), 6036, yaw=180, size=0.05, color=(0.4, 1, 0.5)),
    finding("FirstLock", (0.05, 1.2, 5.4), (0.06, 0.5, 0.4), "RustedMetal", "LockedDoor1IterFound"),
    back_door,
]
rooms.append(obj("LastRoom", comps=[{"type": "MeshFilter", "mesh": "mesh:corridor/StairFloor"},
                                    {"type": "MeshRenderer", "materials": stair_mats},
                                    {"type": "MeshCollider"}, {"type": "RoomNumberSign"}],
                 children=[number(), light("Warning", (1, 2.6, 1.5), color=(1, 0.25, 0.18), intensity=1.4, rng=8)]
                 + bottom_extra))
objects.append(obj("LadderRooms", active=False, children=rooms))

objects.append(obj("StairTop", (SX, 0, SZ), comps=[{"type": "MeshFilter", "mesh": "mesh:corridor/StairTop"},
                                                   {"type": "MeshRenderer", "materials": stair_mats},
                                                   {"type": "MeshCollider"}],
                   children=[obj("Number", (4.38, 2.2, 3), [0, 90, 0], None,
                                 [{"type": "TextMesh", "text": "0", "characterSize": 0.1, "fontSize": 64,
                                   "anchor": "MiddleCenter", "color": [0.9, 0.88, 0.8, 1]}]),
                             light("Tube", (1, 2.7, 3), color=(0.85, 0.95, 1.0), intensity=1.0, rng=8),
                             finding("Cage", (0.5, 0.6, 5.3), (0.8, 1.2, 0.8), "StairRail", "CageFoundLaddder")]))
parts = [{"ObjectGen": "LadderRooms/Flight"}, {"ObjectGen": "LadderRooms/Flight"},
         {"ObjectGen": "LadderRooms/FlightDim", "AppearFromStart": 4},
         {"ObjectGen": "LadderRooms/FlightPipes", "AppearFromStart": 2},
         {"ObjectGen": "LadderRooms/FlightRed", "AppearFromStart": 12},
         {"ObjectGen": "LadderRooms/DeepDoor", "AppearFromStart": 24},
         {"ObjectGen": "LadderRooms/DeepDoor", "AppearFromStart": 24},
         {"ObjectGen": "LadderRooms/DeepDoorDark", "AppearFromStart": 30}]
objects.append(obj("Ladder", comps=[
    {"type": "CorridorGenerate", "GetSizesFrom": "InputSizes", "InputSizes": [4.8, 3, 6.4], "GenOrientation": "VerticalY",
     "GenDirection": "Minus", "FirstRoom": 0, "LastRoom": 50, "StartObject": "StairTop",
     "EndObject": "LadderRooms/LastRoom", "PartsToGenerate": parts}]))

# ---------------------------------------------------------------------------------------------------
# The maze at the world's origin: rooms of papered walls and bare boards, open to a black sky.
TILE_MATS = ["material:WoodPlanks", "material:Wallpaper", "material:ConcreteCracked", "material:ConcreteStained"]
KINDS = {  # mesh, sides Up, Down, Left, Right ("O" open, "W" wall)
    "Crossing": ("Crossing", "OOOO"), "Junction": ("Junction", "OWOO"), "Straight": ("Straight", "WWOO"),
    "Corner": ("Corner", "OWOW"), "DeadEnd": ("DeadEnd", "OWWW"), "Block": ("Block", "WWWW"),
    "Arch": ("Arch", "WWOO"),
}
SIDE = {"O": "Open", "W": "Wall"}


def tile(name, kind, mats=TILE_MATS, extra=()):
    mesh, sides = KINDS[kind]
    info = {"type": "ObjectInfo"}
    for key, s in zip(("Up", "Down", "Left", "Right"), sides):
        info["OwnSide" + key] = SIDE[s]
        info["ConnectWith" + key] = [SIDE[s]]
    return obj(name, comps=[{"type": "MeshFilter", "mesh": "mesh:maze/" + mesh},
                            {"type": "MeshRenderer", "materials": list(mats)},
                            {"type": "MeshCollider"}, info], children=list(extra))


weights = [("Crossing", 6), ("Straight", 14), ("Corner", 16), ("Junction", 12), ("DeadEnd", 5), ("Block", 4),
           ("Arch", 3)]
lamp_tile = tile("WardLamp", "Junction", extra=[light("Bulb", (0, 2.6, 0), color=(1, 0.6, 0.3), intensity=1.1, rng=6)])
tiles = [tile("Ward" + k, k) for k, _ in weights] + [lamp_tile]
entries = []
for k, n in weights:
    entries += ["WardrobeTiles/Ward" + k] * n
entries += ["WardrobeTiles/WardLamp"] * 5
# The pinned tiles (children are placed from the tile's middle): the first room, with the door back
# standing behind whoever arrives; the way east to the dark room; the finds around the start.
start = tile("MazeStart", "Crossing", extra=[
    teleport("BackDoor", (0, 0, -1.7), 0, "Points/FromMaze", leaf="HallDoorWood"),
    light("Bulb", (0, 2.6, 0.5), color=(1, 0.7, 0.4), intensity=1.3, rng=7)])
dark = tile("DarkRoom", "Crossing", mats=["material:BoardBlack"] * 4, extra=[
    obj("Dark", (0, 1, 0), comps=[{"type": "FindLocation", "Action": "CallFunction", "TriggerDistance": 2.5,
                                   "ObjectToCall": "Script", "CallMessege": "DMissionDarkW"}])])
# The last lit room before the dark: one bulb, failing.
last_lamp = tile("LastLamp", "Crossing", extra=[
    light("Bulb", (0, 2.6, 0), color=(1, 0.55, 0.3), intensity=0.8, rng=6),
    box("Glass", (0, 2.75, 0), (0.1, 0.12, 0.1), "LampGlow", collider=False)])
school = tile("SchoolRoom", "Crossing", extra=[
    model("Desk", "Table", (0.4, 0, -1.9), None, collider=([0, 0.4, 0], [1.6, 0.8, 0.9])),
    finding("SchoolDesk", (0.4, 0.85, -1.9), (0.9, 0.06, 0.5), "WoodPlanks", "ShoolTableFound"),
    model("Chair", "Chair", (0.5, 0, -1.1), [0, 190, 0]),
    light("Bulb", (0, 2.6, 0), color=(0.9, 0.8, 0.6), intensity=0.7, rng=5)])
wolf = tile("WolfRoom", "Corner", extra=[finding("Wolf", (0.3, 0.45, 0.5), (1.1, 0.7, 0.45), "Cloth", "WolfFoundInWardrobe",
                                                 rot=[0, 35, 0])])
brick = tile("BrickRoom", "Straight", extra=[
    finding("BrickFigure", (1.6, 1.1, 0), (0.6, 2.2, 0.4), "ConcreteCracked", "BrickMonsterFound"),
    box("BrickHead", (1.6, 2.4, 0), (0.35, 0.35, 0.35), "ConcreteCracked", collider=False)])
small = tile("SmallRoom", "DeadEnd", extra=[
    finding("Cupboard", (0, 0.5, 0), (0.7, 1.0, 0.5), "WoodPlanks", "AbnormalSmallRoom"),
    obj("Item32", (0, 1.05, 0), [0, 30, 0], (0.18, 0.1, 0.12),
        [{"type": "MeshFilter", "mesh": "mesh:cube"}, {"type": "MeshRenderer", "materials": ["material:WarnRedGlow"]},
         {"type": "BoxCollider"}, {"type": "TakableItem", "ItemID": 32, "QuantityMin": 1, "QuantityMax": 2}]),
    light("Glow", (0, 1.6, 0.6), color=(1, 0.3, 0.2), intensity=0.6, rng=3)])
tiles += [start, dark, last_lamp, school, wolf, brick, small]
objects.append(obj("WardrobeTiles", active=False, comps=[{"type": "GenCollection", "ObjectSize": 6,
                                                          "TileObjects": entries}], children=tiles))
pinned = [("MazeStart", 0, 0, None), ("WardCrossing", 1, 0, None), ("SchoolRoom", 2, 0, None),
          ("LastLamp", 3, 0, None), ("DarkRoom", 4, 0, None),
          ("WardCrossing", 0, 1, None), ("BrickRoom", 0, 2, None), ("WolfRoom", -1, 0, None),
          ("WardCrossing", 0, -1, None), ("SmallRoom", -1, -1, None)]
maze = [{"type": "LevelGenerate", "GenCollection": "WardrobeTiles", "LocationSize": 36, "ZonePoolLength": 30,
         "StartPointY": 0, "LocationName": "Wardobe"}]
for name, x, z, rot in pinned:
    p = {"type": "PreGenObject", "GenObject": "WardrobeTiles/" + name, "CoordinateX": x, "CoordinateZ": z}
    if rot:
        p["RotateMode"] = rot
    maze.append(p)
objects.append(obj("Wardrobe", comps=maze))

# ---------------------------------------------------------------------------------------------------
# The ward, far west: a long tiled room under failing tubes, the dead standing among the beds.
WX0, WX1, WZ0, WZ1, WH = -160, -140, -8, 8, 3.2
ward = []
ward += slab("Floor", WX0, WX1, WZ0, WZ1, -0.15, "CeramicTiles")
ward += slab("Ceiling", WX0, WX1, WZ0, WZ1, WH + 0.15, "ConcreteCracked", collider=False)
ward += wall_x("South", WZ0 - 0.15, WX0 - 0.3, WX1 + 0.3, 0, WH, "ConcreteStained")
ward += wall_x("North", WZ1 + 0.15, WX0 - 0.3, WX1 + 0.3, 0, WH, "ConcreteStained")
ward += wall_z("West", WX0 - 0.15, WZ0, WZ1, 0, WH, "CeramicTiles")
ward += wall_z("East", WX1 + 0.15, WZ0, WZ1, 0, WH, "CeramicTiles")
for i, x in enumerate((-156, -152, -148, -144)):
    ward += [model(f"BedS{i}", "Bed", (x, 0, -6.6), [0, 0, 0]), model(f"BedN{i}", "Bed", (x, 0, 6.6), [0, 180, 0])]
ward += [
    teleport("BackDoor", (WX1 - 0.1, 0, 0), -90, "Points/FromWard", leaf="RustedMetal", lamp=(0.4, 1, 0.5)),
    finding("Barrel", (-158.8, 0.45, -1.5), (0.7, 0.9, 0.7), "RustedMetal", "RustuBarrelFound"),
    finding("BrokenPipe", (-150, 2.9, -7.7), (8, 0.16, 0.16), "RustedMetal", "DamagedPipeFound"),
    obj("Ghost", (-158.5, 0, 5.5), [0, 140, 0], None,
        [{"type": "ModelInstance", "model": "model:WispBody", "colliders": False},
         {"type": "BoxCollider", "center": [0, 1.2, 0], "size": [0.7, 2.0, 0.7]}, call_on_click("GhostFoundD")]),
    # The sealed sample rides on a trolley that stands somewhere else in every game (the places below).
    obj("SampleTrolley", (-159.2, 0, 0.5), [0, 0, 0], None, children=[
        # A tray and a shelf on four thin legs.
        box("Trolley", (0, 0.88, 0), (0.6, 0.05, 1.0), "RustedMetal"),
        box("Shelf", (0, 0.25, 0), (0.56, 0.04, 0.94), "RustedMetal", collider=False),
        *[box(f"Leg{i}", (x, 0.44, z), (0.04, 0.88, 0.04), "StairRail", collider=False)
          for i, (x, z) in enumerate([(-0.27, -0.47), (0.27, -0.47), (-0.27, 0.47), (0.27, 0.47)])],
        obj("Item29", (0, 0.95, 0), [0, 10, 0], (0.1, 0.3, 0.1),
            [{"type": "MeshFilter", "mesh": "mesh:cube"}, {"type": "MeshRenderer", "materials": ["material:DarkGlass"]},
             {"type": "BoxCollider"}, {"type": "TakableItem", "ItemID": 29, "QuantityMin": 1, "QuantityMax": 2}]),
        light("Glint", (0, 1.5, 0), color=(0.5, 0.7, 0.9), intensity=0.35, rng=2.5)]),
    sign("WardWords", (WX0 + 0.02, 1.8, -4), 6037, yaw=-90, size=0.06, color=(0.55, 0.1, 0.08)),
]
# The tubes the wall lights come from, in steel housings; the far one hangs bare on its wires.
for name, x, z, length in (("TubeSouth", -151, -7.85, 1.4), ("TubeNorth", -147, 7.85, 1.4)):
    ward += [box(name + "Housing", (x, 2.4, z), (length + 0.1, 0.12, 0.1), "GunMetal", collider=False),
             box(name + "Glass", (x, 2.37, z + (0.05 if z < 0 else -0.05)), (length, 0.06, 0.04), "LampGlow",
                 collider=False)]
ward += [box("TubeFarGlass", (-157, 2.52, -0.5), (0.05, 0.05, 1.2), "LampGlow", collider=False),
         box("TubeFarWire0", (-157, 2.87, -1.0), (0.01, 0.66, 0.01), "BoardBlack", collider=False),
         box("TubeFarWire1", (-157, 2.87, 0.0), (0.01, 0.66, 0.01), "BoardBlack", collider=False)]
ward += trim("Skirt", WX0, WX1, WZ0, WZ1, [(WX1, 0, 0.7)])
objects.append(obj("Ward", children=ward))
# Where the trolley may stand, drawn from the level seed; the list's last place is never drawn, so it is
# left empty.
sample_places = [("FarWall", (-159.2, 0, 0.5), 0), ("SouthBeds", (-150, 0, -6.3), 90),
                 ("DoorCorner", (-141.4, 0, 6.4), 30), ("MiddleAisle", (-155, 0, -1.0), -20)]
objects.append(obj("SamplePlaces", (-150, 0, 0), comps=[
    {"type": "ObjectAtRandPlace", "UseRotation": True,
     "PossiblePlaces": [slot(f"SamplePlaces/{n}", f"place {i}: {label}") for i, (n, label) in enumerate(
         [("FarWall", "by the far wall"), ("SouthBeds", "between the south beds"),
          ("DoorCorner", "in the corner by the door"), ("MiddleAisle", "in the middle aisle")])]
     + [slot(None, "never drawn: the list's last place")],
     "PossibleObjects": [slot("Ward/SampleTrolley", "the trolley with the sealed sample")]}],
    children=[obj(n, (x + 150, y, z), [0, yaw, 0]) for n, (x, y, z), yaw in sample_places]))
objects.append(obj("WardLights", children=[
    shaded_lamp("WardLamp0", (-154, WH - 0.3, 0), (0.75, 0.9, 0.85), 1.8, 9, shadows=True, spot=150),
    shaded_lamp("WardLamp1", (-148, WH - 0.3, 0.5), (0.75, 0.9, 0.85), 1.6, 8, shadows=True, spot=150),
    light("BedGlow", (-157, 1.2, 5), color=(0.5, 0.6, 0.9), intensity=0.5, rng=4),
    # Tubes along the walls that light the ones standing between the beds from the side.
    light("TubeSouth", (-151, 2.4, -7.2), color=(0.6, 0.85, 0.75), intensity=0.9, rng=7),
    light("TubeNorth", (-147, 2.4, 7.2), color=(0.6, 0.85, 0.75), intensity=0.8, rng=7),
    light("TubeFar", (-157, 2.4, -0.5), color=(0.7, 0.8, 0.9), intensity=0.6, rng=6)]))
# The dead: husks whose bodies the story knows by "Zombie" in their names.
for i, (x, z, yaw) in enumerate([(-152, -3, 60), (-147, 4, 200), (-156, 2.5, 120)]):
    objects.append({"prefab": "Husk", "set": {"Husk.position": [x, 0, z], "Husk.rotation": [0, yaw, 0],
                                              "Husk.name": f"Zombie{i}", "Husk/Body.name": f"ZombieBody{i}",
                                              "Husk/Mind#NPCAndMonsterAI.AlarmRange": 9,
                                              "Husk/Mind#NPCAndMonsterAI.Experience": 35}})
# Whoever puts all three down again has learnt enough from it to come out steadier: the level's rules raise
# the player's level once the experience is there.
objects.append(obj("Rules", comps=[{"type": "GameMechanics", "Leveling": True}]))

# ---------------------------------------------------------------------------------------------------
objects.append(obj("Points", children=[
    obj("FromWardrobe", (150, 1.0, -4.5), [0, 0, 0]),
    obj("FromMaze", (145.5, 1.0, 0), [0, 90, 0]),
    obj("FromLadder", (155, 1.0, 0), [0, -90, 0]),
    obj("FromWard", (150, 1.0, 4.5), [0, 180, 0]),
    obj("MazeArrival", (3, 1.0, 2.4), [0, 0, 0]),
    obj("WardArrival", (-141.2, 1.0, 0), [0, -90, 0])]))

objects.append(obj("Regions", children=[
    region("Maze", (0, 3, 0), (240, 10, 240), "Wardobe", "DarkDungeon", only="Wardrobe"),
    region("Stairs", (SX + 2.4, -75, SZ + 3.2), (5.2, 160, 6.8), "Ladder", "Dungeon", only="Ladder"),
    region("BackRoom", (150.4, 1.5, 0), (13.4, 3.5, 12.4), "Dungeon", "Dungeon"),
    region("WardRoom", (-150, 1.6, 0), (20.4, 3.6, 16.4), "ZombieWorld", "DarkDungeon"),
]))

# The radio voice once the dark room is reached.
objects.append(obj("Radio", comps=[dialog(6038, [(6039, "close")])]))

slots = [None] * 7
slots[0] = slot("Wardrobe", "maze generator: the report reads its distance from the start")
slots[1] = slot("Ladder", "stairwell generator: the report reads the floor")
slots[6] = slot("Radio", "radio voice after the dark room")
beacons = [None] * 6
beacons[2] = slot("Hub/BeaconSpot", "beacon spot (Beacon19)")
beacons[5] = slot("FPSController/MainCamera/Compass", "compass")
exits = [None] * 5
exits[4] = slot("Points/FromWardrobe", "arrival behind the wardrobe")
rig = {"prefab": "LevelRig", "set": {
    "FPSController.position": [150, 1.0, -4.5],
    "FPSController#CharacterController.stepOffset": 0.35,
    "FPSController/MainCamera#Camera.clearFlags": "SolidColor",
    "FPSController/MainCamera#Camera.backgroundColor": [0.01, 0.01, 0.012],
    "Script#EventHandler.ObjectsDep": slots,
    "Script#EventHandler.ExitPoints": exits,
    "Script#EventHandler.Beacons": beacons,
    "Interface#AllGUI.InGameSaveOption": False},
    "add": {"FPSController": [{"type": "ControlsHint"}]}}
objects.insert(0, rig)

settings = {"RenderSettings": {"fog": True, "fogColor": [0.012, 0.012, 0.016], "fogStartDistance": 2,
                               "fogEndDistance": 17, "ambientLight": [0.085, 0.08, 0.085]}}
here = os.path.dirname(os.path.abspath(__file__))
write(os.path.join(here, "..", "..", "data", "scenes", "Bunker_combat.json"),
      "The world inside the wardrobe, written by tools/levels/bunker_combat.py (change it there and run it again).",
      settings, objects)
