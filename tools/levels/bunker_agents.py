# The agents' wing of the base, north of the staff room, for tools/levels/bunker.py: the operations room
# (first and senior agent, main screen, armoury, sign-in sheet), the mess with the table of talking
# objects, the computer room, the portal hall with the wardrobe, the blue door and the street door, and
# the street outside. Only agents get past the wing's door (item 22 is their first-visit pass).
from kit import (box, call_on_click, dialog, door_frame, light, model, obj, region, shaded_lamp, sign, slab, talk,
                 trim, wall_lamp, wall_x, wall_z)

H = 3.0  # the wing's ceiling
OPS = (-21, -8, 34.0, 44)  # x0, x1, z0, z1
MESS = (-31, -21, 34.0, 44)
COMP = (-39, -31, 34.0, 44)
PORTAL = (-21, -8, 44, 56)
STREET = (-90, -60, 20, 60)


def figure(name, pos, yaw, coat, comps, seated=False, children=()):
    """A person in a coat, built of blocks: clicked anywhere on the body."""
    y = -0.45 if seated else 0
    parts = [box("LegL", (-0.12, 0.45 + y / 2, 0), (0.16, 0.9 + y, 0.18), "Cloth", collider=False),
             box("LegR", (0.12, 0.45 + y / 2, 0), (0.16, 0.9 + y, 0.18), "Cloth", collider=False),
             box("Coat", (0, 1.2 + y, 0), (0.52, 0.75, 0.28), coat, collider=False),
             box("ArmL", (-0.33, 1.15 + y, 0.02), (0.12, 0.66, 0.14), coat, collider=False),
             box("ArmR", (0.33, 1.15 + y, 0.02), (0.12, 0.66, 0.14), coat, collider=False),
             box("Head", (0, 1.74 + y, 0), (0.22, 0.28, 0.24), "HuskSkin", collider=False),
             box("Hair", (0, 1.9 + y, -0.02), (0.23, 0.06, 0.25), "BoardBlack", collider=False)]
    body = [{"type": "BoxCollider", "center": [0, 0.95 + y / 2, 0], "size": [0.7, 1.9 + y, 0.5]}] + comps
    return obj(name, pos, [0, yaw, 0], None, body, parts + list(children))


def staged(name, quest_type, quest, stages):
    """A talk target whose child dialog is picked by a quest value: (child, value, logic, main, replies)."""
    kids, records = [], []
    for child, value, logic, main, replies in stages:
        kids.append(obj(child, active=False, comps=[dialog(main, replies)]))
        records.append({"Name": child, "Object": f"{name}/{child}", "QuestIDState": value, "QuestLogic": logic})
    return kids, {"type": "QuestDependentObject", "QuestType": quest_type, "QuestID": quest, "QuestObjects": records}


def room(prefix, r, floor, wall, gaps_s=(), gaps_n=(), gaps_w=(), gaps_e=(), walls="SNWE"):
    x0, x1, z0, z1 = r
    out = slab(prefix + "Floor", x0, x1, z0, z1, -0.15, floor)
    out += slab(prefix + "Ceiling", x0, x1, z0, z1, H + 0.15, "ConcreteCracked", collider=False)
    if "S" in walls:
        out += wall_x(prefix + "S", z0 - 0.15, x0 - 0.3, x1 + 0.3, 0, H, wall, gaps_s)
    if "N" in walls:
        out += wall_x(prefix + "N", z1 + 0.15, x0 - 0.3, x1 + 0.3, 0, H, wall, gaps_n)
    if "W" in walls:
        out += wall_z(prefix + "W", x0 - 0.15, z0, z1, 0, H, wall, gaps_w)
    if "E" in walls:
        out += wall_z(prefix + "E", x1 + 0.15, z0, z1, 0, H, wall, gaps_e)
    return out


def leave(line=5011):
    return (line, "close")


