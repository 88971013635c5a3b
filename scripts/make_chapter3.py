#!/usr/bin/env python3
"""Writes chapter three's levels (scenes/level21.json ...) and its materials.

Each level is one function: its layout, its guards and the route a good player takes (what
--autoplay plays; `hushrun --autoplay --level N --record replays/levelN.jsonl` records the replay).
Run it after editing a level, then record that level's replay again and watch it in a window.

    python3 scripts/make_chapter3.py [21 22 ...]
"""
import json
import os
import sys

from chapter3_lib import Level, write_materials

# Route timings may be tried from the environment while tuning: CH3_TUNE='{"a": 1.5}'.
TUNE = json.loads(os.environ.get("CH3_TUNE", "{}"))


def t(name, default):
    return TUNE.get(name, default)


def level21():
    """Glass Gate. The first tall wall turns see-through with nothing behind it that can shoot;
    past the save point three lanes: the left one is watched for good, the middle guard turns
    away now and then, the right one is walked by a patrol. Past the second tall wall a guard
    looks across the yard: go round behind him. Past the third, a zig-zag corridor: wait behind
    the wall for the guard in the first bend to look away, then follow the patrol in the second."""
    L = Level(21)
    L.floor(0, -9, 68, 12)
    L.rails(0, -9, 68, 12)
    # The yard: two guards looking away, struck from behind.
    L.sentry(-2.5, 5.5, 0)
    L.sentry(2.6, 6.5, 0)
    L.tall_wall(0, 10)
    L.save_point(0, 12.6)
    # Three lanes.
    L.wall(-2.2, 20, 0.4, 10)
    L.wall(2.2, 20, 0.4, 10)
    L.sentry(-4.1, 23.5, 180, dist=13)
    L.cover(-1.05, 15.6, 1.6)
    L.turner(0, 22.5, 180, style="LeftRight", look=2.4, offset=1.0, dist=12)
    L.patrol([(4.1, 17, 180), (4.1, 24, 0)], speed=1.5, wait2=1.2, dist=12)
    L.tall_wall(0, 27)
    # The far yard.
    L.sentry(-3.2, 32, 90)
    L.sentry(3.2, 35.5, 0)
    L.turner(0.5, 39, 180, style="RightLeft", look=2.0, offset=0.5)
    L.tall_wall(0, 45)
    L.save_point(0, 47.6)
    # The zig-zag: in by the right, across, out by the left.
    L.wall(-2, 51, 8, 0.5)
    L.wall(2, 57, 8, 0.5)
    L.turner(-4.2, 54, 90, style="LeftRight", look=2.2, offset=0.2, dist=13)
    L.patrol([(-4.0, 60.2, 270), (4.0, 60.2, 90)], speed=1.4, wait2=1.0, dist=12, start=1)
    L.end(0, 65.5)
    # Route.
    L.run(-2.4, 3.4)
    L.run(2.4, 4.6)
    L.rest(0.6)
    L.run(0, 8.5, 0.35)
    L.run(0, 12.6)
    L.run(-1.1, 14.6, 0.35)
    L.rest(t("c", 1.0))
    L.run(0.3, 16.0, 0.4)
    L.run(0, 20.0)
    L.run(0, 26.0, 0.3)
    L.run(0, 28.5)
    L.run(-4.6, 30.5)
    L.run(-4.0, 32.0)
    L.run(2.8, 33.5)
    L.run(1.0, 36.5)
    L.run(0, 43.5, 0.3)
    L.run(0, 47.6)
    L.run(4.0, 50.2, 0.35)
    L.rest(t("a", 3.2))
    L.run(3.5, 53.5, 0.4)
    L.run(-3.0, 54.3, 0.4)
    L.run(-4.0, 56.0, 0.4)
    L.run(-4.0, 57.8, 0.35)
    L.rest(t("b", 0.5))
    L.run(3.0, 60.0)
    L.run(0, 66)
    L.save()


