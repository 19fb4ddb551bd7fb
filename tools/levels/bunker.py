#!/usr/bin/env python3
# Writes data/scenes/Bunker.json: the base. A D-class subject wakes in holding cell 3, walks the cell
# corridor past the speaker that briefs them, and leaves through the one lit gate of the departure hall;
# the staff room beside the hall holds the agents' arrival points, the stash, the first-aid cabinet and
# the beacon board. North of it the agents' wing (bunker_agents.py) holds the agent story.
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from bunker_agents import build as agents_wing
from kit import (box, sound_registry, call_on_click, dialog, door_frame, light, message_on_click, model, obj, region,
                 shaded_lamp, sign, slab, trim, wall_x, wall_z, wall_lamp, write)

STAGES = [1, 10, 20, 25, 30, 35, 40]
# Every value the mission stage takes in this level: before the draw, each mission, and done (2, 3).
STAGE_VALUES = [0, 1, 2, 3, 10, 20, 25, 30, 35, 40]

objects = [{"prefab": "ItemCatalogue"},
           {"prefab": "SoundRig", "set": {"Sounds#Sounds.AllUsnigSounds": sound_registry("sound:Ambient_Bunker", 0.5)}}]

# ---- the shell: cell, corridor, hall, staff room ----
shell = []
H_CELL, H_HALL = 2.8, 4.2
# Holding cell 3: x -2..2, z 0..4, its barred doorway in the north wall.
shell += slab("CellFloor", -2, 2, 0, 4, -0.15, "ConcreteStained")
shell += slab("CellCeiling", -2, 2, 0, 4, H_CELL + 0.15, "ConcreteCracked", collider=False)
shell += wall_x("CellSouth", -0.15, -2.3, 2.3, 0, H_CELL, "ConcreteCracked")
shell += wall_z("CellWest", -2.15, 0, 4, 0, H_CELL, "ConcreteCracked")
shell += wall_z("CellEast", 2.15, 0, 4, 0, H_CELL, "ConcreteCracked")
# Corridor: x -1.5..1.5, z 4..22; the cell's north wall is the corridor's south end.
shell += wall_x("CellNorth", 4.15, -2.3, 2.3, 0, H_CELL, "ConcreteStained", gaps=[(-0.8, 0.8, 2.2)])
shell += slab("CorridorFloor", -1.5, 1.5, 4.3, 22, -0.15, "ConcreteStained")
shell += slab("CorridorCeiling", -1.5, 1.5, 4.3, 22, H_CELL + 0.15, "ConcreteCracked", collider=False)
shell += wall_z("CorridorWest", -1.65, 4.3, 22, 0, H_CELL, "ConcreteStained")
shell += wall_z("CorridorEast", 1.65, 4.3, 22, 0, H_CELL, "ConcreteStained")
# Departure hall: x -7..7, z 22..34, tall; the corridor enters in the middle of its south wall.
shell += slab("HallFloor", -7, 7, 22, 34, -0.15, "ConcreteClean")
shell += slab("HallCeiling", -7, 7, 22, 34, H_HALL + 0.15, "ConcreteCracked", collider=False)
shell += wall_x("HallSouth", 22.15, -7.3, 7.3, 0, H_HALL, "ConcreteStained", gaps=[(-1.5, 1.5, H_CELL)])
shell += wall_x("HallNorth", 34.15, -7.3, 7.3, 0, H_HALL, "PaintedMetal",
                gaps=[(x - 0.8, x + 0.8, 2.5) for x in (-5.25, -1.75, 1.75, 5.25)])
