#!/usr/bin/env python3
"""Writes the sample KORVA projects under samples/: a ".gen" stand-in text and its design model.

    python3 tools/make_sample_project.py [--help] [folder]   (default folder: samples/)

The output is deterministic (no random numbers, fixed rounding), so running it again gives the
same files. Two projects:

- e6-hov: a road of 1520 m (model version 10.0). The reference alignment chains straights,
  clothoids and arcs (one of radius 5000); a foot and cycle path beside it is the second
  alignment. The result sections every 20 m are computed from the same surface descriptions,
  pavement templates and closed drainages the input data holds, over a terrain given by a formula.
- bane-nordlandsbanen: a railway of 600 m (model version 8.2) with a vertical offset.

Geometry conventions: azimuth from north, clockwise; a positive radius turns right (centre on the
right of the direction of travel), a negative one left; 0 is straight. Offsets across the
alignment are negative on the left. A slope is the height change per metre outward.
"""
import argparse
import json
import math
import os
import uuid

ROUND = 4


def r(x, n=ROUND):
    v = round(x, n)
    return 0.0 if v == 0 else v


# ---------------------------------------------------------------------------------------------
# Horizontal geometry


def curvature(radius):
    return 0.0 if radius == 0 else 1.0 / radius


def integrate(north, east, azimuth, length, k0, k1, steps=4000):
    """End point and azimuth after a stretch whose curvature runs linearly from k0 to k1."""
    def az(s):
        return azimuth + k0 * s + (k1 - k0) * s * s / (2.0 * length)
    h = length / steps
    sn = se = 0.0
    for i in range(steps + 1):
        w = 1 if i in (0, steps) else (4 if i % 2 else 2)
        a = az(i * h)
        sn += w * math.cos(a)
        se += w * math.sin(a)
    return north + sn * h / 3.0, east + se * h / 3.0, az(length)


def horizontal_elements(start_north, start_east, azimuth_deg, stretches):
    """stretches: (length, start radius, end radius). Each element's end is the next one's start."""
    elements = []
    north, east, az = start_north, start_east, math.radians(azimuth_deg)
    chainage = 0.0
    for length, r1, r2 in stretches:
        k0, k1 = curvature(r1), curvature(r2)
        n2, e2, az = integrate(north, east, az, length, k0, k1)
        clothoid = 0.0 if k0 == k1 else math.sqrt(length / abs(k1 - k0))
        n2, e2 = r(n2), r(e2)
        elements.append({
            "start_chainage": r(chainage), "end_chainage": r(chainage + length),
            "start_radius": r1, "end_radius": r2, "clothoid_parameter": r(clothoid),
            "start_north": north, "start_east": east, "end_north": n2, "end_east": e2})
        north, east, chainage = n2, e2, chainage + length
    return elements


def station_point(start_north, start_east, azimuth_deg, stretches, chainage):
    """North, east and azimuth of the alignment at a chainage (from 0 at its start)."""
    north, east, az = start_north, start_east, math.radians(azimuth_deg)
    pos = 0.0
    for length, r1, r2 in stretches:
        k0, k1 = curvature(r1), curvature(r2)
        if chainage <= pos + length:
            s = chainage - pos
            if s <= 0:
                return north, east, az
            return integrate(north, east, az, s, k0, k0 + (k1 - k0) * s / length)
        north, east, az = integrate(north, east, az, length, k0, k1)
        pos += length
    return north, east, az


def right_of(azimuth):
    """Unit vector (north, east) to the right of the direction of travel."""
    return math.cos(azimuth + math.pi / 2), math.sin(azimuth + math.pi / 2)


def parallel_path(start, stretches, curve, from_ch, to_ch, radius):
    """Straight, arc, straight beside the reference alignment, on the inside of its curve.

    curve: (first, last) index of the stretches that make the curve (clothoid, arc, clothoid). The
    arc of the path is concentric with the curve's arc, so the path keeps one offset along both
    tangents; it runs from reference chainage from_ch to to_ch. Gives (start north, start east,
    offset, stretches).
    """
    n0, e0, az0 = start[0], start[1], math.radians(start[2])
    first, last = curve
    arc_start = sum(length for length, _r1, _r2 in stretches[:first + 1])
    arc_radius = stretches[first + 1][1]
    curve_end = sum(length for length, _r1, _r2 in stretches[:last + 1])
    na, ea, aza = station_point(*start, stretches, arc_start)
    rn, re = right_of(aza)
    cn, ce = na + arc_radius * rn, ea + arc_radius * re
    # the curve's centre seen from the entry tangent: along and across
    h0, r0 = (math.cos(az0), math.sin(az0)), right_of(az0)
    along_in = (cn - n0) * h0[0] + (ce - e0) * h0[1]
    across = (cn - n0) * r0[0] + (ce - e0) * r0[1]
    offset = across - radius
    ne, ee, aze = station_point(*start, stretches, curve_end)
    along_out = curve_end + (cn - ne) * math.cos(aze) + (ce - ee) * math.sin(aze)
    turn = aze - az0
    path = [(r(along_in - from_ch), 0, 0), (r(radius * turn), radius, radius), (r(to_ch - along_out), 0, 0)]
    sn = n0 + from_ch * h0[0] + offset * r0[0]
    se = e0 + from_ch * h0[1] + offset * r0[1]
    return r(sn), r(se), offset, path


