"""Helpers that write chapter two's level scenes (levels 11 to 20) from short descriptions.

Every level is one function in make_chapter2.py; this file holds the pieces: floors, walls, cover,
climb walls, jump pads, guards (turning and patrolling), the end point, the autoplay route, and
chapter two's colour scheme (dusk: mauve floors, apricot walls, teal cover, peach sky)."""
import os

import level_lib
from level_lib import LevelBase

CONTENT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content")

# Chapter two's palette; guards (navy) and the runner (orange) stand out on the mauve floor.
FOG = "#F6C6A4"
ENVIRONMENT = {
    "environment": {"RenderSettingsComponent": {
        "ambientSkyColor": "#FFE4D2", "ambientEquatorColor": "#E2B7AA", "ambientGroundColor": "#6A4E5E",
        "fog": True, "fogColor": FOG, "fogMode": "Linear", "fogStartDistance": 26, "fogEndDistance": 84}},
    "sun": {"Light": {"color": "#FFE2C4", "intensity": 1.15}},
    "rig:camera": {"Camera": {"backgroundColor": FOG}},
}
MATERIALS = {
    "ch2_floor": "#56405E",
    "ch2_floor_b": "#4D3855",
    "ch2_roof": "#6F5A86",
    "ch2_wall": "#F4BE88",
    "ch2_cover": "#2FA596",
}


def write_materials():
    level_lib.write_materials(CONTENT, MATERIALS)


class Level(LevelBase):
    ENVIRONMENT = ENVIRONMENT
    CONTENT = CONTENT

    def _block(self, prefab, base, pos, size, material, layer=None, rot=None):
        i = self._id(base)
        o = {"prefab": "prefabs/blocks/%s.json" % prefab, "id": i}
        if layer:
            o["layer"] = layer
        o["transform"] = {"position": list(pos)}
        if rot:
            o["transform"]["rotation"] = list(rot)
        o["overrides"] = {i: {"SolidBlock": {"size": list(size)},
                              "MeshRenderer": {"materials": ["materials/%s.json" % material]}}}
        self.objects.append(o)
        return i

    # Floor whose top is at y, centred on x, from z0 to z1.
    def floor(self, x, z0, z1, width, y=0.0, depth=1.0, stripes=True):
        length = z1 - z0
        zc = (z0 + z1) / 2
        # Raised floors (terraces, roofs) are a bluer mauve, so heights read from the camera.
        self._block("floor", "floor", [x, y, zc], [width, depth, length], "ch2_roof" if y > 0 else "ch2_floor")
        if stripes:
            z = z0 + 2
            while z < z1 - 1:
                self.stripe(x, z, width, y)
                z += 4

    # A painted band across the floor: looks only, no collider (a guard's feet would catch on it).
    def stripe(self, x, z, width, y=0.0):
        i = self._id("stripe")
        self.objects.append({"id": i, "name": "Stripe", "transform": {"position": [x, y + 0.003, z], "scale": [width + 0.02, 0.004, 1.0]},
                             "components": [{"type": "MeshFilter", "fields": {"mesh": "Cube"}},
                                            {"type": "MeshRenderer", "fields": {"materials": ["materials/ch2_floor_b.json"]}}]})

    # A wall on the Wall layer (blocks sight), bottom at y.
    def wall(self, x, z, sx, sz, h=0.8, y=0.0, material="ch2_wall"):
        return self._block("wall", "wall", [x, y, z], [sx, h, sz], material, layer="Wall")

    # Cover: the runner crouches behind its -z face.
    def cover(self, x, z, width=2.4, h=1.1, y=0.0):
        return self._block("wall", "cover", [x, y, z], [width, h, 0.5], "ch2_cover", layer="GroundWithoutJumping")

    def climb(self, x, z, width=6, y=0.0):
        i = self._id("climbWall")
        self.objects.append({"prefab": "prefabs/climb_wall.json", "id": i, "name": "ClimbWall",
                             "transform": {"position": [x, y, z]}})
        return i

    # A turning guard. Range on the floor is dist/2.
    def turner(self, x, z, yaw, style="LeftRight", look=3.0, offset=0.0, turn=1.0, ang=70, dist=10,
               hear=None, y=0.0, coins=5, fire=0.5):
        e = {"aiStyle": "Rotational", "rotationStyle": style, "lookTime": look, "timeOffset": offset,
             "rotationTime": turn, "visionAng": ang, "visionDistance": dist, "coinsAmound": coins, "fireDelay": fire}
        return self._hearing_guard("turner", [x, y, z], yaw, e, hear)

    # A patrolling guard over points [(x, z, yaw), ...]; it starts at the first point.
    def patrol(self, points, cycled=False, speed=1.6, wait1=0.4, wait2=1.0, turn=0.6, ang=70, dist=10,
               hear=None, y=0.0, coins=5, start=0, fire=0.5, at=None):
        # A guard walks to its route's first point first: a loop is turned so that is the point
        # after the guard's, a back-and-forth route is reversed when the guard starts at its end.
        sx, sz, syaw = points[start] if at is None else at
        if cycled and at is None:
            k = (start + 1) % len(points)
            points = points[k:] + points[:k]
        elif start == len(points) - 1 and start > 0:
            points = list(reversed(points))
        return self._patroller(points, sx, sz, syaw, cycled, speed, wait1, wait2, turn, ang, dist, hear, y,
                               coins, fire)

    # A lift or a pause never starts mid-jump: the Run before it counts once the runner lands.
    def _land_first(self):
        if self.steps and self.steps[-1]["action"] == "Run":
            self.steps[-1]["land"] = True

    def rest(self, seconds):
        self._land_first()
        super().rest(seconds)

    def wait(self, seconds):
        self._land_first()
        super().wait(seconds)