def level22():
    """Twin Corridors. Two tight corridors side by side, a wall between them with a gap every
    twelve metres; in each stretch one corridor is watched and the other can be taken, so the
    runner crosses at the gaps: strike from behind, wait for a turn, hide from the patrol behind
    the cover and follow it, and at the exit wait behind the last cover for the guard to look
    away."""
    L = Level(22)
    L.floor(0, -9, 73, 8.4)
    L.rails(0, -9, 73, 8.4)
    for z0, z1 in ((4, 13), (15, 25), (27, 37), (39, 49), (51, 61)):
        L.wall(0, (z0 + z1) / 2, 0.4, z1 - z0)
    # A: left is open from behind, right is watched.
    L.sentry(-2.1, 9, 0)
    L.sentry(2.1, 11.5, 180, dist=13)
    # B: right turns, left is watched.
    L.turner(2.1, 23, 180, style="LeftRight", look=2.2, offset=0.5, dist=12)
    L.sentry(-2.1, 23.5, 180, dist=13)
    # C: a patrol on the left, hide from it behind the cover; right is watched.
    L.save_point(-2.1, 27.6)
    L.cover(-2.9, 29.6, 2.6)
    L.patrol([(-2.1, 31.5, 180), (-2.1, 36.8, 0)], speed=1.5, wait2=1.0, dist=11)
    L.sentry(2.1, 35, 180, dist=13)
    # D: right from behind, left is watched.
    L.sentry(2.1, 45.5, 0)
    L.sentry(-2.1, 47, 180, dist=13)
    # E: left from behind, right is watched.
    L.sentry(-2.1, 57.5, 0)
    L.sentry(2.1, 56, 180, dist=13)
    # The exit.
    L.cover(-2.9, 62.6, 2.6)
    L.turner(0, 66.5, 180, style="LeftRight", look=2.0, offset=0.0, dist=12)
    L.end(0, 70.5)
    # Route.
    L.run(-2.1, 3)
    L.run(-2.1, 12.5)
    L.run(-0.2, 14.0, 0.35)
    L.run(1.3, 14.3, 0.4)
    L.run(2.0, 12.6, 0.35)
    L.rest(0.4)
    L.run(2.1, 15.5, 0.35)
    L.rest(t("a", 1.0))
    L.run(2.1, 20.8, 0.4)
    L.run(0.9, 25.6, 0.35)
    L.run(-1.2, 26.0, 0.35)
    L.run(-2.0, 24.7, 0.35)
    L.rest(0.4)
    L.run(-2.1, 27.6, 0.4)
    L.run(-2.9, 29.0, 0.3)
    L.rest(t("b", 1.0))
    L.run(-0.9, 30.6, 0.4)
    L.run(-1.8, 36.0, 0.4)
    L.run(-0.6, 38.0, 0.35)
    L.run(1.4, 38.4, 0.45)
    L.run(2.1, 39.4, 0.5)
    L.run(2.1, 44.2, 0.4)
    L.run(0.9, 49.6, 0.35)
    L.run(-1.0, 50.2, 0.35)
    L.run(-2.1, 54.8, 0.4)
    L.run(-2.9, 62.0, 0.3)
    L.rest(t("d", 2.5))
    L.run(-0.4, 64.0, 0.4)
    L.run(0, 71.5)
    L.save()


