#!/usr/bin/env python3
"""Writes chapter two's levels (scenes/level11.json ... level20.json) and their materials.

Run it after changing a level here, then record the level's replay again:
  ./build/bin/hushrun --headless --autoplay --level N --seed 1 --record content/replays/levelK.jsonl
(N is the level's number in the loader's list, K the scene's)."""
import sys

from chapter2_lib import Level, write_materials


def level11():
    """Back-and-forth patrols: first one that crosses the street ahead and never looks down it,
    then one that walks straight at the runner while cover hides it, then a pair of turners."""
    L = Level(11)
    L.floor(0, -4, 62, 10)
    L.rails(0, -4, 62, 10)
    # A: the crossing sentry, cone along x only.
    L.patrol([(-3.5, 14, 270), (3.5, 14, 90)], speed=1.6, wait2=1.2, ang=60, dist=10)
    # B: the sentry walking down the street toward the runner; cover on both sides.
    L.cover(-2.6, 22)
    L.cover(2.6, 22)
    L.patrol([(0, 33, 180), (0, 26.5, 0)], speed=1.5, wait2=1.0, ang=60, dist=10, start=0)
    # C: two turners facing across the street; the cover before them is the place to wait.
    L.cover(0, 39, width=3)
    L.turner(-3.6, 44, 90, style="LeftRight", look=2.5, ang=60, dist=10)
    L.turner(3.6, 48, 270, style="LeftRight", look=2.5, offset=1.25, ang=60, dist=10)
    # D: the crossing sentry again, quicker, with the end gate behind it.
    L.patrol([(3.5, 53, 90), (-3.5, 53, 270)], speed=2.2, wait2=1.8, ang=60, dist=10)
    L.end(0, 58)
    L.run(0, 6)
    L.rest(2.3)
    L.run(3, 14)
    L.run(2.6, 21.4)
    L.rest(0.5)
    L.run(0, 30)
    L.run(0, 38.3)
    L.rest(0.4)
    L.run(-2.0, 38.5)
    L.run(-3.3, 43.6)
    L.run(3.3, 47.6)
    L.run(3.5, 55)
    L.run(0, 59)
    return L


def level12():
    """Cycled patrols: one guard loops a block (watch it come round, then follow it up the far
    side and strike), then two guards share a bigger loop half a loop apart: strike one from
    behind while the block hides you from the other; then slip between two turners."""
    L = Level(12)
    L.floor(0, -4, 74, 12)
    L.rails(0, -4, 74, 12)
    # A: one guard round a 4 x 4 block.
    L.wall(0, 14, 4, 4, h=1.4)
    L.patrol([(-4, 10, 90), (4, 10, 0), (4, 18, 270), (-4, 18, 180)], cycled=True, speed=2.2, wait1=0.2,
             turn=0.4, ang=60, dist=10)
    # B: two guards round a 6 x 6 block, half a loop apart.
    L.wall(0, 30, 6, 6, h=1.4)
    loop = [(-5.2, 25, 90), (5.2, 25, 0), (5.2, 35, 270), (-5.2, 35, 180)]
    L.patrol(loop, cycled=True, speed=2.0, wait1=0.2, turn=0.4, ang=60, dist=10, start=0)
    L.patrol(loop, cycled=True, speed=2.0, wait1=0.2, turn=0.4, ang=60, dist=10, start=2)
    # C: the gate between two turners.
    L.turner(-4, 45, 0, style="LeftRight", look=2.5, ang=60, dist=10)
    L.turner(4, 48, 180, style="RightLeft", look=2.5, offset=1.2, ang=60, dist=10)
    # D: a last loop round the block before the gate; pass on the side it is not on.
    L.wall(0, 60, 3, 5, h=1.4)
    L.patrol([(3.5, 55.5, 270), (-3.5, 55.5, 0), (-3.5, 64.5, 90), (3.5, 64.5, 180)], cycled=True, speed=2.0,
             wait1=0.2, turn=0.4, ang=60, dist=10, start=2)
    L.end(0, 69)
    L.run(0, 4)
    L.rest(3.0)
    L.run(3.6, 9)
    L.run(4, 17)
    L.run(4.6, 20.5)
    L.rest(1.0)
    L.run(5.2, 32)
    L.run(4.5, 39)
    L.run(0.5, 44)
    L.run(1, 51)
    L.rest(1.0)
    L.run(4.5, 56)
    L.run(4.5, 65)
    L.run(0, 70)
    return L