shell += wall_z("HallWest", -7.15, 22, 34, 0, H_HALL, "ConcreteStained", gaps=[(27.3, 28.7, 2.3)])
shell += wall_z("HallEast", 7.15, 22, 34, 0, H_HALL, "ConcreteStained")
# Gate alcoves behind the north wall: shallow steel niches the gate leaves close.
for i, x in enumerate((-5.25, -1.75, 1.75, 5.25)):
    shell += [box(f"AlcoveBack{i}", (x, 1.25, 35.6), (1.8, 2.5, 0.2), "RustedMetal"),
              box(f"AlcoveL{i}", (x - 0.9, 1.25, 34.95), (0.2, 2.5, 1.3), "RustedMetal"),
              box(f"AlcoveR{i}", (x + 0.9, 1.25, 34.95), (0.2, 2.5, 1.3), "RustedMetal"),
              box(f"AlcoveTop{i}", (x, 2.6, 34.95), (1.8, 0.2, 1.3), "RustedMetal"),
              box(f"AlcoveFloor{i}", (x, -0.1, 34.95), (1.8, 0.2, 1.3), "RustedMetal")]
# Staff room: x -15..-7, z 22..34, through the door in the hall's west wall.
shell += slab("StaffFloor", -15, -7.3, 22, 34, -0.15, "WoodPlanks")
shell += slab("StaffCeiling", -15, -7.3, 22, 34, H_CELL + 0.15, "ConcreteClean", collider=False)
shell += wall_x("StaffSouth", 22.15, -15.3, -7.3, 0, H_CELL, "Wallpaper")
shell += wall_x("StaffNorth", 33.85, -15.3, -7.3, 0, H_CELL, "Wallpaper", gaps=[(-9.5, -8.1, 2.3)])
shell += wall_z("StaffWest", -15.15, 22, 34, 0, H_CELL, "Wallpaper")
# Thresholds under the two doorways, where the floors of the rooms either side stop at the wall.
shell += [box("CellThreshold", (0, -0.15, 4.15), (1.8, 0.3, 0.4), "ConcreteStained"),
          box("StaffThreshold", (-7.15, -0.15, 28), (0.4, 0.3, 1.6), "WoodPlanks")]
objects.append(obj("Shell", children=shell))

# ---- the fittings every room of the base has: skirting, steel door frames, cable trays ----
fit = []
fit += trim("CellSkirt", -2, 2, 0, 4, [(0, 4, 0.8)])
fit += trim("CorridorSkirt", -1.5, 1.5, 4.3, 22, [(0, 4.3, 0.8), (0, 22, 1.5)])
fit += trim("HallSkirt", -7, 7, 22, 34, [(0, 22, 1.5), (-7, 28, 0.7)] + [(x, 34, 0.8) for x in (-5.25, -1.75, 1.75, 5.25)])
fit += trim("StaffSkirt", -15, -7.3, 22, 33.7, [(-7.3, 28, 0.7), (-8.8, 33.7, 0.7)], material="WoodPlanks")
fit += [door_frame("CellDoorFrame", 0, 4.15, 1.6, 2.2), door_frame("HallMouthFrame", 0, 22.15, 3.0, H_CELL - 0.09),
        door_frame("StaffDoorFrame", -7.15, 28, 1.4, 2.3, along="z"),
        door_frame("WingDoorFrame", -8.8, 33.85, 1.4, 2.3)]
# Cable trays under the ceilings, with the black cable that feeds the lamps dropping out of them.
fit += [box("CorridorTray", (1.38, H_CELL - 0.12, 13), (0.2, 0.05, 17.6), "GunMetal", collider=False),
        box("CorridorCable", (1.38, H_CELL - 0.09, 13), (0.05, 0.04, 17.6), "BoardBlack", collider=False),
        box("CellCable", (1.0, H_CELL - 0.02, 2), (2.0, 0.03, 0.03), "BoardBlack", collider=False),
        box("HallTrayW", (-6.8, H_HALL - 0.3, 28), (0.25, 0.06, 11.8), "GunMetal", collider=False),
        box("HallTrayE", (6.8, H_HALL - 0.3, 28), (0.25, 0.06, 11.8), "GunMetal", collider=False),
        box("HallCableE", (6.8, H_HALL - 0.26, 28), (0.08, 0.05, 11.8), "BoardBlack", collider=False),
        box("StaffTray", (-14.8, H_CELL - 0.12, 28), (0.2, 0.05, 11.6), "GunMetal", collider=False)]