def level23():
    """Windows. A tight corridor between two side rooms; guards in the rooms look in through the
    windows and their cones cross the corridor as beams of light. Pass a beam on the side it
    does not reach, wait for the turning one to look away, step into a room to strike from
    behind, and go round through the left room when a guard holds the corridor itself."""
    L = Level(23)
    L.floor(0, -9, 64, 16)
    L.rails(0, -9, 64, 16)
    for z0, z1 in ((4, 9.8), (14.2, 22.8), (25.2, 34.8), (37.2, 44.8), (47.2, 54)):
        L.wall(-2.2, (z0 + z1) / 2, 0.4, z1 - z0)
        L.wall(2.2, (z0 + z1) / 2, 0.4, z1 - z0)
    # First windows: the left beam reaches half the corridor, the right one all of it when
    # the right guard looks in.
    L.sentry(-5.5, 12, 90, dist=12)
    L.turner(5.5, 12, 270, style="LeftRight", look=2.5, offset=0.5, dist=14, ang=80)
    # Second: only the right looks in; the left room's guard looks at its own wall.
    L.sentry(5.0, 24, 270, dist=12)
    L.sentry(-4.5, 24, 270)
    L.save_point(0, 29)
    # Third: the left beam, and a guard in the right room looking away from the window.
    L.sentry(-5.5, 36, 90, dist=12)
    L.sentry(5.0, 36, 90)
    # Fourth: a guard holds the corridor; round through the left room.
    L.sentry(0, 52, 180, dist=10)
    L.sentry(-5.0, 50.5, 0)
    L.sentry(5.0, 44, 180, dist=12)
    # The way out.
    L.sentry(-3.0, 58.5, 0)
    L.turner(3.2, 58, 270, style="LeftRight", look=2.0, offset=0.3, dist=11)
    L.end(0, 62)
    # Route.
    L.run(1.3, 3.0)
    L.run(1.3, 6.6, 0.35)
    L.rest(t("a", 3.0))
    L.run(1.3, 14.5, 0.4)
    L.run(-1.3, 21.0, 0.4)
    L.run(-1.3, 26.5, 0.4)
    L.run(0, 29.0)
    L.run(1.3, 34.0, 0.4)
    L.run(3.2, 36.0, 0.4)
    L.run(3.9, 36.0, 0.3)
    L.rest(0.4)
    L.run(1.4, 36.0, 0.4)
    L.run(1.3, 44.6, 0.4)
    L.run(-1.0, 45.6, 0.4)
    L.run(-3.4, 45.9, 0.4)
    L.run(-5.0, 49.3, 0.35)
    L.rest(0.4)
    L.run(-5.2, 54.8, 0.4)
    L.run(-1.6, 55.4, 0.4)
    L.run(0, 53.1, 0.35)
    L.rest(0.4)
    L.run(-2.9, 57.3, 0.35)
    L.rest(t("b", 0.4))
    L.run(0, 63)
    L.save()


def level24():
    """Light Under the Door. Four tall walls, one door each, and behind every door a guard who
    turns between looking out through it and looking away: his cone spills through the door
    onto this side, so the light tells when to go. Between the doors: go round a guard looking
    across, hide from a patrol, and strike the listening guard before the one he would hear."""
    L = Level(24)
    L.floor(0, -9, 64, 12)
    L.rails(0, -9, 64, 12)
    for k, z in enumerate((8, 22, 36, 50)):
        L.tall_wall(0, z)
        L.turner(0, z + 4.5, 180, style="LeftRight" if k % 2 == 0 else "RightLeft", look=2.4,
                 offset=0.4 * k, dist=12)
    # Room one: one looks across (go round behind him), one looks away.
    L.sentry(-2.6, 17, 90)
    L.sentry(3.5, 19.5, 0)
    # Room two: a patrol crosses; hide behind the cover, then follow.
    L.save_point(-3.5, 27.5)
    L.cover(2.6, 29.6, 3.0)
    L.patrol([(-4.5, 32.2, 270), (4.5, 32.2, 90)], speed=1.8, wait2=0.8, dist=11, start=1)
    L.sentry(-3.5, 34.2, 0)
    # Room three: the guard on the right listens; strike him first.
    L.sentry(-2.2, 45, 0)
    L.sentry(2.2, 47, 0, hear=(5.5, 3))
    L.end(0, 61)
    # Route: each door on the turn.
    L.run(0, 3.5, 0.35)
    L.rest(t("a", 2.5))
    L.run(0, 11.8, 0.4)
    L.run(0, 13.6, 0.35)
    L.rest(0.3)
    L.run(-4.6, 15.5, 0.4)
    L.run(-3.6, 17.2, 0.35)
    L.rest(0.3)
    L.run(3.5, 18.5, 0.35)
    L.rest(0.3)
    L.run(0, 17.5, 0.35)
    L.rest(t("b", 1.0))
    L.run(0, 25.8, 0.4)
    L.run(0, 27.6, 0.35)
    L.rest(0.3)
    L.run(2.5, 29.0, 0.3)
    L.rest(t("c", 1.0))
    L.run(-3.5, 33.1, 0.35)
    L.rest(0.3)
    L.run(0, 31.5, 0.35)
    L.rest(t("d", 1.0))
    L.run(0, 39.8, 0.4)
    L.run(0, 41.6, 0.35)
    L.rest(0.3)
    L.run(2.2, 45.9, 0.35)
    L.rest(0.4)
    L.run(-2.2, 44.0, 0.35)
    L.rest(0.4)
    L.run(0, 45.5, 0.35)
    L.rest(t("e", 1.0))
    L.run(0, 53.8, 0.4)
    L.run(0, 55.6, 0.35)
    L.rest(0.3)
    L.run(0, 62)
    L.save()


