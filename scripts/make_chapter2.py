#!/usr/bin/env python3
"""Writes chapter two's levels (scenes/level11.json ... level20.json) and their materials.

Run it after changing a level here, then record the level's replay again from its route (without
--route, autoplay plays the old replay) and watch it in a window:
  ./build/bin/hushrun --headless --autoplay --route --level N --seed 1 --record content/replays/levelK.jsonl
(N is the level's number in the loader's list, K the scene's)."""
import sys

from chapter2_lib import Level, write_materials


def level11():
    """Back-and-forth patrols: first one that crosses the street ahead and never looks down it,
    then one that walks straight at the runner while cover hides it, then a pair of turners,
    a quick crossing sentry, and last a sentry pacing the street's length: hide while it walks
    back, then trail it as it walks away and strike before it turns."""
    L = Level(11)
    L.floor(0, -4, 94, 10)
    L.rails(0, -4, 94, 10)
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
    # D: the crossing sentry again, quicker.
    L.patrol([(3.5, 53, 90), (-3.5, 53, 270)], speed=2.2, wait2=1.8, ang=60, dist=10)
    # E: the pacing sentry, up and down the street's middle; cover on both sides where it turns.
    L.cover(-3, 65)
    L.cover(3, 65)
    L.patrol([(0, 69, 180), (0, 84, 0)], speed=1.6, wait2=1.0, ang=60, dist=10)
    L.end(0, 90)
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
    L.run(2.2, 64.4)
    L.rest(5.5)
    L.run(1.4, 64.5, radius=0.3)
    L.run(0.5, 70)
    L.run(0, 76)
    L.run(0, 91)
    return L


def level12():
    """Cycled patrols: one guard loops a block (watch it come round, then follow it up the far
    side and strike), then two guards share a bigger loop half a loop apart: strike one from
    behind while the block hides you from the other; then slip between two turners, pass a loop
    on the side it is not on, and last let a loop guard walk by a cover wall, then fall in behind
    it and strike."""
    L = Level(12)
    L.floor(0, -4, 104, 12)
    L.rails(0, -4, 104, 12)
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
    # E: a wide block with cover before it; its loop guard crosses in front of the cover.
    L.cover(-1.5, 76.5, width=3)
    L.wall(0, 87, 5, 6, h=1.4)
    L.patrol([(-4.2, 81.5, 90), (4.2, 81.5, 0), (4.2, 92.5, 270), (-4.2, 92.5, 180)], cycled=True, speed=2.0,
             wait1=0.2, turn=0.4, ang=60, dist=10, start=1)
    L.end(0, 99)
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
    L.run(-0.4, 75.8)
    L.rest(2.0)
    L.run(0.4, 75.9, radius=0.3)
    L.run(2.5, 81.5)
    L.run(4.2, 86)
    L.run(0, 100)
    return L