# Drains in the floors, and the damp that comes through the ceiling and runs down the walls by the pipes.
fit += [box("CellDrain", (1.3, 0.004, 0.9), (0.35, 0.008, 0.35), "GunMetal", collider=False),
        box("CorridorDrain", (-0.9, 0.004, 14.2), (0.4, 0.008, 0.4), "GunMetal", collider=False),
        box("RustRun0", (-1.49, 1.3, 12.2), (0.01, 2.2, 0.12), "RustedMetal", collider=False),
        box("RustRun1", (-1.49, 1.5, 15.4), (0.01, 1.8, 0.08), "RustedMetal", collider=False),
        box("CellStain", (1.99, 0.7, 2.9), (0.01, 1.2, 0.5), "Soil", collider=False)]
objects.append(obj("Fittings", children=fit))

# ---- light: bare and sparse; the dark between the lamps is part of the place ----
lights = [
    shaded_lamp("CellLamp", (0, H_CELL - 0.3, 2), (1, 0.62, 0.36), 1.6, 6, shadows=True, spot=140),
    shaded_lamp("CorridorLamp0", (0, H_CELL - 0.3, 9), (0.9, 0.8, 0.62), 1.8, 7, shadows=True, spot=150),
    # Further on the ceiling lamp is gone: a caged fitting on the wall lights the warning beside it.
    wall_lamp("CorridorLamp1", (-1.5, 2.3, 17.6), 90, (0.9, 0.8, 0.62), 1.1, 5),
    shaded_lamp("HallLamp", (0, H_HALL - 0.3, 26), (0.85, 0.85, 0.8), 2.6, 11, shadows=True, spot=150),
    shaded_lamp("StaffLamp", (-11, H_CELL - 0.3, 28), (1, 0.8, 0.55), 2.0, 9, shadows=True, spot=135),
    light("ExitGlow", (0, 2.9, 21.6), color=(1, 0.25, 0.15), intensity=0.8, rng=4),
    # The notice board's own lamp over it on the wall.
    wall_lamp("NoticeLight", (1.5, 2.35, 10), -90, (1, 0.85, 0.65), 0.9, 3.2),
    light("DeskLampLight", (-11.4, 1.3, 28.1), color=(1, 0.75, 0.45), intensity=1.2, rng=5),
    light("BoardGlow", (-14.3, 1.6, 28), color=(0.45, 0.9, 0.55), intensity=0.7, rng=3.5),
]
objects.append(obj("Lights", children=lights))

# ---- the cell and corridor dressing ----
cell = [
    model("Bunk", "Bed", (-1.45, 0, 1.6)),
    box("Bucket", (1.6, 0.2, 0.5), (0.35, 0.4, 0.35), "RustedMetal"),
    model("CellPipe", "PipeRun", (1.9, 2.4, 2), [0, 90, 0]),
    sign("CellNumber", (0, 2.45, 3.95), 4000, yaw=0, size=0.07),
    obj("Tally", (2.0, 1.2, 1.0), [0, -90, 0], (0.02, 0.6, 0.9),
        [{"type": "MeshFilter", "mesh": "mesh:cube"}, {"type": "MeshRenderer", "materials": ["material:PaperWriting"]},
         {"type": "BoxCollider"}, message_on_click(4028)]),
]
# Bars either side of the doorway and the open barred leaf against the corridor wall.
for i, x in enumerate((-1.95, -1.6, -1.25, -0.9, 0.9, 1.25, 1.6, 1.95)):
    cell.append(box(f"Bar{i}", (x, 1.1, 4.32), (0.05, 2.2, 0.05), "StairRail", collider=False))
cell.append(box("OpenGate", (-1.15, 1.1, 4.95), (0.08, 2.2, 1.2), "StairRail"))
objects.append(obj("Cell", children=cell))
# Where a new D-class run starts: on the bunk's edge, facing the doorway.
points = [obj("D_Cell", (0, 1.0, 1.0), [0, 0, 0])]