def level25():
    """The Grid. A hall of square pillars with narrow alleys between them; guards at the far end
    look down three of the four columns, a row is swept from the side, and the open column holds
    a guard looking away and one who turns. Wait in a cross alley for the turn, then come out
    behind the three watchers. Past a save point and a tall wall, two last guards in a tight
    corridor."""
    L = Level(25)
    L.floor(0, -9, 56, 12)
    L.rails(0, -9, 56, 12)
    for x in (-3.6, 0, 3.6):
        for z in (8, 11.6, 15.2, 18.8, 22.4, 26):
            L.wall(x, z - 1, 2, 2)
    # Watchers at the far end, looking down columns one, three and four.
    L.sentry(-5.3, 28.4, 180, dist=13)
    L.sentry(1.8, 28.4, 180, dist=13)
    L.sentry(5.3, 28.4, 180, dist=13)
    # Row three is swept from the right; the low beam of row one from the left.
    L.sentry(6.0, 16.0, 270, dist=7)
    L.sentry(-6.0, 8.8, 90, dist=10)
    # Column two: one looks away, one turns.
    L.sentry(-1.8, 13.4, 0)
    L.turner(-1.8, 23.2, 180, style="LeftRight", look=2.4, offset=0.6, dist=11)
    L.save_point(0, 31.5)
    L.tall_wall(0, 35)
    # The corridor after the wall.
    L.wall(-3.75, 44, 4.5, 16)
    L.wall(3.75, 44, 4.5, 16)
    L.cover(-0.6, 39.6, 1.6)
    L.turner(0, 46.5, 180, style="RightLeft", look=2.2, offset=0.2, dist=12)
    L.sentry(0, 50.2, 0)
    L.end(0, 54)
    # Route: up column two.
    L.run(-1.8, 5.0, 0.4)
    L.run(-1.8, 12.8, 0.35)
    L.rest(0.5)
    L.run(-1.8, 16.0, 0.4)
    L.run(-1.6, 16.0, 0.3)
    L.rest(t("a", 2.3))
    L.run(-1.8, 16.4, 0.4)
    L.run(-1.8, 24.2, 0.35)
    L.rest(0.3)
    L.run(-1.8, 29.6, 0.4)
    L.run(-5.2, 29.6, 0.35)
    L.rest(0.3)
    L.run(1.8, 29.6, 0.35)
    L.rest(0.3)
    L.run(5.2, 29.6, 0.35)
    L.rest(0.3)
    L.run(0, 31.5, 0.4)
    L.run(0, 37.6, 0.35)
    L.run(-0.6, 39.0, 0.35)
    L.rest(t("b", 1.5))
    L.run(0.9, 40.3, 0.4)
    L.run(0, 45.2, 0.35)
    L.rest(0.3)
    L.run(0, 49.0, 0.35)
    L.rest(0.3)
    L.run(0, 55)
    L.save()