def level13():
    """Two lanes split by a wall, each with a back-and-forth patrol, half a walk apart: when one
    walks at you the other walks away. The left lane is a dead end, so the runner changes lanes
    at the gap, behind the right guard's back. A turner watches the right lane's mouth. Past the
    square, walls across the street zig-zag the way: a sentry paces each corridor along it, so
    the runner slips in behind its back and strikes it on the way to the next gap."""
    L = Level(13)
    L.floor(0, -4, 98, 12)
    L.rails(0, -4, 98, 12)
    L.wall(0, 16, 0.5, 16, h=1.4)
    L.wall(0, 37, 0.5, 18, h=1.4)
    L.wall(-3, 34.25, 6, 0.5, h=1.4)
    L.patrol([(-3, 10, 0), (-3, 31, 180)], speed=2.0, wait2=1.0, ang=60, dist=10, at=(-3, 22, 180))
    L.turner(3, 13, 180, style="LeftRight", look=3.0, ang=60, dist=10)
    L.patrol([(3, 40, 180), (3, 29, 0)], speed=2.0, wait2=1.0, ang=60, dist=10)
    # The square after the lanes: a sentry crossing it and a turner by the gate.
    L.patrol([(-4.5, 51, 270), (4.5, 51, 90)], speed=2.0, wait2=1.5, ang=60, dist=10)
    L.turner(3.8, 56, 270, style="LeftRight", look=2.5, ang=60, dist=9)
    # The zig-zag: gaps right, left, right; a sentry along each of the first two corridors.
    L.wall(-1.5, 66, 9, 0.5, h=1.4)
    L.wall(1.5, 76, 9, 0.5, h=1.4)
    L.wall(-1.5, 86, 9, 0.5, h=1.4)
    L.patrol([(-4.5, 71, 270), (4.5, 71, 90)], speed=1.8, wait2=1.0, ang=60, dist=10)
    L.patrol([(4.5, 81, 90), (-4.5, 81, 270)], speed=1.8, wait2=1.0, ang=60, dist=10)
    L.end(0, 93)
    L.run(-2.5, 3)
    L.rest(6.5)
    L.run(-3, 20)
    L.run(-1.5, 25)
    L.rest(0.3)
    L.run(2.5, 27)
    L.run(3, 40)
    L.run(1.5, 47)
    L.run(-1.5, 50)
    L.run(4.5, 64.5)
    L.rest(1.5)
    L.run(4.5, 68)
    L.run(-2.5, 71)
    L.run(-4.5, 74.5)
    L.rest(1.5)
    L.run(-4.5, 78)
    L.run(2.5, 81)
    L.run(4.5, 88)
    L.run(0, 94)
    return L


def level14():
    """Sentries that stop and look: back-and-forth patrols pause at their ends facing down the
    street, so the runner moves while they walk and hides while they look. Last a far-sighted
    sentry at the top of a long stretch: two staggered cover walls, one dash per walk."""
    L = Level(14)
    L.floor(0, -4, 98, 10)
    L.rails(0, -4, 98, 10)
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
    # E: the far-sighted sentry; it looks down the whole stretch at both ends of its walk.
    L.cover(-2.4, 72)
    L.cover(2.4, 80)
    L.patrol([(-3.5, 89, 180), (3.5, 89, 180)], speed=1.6, wait1=2.0, wait2=2.0, ang=50, dist=20)
    L.end(0, 94)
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
    L.run(0, 62)
    L.run(-1.6, 71.4)
    L.rest(2.0)
    L.run(-0.8, 71.5, radius=0.3)
    L.run(1.6, 79.4)
    L.rest(2.0)
    L.run(0.7, 79.5, radius=0.3)
    L.run(0, 89)
    L.run(0, 95)
    return L