def level13():
    """Two lanes split by a wall, each with a back-and-forth patrol, half a walk apart: when one
    walks at you the other walks away. The left lane is a dead end, so the runner changes lanes
    at the gap, behind the right guard's back. A turner watches the right lane's mouth."""
    L = Level(13)
    L.floor(0, -4, 62, 12)
    L.rails(0, -4, 62, 12)
    L.wall(0, 16, 0.5, 16, h=1.4)
    L.wall(0, 37, 0.5, 18, h=1.4)
    L.wall(-3, 34.25, 6, 0.5, h=1.4)
    L.patrol([(-3, 10, 0), (-3, 31, 180)], speed=2.0, wait2=1.0, ang=60, dist=10, at=(-3, 22, 180))
    L.turner(3, 13, 180, style="LeftRight", look=3.0, ang=60, dist=10)
    L.patrol([(3, 40, 180), (3, 29, 0)], speed=2.0, wait2=1.0, ang=60, dist=10)
    # The square after the lanes: a sentry crossing it and a turner by the gate.
    L.patrol([(-4.5, 51, 270), (4.5, 51, 90)], speed=2.0, wait2=1.5, ang=60, dist=10)
    L.turner(3.8, 56, 270, style="LeftRight", look=2.5, ang=60, dist=9)
    L.end(0, 59)
    L.run(-2.5, 3)
    L.rest(6.5)
    L.run(-3, 20)
    L.run(-1.5, 25)
    L.rest(0.3)
    L.run(2.5, 27)
    L.run(3, 40)
    L.run(1.5, 47)
    L.run(-1.5, 50)
    L.run(0, 60)
    return L


def level14():
    """Sentries that stop and look: back-and-forth patrols pause at their ends facing down the
    street, so the runner moves while they walk and hides while they look."""
    L = Level(14)
    L.floor(0, -4, 64, 10)
    L.rails(0, -4, 64, 10)
    L.cover(-2.4, 11)
    L.cover(2.4, 11)
    L.patrol([(-3.5, 16, 180), (3.5, 16, 180)], speed=1.8, wait2=2.0, ang=60, dist=10)
    L.cover(-2.4, 26)
    L.cover(2.4, 26)
    L.patrol([(-2.5, 31, 180), (-2.5, 40, 0)], speed=1.8, wait2=1.5, ang=60, dist=10)
    L.patrol([(2.5, 40, 0), (2.5, 31, 180)], speed=1.8, wait2=1.5, ang=60, dist=10)
    L.cover(0, 46, width=3)
    L.patrol([(-3.5, 51, 180), (3.5, 51, 180)], speed=2.0, wait2=1.6, ang=60, dist=10, start=1)
    L.turner(0, 56, 0, style="RightLeft", look=2.5, ang=60, dist=9)
    L.end(0, 60)
    L.run(-2.4, 10.4)
    L.rest(1.0)
    L.run(0, 16)
    L.run(2.4, 25.3)
    L.rest(1.5)
    L.run(0.4, 25.2, radius=0.3)
    L.run(2.4, 36)
    L.run(0.3, 45.4)
    L.rest(0.6)
    L.run(2.2, 45.3, radius=0.3)
    L.run(2.2, 50)
    L.run(0, 55)
    L.run(0, 61)
    return L


def level15():
    """The fork: the street splits round a long courtyard. The left way is watched by a turner
    looking down it, the right way by a sentry walking up and down it; pick the one whose
    guard is looking away. Past the courtyard a loop patrol circles the square before the gate."""
    L = Level(15)
    L.floor(0, -4, 68, 14)
    L.rails(0, -4, 68, 14)
    L.patrol([(-5.5, 12, 90), (5.5, 12, 270)], speed=2.0, wait2=1.0, ang=60, dist=10)
    L.wall(0, 30, 6.5, 16, h=1.4)
    L.turner(-5.2, 31, 180, style="LeftRight", look=3.0, ang=56, dist=10)
    L.patrol([(5.2, 37, 180), (5.2, 24, 0)], speed=2.2, wait2=1.0, ang=56, dist=10)
    L.wall(0, 50, 3, 3, h=1.4)
    L.patrol([(-3.8, 46.2, 90), (3.8, 46.2, 0), (3.8, 53.8, 270), (-3.8, 53.8, 180)], cycled=True, speed=2.0,
             wait1=0.2, turn=0.4, ang=60, dist=10)
    L.turner(-4.5, 59, 90, style="LeftRight", look=2.5, ang=60, dist=9)
    L.turner(4.5, 61, 270, style="LeftRight", look=2.5, offset=1.25, ang=60, dist=9)
    L.end(0, 64)
    L.run(0, 5)
    L.rest(1.5)
    L.run(-4.5, 20)
    L.run(-5.2, 29.5)
    L.run(-5.3, 42)
    L.run(-5.5, 55)
    L.run(-4.5, 58.3)
    L.run(0, 65)
    return L


