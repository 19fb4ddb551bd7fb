#!/bin/bash
# Writes the maze tile prefab (data/prefabs/MazeTiles.json) from the tile list below. Run from the project
# root: tools/worldgen_tiles.sh. The meshes come from tools/worldgen_meshes.cpp.
set -e
# side list helper: O=Open W=Wall
name() { [ "$1" = O ] && echo Open || echo Wall; }
info() { # $1..$4 sides, $5 extra json
  local u=$(name $1) d=$(name $2) l=$(name $3) r=$(name $4)
  printf '{"type": "ObjectInfo", "OwnSideUp": "%s", "OwnSideDown": "%s", "OwnSideLeft": "%s", "OwnSideRight": "%s", "ConnectWithUp": ["%s"], "ConnectWithDown": ["%s"], "ConnectWithLeft": ["%s"], "ConnectWithRight": ["%s"]%s}' $u $d $l $r $u $d $l $r "$5"
}
mats3='"material:MazeFloorStone", "material:MazeConcrete", "material:MazeCapstone", "material:MazePaving"'
tile() { # name mesh sides(4) extra-info children-json materials
  local mats="${9:-$mats3}"
  printf '    {"name": "%s",\n     "components": [{"type": "MeshFilter", "mesh": "mesh:maze/%s"},\n                    {"type": "MeshRenderer", "materials": [%s]},\n                    {"type": "MeshCollider"},\n                    %s]' "$1" "$2" "$mats" "$(info $3 $4 $5 $6 "$7")"
  if [ -n "$8" ]; then printf ',\n     "children": [\n%s\n     ]' "$8"; fi
  printf '}'
}
prop() { # name mesh material pos scale rot collider
  local col=""
  [ -n "$7" ] && col=", {\"type\": \"BoxCollider\", \"size\": $7}"
  printf '       {"name": "%s", "position": %s, "scale": %s, "rotation": %s,\n        "components": [{"type": "MeshFilter", "mesh": "mesh:%s"}, {"type": "MeshRenderer", "materials": ["material:%s"]}%s]}' "$1" "$4" "$5" "$6" "$2" "$3" "$col"
}
light() { # name pos color intensity range
  printf '       {"name": "%s", "position": %s, "components": [{"type": "Light", "color": %s, "intensity": %s, "range": %s}]}' "$1" "$2" "$3" "$4" "$5"
}
lamp="$(prop Pole cylinder MazeIron '[-2.2, 1.5, 0]' '[0.12, 1.5, 0.12]' '[0, 0, 0]' '[1, 2, 1]'),
$(prop Arm cube MazeIron '[-1.85, 2.95, 0]' '[0.8, 0.08, 0.08]' '[0, 0, 0]'),
$(prop Lantern sphere MazeLampGlow '[-1.5, 2.75, 0]' '[0.32, 0.4, 0.32]' '[0, 0, 0]'),
$(light LampLight '[-1.4, 2.5, 0]' '[1.0, 0.78, 0.5]' 1.7 11)"
well="$(prop Ring cylinder MazeCapstone '[0, 0.45, 0]' '[1.8, 0.45, 1.8]' '[0, 0, 0]' '[1, 2, 1]'),
$(prop Water cylinder MazeWellWater '[0, 0.86, 0]' '[1.5, 0.03, 1.5]' '[0, 0, 0]'),
$(prop PostA cube MazeIron '[0.85, 1.6, 0]' '[0.12, 1.6, 0.12]' '[0, 0, 0]'),
$(prop PostB cube MazeIron '[-0.85, 1.6, 0]' '[0.12, 1.6, 0.12]' '[0, 0, 0]'),
$(prop Beam cube MazeIron '[0, 2.35, 0]' '[1.9, 0.1, 0.1]' '[0, 0, 0]'),
$(prop Bucket cylinder MazeRubble '[0.3, 1.7, 0]' '[0.22, 0.16, 0.22]' '[0, 0, 0]')"
rubble="$(prop SlabA cube MazeRubble '[1.9, 0.35, -1.1]' '[1.4, 0.7, 0.9]' '[0, 20, 8]' '[1, 1, 1]'),
$(prop SlabB cube MazeRubble '[2.1, 0.25, 0.7]' '[1.0, 0.5, 1.2]' '[5, -35, 0]' '[1, 1, 1]'),
$(prop Chunk cube MazeCapstone '[1.1, 0.15, 1.9]' '[0.6, 0.3, 0.5]' '[0, 60, 0]' '[1, 1, 1]'),
$(prop Chip cube MazeConcrete '[0.6, 0.08, -0.4]' '[0.3, 0.16, 0.25]' '[0, 15, 0]')"
shrine="$(prop Idol sphere MazeIdol '[-2.3, 1.45, 0]' '[0.42, 0.6, 0.42]' '[0, 0, 0]'),
$(prop CandleA cylinder MazeCandleWax '[-1.95, 1.28, 0.65]' '[0.07, 0.13, 0.07]' '[0, 0, 0]'),
$(prop CandleB cylinder MazeCandleWax '[-1.95, 1.25, -0.6]' '[0.07, 0.1, 0.07]' '[0, 0, 0]'),
$(prop FlameA sphere MazeFlame '[-1.95, 1.47, 0.65]' '[0.05, 0.1, 0.05]' '[0, 0, 0]'),
$(prop FlameB sphere MazeFlame '[-1.95, 1.41, -0.6]' '[0.05, 0.1, 0.05]' '[0, 0, 0]'),
$(light CandleLight '[-1.5, 1.7, 0]' '[1.0, 0.55, 0.25]' 1.8 7)"
mats4='"material:MazeFloorStone", "material:MazeConcrete", "material:MazeCapstone", "material:MazePaving", "material:MazeShrineStone"'
{
echo '// The maze tile set: one 6 x 6 tile each, under a switched-off holder that also carries the collection.'
echo '// Sides are "Open" (a passage) or "Wall"; a side accepts only its own kind, so every neighbouring pair'
echo "// agrees. Repeats in TileObjects weight the draw: the well, the rubble and the shrine have one entry in"
echo "// 67 each; the shrine comes only 30 units from the start and only in front of an existing passage."
echo '{"objects": [{"name": "MazeTiles", "active": false,'
echo '  "components": [{"type": "GenCollection", "ObjectSize": 6, "TileObjects": ['
weights="MazeCrossing:1 MazeStraight:14 MazeCorner:16 MazeJunction:12 MazeCrossing:6 MazeDeadEnd:5 MazeBlock:4 MazeLampPost:4 MazeArch:2 MazeWell:1 MazeRubble:1 MazeShrine:1"
all=""; for w in $weights; do for i in $(seq 1 ${w#*:}); do all="$all \"MazeTiles/${w%:*}\","; done; done
all="${all%,}"
echo "$all" | tr " " "\n" | grep . | paste -d" " - - - - - | sed -e "s/^/    /" -e "s/ *$//" 
echo "    ]}],"
echo '  "children": ['
tile MazeCrossing Crossing O O O O "" ""; echo ,
tile MazeJunction Junction O W O O "" ""; echo ,
tile MazeStraight Straight W W O O "" ""; echo ,
tile MazeCorner Corner O W O W "" ""; echo ,
tile MazeDeadEnd DeadEnd O W W W "" ""; echo ,
tile MazeBlock Block W W W W "" ""; echo ,
tile MazeArch Arch W W O O "" ""; echo ,
tile MazeLampPost Junction O W O O "" "$lamp"; echo ,
tile MazeWell Crossing O O O O "" "$well"; echo ,
tile MazeRubble Straight W W O O "" "$rubble"; echo ,
tile MazeShrine Shrine O W W W ', "CanNotBeEmpty": [true, false, false, false], "Distance": 30' "$shrine" "$mats4"; echo
echo '  ]}]}'
} > data/prefabs/MazeTiles.json