# ---------------------------------------------------------------------------------------------
# Vertical geometry


def vertical_elevation(points, ch):
    """Elevation on a profile of angle points (chainage, elevation, radius) with parabolic curves."""
    grades = [(points[i + 1][1] - points[i][1]) / (points[i + 1][0] - points[i][0])
              for i in range(len(points) - 1)]
    # tangent elevation
    i = max(j for j in range(len(points) - 1) if points[j][0] <= ch or j == 0)
    i = min(i, len(points) - 2)
    z = points[i][1] + grades[i] * (ch - points[i][0])
    for j in range(1, len(points) - 1):
        v, zv, radius = points[j]
        if radius == 0:
            continue
        dg = grades[j] - grades[j - 1]
        t = radius * abs(dg) / 2.0
        if v - t <= ch <= v + t:
            zin = zv + grades[j - 1] * (ch - v)
            z = zin + dg / (4.0 * t) * (ch - (v - t)) ** 2
    return z


# ---------------------------------------------------------------------------------------------
# Surfaces across the road


def interp(table, ch):
    """Linear interpolation in [(chainage, value), ...]."""
    if ch <= table[0][0]:
        return table[0][1]
    for (c0, v0), (c1, v1) in zip(table, table[1:]):
        if c0 <= ch <= c1:
            return v0 if c1 == c0 else v0 + (v1 - v0) * (ch - c0) / (c1 - c0)
    return table[-1][1]


class Cross:
    """The described surfaces of one side: [(number, name, width table, slope table)]."""

    def __init__(self, inner, cut, fill):
        self.inner = inner  # surfaces from the centre outward, up to the ditch
        self.cut = cut      # (number, name, slope) of the cut slope
        self.fill = fill    # (number, name, slope) of the fill slope


class Sides:
    """The surfaces of the left and of the right side."""

    def __init__(self, left, right):
        self.left, self.right = left, right


def side_points(cross, side, ch, terrain_rel, cross_fall):
    """Offsets and relative elevations of the surface edges of one side, and the slope surface."""
    x, z = 0.0, 0.0
    edges = []
    for number, _name, widths, slopes in cross.inner:
        w, s = interp(widths, ch), interp(slopes, ch)
        x += side * w
        z += w * s
        edges.append((number, x, z))
    t0 = terrain_rel(x)
    cut = t0 > z
    number, _name, s = cross.cut if cut else cross.fill
    w = (t0 - z) / (s - cross_fall * side)
    edges.append((number, x + side * w, z + w * s))
    return edges, cut, w


def surface_number(number, side):
    return number if side > 0 else -number


# ---------------------------------------------------------------------------------------------
# A project


def guid(name):
    return "{" + str(uuid.uuid5(uuid.NAMESPACE_URL, "kvdm-sample/" + name)).upper() + "}"


def point(d, e):
    return {"distance": r(d), "elevation": r(e)}