corridor = [
    model("PipesAlong", "PipeRun", (-1.35, 2.45, 13), [0, 0, 0], (1, 1, 3)),
    model("Radiator", "Radiator", (1.45, 0.0, 15), [0, -90, 0]),
    box("Stripe", (0, 0.005, 13), (0.2, 0.02, 17.4), "HazardPaint", collider=False),
    # Hung under the ceiling where the corridor opens into the hall.
    box("DepartureBoard", (0, 2.5, 21.85), (2.96, 0.56, 0.04), "BoardBlack", collider=False),
    sign("DepartureSign", (0, 2.45, 21.8), 4001, yaw=0, size=0.1, color=(0.95, 0.35, 0.25)),
    # The board the sign is painted on hangs in the doorway: from the hall one sees its back, not the
    # letters the wrong way round.
    box("DepartureBoard", (0, 2.5, 21.87), (3.0, 0.6, 0.05), "PaintedMetal", collider=False),
    sign("NoRun", (-1.48, 1.7, 17), 4002, yaw=-90, size=0.06),
    sign("MirrorNote", (1.48, 1.9, 13.5), 4027, yaw=90, size=0.018),
]
# The speaker grille by the cell: stepping out of the cell makes it speak.
corridor.append(box("Speaker", (-1.45, 2.2, 6.0), (0.1, 0.4, 0.5), "PaintedMetal", collider=False))
objects.append(obj("Corridor", children=corridor))

# The notice board: the day's sheet (the story writes it) shows while the board is looked at.
objects.append(obj("NoticeBoard", (1.42, 1.5, 10), [0, 90, 0], None,
                   [{"type": "BoxCollider", "size": [1.8, 1.0, 0.1]},
                    {"type": "ClickEffect", "AllEffects": [{"Effect": "StartDialog", "ObjectToCall": "NoticeBoard"}]},
                    dialog(4021, [(4022, "close")], ActivateObj="NoticeBoard/Sheet")],
                   [box("Cork", (0, 0, 0.03), (1.8, 1.0, 0.05), "WoodPlanks", collider=False),
                    box("Paper", (-0.5, -0.22, -0.0), (0.45, 0.4, 0.01), "PaperWriting", collider=False),
                    box("Paper2", (0.55, -0.2, -0.0), (0.4, 0.45, 0.01), "PaperWriting", collider=False),
                    box("Strip", (0, 0.2, -0.005), (1.76, 0.12, 0.01), "PaperWriting", collider=False),
                    obj("Sheet", (0, 0.2, -0.02), [0, 0, 0], None,
                        [{"type": "TextMesh", "characterSize": 0.0095, "fontSize": 48, "anchor": "MiddleCenter",
                          "alignment": "Center", "color": [0.1, 0.08, 0.06, 1]},
                         {"type": "IIIDText", "TextID": -1, "ShowAtConvState": -1}])]))

# ---- the draw of the mission, once per run, at the speaker ----
missions = [obj(f"Mission_{s}", comps=[{"type": "ClickEffect", "AllEffects": [
    {"Effect": "IncreaseGameValueTo", "AffectedValue": "SideQuest", "GameValue": 15, "TargetValue": s},
    {"Effect": "CallFuction", "CallMessage": "DClassMission"}]}]) for s in STAGES]
draw = obj("MissionDraw", comps=[{"type": "EventTarnel", "EventMode": "OneRandom", "RandomMode": "OnsePerGame",
                                  "AllEvents": [{"EventType": "CallObject", "ObjectToCall": f"Dispatcher/Draw/MissionDraw/Mission_{s}",
                                                 "MessToCall": "Click"} for s in STAGES]}], children=missions)
near = obj("Near", (-0.5, 1.0, 5.6), comps=[{"type": "FindLocation", "Action": "CallEvent", "TriggerDistance": 1.6,
                                             "ObjectToCall": "Dispatcher/Draw/MissionDraw"}])