def level26():
    """The Rampart. Everything at once on a long route: hide from a patrol in the yard and
    follow it, climb the rampart, strike along the walkway on top, drop into the lower yard,
    strike the listening guard before his neighbour, and take the jump pad over the high wall
    to land behind the last guards."""
    L = Level(26)
    L.floor(0, -9, 12, 12)
    L.rails(0, -9, 12, 12)
    # The yard: a patrol crosses; hide behind the cover, then follow it.
    L.cover(0, 4.6, 2.4)
    L.patrol([(-4.2, 7.5, 270), (4.2, 7.5, 90)], speed=1.8, wait2=0.8, dist=11)
    # The rampart: climbed at z 12, walked on top from 15 to 30 at height 3.
    L.climb(0, 12)
    L.floor(0, 15, 30, 12, y=3)
    L.rails(0, 15, 30, 12, y=3)
    L.sentry(-2.5, 19, 0, y=3)
    L.sentry(4.2, 27.6, 0, y=3)
    L.turner(2.5, 25, 180, style="LeftRight", look=2.2, offset=0.5, dist=11, y=3)
    # The lower yard.
    L.floor(0, 30, 62, 12)
    L.rails(0, 30, 62, 12)
    L.sentry(-3.0, 35.5, 0)
    L.sentry(2.8, 37.5, 0, hear=(5.5, 3))
    L.sentry(0, 41.8, 180, dist=11)
    # The high wall, flown over from the pad.
    L.pad(-3.5, 41.5)
    L.wall(0, 44, 12, 0.6, h=2.6)
    L.sentry(-3.5, 50, 0)
    L.sentry(1.5, 53, 0, hear=(5, 3))
    L.turner(-1.0, 56.5, 180, style="RightLeft", look=2.0, offset=0.2, dist=11)
    L.end(0, 60)
    # Route.
    L.run(0.3, 3.9, 0.3)
    L.rest(t("a", 4.5))
    L.run(2.5, 6.0, 0.4)
    L.run(0, 11.0, 0.4)
    L.run(0, 16.0, 0.5, y=3)
    L.run(-2.5, 17.9, 0.35, y=3)
    L.rest(0.4)
    L.run(0.5, 20.5, 0.4, y=3)
    L.rest(t("b", 1.0))
    L.run(2.5, 26.1, 0.35, y=3)
    L.rest(0.4)
    L.run(1.0, 31.0, 0.5)
    L.run(2.8, 36.4, 0.35)
    L.rest(0.4)
    L.run(-3.0, 34.4, 0.35)
    L.rest(0.4)
    L.run(-3.5, 40.0, 0.4)
    L.run(-3.5, 47.0, 0.6)
    L.run(1.5, 51.9, 0.35)
    L.rest(0.4)
    L.run(-3.5, 48.9, 0.35)
    L.rest(t("c", 3.5))
    L.run(-1.0, 57.6, 0.35)
    L.rest(0.3)
    L.run(0, 61)
    L.save()