def build():
    """The wing's objects, and its ObjectsDep slots and exit points by number."""
    objects, slots, exits = [], {}, {}
    # ---- the shell ----
    shell = room("Ops", OPS, "ConcreteClean", "PaintedMetal", gaps_n=[(-15.5, -13.5, 2.4)],
                 gaps_w=[(40.8, 42.2, 2.3)], walls="NWE")
    # The staff room's north wall is the operations room's south wall east of x -15.3 (bunker.py cuts
    # the wing's door into it); west of it the wing closes itself.
    shell += wall_x("OpsS", 33.85, -21.3, -15.3, 0, H, "PaintedMetal")
    shell += room("Mess", MESS, "WoodPlanks", "Wallpaper", gaps_w=[(38.3, 39.7, 2.3)], walls="SNW")
    shell += room("Comp", COMP, "ConcreteStained", "ConcreteCracked", walls="SNW")
    shell += room("Portal", PORTAL, "RustedMetal", "ConcreteStained", walls="NWE")
    shell += [box("OpsThreshold", (-8.8, -0.15, 33.85), (1.4, 0.3, 0.4), "ConcreteClean"),
              box("MessThreshold", (-21.15, -0.15, 41.5), (0.4, 0.3, 1.6), "WoodPlanks"),
              box("CompThreshold", (-31.15, -0.15, 39), (0.4, 0.3, 1.6), "ConcreteStained"),
              box("PortalThreshold", (-14.5, -0.15, 44.0), (2.2, 0.3, 0.5), "RustedMetal")]
    objects.append(obj("WingShell", children=shell))
    # Skirting, door frames and the trays the wing's cables run in.
    fit = trim("OpsSkirt", -21, -8, 34, 44, [(-8.8, 34, 0.7), (-14.5, 44, 1.0), (-21, 41.5, 0.7)])
    fit += trim("MessSkirt", -31, -21.3, 34, 44, [(-21.3, 41.5, 0.7), (-31, 39, 0.7)], material="WoodPlanks")
    fit += trim("CompSkirt", -39, -31.3, 34, 44, [(-31.3, 39, 0.7)])
    fit += trim("PortalSkirt", -21, -8, 44.3, 56, [(-14.5, 44.3, 1.0)])
    fit += [door_frame("OpsNorthFrame", -14.5, 44.15, 2.0, 2.4), door_frame("OpsWestFrame", -21.15, 41.5, 1.4, 2.3, "z"),
            door_frame("MessWestFrame", -31.15, 39, 1.4, 2.3, "z"),
            box("OpsTray", (-14.5, H - 0.12, 34.25), (12.8, 0.05, 0.2), "GunMetal", collider=False),
            box("OpsCable", (-14.5, H - 0.09, 34.25), (12.8, 0.04, 0.05), "BoardBlack", collider=False),
            box("MessTray", (-26, H - 0.12, 43.75), (9.6, 0.05, 0.2), "GunMetal", collider=False),
            box("CompTray", (-38.75, H - 0.12, 39), (0.2, 0.05, 9.8), "GunMetal", collider=False),
            box("CompCable", (-38.75, H - 0.09, 39), (0.05, 0.04, 9.8), "BoardBlack", collider=False)]
    objects.append(obj("WingFittings", children=fit))
    # The wing's door: it knows agents by their pass.
    objects.append(obj("WingDoor", (-9.5, 0, 33.85), None, None,
                       [{"type": "BoxCollider", "center": [0.7, 1.15, 0], "size": [1.4, 2.3, 0.08]},
                        {"type": "DoorsAndKeys", "DoorMode": "Door", "Angle": -100, "AutoClose": True,
                         "CloseAfter": 5, "AutoDistance": 2.5, "LockedWithKey": True, "KeyItemID": 22}],
                       [box("Leaf", (0.7, 1.15, 0), (1.4, 2.3, 0.08), "PaintedMetal", collider=False),
                        sign("Plate", (0.7, 1.75, -0.06), 5200, size=0.035, color=(0.9, 0.85, 0.7))]))

    lights = [shaded_lamp("OpsLamp0", (-17.5, H - 0.3, 38), (0.85, 0.9, 1.0), 2.2, 9, shadows=True, spot=125),
              # The second lamp of the operations room hangs on the wall over the senior agent.
              wall_lamp("OpsLamp1", (-9.2, 2.3, 44.0), 180, (1, 0.8, 0.55), 1.4, 6),
              shaded_lamp("MessLamp", (-26, H - 0.3, 39), (1, 0.7, 0.4), 2.0, 8, shadows=True, spot=150),
              shaded_lamp("CompLamp", (-35, H - 0.3, 41), (0.6, 1, 0.7), 0.9, 6),
              light("ScreenGlow", (-36.5, 1.3, 36.2), color=(0.3, 1, 0.45), intensity=1.2, rng=4),
              light("MainScreenGlow", (-8.6, 1.8, 39), color=(0.45, 0.7, 1.0), intensity=1.0, rng=4.5),
              shaded_lamp("PortalLamp", (-10.5, H - 0.3, 46), (0.9, 0.85, 0.8), 0.7, 5)]
    objects.append(obj("WingLights", children=lights))

    # ---- operations room ----
    ops = [model("Desk", "Table", (-17, 0, 38), [0, 90, 0], collider=([0, 0.4, 0], [1.6, 0.8, 0.9])),
           model("DeskLamp", "DeskLamp", (-17.2, 0.8, 37.4), [0, -30, 0]),
           box("Files", (-16.8, 0.84, 38.4), (0.35, 0.08, 0.45), "PaperWriting", collider=False),
           model("Lockers", "Locker", (-20.6, 0, 43.4), [0, 90, 0], collider=([0, 0.9, 0], [0.5, 1.8, 0.6])),
           model("Chair", "Chair", (-18.1, 0, 38.2), [0, 90, 0]),
           sign("OpsTitle", (-11, 2.6, 43.8), 5201, yaw=0, size=0.07),
           sign("OpsRule", (-20.8, 2.2, 37.0), 5202, yaw=-90, size=0.03)]
    # The first agent at the desk: which of the two openings depends on the table thread (side quest 7).
    first = figure("FirstAgent", (-17.9, 0, 38.6), 90, "BoardBlack", [call_on_click("FirstAgentDialog")], seated=True,
                   children=[talk("Talk0", 5000, [(5001, "call", "FirstAgentDialogEnd"), leave(5002)]),
                             talk("Talk1", 5003, [(5001, "call", "FirstAgentDialogEnd"), leave(5004)]),
                             talk("Task", 5005, [(5006, "call", "MainQuest_1")])])
    ops.append(first)
    slots.update({30: "Ops/FirstAgent/Talk0", 31: "Ops/FirstAgent/Talk1", 32: "Ops/FirstAgent/Task"})
    # The senior agent by the far wall: one dialog per step of the main quest (3).
    kids, qdo = staged("Ops/SeniorAgent/Talk", "MainQuests", 3, [
        ("Early", 1, "ShowIfQuestStateSameOrLess", 5010, [leave()]),
        ("Stage2", 2, "ShowIfQuestStateSame", 5012, [(5013, "call", "SecondAgentDialogEnd")]),
        ("Stage3", 3, "ShowIfQuestStateSame", 5014, [(5015, "call", "ShowKey"), leave(5016)]),
        ("Stage4", 4, "ShowIfQuestStateSame", 5017, [(5018, "call", "MainQuest_2")]),
        ("Stage5", 5, "ShowIfQuestStateSame", 5017, [(5018, "call", "MainQuest_2")]),
        ("Stage6", 6, "ShowIfQuestStateSame", 5019, [(5020, "call", "MainQuest_3")]),
        ("Stage7", 7, "ShowIfQuestStateSame", 5021, [leave()]),
        ("Later", 8, "ShowIfQuestStateSameOrMore", 5022, [leave()])])
    senior = figure("SeniorAgent", (-12, 0, 43.2), 180, "Cloth", [call_on_click("AgentTalk")],
                    children=[obj("Talk", comps=[qdo], children=kids),
                              talk("ExitBriefing", 5023, [leave(5024)])])
    ops.append(senior)
    slots.update({29: "Ops/SeniorAgent/Talk", 35: "Ops/SeniorAgent/ExitBriefing"})
    # The main screen on the east wall: the agents' requisitions and reports.
    screen = obj("MainScreen", (-8.2, 1.7, 39), [0, 90, 0], None,
                 [{"type": "BoxCollider", "size": [2.4, 1.4, 0.2]}, call_on_click("MainScreen")],
                 [box("Frame", (0, 0, 0.05), (2.5, 1.5, 0.1), "GunMetal", collider=False),
                  box("Glass", (0, 0, -0.01), (2.3, 1.3, 0.02), "DarkGlass", collider=False),
                  sign("Caption", (0, 0.45, -0.03), 5203, size=0.05, color=(0.5, 0.75, 1.0)),
                  sign("Lines", (0, -0.05, -0.03), 5204, size=0.025, color=(0.4, 0.6, 0.9)),
                  talk("Menu", 5030, [(5031, "next", "Ops/MainScreen/Supplies"), (5032, "next", "Ops/MainScreen/Cards"),
                                      (5033, "call", "WriteReport"), (5034, "call", "ReadNote")]),
                  talk("Supplies", 5035, [(5036, "call", "BuyRadio"), (5037, "call", "BuyBeakon"),
                                          (5038, "call", "BuyWater"), (5039, "call", "BuyFoodBunker")]),
                  talk("Cards", 5040, [(5041, "call", "BuyCardII"), (5042, "call", "BuyCardIII"),
                                       (5043, "call", "BuyCardIV"), (5044, "next", "Ops/MainScreen/Menu")])])
    ops.append(screen)
    slots[8] = "Ops/MainScreen/Menu"
    ops.append(obj("Armoury", (-8.3, 1.2, 42.6), [0, 90, 0], None,
                   [{"type": "BoxCollider", "size": [0.9, 1.1, 0.4]}, call_on_click("WeaponTerminal")],
                   [box("Body", (0, 0, 0.1), (0.9, 1.1, 0.4), "GunMetal", collider=False),
                    box("Screen", (0, 0.25, -0.11), (0.6, 0.35, 0.02), "GoGreenGlow", collider=False),
                    sign("Label", (0, 0.68, -0.11), 5205, size=0.03, color=(0.9, 0.3, 0.2)),
                    talk("Talk", 5045, [(5046, "call", "BuyPistolOne"), (5047, "call", "BuyPistolTwo"),
                                        (5048, "call", "BuyBullet"), leave(5049)])]))
    slots[11] = "Ops/Armoury/Talk"
    # Agent B, on the bench by the lockers; what he says depends on whether the worm sent you back.
    ops.append(figure("AgentB", (-20.2, 0, 36.3), 90, "Cloth", [call_on_click("AgentBTalk")], seated=True,
                      children=[talk("Usual", 5050, [leave(5051)]), talk("SentBack", 5052, [leave(5053)])]))
    ops.append(box("Bench", (-20.3, 0.22, 36.3), (0.5, 0.45, 1.8), "WoodPlanks"))
    slots.update({26: "Ops/AgentB/Usual", 14: "Ops/AgentB/SentBack"})
    # The sign-in sheet saves the agent's game; a D-class run shares the base and must not touch it.
    ops.append(obj("SignInSheet", (-20.97, 1.45, 39.0), [0, 90, 0], (0.5, 0.7, 0.02),
                   [{"type": "MeshFilter", "mesh": "mesh:cube"},
                    {"type": "MeshRenderer", "materials": ["material:PaperWriting"]}, {"type": "BoxCollider"},
                    {"type": "HideOnCondition", "CheckValue": "PlayerRole", "PlayerRole": 0},
                    {"type": "ClickEffect", "AllEffects": [{"Effect": "StartDialog", "ObjectToCall": "Ops/SignInSheet/Talk"}]}],
                   [talk("Talk", 5060, [(5061, "call", "PosterCheck"), leave(5062)])]))
    ops.append(sign("SignInLabel", (-20.8, 1.95, 39.0), 5206, yaw=-90, size=0.03))
    # A cot for the night shift: an hour of rest.
    ops.append(obj("Cot", (-15.5, 0.25, 34.6), None, (1.9, 0.3, 0.8),
                   [{"type": "MeshFilter", "mesh": "mesh:cube"}, {"type": "MeshRenderer", "materials": ["material:Cloth"]},
                    {"type": "BoxCollider"},
                    {"type": "ClickEffect", "AllEffects": [{"Effect": "StartDialog", "ObjectToCall": "Ops/Cot/Talk"}]}],
                   [talk("Talk", 5063, [(5064, "call", "PassHour"), leave(5062)])]))
    # The door release beside the wing's door, for whoever is inside when it has swung shut.
    ops.append(obj("DoorRelease", (-8.03, 1.2, 34.6), [0, 90, 0], (0.12, 0.18, 0.06),
                   [{"type": "MeshFilter", "mesh": "mesh:cube"}, {"type": "MeshRenderer", "materials": ["material:WarnRedGlow"]},
                    {"type": "BoxCollider"}, {"type": "RemoteOrKnob", "DoorObject": "WingDoor"}]))
    # The map of the base on the wall behind the desk, red where someone stopped answering, and the
    # filing cabinets nobody opens.
    ops += [box("Map", (-17.5, 1.7, 34.02), (2.0, 1.2, 0.01), "PaperWriting", collider=False),
            box("MapPin0", (-18.0, 1.9, 34.04), (0.05, 0.05, 0.02), "WarnRedGlow", collider=False),
            box("MapPin1", (-16.9, 1.5, 34.04), (0.05, 0.05, 0.02), "WarnRedGlow", collider=False),
            box("MapPin2", (-17.3, 2.1, 34.04), (0.05, 0.05, 0.02), "WarnRedGlow", collider=False),
            model("Cabinet0", "Locker", (-19.8, 0, 43.65), [0, 180, 0], collider=([0, 0.9, 0], [0.5, 1.8, 0.6]))]
    objects.append(obj("Ops", children=ops))

    objects.append(region("WingRegion", (-23.5, 1.5, 45), (31.5, 3.2, 22.2), "Dungeon", "Dungeon"))
    objects += mess(slots)
    objects += computer_room(slots)
    objects += portal_hall(slots, exits)
    objects += street(slots, exits)
    return objects, slots, exits