def level15():
    """The fork: the street splits round a long courtyard. The left way is watched by a turner
    looking down it, the right way by a sentry walking up and down it; pick the one whose
    guard is looking away. Past the courtyard a loop patrol circles the square, then a second
    fork: its right way is watched without a break, so the left one it is, behind the back of
    the sentry who walks it."""
    L = Level(15)
    L.floor(0, -4, 106, 14)
    L.rails(0, -4, 106, 14)
    L.patrol([(-5.5, 12, 90), (5.5, 12, 270)], speed=2.0, wait2=1.0, ang=60, dist=10)
    L.wall(0, 30, 6.5, 16, h=1.4)
    L.turner(-5.2, 31, 180, style="LeftRight", look=3.0, ang=56, dist=10)
    L.patrol([(5.2, 37, 180), (5.2, 24, 0)], speed=2.2, wait2=1.0, ang=56, dist=10)
    L.wall(0, 50, 3, 3, h=1.4)
    L.patrol([(-3.8, 46.2, 90), (3.8, 46.2, 0), (3.8, 53.8, 270), (-3.8, 53.8, 180)], cycled=True, speed=2.0,
             wait1=0.2, turn=0.4, ang=60, dist=10)
    L.turner(-4.5, 59, 90, style="LeftRight", look=2.5, ang=60, dist=9)
    L.turner(4.5, 61, 270, style="LeftRight", look=2.5, offset=1.25, ang=60, dist=9)
    # The second fork: a turner that never looks away holds the right way; the left way's
    # sentry walks it end to end.
    L.wall(0, 86, 6.5, 14, h=1.4)
    L.turner(5.2, 90, 180, style="LeftRight", look=60, ang=50, dist=12)
    L.cover(-5.1, 73.5)
    L.patrol([(-5.2, 78, 180), (-5.2, 95, 0)], speed=1.8, wait2=1.0, ang=56, dist=10, start=1)
    L.end(0, 101)
    L.run(0, 5)
    L.rest(1.5)
    L.run(-4.5, 20)
    L.run(-5.2, 29.5)
    L.run(-5.3, 42)
    L.run(-5.5, 55)
    L.run(-4.5, 58.3)
    L.run(-3, 66)
    L.run(-4.3, 72.9)
    L.rest(4.0)
    L.run(-3.4, 73.0, radius=0.3)
    L.run(-5.3, 86)
    L.run(-5.3, 96)
    L.run(0, 102)
    return L


def level16():
    """First jump pads: one in a quiet start that throws the runner onto a terrace, then one in
    a guarded yard that throws it over the wall behind the sentries' backs, and last one onto a
    long terrace: strike its guard from behind, drop off its end and wait out the turner below."""
    L = Level(16)
    L.floor(0, -4, 102, 10)
    L.rails(0, -4, 102, 10)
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
    # The long terrace: a pad up, its guard looking ahead, a turner by the gate below its end.
    L.pad(0, 65)
    L.floor(0, 72, 86, 10, y=2.5, depth=2.5)
    L.turner(-2, 81, 0, style="LeftRight", look=60, ang=60, dist=10, y=2.5)
    L.turner(2.5, 94, 180, style="LeftRight", look=5.0, ang=60, dist=10)
    L.end(0, 98)
    L.run(0, 8)
    L.run(2.5, 23)
    L.run(0, 24.8)
    L.rest(3.0)
    L.run(0, 41)
    L.run(-2.5, 51)
    L.run(2.5, 54)
    L.run(0, 66)
    L.run(-2, 80)
    L.run(-1, 87.5)
    L.run(-1, 88.5)
    L.rest(2.5)
    L.run(2.5, 93.5)
    L.run(0, 99)
    return L


def level17():
    """Hearing guards: a kill is heard. First by a guard penned in behind a wall (it turns to
    the noise, but cannot see through); then by guards who can: a listener back to back with a
    deaf guard (strike the listener first), and a listener whose partner looks down the street.
    Last a listener who will hear a strike however it is done: strike its neighbour, duck behind
    the cover while it looks toward the noise, and take it once it turns back."""
    L = Level(17)
    L.floor(0, -4, 108, 12)
    L.rails(0, -4, 108, 12)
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
    # E: a deaf guard, the cover, and a far-sighted listener beyond them both.
    L.turner(-2.5, 82, 0, style="LeftRight", look=60, ang=60, dist=10)
    L.cover(-1, 87, width=3)
    L.turner(2.5, 95, 0, style="LeftRight", look=60, ang=60, dist=16, hear=(14, 3))
    L.end(0, 103)
    L.run(0, 12)
    L.run(0, 24)
    L.run(-0.4, 30)
    L.run(0.4, 30.2)
    L.run(-3.5, 42.8)
    L.run(0, 52)
    L.rest(1.0)
    L.run(2.5, 63.8)
    L.run(-2.5, 81)
    L.run(0.1, 86.4)
    L.rest(4.0)
    L.run(0.9, 86.5, radius=0.3)
    L.run(2.5, 94)
    L.run(0, 104)
    return L