def level27():
    """Islands. Floors over the void: strike across the first island, jump the gap, slip past
    the patrol on the narrow second one, take the jump pad up to the high third island and
    strike the listening guard before his neighbour, leap off its edge down to the last island
    and time the two turning guards behind its tall wall."""
    L = Level(27)
    # Island one.
    L.floor(0, -9, 10, 10)
    L.rails(0, -9, 10, 10)
    L.sentry(-2.5, 5.0, 0)
    L.sentry(2.5, 6.5, 0)
    L.turner(0, 9.3, 0, style="LeftRight", look=2.6, offset=3.0, dist=10)
    # Island two, narrow, after a 2 m gap.
    L.floor(0, 12, 26, 7, stripes=True)
    L.patrol([(-2.3, 17.5, 270), (2.3, 17.5, 90)], speed=1.6, wait2=0.8, dist=10)
    L.sentry(-2.0, 22.5, 0)
    L.pad(1.5, 24.2)
    # Island three, high.
    L.floor(0, 29, 44, 10, y=3)
    L.rails(0, 29, 44, 10, y=3)
    L.save_point(1.5, 35.5, y=3)
    L.sentry(-2.5, 38.0, 0, y=3)
    L.sentry(2.5, 40.5, 0, y=3, hear=(5.5, 3))
    L.sentry(-3.8, 42.5, 90, y=3, dist=9)
    # Island four, low, after the drop.
    L.floor(0, 46, 64, 12)
    L.rails(0, 46, 64, 12)
    L.tall_wall(0, 51)
    L.turner(-1.5, 56, 180, style="LeftRight", look=2.2, offset=0.2, dist=11)
    L.turner(2.0, 59.5, 180, style="RightLeft", look=2.0, offset=0.6, dist=11)
    L.end(0, 62.5)
    # Route.
    L.run(-2.5, 3.9, 0.35)
    L.rest(0.3)
    L.run(2.5, 5.4, 0.35)
    L.rest(t("a", 0.3))
    L.run(0, 8.2, 0.4)
    L.rest(0.3)
    L.run(0, 13.5, 0.5)
    L.run(0, 14.5, 0.4)
    L.rest(t("b", 1.0))
    L.run(-2.0, 21.4, 0.4)
    L.rest(0.3)
    L.run(1.5, 24.2, 0.6)
    L.run(1.5, 33.0, 0.8, y=3)
    L.run(2.5, 39.4, 0.35, y=3)
    L.rest(0.3)
    L.run(-2.5, 36.9, 0.35, y=3)
    L.rest(0.3)
    L.run(-2.5, 41.0, 0.4, y=3)
    L.run(-2.8, 42.5, 0.35, y=3)
    L.rest(0.3)
    L.run(0, 47.5, 0.6)
    L.run(0, 49.5, 0.4)
    L.rest(t("c", 1.0))
    L.run(-1.5, 54.9, 0.35)
    L.rest(0.3)
    L.run(2.0, 58.4, 0.35)
    L.rest(0.3)
    L.run(0, 63.5)
    L.save()


def level28():
    """Crossings. Four patrols walk across the hall one behind the other, each row with a cover
    in front of it: hide, let the patrol walk past, and cross behind it (or run it down). Two
    guards watch along the second and fourth rows, so those are crossed on the side they do not
    reach. Past
    the save point and the tall wall, the listening guard first, then the turning one."""
    L = Level(28)
    L.floor(0, -9, 64, 12)
    L.rails(0, -9, 64, 12)
    rows = (8, 17, 26, 35)
    for k, z in enumerate(rows):
        L.cover(0, z - 2.2, 2.4)
        L.patrol([(-4.5, z, 270), (4.5, z, 90)], speed=1.6 + 0.15 * k, wait2=0.6, dist=10, start=k % 2)
    L.sentry(-5.6, 18.4, 90, dist=9)
    L.sentry(5.6, 36.4, 270, dist=9)
    L.save_point(0, 38.6)
    L.tall_wall(0, 41)
    L.sentry(-3.0, 46.5, 0)
    L.sentry(2.4, 49, 0, hear=(5.5, 3))
    L.turner(0, 55, 180, style="LeftRight", look=2.2, offset=0.3, dist=10)
    L.sentry(-3.4, 57.4, 0)
    L.end(0, 60)
    # Route: each row from behind its cover.
    for k, z in enumerate(rows):
        L.run(0, z - 2.8, 0.35)
        L.rest(t("r%d" % k, 0.2 if k == 0 else 1.0))
        L.run(t("x%d" % k, -2.0 if k == 3 else 2.0), z + 0.6, 0.45)
        L.rest(0.3)
    L.run(0, 38.6, 0.4)
    L.run(0, 42.5, 0.4)
    L.run(2.4, 47.9, 0.35)
    L.rest(0.4)
    L.run(-3.0, 45.4, 0.35)
    L.rest(0.4)
    L.run(0, 49.0, 0.35)
    L.rest(t("e", 1.0))
    L.run(0, 53.9, 0.35)
    L.rest(0.3)
    L.run(0, 61)
    L.save()