def mess(slots):
    """The mess: a table of things that talk, and a man waiting for his mug."""
    m = [model("Table", "Table", (-26, 0, 39), None, collider=([0, 0.4, 0], [1.6, 0.8, 0.9])),
         model("Table2", "Table", (-27.6, 0, 39), None, collider=([0, 0.4, 0], [1.6, 0.8, 0.9])),
         model("Chair0", "Chair", (-25.5, 0, 38.1), [0, 10, 0]), model("Chair1", "Chair", (-27.9, 0, 39.9), [0, 190, 0]),
         model("Shelf", "Shelf", (-30.6, 0, 36), [0, 90, 0], collider=([0, 1, 0], [1.2, 2, 0.5])),
         model("Radiator", "Radiator", (-24, 0, 43.8), [0, 180, 0]),
         sign("MessRule", (-23, 2.1, 43.8), 5207, yaw=0, size=0.035)]
    # The toaster: before the main quest starts it does not take keys or levers (its thread would shut the
    # first agent up).
    kids, qdo = staged("Mess/Toaster/Talk", "MainQuests", 3, [
        ("Early", 0, "ShowIfQuestStateSameOrLess", 5070,
         [(5071, "call", "TosterQ"), (5072, "call", "ToastA"), (5073, "call", "ToastB"), leave(5074)]),
        ("Later", 1, "ShowIfQuestStateSameOrMore", 5070,
         [(5071, "call", "TosterQ"), (5075, "call", "TosterSetThree"), (5076, "call", "KeyUsed"),
          (5072, "call", "ToastA"), leave(5074)])])
    kids[1]["components"][0]["ReplysAll"][2].update({"Condition": "HaveItem", "ConditionNo": 17})
    toaster = obj("Toaster", (-25.6, 0.93, 39.1), [0, 20, 0], (0.32, 0.22, 0.2),
                  [{"type": "MeshFilter", "mesh": "mesh:cube"}, {"type": "MeshRenderer", "materials": ["material:GunMetal"]},
                   {"type": "BoxCollider"},
                   {"type": "ClickEffect", "AllEffects": [{"Effect": "CallFuction", "CallMessage": "TosterTalk"}]}],
                  [obj("Talk", comps=[qdo], children=kids)])
    m.append(toaster)
    m.append(obj("ToasterAfter", (-25.6, 0.93, 39.1), comps=[dialog(5077, [leave(5074)])]))
    slots.update({28: "Mess/Toaster/Talk", 24: "Mess/ToasterAfter"})
    # The eye drawn above the table.
    m.append(obj("Eye", (-26, 1.9, 43.8), [0, 0, 0], None,
                 [{"type": "BoxCollider", "size": [0.8, 0.5, 0.1]},
                  {"type": "ClickEffect", "AllEffects": [{"Effect": "CallFuction", "CallMessage": "EyeTalk"}]}],
                 [box("White", (0, 0, -0.01), (0.8, 0.34, 0.01), "PaperWriting", collider=False),
                  box("Iris", (0, 0, -0.02), (0.3, 0.3, 0.01), "WarnRedGlow", collider=False),
                  box("Pupil", (0, 0, -0.03), (0.12, 0.2, 0.01), "BoardBlack", collider=False),
                  talk("Talk", 5078, [(5079, "call", "EyeTalkSet"), leave(5074)]),
                  talk("After", 5080, [leave(5074)])]))
    slots.update({33: "Mess/Eye/Talk", 34: "Mess/Eye/After"})
    # The box king with his paper crown, and his knight; a knife lies in the drawer of the shelf.
    m.append(obj("BoxKing", (-27.4, 1.0, 39.2), [0, -15, 0], (0.45, 0.35, 0.4),
                 [{"type": "MeshFilter", "mesh": "mesh:cube"}, {"type": "MeshRenderer", "materials": ["material:WoodPlanks"]},
                  {"type": "BoxCollider"},
                  {"type": "ClickEffect", "AllEffects": [{"Effect": "CallFuction", "CallMessage": "BoxKing"},
                                                         {"Effect": "CallFuction", "CallMessage": "BoxKingFound"}]}],
                 [box("Crown", (0, 0.62, 0), (0.8, 0.25, 0.8), "HazardPaint", collider=False),
                  talk("Talk", 5081, [(5082, "call", "BoxQ"), (5083, "call", "BoxR"), leave(5074)])]))
    m.append(obj("BoxKnight", (-28.1, 0.9, 38.7), [0, 25, 0], (0.25, 0.2, 0.22),
                 [{"type": "MeshFilter", "mesh": "mesh:cube"}, {"type": "MeshRenderer", "materials": ["material:WoodPlanks"]},
                  {"type": "BoxCollider"},
                  {"type": "ClickEffect", "AllEffects": [{"Effect": "CallFuction", "CallMessage": "BoxKnight"},
                                                         {"Effect": "CallFuction", "CallMessage": "BoxKnightFound"}]}],
                 [box("Sword", (0.7, 0.4, 0), (0.12, 1.6, 0.1), "StairRail", collider=False),
                  talk("Talk", 5084, [(5085, "call", "BoxKnifeCheck"), leave(5074)])]))
    m[-1]["children"][1]["components"][0]["ReplysAll"][0].update({"Condition": "HaveItem", "ConditionNo": 14})
    slots.update({27: "Mess/BoxKing/Talk", 42: "Mess/BoxKnight/Talk"})
    m.append(model("Knife", "Knife", (-30.4, 1.02, 36.2), [0, 70, 0]))
    m[-1]["components"] += [{"type": "BoxCollider", "center": [0, 0.02, 0], "size": [0.35, 0.08, 0.12]},
                            {"type": "TakableItem", "ItemID": 14, "QuantityMin": 1, "QuantityMax": 1}]
    # The mug with a name on it, the plate, the ring where the mug stood, and the man who wants it back.
    m.append(obj("Mug", (-26.5, 0.87, 38.7), None, (0.09, 0.12, 0.09),
                 [{"type": "MeshFilter", "mesh": "mesh:cube"}, {"type": "MeshRenderer", "materials": ["material:CeramicTiles"]},
                  {"type": "BoxCollider"},
                  {"type": "ClickEffect", "AllEffects": [{"Effect": "StartDialog", "ObjectToCall": "Mess/Mug/Talk"}]}],
                 [talk("Talk", 5086, [(5087, "call", "MugName"), (5088, "call", "MugNameP"), (5089, "call", "MugTakeG"),
                                      (5090, "call", "MugTakeN")])]))
    m.append(obj("Plate", (-25.9, 0.82, 39.5), None, (0.3, 0.02, 0.3),
                 [{"type": "MeshFilter", "mesh": "mesh:cube"}, {"type": "MeshRenderer", "materials": ["material:CeramicTiles"]},
                  {"type": "BoxCollider"}, call_on_click("PlateWithBread")],
                 [box("Bread", (0, 3, 0), (0.5, 4, 0.4), "Soil", collider=False)]))
    m.append(obj("Ring", (-27.9, 0.815, 39.4), None, (0.14, 0.01, 0.14),
                 [{"type": "MeshFilter", "mesh": "mesh:cube"}, {"type": "MeshRenderer", "materials": ["material:BoardBlack"]},
                  {"type": "BoxCollider"}, call_on_click("GetCup")],
                 [talk("Talk", 5091, [(5092, "call", "PutCup"), leave(5074)])]))
    m.append(figure("CupMan", (-29.2, 0, 39.2), 90, "BoardBlack", [call_on_click("StartCup")], seated=True,
                    children=[talk("Before", 5093, [leave(5094)]), talk("After", 5095, [leave(5094)])]))
    m.append(box("CupManStool", (-29.25, 0.22, 39.2), (0.45, 0.45, 0.45), "WoodPlanks"))
    slots.update({21: "Mess/CupMan/Before", 19: "Mess/CupMan/After", 23: "Mess/Ring/Talk"})
    # On the shelf, some of the things the mess keeps losing: a radio, a jar, a shoe (the place's own draw,
    # the same on every visit).
    finds = [box("Radio", (-30.5, 1.42, 35.7), (0.3, 0.2, 0.12), "GunMetal", collider=False),
             box("Jar", (-30.5, 1.45, 36.3), (0.14, 0.26, 0.14), "DarkGlass", collider=False),
             box("Shoe", (-30.5, 1.37, 36.0), (0.12, 0.1, 0.3), "BoardBlack", collider=False)]
    m.append(obj("ShelfFinds", comps=[{"type": "RandomObject", "Mode": "OnlyOne", "AllObjects": [
        {"ObjectToShow": f"Mess/ShelfFinds/{f['name']}", "ChanceToAppear": 33} for f in finds]}], children=finds))
    # Scratched into the table top in the player's own language.
    m.append(obj("Scratched", (-26.9, 0.805, 38.75), comps=[{"type": "LangDependent", "AllLocalizedObjects": [
        {"Object": "Mess/Scratched/English", "Lang": 0}, {"Object": "Mess/Scratched/Russian", "Lang": 1}]}], children=[
        obj(n, rot=[90, 0, 0], comps=[{"type": "TextMesh", "text": t, "characterSize": 0.02, "fontSize": 48,
                                       "anchor": "MiddleCenter", "alignment": "Center", "color": [0.25, 0.15, 0.1, 1]}])
        for n, t in (("English", "IT LISTENS"), ("Russian", "ОН СЛЫШИТ"))]))
    # A stack of boxes in the corner that nobody ordered.
    for i, (x, y, z) in enumerate([(-30.3, 0.3, 43.3), (-29.6, 0.3, 43.4), (-30.0, 0.9, 43.3)]):
        m.append(model(f"Boxes{i}", "Crate", (x, y - 0.3, z), [0, 15 * i, 0], collider=([0, 0.4, 0], [0.8, 0.8, 0.8])))
    # The serving counter along the south wall: the urn, the stacked trays, the rota nobody keeps.
    m += [box("Counter", (-26.5, 0.45, 34.35), (3.6, 0.9, 0.7), "WoodPlanks"),
          box("CounterTop", (-26.5, 0.915, 34.35), (3.7, 0.03, 0.76), "GunMetal", collider=False),
          box("Urn", (-27.6, 1.12, 34.3), (0.3, 0.4, 0.3), "GunMetal", collider=False),
          box("UrnTap", (-27.6, 1.0, 34.48), (0.05, 0.05, 0.08), "StairRail", collider=False),
          box("Trays", (-25.6, 0.99, 34.3), (0.5, 0.12, 0.4), "CeramicTiles", collider=False),
          box("Rota", (-26.4, 1.75, 34.02), (0.6, 0.8, 0.01), "PaperWriting", collider=False)]
    m.append(obj("BoxPile", (-29.9, 0.8, 42.9), comps=[{"type": "BoxCollider", "size": [1.6, 1.6, 0.2]},
                                                       call_on_click("BoxesFoundInRoom")]))
    return [obj("Mess", children=m)]


