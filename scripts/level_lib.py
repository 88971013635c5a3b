"""The pieces every chapter's level builder shares: ids, rails, jump pads, guards that may hear,
patrol routes, the end point, the autoplay route and writing the scene.

A chapter's Level subclasses LevelBase and sets ENVIRONMENT (the level prefab's overrides) and
CONTENT (the content folder); it adds its own floors, walls and cover in its colours. A guard that
hears wears the guard prefab's own hearing ring, so nothing is added for it here."""

import json
import os


def write_materials(content, materials):
    """Writes each chapter material: name -> colour (a Standard material) or (shader, colour)."""
    for name, entry in materials.items():
        shader, colour = entry if isinstance(entry, tuple) else ("Standard", entry)
        gloss = 0.0 if shader == "Transparent" else 0.1
        path = os.path.join(content, "materials", name + ".json")
        with open(path, "w") as f:
            json.dump({"shader": shader, "name": name,
                       "properties": {"_Color": colour, "_Glossiness": gloss}}, f, indent=2)
            f.write("\n")


class LevelBase:
    ENVIRONMENT = {}
    CONTENT = ""

    def __init__(self, number):
        self.number = number
        self.objects = [{"prefab": "prefabs/level.json", "id": "level", "overrides": dict(self.ENVIRONMENT)}]
        self.ids = set()
        self.steps = []
        self.start_delay = None

    def _id(self, base):
        n, i = base, 1
        while n in self.ids:
            i += 1
            n = "%s%d" % (base, i)
        self.ids.add(n)
        return n

    # Rails along both sides of a stretch of floor.
    def rails(self, x, z0, z1, width, h=0.8, y=0.0):
        self.wall(x - width / 2 - 0.25, (z0 + z1) / 2, 0.5, z1 - z0, h, y)
        self.wall(x + width / 2 + 0.25, (z0 + z1) / 2, 0.5, z1 - z0, h, y)

    def pad(self, x, z, y=0.0, height=None, time=None):
        i = self._id("pad")
        o = {"prefab": "prefabs/jump_pad.json", "id": i, "name": "JumpPad", "transform": {"position": [x, y, z]}}
        f = {}
        if height is not None:
            f["jumpHeight"] = height
        if time is not None:
            f["jumpTime"] = time
        if f:
            o["overrides"] = {"pad": {"JumpPad": f}}
        self.objects.append(o)
        return i

    def _guard(self, base, pos, yaw, enemy):
        i = self._id(base)
        self.objects.append({"prefab": "prefabs/guard.json", "id": i,
                             "transform": {"position": list(pos), "rotation": [0, yaw, 0]},
                             "overrides": {i: {"Enemy": enemy}}})
        return i

    # A guard whose Enemy fields are `enemy`; hear = (range, time) makes it listen.
    def _hearing_guard(self, base, pos, yaw, enemy, hear):
        if hear:
            enemy.update({"canHear": True, "hearingRange": hear[0], "hearingTime": hear[1]})
        return self._guard(base, pos, yaw, enemy)

    # A patrolling guard standing at (sx, sz, syaw) that walks `points` [(x, z, yaw), ...] in order.
    def _patroller(self, points, sx, sz, syaw, cycled, speed, wait1, wait2, turn, ang, dist, hear, y, coins, fire):
        r = self._id("patrolRoute")
        self.objects.append({"id": r, "name": "PatrolRoute", "transform": {"position": [0, y, 0]}})
        for k, (px, pz, pyaw) in enumerate(points):
            self.objects.append({"id": "%s_%d" % (r, k), "name": "Point %d" % k, "parent": r,
                                 "transform": {"position": [px, 0, pz], "rotation": [0, pyaw, 0]},
                                 "components": [{"type": "Waypoint"}]})
        e = {"aiStyle": "Patrol", "points": "#" + r, "cycled": cycled, "wait1": wait1, "wait2": wait2,
             "walkSpeed": speed, "rotationTime": turn, "visionAng": ang, "visionDistance": dist,
             "coinsAmound": coins, "fireDelay": fire}
        return self._hearing_guard("patroller", [sx, y, sz], syaw, e, hear)

    def end(self, x, z, y=0.0):
        self.objects.append({"prefab": "prefabs/end_point.json", "id": "end", "transform": {"position": [x, y, z]}})

    # Route steps (what --autoplay plays).
    # land: the point counts only once the runner is on the ground (not mid-jump).
    def run(self, x, z, radius=0.5, y=0.0, land=False):
        step = {"action": "Run", "point": [x, y, z], "radius": radius}
        if land:
            step["land"] = True
        self.steps.append(step)

    def hold(self, x, z, seconds, y=0.0):
        self.steps.append({"action": "Hold", "point": [x, y, z], "seconds": seconds})

    def rest(self, seconds):
        self.steps.append({"action": "Release", "seconds": seconds})

    def wait(self, seconds):
        self.steps.append({"action": "Wait", "seconds": seconds})

    def save(self):
        objs = list(self.objects)
        fields = {"steps": self.steps}
        if self.start_delay is not None:
            fields["startDelay"] = self.start_delay
        objs.append({"id": "route", "name": "Route", "components": [{"type": "LevelRoute", "fields": fields}]})
        path = os.path.join(self.CONTENT, "scenes", "level%d.json" % self.number)
        with open(path, "w") as f:
            f.write('{\n  "objects": [\n')
            f.write(",\n".join("    " + json.dumps(o) for o in objs))
            f.write("\n  ]\n}\n")
        return path