def level30():
    """The Citadel, the finale: the chapter in one run. Two guards to strike in the yard, a door
    whose guard looks out through it, twin corridors with a turning guard in the open one, a
    climb to the battlement where the listening guard goes first, a jump pad over the high
    wall into the last yard, and a corridor with a beam through its window before the gate."""
    L = Level(30)
    # The yard and the first door.
    L.floor(0, -9, 31, 12)
    L.rails(0, -9, 31, 12)
    L.sentry(-2.6, 4.5, 0)
    L.sentry(2.6, 6.0, 0)
    L.tall_wall(0, 10)
    L.turner(0, 14.5, 180, style="LeftRight", look=2.4, offset=0.8, dist=12)
    L.save_point(-3.5, 13.5)
    # Twin corridors.
    L.wall(0, 22, 0.4, 12)
    L.sentry(-2.6, 19.0, 0)
    L.turner(-2.6, 26.0, 180, style="RightLeft", look=2.2, offset=0.4, dist=11)
    L.sentry(2.6, 25.5, 180, dist=12)
    # The battlement: climbed at 31, walked at height 3 to 44.
    L.climb(0, 31)
    L.floor(0, 34, 44, 12, y=3)
    L.rails(0, 34, 44, 12, y=3)
    L.sentry(-2.4, 37.5, 0, y=3)
    L.sentry(2.4, 39.5, 0, y=3, hear=(5.5, 3))
    L.pad(0, 42.2, y=3)
    # The last yard behind the high wall.
    L.floor(0, 44, 80, 12)
    L.rails(0, 44, 80, 12)
    L.wall(0, 47, 12, 0.6, h=2.6)
    L.sentry(-2.8, 54.5, 0)
    L.sentry(2.8, 56.5, 0)
    L.save_point(0, 58.5)
    # The window corridor.
    L.wall(-2.2, 62.0, 0.4, 4)
    L.wall(-2.2, 69.5, 0.4, 7)
    L.wall(2.2, 66.5, 0.4, 13)
    L.sentry(-5.2, 65.0, 90, dist=12)
    L.turner(0, 71.0, 180, style="LeftRight", look=2.2, offset=0.2, dist=10)
    L.sentry(3.0, 75.2, 0)
    L.end(0, 78.0)
    # Route.
    L.run(-2.6, 3.4, 0.35)
    L.rest(0.3)
    L.run(2.6, 4.9, 0.35)
    L.rest(0.3)
    L.run(0, 4.5, 0.4)
    L.rest(t("a", 2.0))
    L.run(0, 13.6, 0.4)
    L.rest(0.3)
    L.run(-2.6, 16.5, 0.4)
    L.run(-2.6, 18.0, 0.35)
    L.rest(0.3)
    L.run(-2.6, 19.8, 0.35)
    L.rest(t("b", 1.0))
    L.run(-2.6, 25.0, 0.35)
    L.rest(0.3)
    L.run(-1.5, 29.5, 0.4)
    L.run(0, 30.5, 0.5)
    L.run(0, 35.0, 0.6, y=3)
    L.run(2.4, 38.4, 0.35, y=3)
    L.rest(0.4)
    L.run(-2.4, 36.4, 0.35, y=3)
    L.rest(0.4)
    L.run(0, 40.0, 0.4, y=3)
    L.run(0, 42.2, 0.6, y=3)
    L.run(0, 51.0, 0.8)
    L.run(-2.8, 53.4, 0.35)
    L.rest(0.3)
    L.run(2.8, 55.4, 0.35)
    L.rest(0.3)
    L.run(0.8, 58.5, 0.4)
    L.run(1.2, 62.0, 0.4)
    L.rest(t("c", 1.0))
    L.run(1.2, 68.0, 0.4)
    L.run(0, 69.9, 0.35)
    L.rest(0.3)
    L.run(1.0, 73.6, 0.4)
    L.run(3.0, 74.3, 0.35)
    L.rest(0.3)
    L.run(0, 79)
    L.save()


