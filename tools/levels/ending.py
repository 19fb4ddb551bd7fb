#!/usr/bin/env python3
# Writes data/scenes/Ending.json: the debriefing room where every run ends. One hard lamp over an empty
# chair, a steel table with the file, a dark mirror; the results are written on the left of the screen and
# the one way out is signing the report (D-class) or closing the file (agent).
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from kit import box, ceiling_lamp, light, model, obj, sign, slab, slot, wall_x, wall_z, write
from outdoor import merge_lines

# How the two endings that are chosen rather than suffered are told on the form.
LINES = {
    8410: ("You stayed below with the priest. The one who came back up in your place has already signed in.",
           "Вы остались внизу, со жрецом. Тот, кто вернулся наверх вместо вас, уже отметился на входе."),
    8411: ("You sat down beside the man at the door. The one who walked back to the base in your place never "
           "looked round.",
           "Вы сели рядом с человеком у двери. Тот, кто ушёл на базу вместо вас, ни разу не оглянулся."),
}

H = 3.0
shell = []
shell += slab("Floor", -3, 3, -3, 3, -0.15, "CeramicTiles")
shell += slab("Ceiling", -3, 3, -3, 3, H + 0.15, "ConcreteCracked", collider=False)
shell += wall_x("Back", 3.15, -3.3, 3.3, 0, H, "ConcreteStained")
shell += wall_x("Front", -3.15, -3.3, 3.3, 0, H, "ConcreteStained")
shell += wall_z("Left", -3.15, -3, 3, 0, H, "CeramicTiles")
shell += wall_z("Right", 3.15, -3, 3, 0, H, "CeramicTiles")

room = [
    # The mirror: the Bureau watches from behind it.
    box("Mirror", (0.9, 1.55, 2.98), (2.6, 1.2, 0.05), "DarkGlass", collider=False),
    box("MirrorFrame", (0.9, 1.55, 3.0), (2.8, 1.4, 0.03), "StairRail", collider=False),
    box("Table", (0.9, 0.75, 1.4), (1.8, 0.06, 0.9), "PaintedMetal"),
    box("TableLegL", (0.1, 0.37, 1.4), (0.06, 0.74, 0.8), "StairRail"),
    box("TableLegR", (1.7, 0.37, 1.4), (0.06, 0.74, 0.8), "StairRail"),
    box("File", (0.7, 0.79, 1.3), (0.35, 0.02, 0.48), "PaperWriting", collider=False),
    box("Stamp", (1.25, 0.82, 1.45), (0.08, 0.08, 0.08), "WarnRedGlow", collider=False),
    model("EmptyChair", "Chair", (0.9, 0, 2.25), [0, 180, 0]),
    model("Chair", "Chair", (0.9, 0, 0.4), [0, 0, 0]),
    model("Pipes", "PipeRun", (-2.85, 2.6, 0), [0, 0, 0], (1, 1, 2)),
    box("Drain", (-0.2, 0.005, 0.2), (0.3, 0.01, 0.3), "RustedMetal", collider=False),
    sign("RoomSign", (2.2, 2.45, 2.98), 4106, yaw=0, size=0.025, color=(0.85, 0.82, 0.72)),
    sign("Classified", (0.9, 2.31, 2.98), 4107, yaw=0, size=0.016, color=(0.8, 0.28, 0.22)),
]
lights = [
    ceiling_lamp("Lamp", (0.9, H - 0.05, 1.4), (1, 0.93, 0.8), 3.2, 6, shadows=True, spot=70),
    light("MirrorGlow", (0.9, 1.6, 3.6), color=(0.5, 0.55, 0.6), intensity=0.3, rng=3),
]


def row(name, mode, pos, size, line=-1, design="BlackStripe", font=0.55, **extra):
    r = {"Name": name, "Mode": mode, "ShowOnMenState": 0, "Position": list(pos), "Size": list(size),
         "UsingDesign": design, "FontSize": font, "TextLine": line}
    r.update(extra)
    return r