objects.append(obj("Dispatcher", comps=[
    {"type": "HideOnCondition", "CheckValue": "PlayerRole", "PlayerRole": 1},
    {"type": "QuestDependentObject", "QuestType": "SideQuests", "QuestID": 15,
     "QuestObjects": [{"Name": "the draw waits for a run without a mission", "Object": "Dispatcher/Draw",
                       "QuestIDState": 0, "QuestLogic": "ShowIfQuestStateSame"}]}],
    children=[obj("Draw", children=[draw, near])]))

# The speaker's seven briefings: each ends in the walk to the departure hall, and a subject cannot walk away
# from one (the panel's "Leave" would skip the walk and the hall's pass).
briefings = []
for i, s in enumerate(STAGES):
    briefings.append(obj(f"Briefing_{s}", comps=[dialog(4010 + i, [(4017, "call", "StartDMissionAndMove"),
                                                                   (4018, "next", f"Briefings/Briefing_{s}/Refuse")],
                                                        PlayerCanLeave=False)],
                         children=[obj("Refuse", comps=[dialog(4019, [(4020, "call", "StartDMissionAndMove")],
                                                               PlayerCanLeave=False)])]))
objects.append(obj("Briefings", (-1.45, 2.2, 6.0), children=briefings))

# ---- the departure hall ----
hall = [
    sign("HallTitle", (0, 3.6, 33.95), 4008, yaw=0, size=0.1),
    box("Bench0", (-5.5, 0.25, 25), (0.5, 0.5, 2.4), "WoodPlanks"),
    box("Bench1", (5.5, 0.25, 25), (0.5, 0.5, 2.4), "WoodPlanks"),
    model("Locker0", "Locker", (6.6, 0, 29), [0, -90, 0], collider=([0, 0.9, 0], [0.5, 1.8, 0.6])),
    model("Locker1", "Locker", (6.6, 0, 29.7), [0, -90, 0], collider=([0, 0.9, 0], [0.5, 1.8, 0.6])),
    model("Barrel0", "Barrel", (6.3, 0, 23), None, collider=([0, 0.45, 0], [0.6, 0.9, 0.6])),
    model("Crate0", "Crate", (-6.2, 0, 32.8), None, collider=([0, 0.4, 0], [0.8, 0.8, 0.8])),
    model("Crate1", "Crate", (-6.3, 0.8, 32.9), [0, 20, 0], collider=([0, 0.4, 0], [0.8, 0.8, 0.8])),
    model("HallPipes", "PipeRun", (0, 3.9, 33.7), [0, 90, 0], (1, 1, 4)),
    box("HazardLine", (0, 0.005, 33.2), (13.6, 0.02, 0.15), "HazardPaint", collider=False),
    sign("StaffSign", (-6.98, 2.55, 28), 4007, yaw=-90, size=0.06),
]
objects.append(obj("Hall", children=hall))
points.append(obj("D_Departure", (0, 1.0, 24.5), [0, 0, 0]))