def computer_room(slots):
    c = [box("Console", (-36.5, 0.5, 35.0), (2.2, 1.0, 0.8), "GunMetal"),
         obj("Computer", (-36.5, 1.35, 35.2), None, None,
             [{"type": "BoxCollider", "size": [0.9, 0.7, 0.5]}, call_on_click("CompRoom")],
             [box("Case", (0, 0, 0.1), (0.9, 0.7, 0.5), "PaintedMetal", collider=False),
              obj("Normal", children=[box("Glass", (0, 0.02, 0.36), (0.7, 0.5, 0.02), "GoGreenGlow", collider=False)]),
              obj("Changed", active=False,
                  children=[box("Glass", (0, 0.02, 0.36), (0.7, 0.5, 0.02), "WarnRedGlow", collider=False),
                            sign("You", (0, 0.02, 0.38), 5209, yaw=180, size=0.02, color=(0.1, 0, 0))]),
              talk("First", 5100, [(5101, "call", "CompRoomEnd"), leave(5102)]),
              talk("Later", 5103, [(5104, "call", "CompRoomEnd"), leave(5102)])]),
         obj("Carpet", (-35, 0.01, 40.5), None, (1.6, 0.02, 1.1),
             [{"type": "MeshFilter", "mesh": "mesh:cube"}, {"type": "MeshRenderer", "materials": ["material:HallCarpet"]},
              {"type": "BoxCollider", "isTrigger": False},
              {"type": "ClickEffect", "AllEffects": [{"Effect": "CallFuction", "CallMessage": "CarpetSmall"},
                                                     {"Effect": "CallFuction", "CallMessage": "CarpetFound"}]}],
             [talk("Nothing", 5105, [leave(5102)]), talk("Key", 5106, [(5107, "call", "TakeDirtyKey"), leave(5102)])]),
         model("Chair", "Chair", (-36.4, 0, 36.3), [0, 170, 0]),
         model("Pipes", "PipeRun", (-38.7, 2.6, 39), [0, 0, 0], (1, 1, 3)),
         sign("CompTitle", (-33, 2.4, 43.8), 5210, yaw=0, size=0.035),
         # The rack of the machine's other halves along the west wall, its lamps still counting, and the
         # cables from it to the console across the floor.
         box("Rack", (-38.6, 1.0, 37.5), (0.7, 2.0, 1.4), "GunMetal"),
         box("RackLeds", (-38.24, 1.5, 37.5), (0.01, 0.6, 1.1), "LedOff", collider=False),
         box("RackLed0", (-38.23, 1.65, 37.2), (0.01, 0.04, 0.06), "LedOn", collider=False),
         box("RackLed1", (-38.23, 1.35, 37.8), (0.01, 0.04, 0.06), "GoGreenGlow", collider=False),
         box("RackLed2", (-38.23, 1.45, 37.0), (0.01, 0.04, 0.06), "WarnRedGlow", collider=False),
         box("FloorCable0", (-37.6, 0.015, 36.2), (1.9, 0.03, 0.05), "BoardBlack", collider=False),
         box("FloorCable1", (-37.55, 0.015, 36.45), (1.8, 0.03, 0.04), "BoardBlack", collider=False)]
    slots.update({43: "Comp/Computer/First", 44: "Comp/Computer/Normal", 45: "Comp/Computer/Changed",
                  46: "Comp/Computer/Later", 47: "Comp/Carpet/Nothing", 48: "Comp/Carpet/Key"})
    return [obj("Comp", children=c)]