def level16():
    """First jump pads: one in a quiet start that throws the runner onto a terrace, then one in
    a guarded yard that throws it over the wall behind the sentries' backs."""
    L = Level(16)
    L.floor(0, -4, 62, 10)
    L.rails(0, -4, 62, 10)
    L.pad(0, 7)
    L.floor(0, 14, 27, 10, y=2.5, depth=2.5)
    L.turner(2.5, 24, 0, style="LeftRight", look=4.0, ang=60, dist=9, y=2.5)
    L.turner(-3, 33, 90, style="LeftRight", look=5.0, ang=60, dist=10)
    L.turner(3, 36, 270, style="RightLeft", look=5.0, offset=2.0, ang=60, dist=10)
    L.turner(-3.8, 42, 180, style="LeftRight", look=30, ang=50, dist=9)
    L.pad(0, 40)
    L.wall(0, 45, 10, 0.5, h=1.4)
    L.turner(-2.5, 52, 0, style="LeftRight", look=14, ang=60, dist=9)
    L.turner(2.5, 55, 0, style="RightLeft", look=14, offset=1.5, ang=60, dist=9)
    L.end(0, 59)
    L.run(0, 8)
    L.run(2.5, 23)
    L.run(0, 24.8)
    L.rest(3.0)
    L.run(0, 41)
    L.run(-2.5, 51)
    L.run(2.5, 54)
    L.run(0, 61)
    return L


def level17():
    """Hearing guards: a kill is heard. First by a guard penned in behind a wall (it turns to
    the noise, but cannot see through); then by guards who can: a listener back to back with a
    deaf guard (strike the listener first), and a listener whose partner looks down the street."""
    L = Level(17)
    L.floor(0, -4, 76, 12)
    L.rails(0, -4, 76, 12)
    L.turner(0, 13, 0, style="LeftRight", look=30, ang=60, dist=10)
    L.wall(-3, 17, 0.5, 10, h=1.4)
    L.wall(-4.5, 12.25, 3, 0.5, h=1.4)
    L.wall(-4.5, 21.75, 3, 0.5, h=1.4)
    L.turner(-4.6, 17, 0, style="LeftRight", look=30, ang=60, dist=10, hear=(10, 3))
    # The pair: the listener and a deaf guard back to back.
    L.turner(-1.1, 31, 270, style="LeftRight", look=30, ang=60, dist=10, hear=(10, 3))
    L.turner(1.1, 31, 90, style="LeftRight", look=30, ang=60, dist=10)
    # A listener facing away, its deaf partner looking down the street by turns.
    L.turner(-3.5, 44, 0, style="LeftRight", look=30, ang=60, dist=10, hear=(12, 3))
    L.turner(3.5, 46, 180, style="LeftRight", look=3.0, ang=60, dist=10)
    # Last: a deaf sentry crossing in front of a listener who faces the gate.
    L.patrol([(-4.5, 58, 270), (4.5, 58, 90)], speed=2.0, wait2=1.2, ang=60, dist=10)
    L.turner(2.5, 65, 0, style="LeftRight", look=30, ang=60, dist=10, hear=(12, 3))
    L.end(0, 71)
    L.run(0, 12)
    L.run(0, 24)
    L.run(-0.4, 30)
    L.run(0.4, 30.2)
    L.run(-3.5, 42.8)
    L.run(0, 52)
    L.rest(1.0)
    L.run(2.5, 63.8)
    L.run(0, 73)
    return L


def level18():
    """The order of strikes: a deaf guard watches the street with a listener beyond him. Strike
    the near one and the listener turns to the noise; so take the jump pad onto the terrace, drop
    in between them, and strike the listener first. Then the same choice again by a turner."""
    L = Level(18)
    L.floor(0, -4, 66, 12)
    L.rails(0, -4, 66, 12)
    L.turner(0, 12, 180, style="LeftRight", look=60, ang=60, dist=10)
    L.turner(0, 20, 0, style="LeftRight", look=60, ang=60, dist=10, hear=(12, 3))
    L.pad(4.3, 3)
    L.floor(4.5, 8, 26, 3, y=2.5, depth=2.5)
    # B: a listener facing away and a turner looking down the street by turns.
    L.turner(-2.5, 38, 0, style="LeftRight", look=60, ang=60, dist=10, hear=(12, 3))
    L.turner(2.5, 41, 180, style="LeftRight", look=3.0, ang=60, dist=10)
    L.cover(0, 33, width=3)
    # C: a deaf sentry crossing before the gate, a listener by the gate.
    L.patrol([(-4.5, 50, 270), (4.5, 50, 90)], speed=2.0, wait2=1.0, ang=60, dist=10)
    L.turner(-3, 56, 0, style="LeftRight", look=60, ang=60, dist=9, hear=(10, 3))
    L.end(1, 61)
    L.run(4.3, 3, radius=0.4)
    L.run(4.5, 16)
    L.run(1.0, 18.5)
    L.hold(0, 20, 1.0)
    L.run(0, 13)
    L.run(-0.3, 32.4)
    L.rest(1.0)
    L.run(-2.2, 32.5, radius=0.3)
    L.run(-2.5, 37)
    L.run(2.5, 42)
    L.run(2.3, 45)
    L.rest(3.6)
    L.run(-1, 52)
    L.run(1, 62)
    return L