GATES = [  # name, x, sign line, stages it opens for, how it opens
    ("Forest", -5.25, 4003, [1], {"DoorMode": "DoorToAnotherLocation", "LoadLevel": "Forest", "DoorID": 4}),
    ("Wardrobe", -1.75, 4004, [10, 20, 30], {"DoorMode": "CallFunction", "ScriptedObject": "Script",
                                              "FunctionName": "GoInsideWardrobe"}),
    ("Town", 1.75, 4005, [25, 40], {"DoorMode": "DoorToAnotherLocation", "LoadLevel": "Abandoned", "DoorID": 6}),
    ("Mask", 5.25, 4006, [35], {"DoorMode": "CallFunction", "ScriptedObject": "Script", "FunctionName": "PutGPOn"}),
]
gates = []
for name, x, line, opens, how in GATES:
    kids, records = [], []
    leaf_mat = "HallDoorWood" if name == "Wardrobe" else "PaintedMetal"
    for v in STAGE_VALUES:
        open_here = v in opens
        door = {"type": "DoorsAndKeys", **how} if open_here else {"type": "DoorsAndKeys", "DoorMode": "AlwaysLocked"}
        comps = [{"type": "BoxCollider", "size": [1.6, 2.5, 0.12]}, door]
        if not open_here:
            comps.append(message_on_click(4023))
        lamp_mat = "GoGreenGlow" if open_here else "WarnRedGlow"
        lamp_col = (0.3, 1, 0.4) if open_here else (1, 0.15, 0.08)
        kid = obj(f"{'Open' if open_here else 'Shut'}_{v}", (0, 1.25, 0), active=False, comps=comps, children=[
            box("Leaf", (0, 0, 0), (1.6, 2.5, 0.1), leaf_mat, collider=False),
            box("Handle", (0.6, -0.1, -0.08), (0.08, 0.3, 0.06), "StairRail", collider=False),
            box("Lamp", (0, 1.55, -0.12), (0.22, 0.12, 0.08), lamp_mat, collider=False),
            light("LampLight", (0, 1.5, -0.4), color=lamp_col, intensity=1.0 if open_here else 0.6, rng=3)])
        kids.append(kid)
        records.append({"Name": f"stage {v}", "Object": f"Gates/{name}/{kid['name']}", "QuestIDState": v,
                        "QuestLogic": "ShowIfQuestStateSame"})
    kids.append(sign("Label", (0, 3.05, -0.2), line, yaw=0, size=0.08, color=(0.95, 0.9, 0.75)))
    gates.append(obj(name, (x, 0, 34.05), comps=[{"type": "QuestDependentObject", "QuestType": "SideQuests",
                                                  "QuestID": 15, "QuestObjects": records}], children=kids))
objects.append(obj("Gates", children=gates))