REALM_COLOURS = [(0.9, 0.85, 0.8), (0.6, 0.75, 1.0), (1.0, 0.5, 0.3), (0.5, 1.0, 0.6), (0.9, 0.4, 1.0),
                 (1.0, 0.9, 0.3), (0.4, 0.9, 1.0), (1.0, 0.15, 0.1)]


def portal_hall(slots, exits):
    """Two arches: through the far one the hall is one realm further on, through the near one one back.
    The hall's light and its number change with the realm (main quest 4)."""
    x0, x1, z0, z1 = PORTAL
    p = []
    for name, z, call, mat in (("ArchFwd", 54.8, "PortalFwd", "WarnRedGlow"), ("ArchBwd", 49.5, "PortalBwd", "GoGreenGlow")):
        p.append(obj(name, (-14.5, 0, z), None, None,
                     [{"type": "BoxCollider", "center": [0, 1.2, 0], "size": [1.8, 2.4, 0.3]}, call_on_click(call)],
                     [box("PostL", (-1.05, 1.3, 0), (0.3, 2.6, 0.4), "RustedMetal", collider=False),
                      box("PostR", (1.05, 1.3, 0), (0.3, 2.6, 0.4), "RustedMetal", collider=False),
                      box("Lintel", (0, 2.75, 0), (2.4, 0.3, 0.4), "RustedMetal", collider=False),
                      box("Veil", (0, 1.2, 0), (1.8, 2.4, 0.04), "DarkGlass", collider=False),
                      box("Seam", (0, 0.05, -0.03), (1.8, 0.05, 0.02), mat, collider=False),
                      light("Glow", (0, 1.2, -0.5), color=(1, 0.3, 0.2) if call == "PortalFwd" else (0.3, 1, 0.45),
                            intensity=0.9, rng=3.5)]))
    p.append(sign("FwdLabel", (-14.5, 2.75, 54.55), 5211, yaw=0, size=0.05, color=(1, 0.5, 0.4)))
    p.append(sign("BwdLabel", (-14.5, 2.75, 49.25), 5212, yaw=0, size=0.05, color=(0.5, 1, 0.6)))
    # Arrivals: through the far arch the player stands before the near one, and the other way round.
    points = [obj("FromFwd", (-14.5, 1.0, 51.2), [0, 0, 0]), obj("FromBwd", (-14.5, 1.0, 47.5), [0, 0, 0])]
    slots.update({37: "Portal/Points/FromFwd", 38: "Portal/Points/FromBwd"})
    # The realm the hall is in: a number on the wall and the colour of the light.
    realms, records = [], []
    for r, col in enumerate(REALM_COLOURS):
        realms.append(obj(f"Realm{r}", active=False, children=[
            sign("Number", (-20.8, 2.0, 50), 5220 + r, yaw=-90, size=0.06, color=col),
            light("Light", (-19.5, 2.4, 50), color=col, intensity=0.9, rng=6)]))
        records.append({"Name": f"realm {r}", "Object": f"Portal/Realms/Realm{r}", "QuestIDState": r,
                        "QuestLogic": "ShowIfQuestStateSame"})
    p.append(obj("Realms", comps=[{"type": "QuestDependentObject", "QuestType": "MainQuests", "QuestID": 4,
                                   "QuestObjects": records}], children=realms))
    # The machines of realms 0, 5 and 6: water raises their reading, blood lowers it.
    machines, records = [], []
    for r in (0, 5, 6):
        machines.append(obj(f"Machine{r}", (-20.3, 0, 46.5), [0, 90, 0], None, [
            {"type": "BoxCollider", "center": [0, 0.8, 0], "size": [1.0, 1.6, 0.8]},
            {"type": "ClickEffect", "AllEffects": [{"Effect": "StartDialog", "ObjectToCall": f"Portal/Machines/Machine{r}/Talk"},
                                                   {"Effect": "CallFuction", "CallMessage": "InspectMachine"}]}], [
            box("Body", (0, 0.8, 0), (1.0, 1.6, 0.8), "RustedMetal", collider=False),
            box("Funnel", (0, 1.7, 0), (0.4, 0.2, 0.4), "GunMetal", collider=False),
            box("Dial", (0, 1.1, -0.41), (0.3, 0.3, 0.02), "LedOn", collider=False),
            talk("Talk", 5110, [(5111, "call", "PourWaterMachine"), (5112, "call", "PourBloodMachine"), leave(5113)])],
            active=False))
        records.append({"Name": f"realm {r}", "Object": f"Portal/Machines/Machine{r}", "QuestIDState": r,
                        "QuestLogic": "ShowIfQuestStateSame"})
    p.append(obj("Machines", comps=[{"type": "QuestDependentObject", "QuestType": "MainQuests", "QuestID": 4,
                                     "QuestObjects": records}], children=machines))
    # The wardrobe against the west wall, the blue door in the east wall and the street door at the far end.
    p.append(obj("Wardrobe", (-20.4, 0, 52.5), [0, 90, 0], None,
                 [{"type": "BoxCollider", "center": [0, 1.1, 0], "size": [1.4, 2.2, 0.7]},
                  {"type": "DoorsAndKeys", "DoorMode": "CallFunction", "ScriptedObject": "Script",
                   "FunctionName": "GoInsideWardrobe"}],
                 [box("Body", (0, 1.1, 0), (1.4, 2.2, 0.7), "HallDoorWood", collider=False),
                  box("Split", (0, 1.1, -0.36), (0.02, 2.0, 0.02), "BoardBlack", collider=False),
                  box("Knob", (0.1, 1.1, -0.38), (0.05, 0.05, 0.05), "StairRail", collider=False)]))
    p.append(obj("BlueDoor", (-8.35, 0, 52.5), [0, -90, 0], None,
                 [{"type": "BoxCollider", "center": [0, 1.15, 0], "size": [1.2, 2.3, 0.15]},
                  {"type": "DoorsAndKeys", "DoorMode": "CallFunction", "ScriptedObject": "Script",
                   "FunctionName": "BlueForestDoor"}],
                 [box("Leaf", (0, 1.15, 0), (1.2, 2.3, 0.1), "DarkGlass", collider=False),
                  light("Seep", (0, 0.2, -0.5), color=(0.25, 0.4, 1.0), intensity=1.0, rng=3),
                  talk("Talk", 5114, [(5115, "call", "EnterBlueForest"), leave(5116)])]))
    slots[22] = "Portal/BlueDoor/Talk"
    p.append(obj("StreetDoor", (-12.2, 0, 55.85), None, None,
                 [{"type": "BoxCollider", "center": [0, 1.15, 0], "size": [1.4, 2.3, 0.15]},
                  {"type": "DoorsAndKeys", "DoorMode": "CallFunction", "ScriptedObject": "Script",
                   "FunctionName": "DoorToStreet"}],
                 [box("Leaf", (0, 1.15, 0), (1.4, 2.3, 0.1), "Door", collider=False),
                  sign("Label", (0, 2.55, -0.1), 5213, size=0.05, color=(0.95, 0.9, 0.75))]))
    p.append(obj("Points", children=points + [obj("FromStreet", (-12.2, 1.0, 54.3), [0, 180, 0])]))
    # The agent's ending: shown from the last slide to the first; the first sends the agent to the menu.
    texts = [5170, 5171, 5172, 5173, 5174, 5175]
    show = [{"TextID": t} for t in texts]
    show[0].update({"CallObject": "Script", "CallFunction": "GoodEndingAgent"})
    p.append(obj("Ending", comps=[{"type": "Slides", "AllSlides": show}]))
    slots[49] = "Portal/Ending"
    return [obj("Portal", children=p)]