def level29():
    """The Loop. Vault the crates at the gate, then a patrol walks a loop round the block in the
    courtyard: wait for it to pass the near corner and follow it round, striking it from behind;
    the guard at the far left corner looks along the far side, so come at him from below. Climb the terrace, strike along it,
    leap off its end and take the last three, the listening one first."""
    L = Level(29)
    L.floor(0, -9, 31, 12)
    L.rails(0, -9, 31, 12)
    for x in (-3.2, 0.0, 3.2):
        i = L._id("crate")
        L.objects.append({"prefab": "prefabs/obstacle_vault.json", "id": i, "transform": {"position": [x, 0, 5.0]}})
    # The courtyard: a block, a patrol looping round it, two corner guards.
    L.wall(0, 17.5, 4, 7)
    L.patrol([(-3.8, 12.0, 270), (3.8, 12.0, 0), (3.8, 24.8, 90), (-3.8, 24.8, 180)], cycled=True,
             speed=1.8, wait1=0.3, wait2=0.3, dist=10, start=0)
    L.sentry(-4.6, 28.5, 90, dist=9)
    L.sentry(4.6, 28.8, 0)
    # The terrace.
    L.climb(0, 31)
    L.floor(0, 34, 47, 12, y=3)
    L.rails(0, 34, 47, 12, y=3)
    L.sentry(-2.5, 38.0, 0, y=3)
    L.sentry(2.5, 41.5, 0, y=3)
    L.turner(0, 45.0, 180, style="LeftRight", look=2.2, offset=0.4, dist=10, y=3)
    # The last yard.
    L.floor(0, 49, 68, 12)
    L.rails(0, 49, 68, 12)
    L.save_point(0, 52)
    L.sentry(-2.4, 57.5, 0)
    L.sentry(2.4, 59.5, 0, hear=(5.5, 3))
    L.turner(0, 63.0, 180, style="RightLeft", look=2.0, offset=0.3, dist=10)
    L.sentry(-3.6, 64.4, 0)
    L.end(0, 66)
    # Route.
    L.run(0, 2.0, 0.4)
    L.run(0, 8.0, 0.5)
    L.run(-1.0, 9.2, 0.35)
    L.rest(t("a", 1.0))
    L.run(-3.8, 13.0, 0.5)
    L.run(-3.8, 20.0, 0.5)
    L.run(-3.0, 25.0, 0.5)
    L.rest(t("b", 0.3))
    L.run(-4.4, 27.4, 0.35)
    L.rest(0.3)
    L.run(3.4, 27.7, 0.35)
    L.rest(0.3)
    L.run(0, 30.0, 0.5)
    L.run(0, 35.0, 0.6, y=3)
    L.run(-2.5, 36.9, 0.35, y=3)
    L.rest(0.3)
    L.run(2.5, 40.4, 0.35, y=3)
    L.rest(t("c", 1.0))
    L.run(0, 43.9, 0.35, y=3)
    L.rest(0.3)
    L.run(0, 50.0, 0.6)
    L.run(0, 52.0, 0.4)
    L.run(2.4, 58.4, 0.35)
    L.rest(0.4)
    L.run(-2.4, 56.4, 0.35)
    L.rest(0.4)
    L.run(0, 60.0, 0.35)
    L.rest(t("d", 1.0))
    L.run(0, 61.9, 0.35)
    L.rest(0.3)
    L.run(0, 67)
    L.save()


LEVELS = {29: level29, 30: level30, 28: level28, 27: level27, 26: level26, 25: level25, 24: level24, 23: level23, 21: level21, 22: level22}

if __name__ == "__main__":
    write_materials()
    wanted = [int(a) for a in sys.argv[1:]] or sorted(LEVELS)
    for n in wanted:
        print(LEVELS[n]() or "level%d" % n)