# ---- the staff room ----
staff = [
    obj("StaffDoor", (-7.15, 0, 27.3), None, None,
        [{"type": "BoxCollider", "center": [0, 1.15, 0.7], "size": [0.08, 2.3, 1.4]},
         {"type": "DoorsAndKeys", "DoorMode": "Door", "Angle": 90, "AutoClose": True, "CloseAfter": 5,
          "AutoDistance": 2.5}],
        [box("Leaf", (0, 1.15, 0.7), (0.08, 2.3, 1.4), "Door", collider=False)]),
    model("Table", "Table", (-11, 0, 28), None, collider=([0, 0.4, 0], [1.6, 0.8, 0.9])),
    model("Chair0", "Chair", (-11.6, 0, 27.2), [0, 20, 0]),
    model("Chair1", "Chair", (-10.3, 0, 28.9), [0, 200, 0]),
    model("DeskLamp", "DeskLamp", (-11.4, 0.8, 28.1), [0, 40, 0]),
    model("Shelf", "Shelf", (-14.7, 0, 25), [0, 90, 0], collider=([0, 1, 0], [1.2, 2, 0.5])),
    model("Radiator", "Radiator", (-14.85, 0, 30), [0, 90, 0]),
    # The beacon board: the story keeps it lit and writes the two ending tallies on it.
    obj("BeaconBoard", (-14.95, 1.6, 28), [0, -90, 0], None, [], [
        box("Panel", (0, 0, 0), (2.2, 1.1, 0.06), "PaintedMetal", collider=False),
        obj("TallyStayed", (-0.5, 0, -0.05), [0, 0, 0], None,
            [{"type": "TextMesh", "characterSize": 0.06, "fontSize": 48, "anchor": "MiddleCenter",
              "color": [0.4, 1, 0.5, 1]}, {"type": "IIIDText", "TextID": -1, "ShowAtConvState": -1}]),
        obj("TallyGaveUp", (0.5, 0, -0.05), [0, 0, 0], None,
            [{"type": "TextMesh", "characterSize": 0.06, "fontSize": 48, "anchor": "MiddleCenter",
              "color": [1, 0.4, 0.3, 1]}, {"type": "IIIDText", "TextID": -1, "ShowAtConvState": -1}]),
        sign("TallyStayedLabel", (-0.5, -0.3, -0.05), 8412, size=0.022, color=(0.4, 1, 0.5)),
        sign("TallyGaveUpLabel", (0.5, -0.3, -0.05), 8413, size=0.022, color=(1, 0.4, 0.3))]),
    # The stored rounds of earlier runs: clicked, they come into the pocket.
    obj("BulletStash", (-8.2, 0.3, 22.8), None, (0.7, 0.6, 0.5),
        [{"type": "MeshFilter", "mesh": "mesh:cube"}, {"type": "MeshRenderer", "materials": ["material:RustedMetal"]},
         {"type": "BoxCollider"}, call_on_click("TakeClip")]),
    # The first-aid cabinet.
    obj("AidCabinet", (-14.9, 1.4, 32.5), [0, 90, 0], (0.7, 0.6, 0.2),
        [{"type": "MeshFilter", "mesh": "mesh:cube"}, {"type": "MeshRenderer", "materials": ["material:CeramicTiles"]},
         {"type": "BoxCollider"}, call_on_click("GetAid")]),
    # The key card of the exit hunt.
    obj("ExitCard", (-11.2, 0.83, 27.8), None, (0.12, 0.01, 0.08),
        [{"type": "MeshFilter", "mesh": "mesh:cube"}, {"type": "MeshRenderer", "materials": ["material:WarnRedGlow"]},
         {"type": "BoxCollider"}, {"type": "TakableItem", "ItemID": 30, "QuantityMin": 1, "QuantityMax": 1}]),
]
objects.append(obj("Staff", children=staff))
points += [obj("Agent_Start", (-8.8, 1.0, 24), [0, 0, 0]), obj("FromMaskRealm", (-12.5, 1.0, 30.5), [0, 120, 0]),
           # The agent comes back out of the wardrobe and the blue door of the portal hall.
           obj("FromWardrobe", (-19.2, 1.0, 52.5), [0, 90, 0]), obj("FromForest", (-9.8, 1.0, 52.5), [0, 270, 0]),
           obj("FromForestSecondKey", (-9.8, 1.0, 51.2), [0, 250, 0]), obj("FromTown", (2, 1.0, 31.5), [0, 180, 0]),
           obj("LeftForest", (-4.5, 1.0, 30.5), [0, 200, 0])]
objects.append(obj("Points", children=points))

# Regions: the whole base is under ground; the cell block is named apart so reports can tell.
objects.append(obj("Regions", children=[region("CellBlock", (0, 1.4, 12), (5, 3, 23), "Dungeon", "Dungeon"),
                                         region("Base", (-4, 2, 28), (23, 4.5, 13), "Dungeon", "Dungeon")]))

wing, wing_slots, _ = agents_wing()
objects += wing

slots = [None] * 53
for i, path in wing_slots.items():
    slots[i] = path
for i, s in enumerate(STAGES):
    slots[i] = f"Briefings/Briefing_{s}"
slots[10] = "Points/D_Departure"
slots[13] = "Staff/BulletStash"
slots[15] = "Staff/ExitCard"
slots[20] = "NoticeBoard/Sheet"
slots[36] = "Staff/AidCabinet"
slots[39] = "Staff/BeaconBoard"
slots[40] = "Staff/BeaconBoard/TallyStayed"
slots[41] = "Staff/BeaconBoard/TallyGaveUp"
exits = [None] * 13
exits[0] = "Points/Agent_Start"
exits[1] = "Points/FromMaskRealm"
exits[2] = "Points/D_Cell"
exits[5] = "Points/FromWardrobe"
exits[7] = "Points/FromForest"
exits[8] = "Points/FromTown"
exits[10] = "Points/FromForestSecondKey"
exits[12] = "Points/LeftForest"