def street(slots, exits):
    """The street outside: the same few metres of night in every realm, a bus that never leaves, a man
    under a lamp, and the door back in."""
    x0, x1, z0, z1 = STREET
    s = slab("Road", x0, x1, z0, z1, -0.15, "ConcreteStained")
    s += slab("Pavement", x0, x0 + 4, z0, z1, 0.0, "ConcreteCracked")
    s += wall_z("Front", x0 - 0.15, z0, z1, 0, 7, "ConcreteCracked")
    s += wall_z("Across", x1 + 0.15, z0, z1, 0, 7, "ConcreteStained")
    s += wall_x("EndS", z0 - 0.15, x0, x1, 0, 7, "ConcreteCracked")
    s += wall_x("EndN", z1 + 0.15, x0, x1, 0, 7, "ConcreteCracked")
    # A low, starless dark over the street: whatever the clock says outside, here it is night.
    s += slab("Night", x0, x1, z0, z1, 7.2, "BoardBlack", thick=0.4, collider=False)
    s += [box(f"Stripe{i}", (-75, 0.005, z0 + 2 + 4 * i), (0.15, 0.01, 2), "HazardPaint", collider=False)
          for i in range(10)]
    s.append(model("Lamp", "CeilingLamp", (-86.6, 4.2, 40)))
    s.append(box("LampPost", (-87.5, 2.1, 40), (0.15, 4.2, 0.15), "GunMetal"))
    s.append(box("LampArm", (-87.05, 4.2, 40), (0.9, 0.1, 0.1), "GunMetal", collider=False))
    s.append(light("LampLight", (-86.6, 4.0, 40), "Spot", (1, 0.75, 0.45), 2.6, 10, [90, 0, 0], 80, True))
    s.append(light("BusGlow", (-79, 1.4, 28), color=(0.4, 0.5, 0.45), intensity=0.6, rng=5))
    for i, (z, y, lit) in enumerate([(26, 2.2, True), (31, 2.2, False), (36, 3.9, True), (47, 2.2, False), (52, 3.9, True)]):
        s.append(box(f"Window{i}", (x1 - 0.02, y, z), (0.05, 1.1, 0.9), "LampGlow" if lit else "DarkGlass", collider=False))
        if lit:
            s.append(light(f"WindowLight{i}", (x1 - 1.0, y, z), color=(1, 0.7, 0.4), intensity=0.5, rng=4))
    s.append(model("Bin", "Barrel", (-88.5, 0, 44), None, collider=([0, 0.45, 0], [0.6, 0.9, 0.6])))
    # The bus: a long dark body with its door open.
    s.append(obj("Bus", (-80, 0, 28), None, None, [{"type": "BoxCollider", "center": [0, 1.5, 0], "size": [2.5, 3, 10]},
                                                    {"type": "ClickEffect", "AllEffects": [
                                                        {"Effect": "StartDialog", "ObjectToCall": "Street/Bus/Talk"}]}],
                 [box("Body", (0, 1.6, 0), (2.5, 2.6, 10), "PaintedMetal", collider=False),
                  box("Windows", (-1.26, 2.1, 0), (0.02, 0.8, 8.5), "DarkGlass", collider=False),
                  box("Wheel0", (0, 0.35, -3.3), (2.6, 0.7, 0.7), "BoardBlack", collider=False),
                  box("Wheel1", (0, 0.35, 3.3), (2.6, 0.7, 0.7), "BoardBlack", collider=False)]))
    s[-1]["children"].append(talk("Talk", 5150, [(5151, "call", "GoToTower"), leave(5152)]))
    # The stop's timetable and the note pinned to it: reading it is the fixed conversation the story waits
    # for, and then the note's own words fill the panel.
    s.append(obj("Stop", (-86.5, 0, 30), None, None, [], [
        box("Pole", (0, 1.3, 0), (0.1, 2.6, 0.1), "GunMetal"),
        box("Table", (0, 1.6, 0.06), (0.6, 0.8, 0.03), "PaperWriting", collider=False),
        box("Plate", (0, 2.45, 0.06), (1.2, 0.24, 0.03), "PaintedMetal", collider=False),
        sign("Label", (0, 2.45, 0.09), 5214, yaw=180, size=0.035, color=(0.9, 0.85, 0.7))]))
    s.append(obj("Note", (-86.5, 1.5, 30.1), None, (0.3, 0.36, 0.02),
                 [{"type": "MeshFilter", "mesh": "mesh:cube"}, {"type": "MeshRenderer", "materials": ["material:PaperWriting"]},
                  {"type": "BoxCollider"},
                  {"type": "ClickEffect", "AllEffects": [{"Effect": "StartDialog", "DialogID": 676583},
                                                         {"Effect": "CallFuction", "CallMessage": "NoteFound"},
                                                         {"Effect": "StartDialog", "ObjectToCall": "Street/Note/Talk"}]}],
                 [talk("Talk", 5153, [leave(5154)])]))
    # The man under the lamp; from the dark side he is the same man, facing you already.
    s.append(figure("Agent", (-86.3, 0, 40.0), 180, "Cloth", [call_on_click("StreetAgentTalk")],
                    children=[talk("Day0", 5155, [(5156, "call", "NotFromHere"), leave(5157)]),
                              talk("Later", 5158, [leave(5157)]), talk("Other", 5159, [(5156, "call", "NotFromHere")])]))
    s.append(obj("AgentShadow", (-86.3, 1.0, 40.6), comps=[{"type": "BoxCollider", "size": [0.8, 2, 0.4]},
                                                         call_on_click("StreetAgentTalkAlt")]))
    slots.update({50: "Street/Agent/Day0", 51: "Street/Agent/Later", 52: "Street/Agent/Other"})
    s.append(obj("BaseDoor", (-89.85, 0, 36), [0, -90, 0], None,
                 [{"type": "BoxCollider", "center": [0, 1.15, 0], "size": [1.4, 2.3, 0.15]},
                  {"type": "DoorsAndKeys", "DoorMode": "Teleport", "ExitHere": "Portal/Points/FromStreet"}],
                 [box("Leaf", (0, 1.15, 0), (1.4, 2.3, 0.1), "Door", collider=False),
                  sign("Label", (0, 2.55, -0.1), 5215, size=0.04)]))
    points = [obj("Usual", (-88, 1.0, 36), [0, 90, 0]), obj("Realm2", (-70, 1.0, 55), [0, 200, 0])]
    s.append(obj("Points", children=points))
    slots.update({17: "Street/Points/Usual", 16: "Street/Points/Realm2"})
    # Night in every realm: no sky, only what the lamp, the bus and the windows light.
    s.append(region("Region", (-75, 3, 40), (31, 7, 41), "Street", "Dungeon"))
    return [obj("Street", children=s)]