def level18():
    """The order of strikes: a deaf guard watches the street with a listener beyond him. Strike
    the near one and the listener turns to the noise; so take the jump pad onto the terrace, drop
    in between them, and strike the listener first. Then the same choice again by a turner, and
    last upside down: the listener keeps watch from a terrace over the deaf guard, so the pad
    first, the listener, then the drop onto the deaf one."""
    L = Level(18)
    L.floor(0, -4, 100, 12)
    L.rails(0, -4, 100, 12)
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
    # D: the watch terrace on the left, its listener looking far; the deaf guard beyond it
    # faces the rail.
    L.pad(-3.5, 68)
    L.floor(-3.5, 74, 86, 4, y=2.5, depth=2.5)
    L.turner(-3.5, 82, 0, style="LeftRight", look=60, ang=60, dist=22, y=2.5, hear=(12, 3))
    L.turner(3.5, 90, 90, style="LeftRight", look=60, ang=60, dist=10)
    L.end(0, 96)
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
    L.run(-3.5, 62)
    L.run(-3.5, 69)
    L.run(-3.5, 81)
    L.run(-3, 86.5, land=True)
    L.run(2.9, 90)
    L.run(0, 97)
    return L


def level19():
    """Rooftops: roofs with open gaps between them. A jump pad clears the first gap onto a
    higher roof held by a listener and a turner; an edge jump drops to a lower roof where a loop
    patrol circles past a listener; a pad lifts the runner onto a high roof held by a pair, and
    an edge jump drops it onto the last roof: slip past a turner while it looks away, strike the
    listener beyond it, and the gate is there."""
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
    # The last roof, lower, past a gap.
    L.floor(0, 79, 108, 10, y=1.5, depth=4)
    L.turner(1.2, 88, 270, style="LeftRight", look=2.5, offset=2.0, ang=60, dist=14, y=1.5)
    L.turner(-2.5, 97, 0, style="LeftRight", look=60, ang=60, dist=10, y=1.5, hear=(10, 3))
    L.end(0, 104, y=1.5)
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
    L.run(-2.5, 81, land=True)
    L.rest(3.5)
    L.run(-2.5, 96)
    L.run(0, 105)
    return L


def level20():
    """The chapter test, short and dense: a sentry that stops and looks with a listener behind
    it, a jump pad over a wall into the gap between a listener and a deaf guard, then a square
    two loop guards circle half a loop apart, watched by a turner and a listener; then a pad onto
    a terrace whose listener is struck from behind, a drop behind cover, and a sentry that stops
    and looks before the gate."""
    L = Level(20)
    L.floor(0, -4, 114, 12)
    L.rails(0, -4, 114, 12)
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
    # E: the terrace and its listener, cover below its end, the sentry before the gate.
    L.pad(0, 65)
    L.floor(0, 71, 92, 6, y=2.5, depth=2.5)
    L.turner(1, 87, 0, style="LeftRight", look=60, ang=60, dist=10, y=2.5, hear=(10, 3))
    L.cover(0, 100, width=3)
    L.patrol([(-4.5, 104.5, 180), (4.5, 104.5, 180)], speed=1.8, wait1=1.5, wait2=1.5, ang=60, dist=14, start=1)
    L.end(0, 110)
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
    L.run(0.5, 62)
    L.run(0, 66)
    L.run(1, 87)
    L.run(1.1, 99.4, land=True)
    L.rest(5.0)
    L.run(1.9, 99.5, radius=0.3)
    L.run(2.2, 104.5)
    L.run(0, 111)
    return L


LEVELS = {11: level11, 12: level12, 13: level13, 14: level14, 15: level15, 16: level16, 17: level17, 18: level18, 19: level19, 20: level20}

if __name__ == "__main__":
    write_materials()
    wanted = [int(a) for a in sys.argv[1:]] or sorted(LEVELS)
    for n in wanted:
        print(LEVELS[n]().save())