# What each slot and exit means to the story, shown by --validate --slots and the console.
SLOT_LABELS = {
    0: "briefing of mission 1", 1: "briefing of mission 10", 2: "briefing of mission 20",
    3: "briefing of mission 25", 4: "briefing of mission 30", 5: "briefing of mission 35",
    6: "briefing of mission 40", 8: "main screen: the agents' requisitions", 10: "D-class departure point",
    11: "armoury terminal", 13: "stored bullets, shown while some are stored", 14: "agent B after the worm sent you back",
    15: "red key card of the exit hunt", 16: "street of realm 2", 17: "street of every other realm",
    19: "cup owner after the mug came back", 20: "the day's notice", 21: "cup owner before",
    22: "blue door of the forest", 23: "the mug's ring: hand the mug back", 24: "toaster after its lever",
    26: "agent B", 27: "box king", 28: "toaster", 29: "senior agent, one dialog per step of the main quest",
    30: "first agent", 31: "first agent after the eye", 32: "first agent's task", 33: "the eye", 34: "the eye after",
    35: "briefing of the exit hunt", 36: "first-aid cabinet", 37: "arrival through the far arch",
    38: "arrival through the near arch", 39: "beacon board", 40: "tally of endings of kind 6",
    41: "tally of endings of kind 7", 42: "box knight", 43: "computer, first visit", 44: "computer's usual screen",
    45: "computer's changed screen", 46: "computer, later", 47: "carpet, nothing under it", 48: "carpet, the dirty key",
    49: "agent's ending slides", 50: "man under the lamp, first day", 51: "man under the lamp, later",
    52: "man under the lamp, from the dark side"}
EXIT_LABELS = {0: "agent new game", 1: "back from the mask realm", 2: "D-class new game: holding cell 3",
               5: "out of the wardrobe", 7: "back through the forest's end door", 8: "back from the town",
               10: "back from the forest with the second key", 12: "left the forest"}


def labelled(values, labels):
    return [{"label": labels[i], "value": v} if i in labels and v else ({"label": labels[i]} if i in labels else v)
            for i, v in enumerate(values)]


slots, exits = labelled(slots, SLOT_LABELS), labelled(exits, EXIT_LABELS)
rig = {"prefab": "LevelRig", "set": {
    "FPSController.position": [0, 1.0, 1.0],
    "FPSController#CharacterController.stepOffset": 0.35,
    # Under ground nothing shows past the fog but the fog itself, which the surface shader brings to black
    # at this depth: cleared to that, what lies wholly past the fog's end needs no drawing.
    "FPSController/MainCamera#Camera.clearFlags": "SolidColor",
    "FPSController/MainCamera#Camera.backgroundColor": [0, 0, 0],
    "Script#EventHandler.ObjectsDep": slots,
    "Script#EventHandler.ExitPoints": exits,
    # The pictures of the agent's ending, one per finished side thread: the box, the call, the worm, the key.
    "Script#EventHandler.Sprites": ["texture:WoodPlanks", "texture:PaperWriting", "texture:Soil", "texture:RustedMetal"],
    # One save slot serves the agent story: a D-class run in the shared base must not overwrite it.
    "Interface#AllGUI.InGameSaveOption": False},
    "add": {"FPSController": [{"type": "ControlsHint"}]}}
objects.insert(0, rig)

# The ambient is the dim bounce of the lamps off concrete: enough that walls and corners show at the edge
# of the light, not enough to fill the dark between the pools.
settings = {"RenderSettings": {"fog": True, "fogColor": [0.03, 0.028, 0.026], "fogStartDistance": 3,
                               "fogEndDistance": 19, "ambientLight": [0.12, 0.112, 0.105]}}
here = os.path.dirname(os.path.abspath(__file__))
write(os.path.join(here, "..", "..", "data", "scenes", "Bunker.json"),
      "The base under ground, written by tools/levels/bunker.py (change it there and run it again).", settings,
      objects)