def level19():
    """Rooftops: roofs with open gaps between them. A jump pad clears the first gap onto a
    higher roof held by a listener and a turner; an edge jump drops to a lower roof where a loop
    patrol circles past a listener; a last pad lifts the runner onto the roof of the gate."""
    L = Level(19)
    L.floor(0, -4, 15, 10)
    L.rails(0, -4, 15, 10)
    L.pad(0, 10.5)
    L.floor(0, 18, 38, 10, y=2, depth=3)
    L.turner(2.5, 25, 0, style="LeftRight", look=60, ang=60, dist=10, y=2, hear=(12, 3))
    L.turner(-2.5, 31, 180, style="LeftRight", look=3.0, ang=60, dist=10, y=2)
    L.floor(0, 41, 62, 12)
    L.rails(0, 41, 62, 12)
    L.wall(0, 50, 3, 3, h=1.4)
    L.patrol([(-3.8, 46.2, 90), (3.8, 46.2, 0), (3.8, 53.8, 270), (-3.8, 53.8, 180)], cycled=True, speed=2.0,
             wait1=0.2, turn=0.4, ang=60, dist=10)
    L.turner(-3.5, 58, 0, style="LeftRight", look=60, ang=60, dist=9, hear=(10, 3))
    L.pad(-1, 59)
    L.floor(0, 64, 76, 10, y=3, depth=4)
    L.turner(-2.5, 68, 0, style="LeftRight", look=60, ang=60, dist=9, y=3)
    L.turner(2.5, 70, 0, style="LeftRight", look=60, ang=60, dist=9, y=3, hear=(10, 3))
    L.end(0, 73, y=3)
    L.run(0, 11)
    L.hold(0.5, 24, 1.0)
    L.run(2.5, 23.8)
    L.run(3.5, 37)
    L.run(3, 44)
    L.run(-4.6, 45.5)
    L.run(-4.6, 55)
    L.run(-3.5, 57)
    L.run(-1, 59.5)
    L.run(2.5, 69)
    L.run(-2.5, 67)
    L.run(0, 75)
    return L


def level20():
    """The chapter test, short and dense: a sentry that stops and looks with a listener behind
    it, a jump pad over a wall into the gap between a listener and a deaf guard, then a square
    two loop guards circle half a loop apart, watched by a turner and a listener at the gate."""
    L = Level(20)
    L.floor(0, -4, 66, 12)
    L.rails(0, -4, 66, 12)
    L.cover(-2.4, 9)
    L.cover(2.4, 9)
    L.patrol([(-4.5, 14, 180), (4.5, 14, 180)], speed=2.0, wait2=1.6, ang=60, dist=10)
    L.turner(0, 19, 0, style="LeftRight", look=60, ang=60, dist=10, hear=(10, 3))
    L.pad(0, 25)
    L.wall(0, 28.5, 12, 0.5, h=1.4)
    L.turner(2, 33, 0, style="LeftRight", look=60, ang=60, dist=10, hear=(10, 3))
    L.turner(-2.2, 36, 0, style="LeftRight", look=60, ang=60, dist=10)
    L.wall(0, 50, 3, 3, h=1.4)
    loop = [(-3.8, 46.2, 90), (3.8, 46.2, 0), (3.8, 53.8, 270), (-3.8, 53.8, 180)]
    L.patrol(loop, cycled=True, speed=2.0, wait1=0.2, turn=0.4, ang=60, dist=10, start=0)
    L.patrol(loop, cycled=True, speed=2.0, wait1=0.2, turn=0.4, ang=60, dist=10, start=2)
    L.turner(4.5, 57.5, 270, style="LeftRight", look=2.5, ang=60, dist=9)
    L.turner(-4.2, 58, 0, style="LeftRight", look=60, ang=60, dist=9, hear=(10, 3))
    L.end(1, 61)
    L.run(-2.4, 8.4)
    L.rest(1.0)
    L.run(0, 18)
    L.run(0, 26)
    L.hold(1.8, 33.5, 0.8)
    L.run(-2.2, 35)
    L.run(0, 42)
    L.run(2.5, 46.5)
    L.run(4.4, 49)
    L.run(4.2, 55.5)
    L.run(2, 62)
    return L


LEVELS = {11: level11, 12: level12, 13: level13, 14: level14, 15: level15, 16: level16, 17: level17, 18: level18, 19: level19, 20: level20}

if __name__ == "__main__":
    write_materials()
    wanted = [int(a) for a in sys.argv[1:]] or sorted(LEVELS)
    for n in wanted:
        print(LEVELS[n]().save())
