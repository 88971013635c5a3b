"""Pieces for chapter three's level scenes (levels 21 to 30), written by make_chapter3.py.

Floors, rails, tall see-through walls, cover, climb walls, jump pads, save points, guards
(turning and patrolling), the end point, the autoplay route, and chapter three's colour scheme
("aurora": teal floors, frost rails, violet cover, periwinkle tall walls, lavender sky). The navy
guards and the orange runner stand out on the teal floor; the light cones read on it too."""
import os

import level_lib
from level_lib import LevelBase

CONTENT = os.environ.get("CH3_CONTENT") or os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content")

FOG = "#C9BCF2"
ENVIRONMENT = {
    "environment": {"RenderSettingsComponent": {
        "ambientSkyColor": "#EEE8FF", "ambientEquatorColor": "#B7C6E4", "ambientGroundColor": "#4C5A70",
        "fog": True, "fogColor": FOG, "fogMode": "Linear", "fogStartDistance": 26, "fogEndDistance": 86}},
    "sun": {"Light": {"color": "#FFF2EA", "intensity": 1.15}},
    "rig:camera": {"Camera": {"backgroundColor": FOG}},
}

# name: (shader, colour)
MATERIALS = {
    "ch3_floor": ("Standard", "#245A63"),
    "ch3_floor_b": ("Standard", "#1F4F57"),
    "ch3_wall": ("Standard", "#D5E5EE"),
    "ch3_cover": ("Standard", "#7356D8"),
    "ch3_cover_top": ("Standard", "#D6CCFF"),
    "ch3_tall": ("Standard", "#5564BA"),
    "ch3_tall_trim": ("Standard", "#DDE5FF"),
    "ch3_tall_ghost": ("Transparent", "#5564BA38"),
    "ch3_tall_ghost_edge": ("Transparent", "#F2F5FFB0"),
    "ch3_climb": ("Standard", "#F2B45E"),
    "ch3_climb_ledge": ("Standard", "#FFE4B0"),
}


def write_materials():
    level_lib.write_materials(CONTENT, MATERIALS)


def mat(name):
    return {"MeshRenderer": {"materials": ["materials/%s.json" % name]}}


class Level(LevelBase):
    ENVIRONMENT = ENVIRONMENT
    CONTENT = CONTENT

    def _block(self, prefab, base, pos, size, material, layer=None, rot=None):
        i = self._id(base)
        o = {"prefab": "prefabs/blocks/%s.json" % prefab, "id": i}
        if layer:
            o["layer"] = layer
        o["transform"] = {"position": [round(v, 3) for v in pos]}
        if rot:
            o["transform"]["rotation"] = list(rot)
        ov = {"SolidBlock": {"size": [round(v, 3) for v in size]}}
        ov.update(mat(material))
        o["overrides"] = {i: ov}
        self.objects.append(o)
        return i

    # A floor whose top is at y, centred on x, from z0 to z1, with darker bands every 4 m.
    def floor(self, x, z0, z1, width, y=0.0, depth=1.0, stripes=True):
        self._block("floor", "floor", [x, y, (z0 + z1) / 2], [width, depth, z1 - z0], "ch3_floor")
        if stripes:
            z = z0 + 2
            while z < z1 - 1:
                self.band(x, z, width, y)
                z += 4

    # A painted band across the floor: looks only, no collider (a walking guard's feet would
    # catch on a step of a few millimetres).
    def band(self, x, z, width, y=0.0):
        i = self._id("band")
        self.objects.append({"id": i, "name": "Band",
                             "transform": {"position": [x, y + 0.003, z], "scale": [width + 0.02, 0.004, 0.8]},
                             "components": [{"type": "MeshFilter", "fields": {"mesh": "Cube"}},
                                            {"type": "MeshRenderer", "fields": {"materials": ["materials/ch3_floor_b.json"]}}]})

    # A low wall on the Wall layer: it blocks sight (the guards look 0.25 above their feet).
    def wall(self, x, z, sx, sz, h=0.8, y=0.0):
        return self._block("wall", "wall", [x, y, z], [sx, h, sz], "ch3_wall", layer="Wall")

    # Cover: the runner hides behind its -z face.
    def cover(self, x, z, width=2.4, h=1.1, y=0.0):
        return self._block("wall", "cover", [x, y, z], [width, h, 0.5], "ch3_cover", layer="GroundWithoutJumping")

    # A tall wall with a doorway in its middle (x - 1.2 .. x + 1.2), 12 wide, 8 high; it turns
    # see-through while it stands between the camera and the runner; its pillars (on the Wall
    # layer) block the guards' sight, the doorway does not.
    def tall_wall(self, x, z, y=0.0):
        i = self._id("tallWall")
        ov = {
            "shownL": mat("ch3_tall"), "shownR": mat("ch3_tall"), "shownTop": mat("ch3_tall"),
            "shownCap": mat("ch3_tall_trim"), "shownArch": mat("ch3_tall_trim"),
            "ghostL": mat("ch3_tall_ghost"), "ghostR": mat("ch3_tall_ghost"), "ghostTop": mat("ch3_tall_ghost"),
            "ghostCap": mat("ch3_tall_ghost_edge"), "ghostArch": mat("ch3_tall_ghost_edge"),
        }
        self.objects.append({"prefab": "prefabs/see_through_wall.json", "id": i, "name": "TallWall",
                             "transform": {"position": [x, y, z]}, "overrides": ov})
        return i

    def climb(self, x, z, y=0.0, width=None):
        i = self._id("climbWall")
        ov = {"climbBody": mat("ch3_climb"), "climbLedge": mat("ch3_climb_ledge"),
              "climbBand": mat("ch3_climb_ledge"), "climbBand2": mat("ch3_climb_ledge")}
        o = {"prefab": "prefabs/climb_wall.json", "id": i, "name": "ClimbWall",
             "transform": {"position": [x, y, z]}, "overrides": ov}
        if width:
            o["transform"]["scale"] = [width / 12.0, 1, 1]
        self.objects.append(o)
        return i

    def save_point(self, x, z, y=0.0):
        i = self._id("save")
        self.objects.append({"prefab": "prefabs/save_point.json", "id": i, "transform": {"position": [x, y, z]}})
        return i

    # A turning guard; its sight reaches dist / 2 on the floor. Yaw 0 looks along +z.
    def turner(self, x, z, yaw, style="LeftRight", look=3.0, offset=0.0, turn=0.9, ang=70, dist=11,
               hear=None, y=0.0, coins=5, fire=0.5):
        e = {"aiStyle": "Rotational", "rotationStyle": style, "lookTime": look, "timeOffset": offset,
             "rotationTime": turn, "visionAng": ang, "visionDistance": dist, "coinsAmound": coins,
             "fireDelay": fire}
        return self._hearing_guard("turner", [x, y, z], yaw, e, hear)

    # A guard that keeps its facing (a turning guard whose first turn never comes).
    def sentry(self, x, z, yaw, ang=70, dist=11, hear=None, y=0.0, coins=5):
        return self.turner(x, z, yaw, look=600, offset=600, ang=ang, dist=dist, hear=hear, y=y, coins=coins)

    # A patrolling guard over points [(x, z, yaw), ...]; it starts at points[start].
    def patrol(self, points, cycled=False, speed=1.6, wait1=0.4, wait2=1.0, turn=0.6, ang=70, dist=11,
               hear=None, y=0.0, coins=5, start=0, fire=0.5):
        sx, sz, syaw = points[start]
        return self._patroller(points, sx, sz, syaw, cycled, speed, wait1, wait2, turn, ang, dist, hear, y,
                               coins, fire)