D = {"ShowOnCondition": "PlayerType", "VariableAndValue": [0, 0]}
A = {"ShowOnCondition": "PlayerType", "VariableAndValue": [0, 1]}
# The story writes rows 5, 6, 8, 11 and 12 every frame: keep their places in this table.
rows = [
    row("Title", "NoClick", (0.06, 0.08), (0.4, 0.08), 4100, "Picture", 0.8),
    row("Observations label", "NoClick", (0.06, 0.5), (0.22, 0.06), 4102, **D),
    row("Influence label", "NoClick", (0.06, 0.57), (0.22, 0.06), 4103, **D),
    row("Footer", "NoClick", (0.06, 0.9), (0.5, 0.05), 4107, "Picture", 0.4),
    row("Form", "NoClick", (0.06, 0.15), (0.4, 0.05), 4104, "Picture", 0.4),
    row("Alive or dead", "NoClick", (0.06, 0.24), (0.42, 0.07), design="ThreeStripes", font=0.6),
    row("Mission result", "NoClick", (0.06, 0.41), (0.42, 0.06)),
    row("Signature", "NoClick", (0.06, 0.66), (0.42, 0.05), 4105, "Picture", 0.45),
    row("Observations", "NoClick", (0.29, 0.5), (0.19, 0.06), **D),
    row("Sign the report", "CallMess", (0.06, 0.75), (0.42, 0.075), 4108, "ThreeStripes", 0.55,
        ObjectToCall="Script", MessToCall="DClassEnd", **D),
    row("Close the file", "CallMess", (0.06, 0.75), (0.42, 0.075), 4109, "ThreeStripes", 0.55,
        ObjectToCall="Script", MessToCall="EndOfGame", **A),
    row("Bureau", "NoClick", (0.06, 0.325), (0.42, 0.06)),
    row("Influence", "NoClick", (0.29, 0.57), (0.19, 0.06), **D),
]
# The endings chosen in the story (staying with the priest, giving up in the town) say what became of the
# player, under the lines every form carries.
for line, outcome in ((8410, 6), (8411, 7)):
    rows.append(row(f"Outcome {outcome}", "NoClick", (0.5, 0.24), (0.44, 0.15), line, "Picture", 0.45,
                    ShowOnCondition="MenStatAndQuest", QType="SideQuest", VariableAndValue=[0, outcome]))

objects = [
    {"prefab": "LevelRig", "set": {
        # Nobody walks here: the camera sits in the chair facing the mirror, and the pointer is free.
        "FPSController.active": False,
        "Interface#AllGUI.InGameSaveOption": False,
        "Interface#AllGUI.AllButtons": rows,
        "Script#EventHandler.ExitPoints": [slot("Seat", "arrival of every run: the chair facing the mirror")]}},
    {"prefab": "ItemCatalogue"},
    {"prefab": "SoundRig"},
    obj("Seat", (0.9, 1.0, 0.4), [0, 0, 0]),
    obj("DebriefCamera", (0.3, 1.5, -1.9), [7, 14, 0], tag="MainCamera",
        comps=[{"type": "Camera", "fieldOfView": 60}, {"type": "AudioListener"}]),
    obj("Shell", children=shell),
    obj("Room", children=room),
    obj("Lights", children=lights),
    obj("Region", (0, 1.5, 0), comps=[{"type": "BoxCollider", "isTrigger": True, "size": [6, 3, 6]},
                                      {"type": "RegionControl", "RegionName": "Debriefing",
                                       "RegionType": "DetectOnly"}]),
]
settings = {"RenderSettings": {"fog": True, "fogColor": [0.015, 0.015, 0.017], "fogStartDistance": 2,
                               "fogEndDistance": 9, "ambientLight": [0.04, 0.04, 0.045]}}
here = os.path.dirname(os.path.abspath(__file__))
write(os.path.join(here, "..", "..", "data", "scenes", "Ending.json"),
      "The debriefing room, written by tools/levels/ending.py (change it there and run it again).", settings,
      objects)
merge_lines(LINES)