def build_project(p):
    length = p["length"]
    ref_stretches = p["stretches"]
    ref_elements = horizontal_elements(*p["start"], ref_stretches)
    vpoints = p["vertical"]

    def design_z(ch):
        return vertical_elevation(vpoints, ch)

    def terrain_offset(ch):
        # terrain height above the design line at the centre
        base = 1.6 * math.sin(2 * math.pi * ch / 640.0) + 0.5 * math.sin(2 * math.pi * ch / 170.0) - 0.2
        # Where the elevation differences hold, the road follows the existing road, whose surface
        # (the terrain at the centre) lies the difference below the design line; it blends into
        # the open terrain over 40 m on either side.
        for d in p["elevation_differences"]:
            a, b, diff = d["from_chainage"], d["to_chainage"], d["difference"]
            w = 1.0 if a <= ch <= b else max(0.0, 1.0 - min(abs(ch - a), abs(ch - b)) / 40.0)
            base = (1.0 - w) * base + w * (-diff)
        return base

    def cross_fall(ch):
        return 0.06 * math.sin(2 * math.pi * ch / 900.0)

    def rock_depth(ch):
        return 2.2 + 2.0 * math.cos(2 * math.pi * ch / 500.0)

    crosses = p["crosses"]

    def cross_of(side):
        return crosses.left if side < 0 else crosses.right

    def ditch_bottom(side, ch):
        """Offset and relative elevation of the outer edge of the ditch bottom."""
        edges, _cut, _w = side_points(cross_of(side), side, ch, lambda x: -1e9, 0.0)
        return edges[-2][1], edges[-2][2]

    def drainage_points(dr, ch, ditch=None):
        """The pipe trench of a closed drainage across the section: (distance, relative elevation)."""
        side = dr["side"]
        xd, zd = ditch_bottom(side, ch) if ditch is None else ditch[side][1:]
        depth = dr["depth"][0] + (dr["depth"][1] - dr["depth"][0]) * \
            (ch - dr["sections"][0][0]) / (dr["sections"][-1][0] - dr["sections"][0][0])
        return [(xd + dx, zd - depth * f) for dx, f in ((-0.4, 6.0 / 7.0), (0.0, 1.0), (0.4, 6.0 / 7.0))]

    def drainage_runs_at(dr, ch):
        """Whether a run of the drainage (sections up to a break after a negative mode) holds ch."""
        secs = dr["sections"]
        start = 0
        for i, (c, mode) in enumerate(secs):
            last = i == len(secs) - 1
            if mode < 0 or last:
                if secs[start][0] - 1e-9 <= ch <= c + 1e-9:
                    return True
                start = i + 1
        return False

    def drainage_input(dr):
        out = []
        for c, mode in dr["sections"]:
            # main part 2: elevations relative to the design line; any other: absolute heights
            main = abs(mode) if abs(mode) < 100 else abs(mode) // 100
            lift = 0.0 if main == 2 else design_z(c)
            out.append({"chainage": c, "elevation_mode": mode,
                        "points": [point(d, e + lift) for d, e in drainage_points(dr, c)]})
        return {"sections": out}

    sections = []
    fill_runs = {-1: [], 1: []}
    rock_cut = []
    for k in range(int(length // 20) + 1):
        ch = k * 20.0
        zref = design_z(ch)
        e0 = zref + terrain_offset(ch)
        cf = cross_fall(ch)

        def terrain_rel(x, e0=e0, zref=zref, cf=cf):
            return e0 - zref + cf * x

        model = {"ref_elevation": r(zref), "railway_ref_elevation": r(p["rail_ref"](ch)),
                 "surfaces_left": [], "surfaces_right": []}
        ends = {}
        for side, key in ((-1, "surfaces_left"), (1, "surfaces_right")):
            edges, cut, _w = side_points(cross_of(side), side, ch, terrain_rel, cf)
            ends[side] = edges
            if not cut:
                fill_runs[side].append(ch)
            pts = model[key]
            first = cross_of(side).inner[0][0]
            if side < 0:
                # from the centre outward; each point after the first names the surface ending there
                pts.append({"point": point(0, 0), "surface_number": surface_number(first, side)})
                for number, x, z in edges:
                    sn = surface_number(number, side)
                    if p["serials"] and ch == p["serial_at"] and number == 3.01:
                        # one gravel shoulder edge carries a serial number
                        sn = {"decimal": sn, "serial_number": 7}
                    pts.append({"point": point(x, z), "surface_number": sn})
            else:
                # from the centre outward; each point names the surface starting there
                numbers = [n for n, _x, _z in edges]
                xs = [(0.0, 0.0)] + [(x, z) for _n, x, z in edges]
                for i, (x, z) in enumerate(xs):
                    n = numbers[min(i, len(numbers) - 1)]
                    pts.append({"point": point(x, z), "surface_number": n})

        # rock lies high: the section is a rock cut, with the rock template's pavement
        soil_depth = sum(t for _l, t in p["layers"])
        rock_top = terrain_offset(ch) - rock_depth(ch)
        in_rock = rock_top > -soil_depth + 0.5

        # pavement layers under the carriageway and the asphalt shoulder
        paved = {side: [(x, z) for n, x, z in ends[side][:2]] for side in (-1, 1)}
        top = [(x, z) for x, z in reversed(paved[-1])] + [(0.0, 0.0)] + paved[1]
        numbers = [-2.01, -1.01, 1.01, 1.01, 2.01]
        depth = 0.0
        layers = []
        for layer_type, thickness in (p["rock_layers"] if in_rock else p["layers"]):
            depth += thickness
            lp = []
            for i, (x, z) in enumerate(top):
                sn = numbers[i]
                if p["serials"] and i == 2:
                    sn = {"decimal": 1.01, "serial_number": 1}
                lp.append({"point": point(x, z - depth), "surface_number": sn})
            layers.append({"layer_type": layer_type, "layer_points": lp})
        model["pavement_layers"] = layers

        ditch = {side: ends[side][-2] for side in (-1, 1)}
        bed = depth
        model["road_bed"] = [point(ditch[-1][1], ditch[-1][2])] + \
            [point(x, z - bed) for x, z in top] + [point(ditch[1][1], ditch[1][2])]
        if in_rock:
            rock_cut.append(ch)
            model["deep_blastings"] = [point(x, z - bed - 0.5) for x, z in top]
        # point lists run from left to right on both sides
        def across(pts, side):
            return pts if side > 0 else list(reversed(pts))

        for side, key in ((-1, "left"), (1, "right")):
            n, x, z = ends[side][-1]
            _n, xd, zd = ends[side][-2]
            model["landscapings_" + key] = across([point(xd, zd), point(x, z)], side)
            if not p["serials"] or ch % 100 != 0:
                model["soddings_" + key] = across([point(xd, zd), point(x, z)], side)
        if p["serials"] and ch % 100 == 0:
            nr, xr, zr = ends[1][-1]
            _n, xd, zd = ends[1][-2]
            model["split_soddings"] = [{"id": 2, "points": [point(xd, zd), point(xr, zr)]}]
        xl, xr = ends[-1][-1][1], ends[1][-1][1]
        model["removal_bed"] = [point(x, terrain_rel(x) - 0.3)
                                for x in (xl, xl / 2, 0.0, xr / 2, xr)]
        if ch >= p["edge_reinforce_from"]:
            for side, key in ((-1, "left"), (1, "right")):
                _n, xe, ze = ends[side][1]  # the edge of the asphalt shoulder
                model["edge_reinforces_" + key] = across([point(xe, ze), point(xe + side * 0.5, ze - 0.46)], side)
        drains = [{"points": [point(d, e) for d, e in drainage_points(dr, ch, ditch)]}
                  for dr in p["closed_drainages"] if drainage_runs_at(dr, ch)]
        if drains:
            model["closed_drainages"] = drains

        # terrain: the surface, the moraine below the top soil, and rock where it is not too deep
        with_rock = rock_depth(ch) < 3.5
        entries = []
        for j in range(-12, 13):
            x = j * 2.5
            surface = cf * x
            subs = [surface - 0.3]
            if with_rock:
                subs.append(surface - rock_depth(ch) - 0.02 * abs(x))
            entries.append({"distance": r(x), "surface": r(surface),
                            "sub_surfaces": [r(v) for v in subs]})
        objects = [{"level": 999, "code": "T",
                    "points": [point(j * 5.0, e0 + cf * j * 5.0) for j in range(-6, 7)]}]
        if ch <= 200:
            objects.append({"level": 10, "code": "EKSVEG",
                            "points": [point(-8.0 + j * 4.0, e0 - 0.1) for j in range(5)]})
        terrain = {"elevation": r(e0), "materials": [1, 2, 3] if with_rock else [1, 2],
                   "layer_elevations": entries, "objects": objects}
        sections.append({"chainage": r(ch), "terrain": terrain, "model": model})

    def rock_runs(chainages):
        """Runs of neighbouring section chainages (20 m apart): (first, last), a single one too."""
        out = []
        for c in chainages:
            if out and abs(out[-1][1] - (c - 20.0)) < 1e-9:
                out[-1][1] = c
            else:
                out.append([c, c])
        return [(a, b) for a, b in out]

    def runs(chainages):
        """The runs of two sections or more."""
        return [(a, b) for a, b in rock_runs(chainages) if b > a]

    surfaces = []
    for side in (-1, 1):
        for number, name, widths, slopes in cross_of(side).inner:
            chs = sorted(set(c for c, _ in widths) | set(c for c, _ in slopes))
            surfaces.append({"surface_number": surface_number(number, side), "name": name,
                             "descriptions": [{"chainage": c, "width": r(interp(widths, c)),
                                               "slope": r(interp(slopes, c))} for c in chs]})
        for number, name, slope in (cross_of(side).cut, cross_of(side).fill):
            surfaces.append({"surface_number": surface_number(number, side), "name": name,
                             "descriptions": [{"chainage": 0.0, "width": 999999.0, "slope": slope},
                                              {"chainage": 999999.0, "width": 999999.0,
                                               "slope": 999999.0}]})
    # the surfaces leftmost first, the order a surface generation group keeps
    surfaces.sort(key=lambda s: s["surface_number"])

    def other_alignment(a):
        """A path beside the road, its vertical angle points on the terrain it crosses."""
        sn, se, offset, stretches = parallel_path(p["start"], ref_stretches, a["curve"], a["from"], a["to"],
                                                  a["radius"])
        length = sum(l for l, _r1, _r2 in stretches)
        # path chainage -> reference chainage at the start, the middle of the curve and the end
        mid = stretches[0][0] + stretches[1][0] / 2
        curve_mid = (sum(l for l, _r1, _r2 in ref_stretches[:a["curve"][0]]) +
                     sum(l for l, _r1, _r2 in ref_stretches[:a["curve"][1] + 1])) / 2
        vertical = []
        for c, ref_ch, radius in ((0.0, a["from"], 0.0), (mid, curve_mid, a["vertical_radius"]),
                                  (length, a["to"], 0.0)):
            zt = design_z(ref_ch) + terrain_offset(ref_ch) + cross_fall(ref_ch) * offset
            vertical.append({"chainage": r(c), "elevation": r(zt + 0.3, 2), "radius": radius})
        return {"id": a["id"], "name": a["name"], "guid": guid(a["name"]),
                "horizontal_line_elements": horizontal_elements(sn, se, p["start"][2], stretches),
                "vertical_line_angle_points": vertical}

    # rock shelves along the rock cuts of two sections or more
    rock = runs(rock_cut)
    # The pavement follows each section's own template: the rock template over every run of rock-cut
    # sections (a single one too), the soil template elsewhere, changing halfway between two sections
    # so that no section lies on a border. The sub-grades give the same ranges (type 1 rock, 2 soil),
    # each ending at its chainage.
    rock_pavement = [(max(0.0, a - 10.0), min(length, b + 10.0)) for a, b in rock_runs(rock_cut)]
    soil = []
    pos = 0.0
    for a, b in rock_pavement:
        if a > pos:
            soil.append((pos, a))
        pos = b
    if pos < length:
        soil.append((pos, length))
    sub_grades = [{"chainage": b, "given_type": 1 if (a, b) in rock_pavement else 2}
                  for a, b in sorted(soil + rock_pavement)]

    in_data = {
        "model_version_number": p["version"], "model_type": p["type"],
        "reference_alignment_id": 1, "elevation_reference_surface": 1.01,
        "model_settings": p["settings"],
        "railway_params": {"vertical_offset": p["vertical_offset"]},
        "alignments": [
            {"id": 1, "name": p["name"], "guid": guid(p["name"]),
             "horizontal_line_elements": ref_elements,
             "vertical_line_angle_points": [{"chainage": c, "elevation": e, "radius": rad}
                                            for c, e, rad in vpoints]},
        ] + [other_alignment(a) for a in p["others"]],
        "elevation_differences": p["elevation_differences"],
        "surfaces": surfaces,
        "surface_boundaries_left": p["boundaries_left"],
        "surface_boundaries_right": p["boundaries_right"],
        "surface_edge_alignments": p["edge_alignments"],
        "embankment_ditchs": [{"from_chainage": a, "to_chainage": b, "position": 1 if side < 0 else 2}
                              for side in (-1, 1) for a, b in runs(fill_runs[side])],
        "rock_shelfs_left": [{"from_chainage": a, "to_chainage": b, "min_width": 0.5,
                              "additional_width": 0.3, "min_heigth": 1.5, "slope": 10.0}
                             for a, b in rock],
        "rock_shelfs_right": [{"from_chainage": a, "to_chainage": b, "min_width": 0.5,
                               "additional_width": 0.0, "min_heigth": 2.0, "slope": 10.0}
                              for a, b in rock],
        "ditch_depths": p["ditch_depths"],
        "closed_drainages": [drainage_input(dr) for dr in p["closed_drainages"]] + [{"sections": []}] * p["empty_drainages"],
        "connected_ws_models": p["ws_models"],
        "pvmt_sections_soil": [{"from_chainage": a, "to_chainage": b, "pavement_template_id": 1}
                               for a, b in soil],
        "pvmt_sections_rock": [{"from_chainage": a, "to_chainage": b, "pavement_template_id": p["rock_template"]}
                               for a, b in rock_pavement],
        "pvmt_tmpls": p["templates"],
        "sub_grades": sub_grades,
        "detailed_pvmt_layers": p["detailed"],
        "top_soil_removals": p["top_soil"],
        "soft_spot_removals": p["soft_spots"],
        "sub_surface_materials": ["Matjord", "Morene", "Fjell"],
    }
    return {"format": "kvdesignmodel", "format_version": 1, "in_data": in_data,
            "result_data": {"sections": sections}}


def template(tid, name, layers, edge_layer_width):
    surfaces = []
    for number in (-1.01, 1.01, -2.01, 2.01):
        # the asphalt shoulder's outer end is a surface edge facing outward: code 1 on the left, 2 on
        # the right
        edge = (1 if number < 0 else 2) if abs(number) == 2.01 else 0
        surfaces.append({"surface_number": number, "edge_code": edge,
                         "layers": [{"layer_type": t, "thickness": th,
                                     "width": edge_layer_width if edge else 0.0,
                                     "slope": -0.6667 if edge else 0.0} for t, th in layers]})
    return {"id": tid, "name": name,
            "are_under_median": [{"layer_type": t, "value": t >= 21} for t, _ in layers],
            "inner_slopes_left": {"status": True, "gradient": 0.6667, "extend_to_terrain": False},
            "inner_slopes_right": {"status": True, "gradient": 0.6667, "extend_to_terrain": True},
            "pvmt_surfaces": surfaces,
            "gradual_layer_surfaces": [{"surface_number": 2.01, "extra_width": 0.25,
                                        "load_gradient": 0.5, "transition_gradient": 0.1}],
            "rehab": {"exist_road_edge_left": {"ref_id": 0, "slope": 0.0},
                      "exist_road_edge_right": {"ref_id": 0, "slope": 0.0}}}


def settings(**on):
    keys = ["top_soil_and_vegetation_removal", "soft_spot_removal", "min_ditch_depth_control",
            "rock_shelf", "deep_blasting", "detailed_pavement_description", "closed_drainage1",
            "closed_drainage2", "closed_drainage3", "sodding", "landscaping_left",
            "landscaping_right", "min_pavement_thickness_control", "rehab_adjust_to_existing_road",
            "gradual_changing_layers", "inner_slope"]
    return {k: bool(on.get(k, False)) for k in keys}


def boundary(ch, distance, alignment=0, number=0.0):
    """A side boundary: the distance outward from the centre (surface number 0), or along an
    alignment. A boundary holds between consecutive entries of the same kind, so a stretch of
    one kind begins and ends with an entry."""
    return {"chainage": ch, "surface_number": number, "distance": distance, "alignment_id": alignment}


def detailed_section(ch, elevation, width, method, **kw):
    s = {"chainage": ch, "elevation": elevation, "width": width, "width_method": method,
         "width_offset": 999999.0, "width_align_id": 999999, "width_surf_no": 999999.0,
         "slope": -0.03, "slope_method": 100, "slope_surf_no": 999999.0, "beam_slope": 999999.0,
         "end_surface_after_this": False}
    s.update(kw)
    return s


def e6_hov():
    lane_l = [(0, -0.03), (180, -0.03), (260, 0.05), (460, 0.05), (540, -0.03), (700, -0.03),
              (760, -0.06), (960, -0.06), (1020, -0.03), (1520, -0.03)]
    lane_r = [(c, -0.03 if s == -0.03 else -s) for c, s in lane_l]
    width_l = [(0, 3.5), (700, 3.5), (760, 3.75), (960, 3.75), (1020, 3.5), (1520, 3.5)]
    width_r = [(0, 3.5), (1520, 3.5)]

    def cross(lane_slope, lane_width):
        return Cross([(1.01, "Kjørefelt", lane_width, lane_slope),
                      (2.01, "Asfaltert skulder", [(0, 0.75)], lane_slope),
                      (3.01, "Grusskulder", [(0, 0.5)], [(0, -0.08)]),
                      (4.01, "Grøft innerskråning", [(0, 1.8)], [(0, -0.3333)]),
                      (4.02, "Grøftebunn", [(0, 0.6)], [(0, 0.0)])],
                     (5.01, "Skjæringsskråning", 0.6667), (6.01, "Fyllingsskråning", -0.5))

    sides = Sides(cross(lane_l, width_l), cross(lane_r, width_r))

    p = {
        "name": "E6 Hov", "length": 1520.0, "version": 10.0, "type": 1, "vertical_offset": 0.0,
        "serials": True, "serial_at": 500.0,
        "start": (6802350.0, 571240.0, 35.0),
        "stretches": [(180, 0, 0), (80, 0, 450), (200, 450, 450), (80, 450, 0), (160, 0, 0),
                      (60, 0, -350), (200, -350, -350), (60, -350, 0), (130, 0, 0),
                      (250, 5000, 5000), (120, 0, 0)],
        "vertical": [(0.0, 112.4, 0.0), (320.0, 119.6, 3500.0), (760.0, 113.0, 2500.0),
                     (1180.0, 121.4, 5000.0), (1520.0, 117.32, 0.0)],
        "rail_ref": lambda ch: 0.0,
        "layers": [(1, 0.045), (2, 0.06), (11, 0.1), (12, 0.15), (21, 0.55)],
        "rock_layers": [(1, 0.045), (2, 0.06), (11, 0.1), (23, 0.3)], "rock_template": 2,
        "edge_reinforce_from": 1400.0,
        "settings": settings(top_soil_and_vegetation_removal=True, soft_spot_removal=True,
                             min_ditch_depth_control=True, rock_shelf=True, deep_blasting=True,
                             detailed_pavement_description=True, closed_drainage1=True,
                             closed_drainage2=True, sodding=True, landscaping_left=True,
                             landscaping_right=True, gradual_changing_layers=True,
                             inner_slope=True),
        # the path keeps about 20 m right of the road along its right-hand curve
        "others": [{"id": 2, "name": "Gang- og sykkelvei Hovsmoen", "from": 100.0, "to": 660.0,
                    "curve": (1, 3), "radius": 430.0, "vertical_radius": 2000.0}],
        "elevation_differences": [{"from_chainage": 400.0, "to_chainage": 520.0, "difference": 0.12},
                                  {"from_chainage": 900.0, "to_chainage": 980.0, "difference": -0.08}],
        # 25 m from the centre, widening to 30 m on the left; on the right the path bounds the
        # road from 200 to 600; the closing entry at 999999 marks the end of the table
        "boundaries_left": [boundary(0.0, 25.0), boundary(1000.0, 30.0), boundary(1520.0, 30.0)],
        "boundaries_right": [boundary(0.0, 25.0), boundary(200.0, 25.0),
                             boundary(200.0, 0.0, 2, 7.01), boundary(600.0, 0.0, 2, 7.01),
                             boundary(600.0, 25.0), boundary(1520.0, 25.0), boundary(999999.0, 0.0)],
        "edge_alignments": [{"surface_number": 7.01, "free_surface_number": 7.02, "method": 1,
                             "alignment_id": 2, "from_chainage": 200.0, "to_chainage": 600.0},
                            {"surface_number": -7.01, "free_surface_number": 0.0, "method": 2,
                             "alignment_id": 0, "from_chainage": 1100.0, "to_chainage": 1300.0}],
        "ditch_depths": [{"from_chainage": 0.0, "to_chainage": 700.0, "min_depth_left": 0.6, "min_depth_right": 0.6},
                         {"from_chainage": 700.0, "to_chainage": 1520.0, "min_depth_left": 0.5, "min_depth_right": 0.7}],
        # closed drainages: side, sections (chainage, elevation mode), trench depth below the
        # ditch bottom at the first and last section. Mode 2 gives elevations relative to the
        # design line, mode 1 absolute heights; a negative mode ends a run (a break follows).
        "closed_drainages": [
            {"side": 1, "sections": [(1380.0, 2), (1440.0, 2), (1520.0, 2)], "depth": (1.4, 1.5)},
            {"side": -1, "sections": [(300.0, -2), (360.0, 1), (420.0, 205)], "depth": (1.1, 1.3)}],
        "empty_drainages": 1,
        "ws_models": [{"from_chainage": 1380.0, "to_chainage": 1520.0, "ws_model": "Overvann Hovsbekken"}],
        "templates": [template(1, "Asfalt ÅDT 8000 – jord", [(1, 0.045), (2, 0.06), (11, 0.1), (12, 0.15), (21, 0.55)], 0.25),
                      template(2, "Asfalt ÅDT 8000 – fjellskjæring", [(1, 0.045), (2, 0.06), (11, 0.1), (23, 0.3)], 0.0)],
        "detailed": [
            {"layer_type": 21,
             "surfaces_left": [{"end_surface": False, "sections": [
                 detailed_section(0.0, 999999.0, 4.5, 0), detailed_section(700.0, 999999.0, 4.75, 0),
                 detailed_section(1520.0, 999999.0, 4.5, 0, end_surface_after_this=True)]}],
             "surfaces_right": [{"end_surface": True, "sections": [
                 detailed_section(0.0, 999999.0, 4.5, 0), detailed_section(1520.0, 999999.0, 4.5, 0)]}]},
            {"layer_type": 50,
             "surfaces_left": [{"end_surface": False, "sections": [
                 detailed_section(0.0, 999999.0, 999999.0, 4, width_surf_no=-4.02, slope_method=-200,
                                  slope_surf_no=-4.01)]}],
             "surfaces_right": [{"end_surface": False, "sections": [
                 detailed_section(0.0, 999999.0, 999999.0, 4, width_surf_no=4.02, slope_method=-200,
                                  slope_surf_no=4.01)]},
                 {"end_surface": True, "sections": [
                     detailed_section(200.0, 999999.0, 999999.0, 4, width_align_id=2),
                     detailed_section(999999.0, 999999.0, 999999.0, 4, end_surface_after_this=True)]}]}],
        "top_soil": [{"from_chainage": 0.0, "to_chainage": 800.0, "cut_code": 1, "fill_code": 2,
                      "criteria": 1, "cut_slope": 0.6667, "fill_slope": 0.5, "min_fill_height": 0.0,
                      "max_terrain_slope": 0.0},
                     {"from_chainage": 800.0, "to_chainage": 1520.0, "cut_code": 1, "fill_code": 1,
                      "criteria": 2, "cut_slope": 0.6667, "fill_slope": 0.5, "min_fill_height": 2.5,
                      "max_terrain_slope": 0.2}],
        "soft_spots": [{"from_chainage": 820.0, "to_chainage": 900.0, "design_mode": 2}],
    }
    p["crosses"] = sides
    return p


def bane():
    slope = [(0, -0.04), (600, -0.04)]

    def cross():
        return Cross([(1.01, "Planum", [(0, 2.8)], slope),
                      (2.01, "Planumsskulder", [(0, 0.6)], slope),
                      (4.01, "Grøft innerskråning", [(0, 1.5)], [(0, -0.5)]),
                      (4.02, "Grøftebunn", [(0, 0.4)], [(0, 0.0)])],
                     (5.01, "Skjæringsskråning", 0.6667), (6.01, "Fyllingsskråning", -0.5))

    p = {
        "name": "Nordlandsbanen Mosjøen", "length": 600.0, "version": 8.2, "type": 2,
        "vertical_offset": -350.0, "serials": False,
        "start": (7302110.0, 411830.0, 12.0),
        "stretches": [(150, 0, 0), (90, 0, 1200), (200, 1200, 1200), (90, 1200, 0), (70, 0, 0)],
        "vertical": [(0.0, 18.4, 0.0), (300.0, 20.2, 15000.0), (600.0, 19.6, 0.0)],
        "rail_ref": lambda ch: -0.35 - (0.05 if 240 <= ch <= 440 else 0.0),
        "layers": [(30, 0.3), (23, 0.4)],
        "rock_layers": [(30, 0.3), (23, 0.2)], "rock_template": 2,
        "edge_reinforce_from": 1e9,
        "settings": settings(top_soil_and_vegetation_removal=True, min_ditch_depth_control=True,
                             rock_shelf=True, deep_blasting=True, sodding=True,
                             landscaping_left=True, landscaping_right=True),
        "others": [],
        "elevation_differences": [],
        "boundaries_left": [boundary(0.0, 15.0), boundary(600.0, 15.0)],
        "boundaries_right": [boundary(0.0, 15.0), boundary(600.0, 15.0)],
        "edge_alignments": [],
        "ditch_depths": [{"from_chainage": 0.0, "to_chainage": 600.0, "min_depth_left": 0.8, "min_depth_right": 0.8}],
        "closed_drainages": [], "empty_drainages": 0,
        "ws_models": [],
        "templates": [template(1, "Underbygning jernbane", [(30, 0.3), (23, 0.4)], 0.0),
                      template(2, "Underbygning jernbane – fjellskjæring", [(30, 0.3), (23, 0.2)], 0.0)],
        "detailed": [],
        "top_soil": [{"from_chainage": 0.0, "to_chainage": 600.0, "cut_code": 1, "fill_code": 1,
                      "criteria": 1, "cut_slope": 0.6667, "fill_slope": 0.5, "min_fill_height": 0.0,
                      "max_terrain_slope": 0.0}],
        "soft_spots": [],
    }
    p["crosses"] = Sides(cross(), cross())
    return p


GEN_TEXT = """KORVA prosjekt
Prosjekt: {name}
Modell: {stem}
Filer: {stem}.veg {stem}.ter {stem}.mas {stem}.vpr {stem}.hor {stem}.vrt
"""


def write_project(folder, stem, p):
    os.makedirs(folder, exist_ok=True)
    model = build_project(p)
    with open(os.path.join(folder, stem + ".gen"), "w", encoding="utf-8", newline="\n") as f:
        f.write(GEN_TEXT.format(name=p["name"], stem=stem))
    with open(os.path.join(folder, stem + ".kvdm.json"), "w", encoding="utf-8", newline="\n") as f:
        json.dump(model, f, ensure_ascii=False, indent=1)
        f.write("\n")


def main(argv=None):
    parser = argparse.ArgumentParser(
        prog="make_sample_project.py",
        description="Writes the sample KORVA projects e6-hov and bane-nordlandsbanen (a \".gen\" stand-in "
                    "and its design model each) into a folder. The output is deterministic.")
    parser.add_argument("folder", nargs="?", default=os.path.join(os.path.dirname(__file__), "..", "samples"),
                        help="output folder, each project in a subfolder of its name (default: the samples "
                             "folder of the source tree); put -- before a name that starts with '-'")
    out = parser.parse_args(argv).folder
    write_project(os.path.join(out, "e6-hov"), "e6-hov", e6_hov())
    write_project(os.path.join(out, "bane-nordlandsbanen"), "bane-nordlandsbanen", bane())


if __name__ == "__main__":
    main()
